#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/Foundation/NSData.h"

// Small media made at test time (with FFmpeg's libraries directly, not through
// the platform), so no media files are kept in the tree. Each kind is made
// once per process and answered from memory afterwards.
//
// Link with zun_media_fixtures (the benchmarks compile it in). No GoogleTest here.
class MediaFixtures {
public:
    // A mono 16-bit WAV of a sine tone whose peak is levelDBFS.
    static NSData toneWAV(double frequency, double seconds, double levelDBFS, int sampleRate = 44100);

    struct Movie {
        double seconds = 3;
        bool video = true;
        bool audio = true;
        int width = 160;
        int height = 120;
        int framesPerSecond = 15;
        int keyFrameInterval = 15;  // frames
        int audioSampleRate = 44100;
        double toneFrequency = 440;
        double toneLevelDBFS = -6;
        bool fastStart = true;  // the index ("moov") before the media data
        // H.264 only: pixels the stream's own cropping takes off the left
        // and top of every coded picture (the picture shown is smaller by
        // that much than width x height).
        int cropLeft = 0;
        int cropTop = 0;
    };
    // An MPEG-4 file: H.264 video (MPEG-4 part 2 when libx264 is absent)
    // whose frame i is a flat grey of frameGrey(i), and an AAC tone. Empty
    // when it cannot be made (callers check).
    static NSData movie(const Movie& options);
    static NSData movie() { return movie(Movie{}); }
    // An AAC clip in an MPEG-4 (".m4a") file.
    static NSData aacClip(double seconds, double frequency = 440, double levelDBFS = -6);
    static int frameGrey(int frame) { return 40 + (frame * 10) % 180; }

    // A copy with `length` bytes from `offset` replaced by bytes that belong
    // to no media format.
    static NSData corrupted(const NSData& original, std::size_t offset, std::size_t length);
    // The first `fraction` of the bytes.
    static NSData truncated(const NSData& original, double fraction);

    // Writes bytes to a new file under the directory; answers its path.
    static std::string writeFile(const std::string& directory, const std::string& name, const NSData& bytes);
};
