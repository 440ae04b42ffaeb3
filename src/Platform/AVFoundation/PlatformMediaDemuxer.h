#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/CGImage.h"

class PlatformMediaByteReader;
class PlatformMediaPluginDemuxer;

struct PlatformMediaTrackInfo {
    int trackID = 0;        // 1, 2, … in the file's order
    std::string mediaType;  // "vide", "soun", or "" for others
    std::string codecName;
    bool decodable = false;       // a decoder exists for it
    double start = 0;             // seconds
    double duration = 0;          // seconds
    float estimatedDataRate = 0;  // bits per second
    CGSize naturalSize{0, 0};     // video
    float nominalFrameRate = 0;   // video
};

// Internal to AVFoundation: one media file opened over a byte reader, its
// tracks, the time that bytes cover, and the video frame shown at a time
// (FFmpeg in the media plugin, docs/platform-plugins.md, loaded with the first
// file opened).
//
// Not thread-safe: every call but timeRangesForBytes (which reads only what
// open() copied out) runs on one thread at a time (the asset's media queue).
class PlatformMediaDemuxer {
public:
    static std::unique_ptr<PlatformMediaDemuxer> open(std::shared_ptr<PlatformMediaByteReader> reader,
                                                      std::string* why = nullptr);
    ~PlatformMediaDemuxer();

    double duration() const { return duration_; }
    const std::vector<PlatformMediaTrackInfo>& tracks() const { return tracks_; }
    bool playable() const;

    // The time ranges (seconds, merged, in order) whose packets of every
    // audio and video track lie in the given byte ranges ([start, end)).
    std::vector<std::pair<double, double>> timeRangesForBytes(
        const std::vector<std::pair<std::int64_t, std::int64_t>>& bytes) const;

    // The video frame showing at time t (the last frame starting at or
    // before t), its natural size, RGBA. Null, with the reason, when there is
    // no video or decoding fails (a read that fails, a corrupt packet).
    CGImageRef frameAtTime(double t, std::string* why = nullptr);
    // Start time (seconds) of the frame frameAtTime answered last.
    double lastFrameTime() const { return lastFrameTime_; }

private:
    explicit PlatformMediaDemuxer(std::unique_ptr<PlatformMediaPluginDemuxer> file);

    std::unique_ptr<PlatformMediaPluginDemuxer> file_;
    std::vector<PlatformMediaTrackInfo> tracks_;
    double duration_ = 0;
    CGImageRef shownImage_;
    double lastFrameTime_ = -1;
};
