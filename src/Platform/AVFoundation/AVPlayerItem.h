#pragma once
#include <memory>
#include <vector>

#include "Platform/AVFoundation/AVAsset.h"
#include "Platform/CoreMedia/CMTime.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/Foundation/PlatformObservable.h"

class AVPlayer;

enum AVPlayerItemStatus : long {
    AVPlayerItemStatusUnknown = 0,
    AVPlayerItemStatusReadyToPlay = 1,
    AVPlayerItemStatusFailed = 2,
};

// Posted on the default centre with the item as object, on the main thread.
inline constexpr const char* AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
inline constexpr const char* AVPlayerItemFailedToPlayToEndTimeNotification =
    "AVPlayerItemFailedToPlayToEndTimeNotification";
inline constexpr const char* AVPlayerItemPlaybackStalledNotification = "AVPlayerItemPlaybackStalledNotification";

// The playing state of one asset, as a player plays it.
//
// An item starts loading its asset when it becomes a player's current item;
// it turns ReadyToPlay when the asset's keys loaded and it is playable, Failed
// (with error) when they failed, the file is not playable, or loading or
// decoding fails later. loadedTimeRanges follow the bytes received (the time
// whose packets are all in memory); playbackBufferEmpty and
// playbackLikelyToKeepUp follow the play head against them (the player
// updates them). Observable keys: "status", "duration", "loadedTimeRanges"
// (std::vector<CMTimeRange>), "playbackBufferEmpty" and
// "playbackLikelyToKeepUp" (bool); each notifies when its value changes.
//
// Main thread only.
class AVPlayerItem : public NSObject, public PlatformObservable {
public:
    static std::shared_ptr<AVPlayerItem> playerItemWithAsset(const std::shared_ptr<AVAsset>& asset);
    static std::shared_ptr<AVPlayerItem> playerItemWithURL(const NSURL& url);
    AVPlayerItem(PassKey<AVPlayerItem>, std::shared_ptr<AVAsset> asset);
    ~AVPlayerItem() override;

    const std::shared_ptr<AVAsset>& asset() const { return asset_; }
    AVPlayerItemStatus status() const { return status_; }
    const NSErrorPtr& error() const { return error_; }
    // Indefinite until ReadyToPlay.
    CMTime duration() const { return duration_; }
    CMTime currentTime() const;
    const std::vector<CMTimeRange>& loadedTimeRanges() const { return loadedTimeRanges_; }
    bool isPlaybackBufferEmpty() const { return bufferEmpty_; }
    bool isPlaybackLikelyToKeepUp() const { return likelyToKeepUp_; }
    bool isPlaybackBufferFull() const;

    std::any observedValue(const std::string& key) const override;

private:
    friend class AVPlayer;
    void attach(const std::shared_ptr<AVPlayer>& player);
    void detach();
    void assetLoaded();
    void updateLoadedRanges();
    void fail(NSErrorPtr error);
    void setBufferState(bool empty, bool likelyToKeepUp);
    double durationSeconds() const;
    // The end of the loaded range that holds t (t itself when none does).
    double loadedEndAt(double t) const;

    std::shared_ptr<AVAsset> asset_;
    std::weak_ptr<AVPlayer> player_;
    bool loadingStarted_ = false;
    AVPlayerItemStatus status_ = AVPlayerItemStatusUnknown;
    NSErrorPtr error_;
    CMTime duration_ = kCMTimeIndefinite;
    std::vector<CMTimeRange> loadedTimeRanges_;
    bool bufferEmpty_ = true;
    bool likelyToKeepUp_ = false;
};
