#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSData.h"

// Internal to the audio stand-ins: the first audio stream of a media file
// decoded whole into float samples (libavformat and libavcodec underneath).
//
// A file that ends before its stream says it should (cut short), or whose
// packets stop decoding, is still answered: the samples decoded up to there,
// with failedAt set to where decoding stopped. Samples past the stream's own
// length (the encoder's padding after the end) are dropped. Only bytes that are no audio
// file at all (unreadable header, no audio stream, no decoder) answer none.
struct PlatformDecodedAudio {
    double sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, clamped to [-1, 1]
    // From the file's headers (seconds); negative when they do not say.
    double streamDuration = -1;
    // Where decoding failed (seconds of decoded audio), none when it ran to the end.
    std::optional<double> failedAt;
    std::string failure;
    std::string codecName;
    std::string formatName;

    std::size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    double decodedDuration() const { return sampleRate > 0 ? frameCount() / sampleRate : 0; }
};

class PlatformAudioDecoding {
public:
    [[nodiscard]] static std::optional<PlatformDecodedAudio> decode(std::shared_ptr<const NSData> bytes,
                                                                    std::string* why = nullptr);
    // Only the headers: the stream's duration in seconds (negative when they
    // do not say), or none when the bytes are no audio file.
    [[nodiscard]] static std::optional<double> streamDuration(std::shared_ptr<const NSData> bytes,
                                                              std::string* why = nullptr);
};
