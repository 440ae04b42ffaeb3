#include "Platform/AVFoundation/AVPlayerItem.h"

#include <cmath>

#include "Platform/AVFoundation/AVError.h"
#include "Platform/AVFoundation/AVPlayer.h"
#include "Platform/AVFoundation/PlatformMediaResource.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {
constexpr CMTimeScale kPlayerItemTimescale = 600;

bool playerItemSameRanges(const std::vector<CMTimeRange>& a, const std::vector<CMTimeRange>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (CMTimeCompare(a[i].start, b[i].start) != 0 || CMTimeCompare(a[i].duration, b[i].duration) != 0)
            return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithAsset(const std::shared_ptr<AVAsset>& asset) {
    if (!asset) return nullptr;
    return std::make_shared<AVPlayerItem>(PassKey<AVPlayerItem>(), asset);
}

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithURL(const NSURL& url) {
    return playerItemWithAsset(AVURLAsset::URLAssetWithURL(url));
}

AVPlayerItem::AVPlayerItem(PassKey<AVPlayerItem>, std::shared_ptr<AVAsset> asset) : asset_(std::move(asset)) {}

AVPlayerItem::~AVPlayerItem() {
    if (asset_ && loadingStarted_) {
        if (auto resource = asset_->resource()) resource->setChangeHandler(nullptr);
    }
}

CMTime AVPlayerItem::currentTime() const {
    auto player = player_.lock();
    if (!player || player->currentItem().get() != this) return kCMTimeZero;
    return player->currentTime();
}

double AVPlayerItem::durationSeconds() const {
    return CMTIME_IS_NUMERIC(duration_) ? CMTimeGetSeconds(duration_) : 0;
}

bool AVPlayerItem::isPlaybackBufferFull() const {
    return status_ == AVPlayerItemStatusReadyToPlay && loadedTimeRanges_.size() == 1 &&
           CMTimeGetSeconds(loadedTimeRanges_[0].start) <= 1e-6 &&
           CMTimeGetSeconds(CMTimeRangeGetEnd(loadedTimeRanges_[0])) >= durationSeconds() - 1e-6;
}

std::any AVPlayerItem::observedValue(const std::string& key) const {
    if (key == "status") return status_;
    if (key == "duration") return duration_;
    if (key == "loadedTimeRanges") return loadedTimeRanges_;
    if (key == "playbackBufferEmpty") return bufferEmpty_;
    if (key == "playbackLikelyToKeepUp") return likelyToKeepUp_;
    return {};
}

void AVPlayerItem::attach(const std::shared_ptr<AVPlayer>& player) {
    player_ = player;
    if (loadingStarted_) {
        if (asset_->isLoaded() || status_ == AVPlayerItemStatusFailed) return;
    }
    loadingStarted_ = true;
    std::weak_ptr<AVPlayerItem> weak = self<AVPlayerItem>();
    asset_->loadValuesAsynchronouslyForKeys({"tracks", "playable", "duration"}, [weak] {
        dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &AVPlayerItem::assetLoaded));
    });
    if (auto resource = asset_->resource()) {
        resource->setChangeHandler(bindWeak(weak, &AVPlayerItem::updateLoadedRanges));
    }
}

void AVPlayerItem::detach() {
    player_.reset();
}

void AVPlayerItem::assetLoaded() {
    ZUN_ASSERT_MAIN_THREAD();
    if (status_ != AVPlayerItemStatusUnknown) return;
    NSErrorPtr error;
    if (asset_->statusOfValueForKey("tracks", &error) != AVKeyValueStatusLoaded) {
        fail(error);
        return;
    }
    if (!asset_->isPlayable()) {
        fail(NSError::errorWithDomain(AVFoundationErrorDomain, AVErrorUnknown,
                                      Json{{NSLocalizedDescriptionKey, "The media has nothing that can be played"}}));
        return;
    }
    observedSet("duration", duration_, [&] { duration_ = asset_->duration(); });
    observedSet("status", status_, [&] { status_ = AVPlayerItemStatusReadyToPlay; });
    updateLoadedRanges();
    if (auto player = player_.lock()) player->itemBecameReady(*this);
}

void AVPlayerItem::updateLoadedRanges() {
    ZUN_ASSERT_MAIN_THREAD();
    if (status_ == AVPlayerItemStatusFailed) return;
    if (auto resource = asset_->resource(); resource && resource->error()) {
        fail(resource->error());
        return;
    }
    if (status_ != AVPlayerItemStatusReadyToPlay) return;
    std::vector<CMTimeRange> ranges;
    for (const auto& [start, end] : asset_->loadedTimeRanges()) {
        ranges.push_back(CMTimeRangeMake(CMTimeMakeWithSeconds(start, kPlayerItemTimescale),
                                         CMTimeMakeWithSeconds(end - start, kPlayerItemTimescale)));
    }
    if (!playerItemSameRanges(ranges, loadedTimeRanges_)) {
        observedSet("loadedTimeRanges", loadedTimeRanges_, [&] { loadedTimeRanges_ = std::move(ranges); });
    }
    if (auto player = player_.lock(); player && player->currentItem().get() == this) {
        player->itemLoadedRangesChanged(*this);
    }
}

double AVPlayerItem::loadedEndAt(double t) const {
    for (const auto& range : loadedTimeRanges_) {
        const double start = CMTimeGetSeconds(range.start);
        const double end = CMTimeGetSeconds(CMTimeRangeGetEnd(range));
        if (start <= t + 1e-6 && t < end - 1e-6) return end;
    }
    return t;
}

void AVPlayerItem::setBufferState(bool empty, bool likelyToKeepUp) {
    // Running dry: first no longer likely to keep up, then empty; filling up:
    // first no longer empty, then likely to keep up.
    const auto setEmpty = [&] {
        if (empty != bufferEmpty_) observedSet("playbackBufferEmpty", bufferEmpty_, [&] { bufferEmpty_ = empty; });
    };
    const auto setLikely = [&] {
        if (likelyToKeepUp != likelyToKeepUp_) {
            observedSet("playbackLikelyToKeepUp", likelyToKeepUp_, [&] { likelyToKeepUp_ = likelyToKeepUp; });
        }
    };
    if (likelyToKeepUp) {
        setEmpty();
        setLikely();
    } else {
        setLikely();
        setEmpty();
    }
}

void AVPlayerItem::fail(NSErrorPtr error) {
    ZUN_ASSERT_MAIN_THREAD();
    if (status_ == AVPlayerItemStatusFailed) return;
    const bool wasReady = status_ == AVPlayerItemStatusReadyToPlay;
    error_ = error ? std::move(error)
                   : NSError::errorWithDomain(AVFoundationErrorDomain, AVErrorUnknown,
                                              Json{{NSLocalizedDescriptionKey, "The media cannot be played"}});
    observedSet("status", status_, [&] { status_ = AVPlayerItemStatusFailed; });
    if (wasReady) {
        NSNotificationCenter::defaultCenter()->postNotificationName(AVPlayerItemFailedToPlayToEndTimeNotification,
                                                                    self<AVPlayerItem>());
    }
    if (auto player = player_.lock(); player && player->currentItem().get() == this) player->itemFailed(*this);
}
