#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/AVFoundation/AVPlayerItem.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreMedia/CMTime.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/Foundation/PlatformObservable.h"

class AVPlayerLayer;
class NSTimer;

enum AVPlayerStatus : long {
    AVPlayerStatusUnknown = 0,
    AVPlayerStatusReadyToPlay = 1,
    AVPlayerStatusFailed = 2,
};

// Plays one item at a time; the play head runs on the platform clock.
//
// play() sets the rate to 1, pause() to 0. While the rate is above 0 the play
// head moves with the clock until the end of the loaded time range it is in:
// at the item's end the rate returns to 0 and
// AVPlayerItemDidPlayToEndTimeNotification is posted (once per arrival at
// the end); short of the end the playback stalls: the rate returns to 0, the
// item turns playbackBufferEmpty (and not likely to keep up) and
// AVPlayerItemPlaybackStalledNotification is posted. When bytes arrive the
// item turns playbackLikelyToKeepUp again once kLikelyToKeepUpAhead seconds
// (or the rest) ahead of the play head are loaded; playing resumes with the
// next play() (as on the device before automatic waiting).
//
// seekToTime moves the play head at once and completes (on the main queue)
// once the frame there has been decoded; a seek made before an earlier one
// completed ends the earlier with finished = false. Each completion runs once.
// Periodic time observers hear the time every interval of playback (a timer
// while the rate is above 0), and at each change of rate and completed seek.
// Layers showing the player get the frame at the play head as contents
// (decoded on the asset's media queue, at the video's frame rate while
// playing). Observable: "rate" (float), "status" (AVPlayerStatus),
// "currentItem".
//
// Main thread only.
class AVPlayer : public NSObject, public PlatformObservable {
public:
    static constexpr double kLikelyToKeepUpAhead = 2.0;

    static std::shared_ptr<AVPlayer> playerWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item);
    static std::shared_ptr<AVPlayer> playerWithURL(const NSURL& url);
    explicit AVPlayer(PassKey<AVPlayer>);
    ~AVPlayer() override;

    const std::shared_ptr<AVPlayerItem>& currentItem() const { return item_; }
    void replaceCurrentItemWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item);
    AVPlayerStatus status() const { return status_; }
    NSErrorPtr error() const { return nullptr; }

    void play();
    void pause();
    float rate() const { return rate_; }
    void setRate(float rate);
    CMTime currentTime() const;

    void seekToTime(CMTime time);
    void seekToTime(CMTime time, std::function<void(bool finished)> completionHandler);
    void seekToTime(CMTime time, CMTime toleranceBefore, CMTime toleranceAfter,
                    std::function<void(bool finished)> completionHandler);

    // queue: null for the main queue. The answer is the token for removeTimeObserver.
    std::shared_ptr<NSObject> addPeriodicTimeObserverForInterval(CMTime interval, dispatch_queue_t queue,
                                                                 std::function<void(CMTime)> block);
    void removeTimeObserver(const std::shared_ptr<NSObject>& observer);

    std::any observedValue(const std::string& key) const override;

protected:
    // For subclasses, whose own factories hand the first item over with
    // replaceCurrentItemWithPlayerItem, as playerWithPlayerItem does.
    AVPlayer() = default;

private:
    friend class AVPlayerItem;
    friend class AVPlayerLayer;
    struct TimeObserver;

    double currentSeconds() const;
    void itemBecameReady(AVPlayerItem& item);
    void itemLoadedRangesChanged(AVPlayerItem& item);
    void itemFailed(AVPlayerItem& item);
    // Re-anchors the play head and plans the next boundary (end or stall).
    void reschedule();
    void updateBufferState();
    void reachBoundary();
    void setRateValue(float rate);
    void restartObserverTimers();
    void notifyTimeObservers();
    void addLayer(const std::shared_ptr<AVPlayerLayer>& layer);
    void removeLayer(const AVPlayerLayer* layer);
    void requestFrame();
    void updateFrameTimer();

    std::shared_ptr<AVPlayerItem> item_;
    AVPlayerStatus status_ = AVPlayerStatusUnknown;
    float rate_ = 0;
    double position_ = 0;  // seconds at anchor_
    double anchor_ = 0;    // clock time of position_
    double limit_ = 0;     // the head stops here (loaded end or item end)
    bool atEnd_ = false;
    std::shared_ptr<NSTimer> boundaryTimer_;
    std::vector<std::shared_ptr<TimeObserver>> observers_;
    std::uint64_t seekGeneration_ = 0;
    std::function<void(bool)> pendingSeek_;
    std::vector<std::weak_ptr<AVPlayerLayer>> layers_;
    bool frameInFlight_ = false;
    bool frameWanted_ = false;
    std::shared_ptr<NSTimer> frameTimer_;
};
