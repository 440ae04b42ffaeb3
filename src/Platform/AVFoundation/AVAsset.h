#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/AVFoundation/AVMediaFormat.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreMedia/CMTime.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PassKey.h"

class PlatformMediaDemuxer;
class PlatformMediaResource;

// Asks for the exact duration: for a sound-only asset the whole file is read
// and its samples counted.
inline constexpr const char* AVURLAssetPreferPreciseDurationAndTimingKey =
    "AVURLAssetPreferPreciseDurationAndTimingKey";

enum AVKeyValueStatus : long {
    AVKeyValueStatusUnknown = 0,
    AVKeyValueStatusLoading = 1,
    AVKeyValueStatusLoaded = 2,
    AVKeyValueStatusFailed = 3,
    AVKeyValueStatusCancelled = 4,
};

class AVAssetTrack : public NSObject {
public:
    AVAssetTrack(int trackID, std::string mediaType, CMTimeRange timeRange, float estimatedDataRate, CGSize naturalSize,
                 float nominalFrameRate)
        : trackID_(trackID),
          mediaType_(std::move(mediaType)),
          timeRange_(timeRange),
          estimatedDataRate_(estimatedDataRate),
          naturalSize_(naturalSize),
          nominalFrameRate_(nominalFrameRate) {}
    int trackID() const { return trackID_; }
    const std::string& mediaType() const { return mediaType_; }
    CMTimeRange timeRange() const { return timeRange_; }
    // Bits per second.
    float estimatedDataRate() const { return estimatedDataRate_; }
    CGSize naturalSize() const { return naturalSize_; }
    float nominalFrameRate() const { return nominalFrameRate_; }

private:
    int trackID_;
    std::string mediaType_;
    CMTimeRange timeRange_;
    float estimatedDataRate_;
    CGSize naturalSize_;
    float nominalFrameRate_;
};

// A media file at a URL (file, http(s), or a scheme an app's URL protocol
// serves), read through the platform's URL loading and demuxed with
// libavformat.
//
// Keys: "tracks", "playable" and "duration" load together (the file's header
// and index). loadValuesAsynchronouslyForKeys starts loading at the first
// call; the completion runs once on a background thread when the keys are
// loaded or failed (at once on a background thread when they already are).
// The synchronous accessors (duration, tracks, isPlayable) block the caller
// until then, as on the device: call them on a background thread, or after
// the keys loaded. Other keys fail.
class AVAsset : public NSObject {
public:
    ~AVAsset() override;

    void loadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, std::function<void()> completion);
    AVKeyValueStatus statusOfValueForKey(const std::string& key, NSErrorPtr* error = nullptr) const;
    void cancelLoading();

    CMTime duration();
    bool isPlayable();
    std::vector<std::shared_ptr<AVAssetTrack>> tracks();
    std::vector<std::shared_ptr<AVAssetTrack>> tracksWithMediaType(const std::string& mediaType);

    // Internal: the player item's access to the loaded file.
    std::shared_ptr<PlatformMediaResource> resource() const;
    // Runs work on the asset's media queue with its demuxer (null when
    // loading failed), after loading.
    void performWithDemuxer(std::function<void(PlatformMediaDemuxer*)> work);
    // Time ranges covered by the bytes received so far (seconds, in order).
    std::vector<std::pair<double, double>> loadedTimeRanges() const;
    bool isLoaded() const;

protected:
    AVAsset(NSURL url, Json options);
    void startLoading();

    const NSURL url_;
    const Json options_;

private:
    enum class LoadState { NotStarted, Loading, Loaded, Failed, Cancelled };
    void finishLoading(std::unique_ptr<PlatformMediaDemuxer> demuxer, NSErrorPtr error, double preciseDuration);

    dispatch_queue_t queue_;
    mutable std::mutex mutex_;
    std::condition_variable loaded_;
    LoadState state_ = LoadState::NotStarted;
    NSErrorPtr error_;
    std::shared_ptr<PlatformMediaResource> resource_;
    std::unique_ptr<PlatformMediaDemuxer> demuxer_;  // used on queue_ only, after loading
    std::vector<std::shared_ptr<AVAssetTrack>> tracks_;
    CMTime duration_ = kCMTimeInvalid;
    bool playable_ = false;
    std::vector<std::function<void()>> completions_;
};

class AVURLAsset : public AVAsset {
public:
    static std::shared_ptr<AVURLAsset> URLAssetWithURL(const NSURL& url, const Json& options = Json());
    AVURLAsset(PassKey<AVURLAsset>, NSURL url, Json options) : AVAsset(std::move(url), std::move(options)) {}
    const NSURL& URL() const { return url_; }
};
