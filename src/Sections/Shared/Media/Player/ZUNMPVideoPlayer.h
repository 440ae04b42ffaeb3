#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/AVFoundation/AVPlayer.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Sections/Shared/Media/Player/ZUNMPMediaPlayer.h"

class AVAsset;
class AVPlayerItem;
class NSNotification;
class NSTimer;

// The platform player the video engine makes for itself (a player handed to
// the engine's constructor is used as it is). Main thread only.
class ZUNMPVideoPlayerImplement : public AVPlayer {
public:
    static std::shared_ptr<ZUNMPVideoPlayerImplement> playerWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item);
    explicit ZUNMPVideoPlayerImplement(PassKey<ZUNMPVideoPlayerImplement>) {}
};

// The video engine on the platform player. loadURL makes an asset of a
// network URL (http/https in any letter case) or of a file path, loads its
// "tracks" and "playable" keys, and on the main queue puts a new item on the
// platform player (made once, handed to playerEngineReady) and sends event 1.
// Failed keys send error 2 then event 1; an unplayable asset or a failed item
// error 2. Loaded ranges send event 8 (buffered / duration); an empty buffer
// event 9 and starts the stall timer: after kBufferTimeout seconds without a
// refill, error 0 when the HTTP client's reachability monitor says reachable,
// else 1 (once); a refill cancels it and sends event 10; every seek ends with
// event 10. currentTime and duration update once a second while playing, and
// notify only when they change.
//
// stop() pauses, ends the observations and the time updates and cancels a
// pending stall timer: a stopped engine reports nothing more.
//
// Main thread only.
class ZUNMPVideoPlayer : public ZUNMPMediaPlayer {
public:
    static constexpr double kBufferTimeout = 10;

    ZUNMPVideoPlayer();
    explicit ZUNMPVideoPlayer(std::shared_ptr<AVPlayer> playerImplement);
    ~ZUNMPVideoPlayer() override;

    bool loadURL(const std::string& url) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seekTime(double seconds) override;
    double duration() const override { return duration_; }
    double currentTime() const override { return currentTime_; }
    // 1 ready to play, 5 failed, 6 otherwise (also without a platform player).
    long state() const override;
    std::uint64_t bitrate() const override;
    std::shared_ptr<AVPlayer> playEngine() const override { return playerImplement_; }

    const std::string& playURL() const { return playURL_; }
    const std::shared_ptr<AVPlayerItem>& playerItem() const { return playerItem_; }
    bool isBufferTimeoutPending() const;

    // The periodic update without the playing-rate test.
    void updateTime();
    // Ends the observations of the current item.
    void removeKVOBlock();

    std::any observedValue(const std::string& key) const override;

private:
    void setURLForPlay(const std::string& url);
    void prepareToPlayAsset(const std::shared_ptr<AVAsset>& asset, const std::vector<std::string>& keys);
    void itemStatusChanged();
    void loadedTimeRangesChanged();
    void bufferEmptyChanged();
    void likelyToKeepUpChanged();
    void bufferTimedOut();
    void cancelBufferTimeout();
    void updateTime(bool onlyWhilePlaying);
    void setCurrentTime(double value);
    void setDuration(double value);
    void removeTimeObserver();
    void itemDidPlayToEnd(const NSNotification&);

    double duration_ = 0;
    double currentTime_ = 0;
    std::shared_ptr<AVPlayer> playerImplement_;
    std::shared_ptr<AVPlayerItem> playerItem_;
    std::string playURL_;
    std::shared_ptr<NSObject> mTimeObserver_;
    std::shared_ptr<NSTimer> bufferTimeoutTimer_;
    std::vector<PlatformObservation> itemObservations_;
    std::shared_ptr<NSObject> endObserver_;
    std::mutex prepareLock_;
};

// Network URLs and the current network type for the cellular question.
namespace ZUNMPNetwork {
// Lower-cased, begins with "http:" or "https:".
bool isNetworkUrl(const std::string& text);
// The status bar's data network type as text: 0 "无网络", 1 "2G", 2 "3G",
// 3 "4G", 5 "WIFI"; any other value "".
std::string networkStateName(long dataNetworkType);
// networkStateName of what the status bar shows now.
std::string getNetWorkStates();
}  // namespace ZUNMPNetwork
