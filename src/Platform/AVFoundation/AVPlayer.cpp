#include "Platform/AVFoundation/AVPlayer.h"

#include <algorithm>
#include <cmath>

#include "Platform/AVFoundation/AVError.h"
#include "Platform/AVFoundation/AVPlayerLayer.h"
#include "Platform/AVFoundation/PlatformMediaDemuxer.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {
constexpr double kPlayerEpsilon = 1e-6;
constexpr CMTimeScale kPlayerTimescale = 600;

std::shared_ptr<NSTimer> playerTimer(double interval, bool repeats, std::function<void()> fire) {
    auto timer = NSTimer::timerWithTimeInterval(std::max(0.0, interval), repeats,
                                                [fire = std::move(fire)](NSTimer&) { fire(); });
    NSRunLoop::mainRunLoop()->addTimer(timer, NSRunLoopCommonModes);
    return timer;
}
}  // namespace

struct AVPlayer::TimeObserver : NSObject {
    double interval = 1;
    dispatch_queue_t queue;
    std::function<void(CMTime)> block;
    std::shared_ptr<NSTimer> timer;
};

std::shared_ptr<AVPlayer> AVPlayer::playerWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    auto player = std::make_shared<AVPlayer>(PassKey<AVPlayer>());
    player->replaceCurrentItemWithPlayerItem(item);
    return player;
}

std::shared_ptr<AVPlayer> AVPlayer::playerWithURL(const NSURL& url) {
    return playerWithPlayerItem(AVPlayerItem::playerItemWithURL(url));
}

AVPlayer::AVPlayer(PassKey<AVPlayer>) {}

AVPlayer::~AVPlayer() {
    if (boundaryTimer_) boundaryTimer_->invalidate();
    if (frameTimer_) frameTimer_->invalidate();
    for (const auto& o : observers_) {
        if (o->timer) o->timer->invalidate();
    }
}

std::any AVPlayer::observedValue(const std::string& key) const {
    if (key == "rate") return rate_;
    if (key == "status") return status_;
    if (key == "currentItem") return item_;
    return {};
}

void AVPlayer::replaceCurrentItemWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    if (item == item_) return;
    if (item_) item_->detach();
    if (pendingSeek_) {
        auto done = std::move(pendingSeek_);
        pendingSeek_ = nullptr;
        dispatch_async(dispatch_get_main_queue(), [done] { done(false); });
    }
    ++seekGeneration_;
    observedSet("currentItem", item_, [&] { item_ = item; });
    position_ = 0;
    anchor_ = PlatformClock::now();
    atEnd_ = false;
    if (item_) {
        item_->attach(self<AVPlayer>());
        if (status_ == AVPlayerStatusUnknown) {
            std::weak_ptr<AVPlayer> weak = self<AVPlayer>();
            dispatch_async(dispatch_get_main_queue(), [weak] {
                auto player = weak.lock();
                if (player && player->status_ == AVPlayerStatusUnknown) {
                    player->observedSet("status", player->status_,
                                        [&] { player->status_ = AVPlayerStatusReadyToPlay; });
                }
            });
        }
        if (item_->status() == AVPlayerItemStatusReadyToPlay) itemBecameReady(*item_);
    }
    reschedule();
}

double AVPlayer::currentSeconds() const {
    if (rate_ <= 0) return position_;
    return std::min(limit_, position_ + rate_ * std::max(0.0, PlatformClock::now() - anchor_));
}

CMTime AVPlayer::currentTime() const {
    return CMTimeMakeWithSeconds(currentSeconds(), kPlayerTimescale);
}

void AVPlayer::play() {
    setRate(1);
}

void AVPlayer::pause() {
    setRate(0);
}

void AVPlayer::setRate(float rate) {
    ZUN_ASSERT_MAIN_THREAD();
    const float r = std::isfinite(rate) ? std::max(0.0f, rate) : 0.0f;
    position_ = currentSeconds();
    anchor_ = PlatformClock::now();
    setRateValue(r);
    reschedule();
    notifyTimeObservers();
    requestFrame();
}

void AVPlayer::setRateValue(float rate) {
    position_ = currentSeconds();
    anchor_ = PlatformClock::now();
    observedSet("rate", rate_, [&] { rate_ = rate; });
    restartObserverTimers();
    updateFrameTimer();
}

void AVPlayer::reschedule() {
    if (boundaryTimer_) {
        boundaryTimer_->invalidate();
        boundaryTimer_.reset();
    }
    const double t = currentSeconds();
    position_ = t;
    anchor_ = PlatformClock::now();
    limit_ = t;
    if (!item_ || item_->status() != AVPlayerItemStatusReadyToPlay) return;
    const double duration = item_->durationSeconds();
    limit_ = std::min(duration, item_->loadedEndAt(t));
    updateBufferState();
    if (rate_ <= 0) return;
    if (limit_ <= t + kPlayerEpsilon) {
        reachBoundary();
        return;
    }
    std::weak_ptr<AVPlayer> weak = self<AVPlayer>();
    boundaryTimer_ = playerTimer((limit_ - t) / rate_, false, bindWeak(weak, &AVPlayer::reachBoundary));
}

void AVPlayer::reachBoundary() {
    if (boundaryTimer_) {
        boundaryTimer_->invalidate();
        boundaryTimer_.reset();
    }
    if (!item_ || rate_ <= 0) return;
    const double t = currentSeconds();
    const double duration = item_->durationSeconds();
    if (t < limit_ - kPlayerEpsilon) {
        reschedule();
        return;
    }
    position_ = t;
    anchor_ = PlatformClock::now();
    auto item = item_;
    if (t >= duration - kPlayerEpsilon) {
        position_ = duration;
        setRateValue(0);
        updateBufferState();
        notifyTimeObservers();
        requestFrame();
        if (!atEnd_) {
            atEnd_ = true;
            NSNotificationCenter::defaultCenter()->postNotificationName(AVPlayerItemDidPlayToEndTimeNotification, item);
        }
        return;
    }
    // The play head ran past the bytes received: the playback stalls.
    setRateValue(0);
    item->setBufferState(true, false);
    NSNotificationCenter::defaultCenter()->postNotificationName(AVPlayerItemPlaybackStalledNotification, item);
    notifyTimeObservers();
}

void AVPlayer::updateBufferState() {
    if (!item_ || item_->status() != AVPlayerItemStatusReadyToPlay) return;
    const double t = currentSeconds();
    const double duration = item_->durationSeconds();
    const double loadedEnd = std::min(duration, item_->loadedEndAt(t));
    const bool atItemEnd = t >= duration - kPlayerEpsilon;
    const bool empty = !atItemEnd && loadedEnd <= t + kPlayerEpsilon;
    const bool likely = atItemEnd || loadedEnd >= std::min(duration, t + kLikelyToKeepUpAhead) - kPlayerEpsilon;
    item_->setBufferState(empty, likely);
}

void AVPlayer::itemBecameReady(AVPlayerItem& item) {
    if (&item != item_.get()) return;
    reschedule();
    requestFrame();
}

void AVPlayer::itemLoadedRangesChanged(AVPlayerItem& item) {
    if (&item != item_.get()) return;
    reschedule();
}

void AVPlayer::itemFailed(AVPlayerItem& item) {
    if (&item != item_.get()) return;
    if (rate_ > 0) setRateValue(0);
    reschedule();
}

void AVPlayer::seekToTime(CMTime time) {
    seekToTime(time, nullptr);
}

void AVPlayer::seekToTime(CMTime time, CMTime, CMTime, std::function<void(bool finished)> completionHandler) {
    seekToTime(time, std::move(completionHandler));
}

void AVPlayer::seekToTime(CMTime time, std::function<void(bool finished)> completionHandler) {
    ZUN_ASSERT_MAIN_THREAD();
    if (pendingSeek_) {
        auto interrupted = std::move(pendingSeek_);
        pendingSeek_ = nullptr;
        dispatch_async(dispatch_get_main_queue(), [interrupted] { interrupted(false); });
    }
    const std::uint64_t generation = ++seekGeneration_;
    pendingSeek_ = std::move(completionHandler);
    double t = CMTIME_IS_NUMERIC(time) ? CMTimeGetSeconds(time) : 0;
    const double duration = item_ ? item_->durationSeconds() : 0;
    t = std::clamp(t, 0.0, std::max(0.0, duration));
    position_ = t;
    anchor_ = PlatformClock::now();
    atEnd_ = false;
    reschedule();
    std::weak_ptr<AVPlayer> weak = self<AVPlayer>();
    const auto finish = [weak, generation] {
        auto player = weak.lock();
        if (!player || player->seekGeneration_ != generation) return;
        auto done = std::move(player->pendingSeek_);
        player->pendingSeek_ = nullptr;
        player->reschedule();
        player->notifyTimeObservers();
        player->requestFrame();
        if (done) done(true);
    };
    if (!item_ || item_->status() != AVPlayerItemStatusReadyToPlay) {
        dispatch_async(dispatch_get_main_queue(), finish);
        return;
    }
    // The seek completes once the frame there could be decoded (its bytes came).
    item_->asset()->performWithDemuxer([t, finish](PlatformMediaDemuxer* demuxer) {
        if (demuxer) demuxer->frameAtTime(t);
        dispatch_async(dispatch_get_main_queue(), finish);
    });
}

std::shared_ptr<NSObject> AVPlayer::addPeriodicTimeObserverForInterval(CMTime interval, dispatch_queue_t queue,
                                                                       std::function<void(CMTime)> block) {
    ZUN_ASSERT_MAIN_THREAD();
    auto observer = std::make_shared<TimeObserver>();
    const double seconds = CMTIME_IS_NUMERIC(interval) ? CMTimeGetSeconds(interval) : 0;
    observer->interval = seconds > 0 ? seconds : 1;
    observer->queue = queue ? queue : dispatch_get_main_queue();
    observer->block = std::move(block);
    observers_.push_back(observer);
    restartObserverTimers();
    return observer;
}

void AVPlayer::removeTimeObserver(const std::shared_ptr<NSObject>& observer) {
    ZUN_ASSERT_MAIN_THREAD();
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if (*it == observer) {
            if ((*it)->timer) (*it)->timer->invalidate();
            observers_.erase(it);
            return;
        }
    }
}

void AVPlayer::restartObserverTimers() {
    std::weak_ptr<AVPlayer> weak = weak_from_this().expired() ? std::weak_ptr<AVPlayer>() : self<AVPlayer>();
    for (const auto& o : observers_) {
        if (o->timer) {
            o->timer->invalidate();
            o->timer.reset();
        }
        if (rate_ <= 0) continue;
        std::weak_ptr<TimeObserver> weakObserver = o;
        o->timer = playerTimer(o->interval / rate_, true, [weak, weakObserver] {
            auto player = weak.lock();
            auto observer = weakObserver.lock();
            if (!player || !observer) return;
            const CMTime now = player->currentTime();
            dispatch_async(observer->queue, [observer, now] { observer->block(now); });
        });
    }
}

void AVPlayer::notifyTimeObservers() {
    const CMTime now = currentTime();
    for (const auto& o : observers_) {
        auto observer = o;
        dispatch_async(observer->queue, [observer, now] { observer->block(now); });
    }
}

void AVPlayer::addLayer(const std::shared_ptr<AVPlayerLayer>& layer) {
    layers_.push_back(layer);
    updateFrameTimer();
    requestFrame();
}

void AVPlayer::removeLayer(const AVPlayerLayer* layer) {
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(),
                                 [&](const auto& w) {
                                     auto l = w.lock();
                                     return !l || l.get() == layer;
                                 }),
                  layers_.end());
    updateFrameTimer();
}

void AVPlayer::updateFrameTimer() {
    const bool wanted = rate_ > 0 && !layers_.empty() && item_;
    if (!wanted) {
        if (frameTimer_) frameTimer_->invalidate();
        frameTimer_.reset();
        return;
    }
    if (frameTimer_) return;
    float fps = 30;
    if (item_->asset()->isLoaded()) {
        for (const auto& track : item_->asset()->tracksWithMediaType(AVMediaTypeVideo)) {
            if (track->nominalFrameRate() > 0) fps = track->nominalFrameRate();
        }
    }
    std::weak_ptr<AVPlayer> weak = self<AVPlayer>();
    frameTimer_ = playerTimer(1.0 / fps, true, bindWeak(weak, &AVPlayer::requestFrame));
}

void AVPlayer::requestFrame() {
    if (layers_.empty() || !item_ || item_->status() != AVPlayerItemStatusReadyToPlay) return;
    if (frameInFlight_) {
        frameWanted_ = true;
        return;
    }
    frameInFlight_ = true;
    frameWanted_ = false;
    const double t = currentSeconds();
    std::weak_ptr<AVPlayer> weak = self<AVPlayer>();
    std::weak_ptr<AVPlayerItem> weakItem = item_;
    item_->asset()->performWithDemuxer([weak, weakItem, t](PlatformMediaDemuxer* demuxer) {
        std::string why;
        CGImageRef frame = demuxer ? demuxer->frameAtTime(t, &why) : nullptr;
        const bool hasVideo = demuxer && std::any_of(demuxer->tracks().begin(), demuxer->tracks().end(),
                                                     [](const auto& track) { return track.mediaType == "vide"; });
        dispatch_async(dispatch_get_main_queue(), [weak, weakItem, frame, hasVideo, why] {
            auto player = weak.lock();
            if (!player) return;
            player->frameInFlight_ = false;
            auto item = weakItem.lock();
            if (!item || item != player->item_) return;
            if (!frame && hasVideo) {
                item->fail(NSError::errorWithDomain(AVFoundationErrorDomain, AVErrorDecodeFailed,
                                                    Json{{NSLocalizedDescriptionKey, "Cannot decode: " + why}}));
                return;
            }
            if (frame) {
                for (const auto& weakLayer : player->layers_) {
                    if (auto layer = weakLayer.lock()) layer->showFrame(frame);
                }
            }
            if (player->frameWanted_) player->requestFrame();
        });
    });
}
