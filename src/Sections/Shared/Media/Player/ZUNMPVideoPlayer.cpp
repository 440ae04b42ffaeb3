#include "Sections/Shared/Media/Player/ZUNMPVideoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/AVFoundation/AVAsset.h"
#include "Platform/AVFoundation/AVMediaFormat.h"
#include "Platform/AVFoundation/AVPlayer.h"
#include "Platform/AVFoundation/AVPlayerItem.h"
#include "Platform/CoreMedia/CMTime.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

std::shared_ptr<ZUNMPVideoPlayerImplement> ZUNMPVideoPlayerImplement::playerWithPlayerItem(
    const std::shared_ptr<AVPlayerItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    auto player = std::make_shared<ZUNMPVideoPlayerImplement>(PassKey<ZUNMPVideoPlayerImplement>());
    player->replaceCurrentItemWithPlayerItem(item);
    return player;
}

ZUNMPVideoPlayer::ZUNMPVideoPlayer() = default;

ZUNMPVideoPlayer::ZUNMPVideoPlayer(std::shared_ptr<AVPlayer> playerImplement)
    : playerImplement_(std::move(playerImplement)) {}

ZUNMPVideoPlayer::~ZUNMPVideoPlayer() {
    cancelBufferTimeout();
    if (playerImplement_ && mTimeObserver_) playerImplement_->removeTimeObserver(mTimeObserver_);
    if (endObserver_) NSNotificationCenter::defaultCenter()->removeObserver(endObserver_);
}

std::any ZUNMPVideoPlayer::observedValue(const std::string& key) const {
    if (key == "currentTime") return currentTime_;
    if (key == "duration") return duration_;
    return {};
}

void ZUNMPVideoPlayer::setCurrentTime(double value) {
    observedSet("currentTime", currentTime_, [&] { currentTime_ = value; });
}

void ZUNMPVideoPlayer::setDuration(double value) {
    observedSet("duration", duration_, [&] { duration_ = value; });
}

bool ZUNMPVideoPlayer::loadURL(const std::string& url) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!url.empty()) {
        setURLForPlay(url);
        playURL_ = url;
    }
    return true;
}

void ZUNMPVideoPlayer::setURLForPlay(const std::string& text) {
    setCurrentTime(0);
    setDuration(0);
    playURL_ = text;
    std::optional<NSURL> url = ZUNMPNetwork::isNetworkUrl(text) ? NSURL::URLWithString(text)
                                                                : std::optional<NSURL>(NSURL::fileURLWithPath(text));
    if (!url) {
        // Text that is no URL cannot be played.
        send(ZUNMPPlayerEventError, ZUNMPPlayerErrorCannotPlay);
        return;
    }
    auto asset = AVURLAsset::URLAssetWithURL(*url);
    const std::vector<std::string> keys{"tracks", "playable"};
    std::weak_ptr<ZUNMPVideoPlayer> weak = self<ZUNMPVideoPlayer>();
    std::shared_ptr<AVAsset> loading = asset;
    asset->loadValuesAsynchronouslyForKeys(keys, [weak, loading, keys] {
        dispatch_async(dispatch_get_main_queue(), [weak, loading, keys] {
            if (auto engine = weak.lock()) engine->prepareToPlayAsset(loading, keys);
        });
    });
}

void ZUNMPVideoPlayer::prepareToPlayAsset(const std::shared_ptr<AVAsset>& asset, const std::vector<std::string>& keys) {
    std::lock_guard lock(prepareLock_);
    for (const auto& key : keys) {
        if (asset->statusOfValueForKey(key) == AVKeyValueStatusFailed) {
            send(ZUNMPPlayerEventError, ZUNMPPlayerErrorCannotPlay);
            send(ZUNMPPlayerEventLoadFinished);
            return;
        }
    }
    if (!asset->isPlayable()) {
        // "Item cannot be played": the tracks loaded but cannot be made playable.
        send(ZUNMPPlayerEventError, ZUNMPPlayerErrorCannotPlay);
        return;
    }
    removeKVOBlock();
    if (endObserver_) NSNotificationCenter::defaultCenter()->removeObserver(endObserver_);
    playerItem_ = AVPlayerItem::playerItemWithAsset(asset);
    std::weak_ptr<ZUNMPVideoPlayer> weak = self<ZUNMPVideoPlayer>();
    auto observe = [&](const char* key, void (ZUNMPVideoPlayer::*handler)()) {
        itemObservations_.push_back(
            playerItem_->addObserver(key, NSKeyValueObservingOptionNew, [weak, handler](const PlatformObservedChange&) {
                if (auto engine = weak.lock()) ((*engine).*handler)();
            }));
    };
    observe("status", &ZUNMPVideoPlayer::itemStatusChanged);
    observe("loadedTimeRanges", &ZUNMPVideoPlayer::loadedTimeRangesChanged);
    observe("playbackBufferEmpty", &ZUNMPVideoPlayer::bufferEmptyChanged);
    observe("playbackLikelyToKeepUp", &ZUNMPVideoPlayer::likelyToKeepUpChanged);
    endObserver_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        AVPlayerItemDidPlayToEndTimeNotification, playerItem_, nullptr, [weak](const NSNotification& note) {
            if (auto engine = weak.lock()) engine->itemDidPlayToEnd(note);
        });
    if (!playerImplement_) {
        playerImplement_ = ZUNMPVideoPlayerImplement::playerWithPlayerItem(playerItem_);
        if (playerEngineReady) playerEngineReady(playerImplement_);
    }
    if (playerImplement_->currentItem() != playerItem_) playerImplement_->replaceCurrentItemWithPlayerItem(playerItem_);
    send(ZUNMPPlayerEventLoadFinished);
}

void ZUNMPVideoPlayer::itemDidPlayToEnd(const NSNotification&) {
    send(ZUNMPPlayerEventPlaybackFinished);
}

void ZUNMPVideoPlayer::itemStatusChanged() {
    if (!playerItem_) return;
    switch (playerItem_->status()) {
        case AVPlayerItemStatusFailed:
            send(ZUNMPPlayerEventError, ZUNMPPlayerErrorCannotPlay);
            break;
        case AVPlayerItemStatusReadyToPlay: {
            removeTimeObserver();
            if (!playerImplement_) break;
            std::weak_ptr<ZUNMPVideoPlayer> weak = self<ZUNMPVideoPlayer>();
            mTimeObserver_ = playerImplement_->addPeriodicTimeObserverForInterval(
                CMTimeMake(1, 1), dispatch_get_main_queue(), [weak](CMTime) {
                    if (auto engine = weak.lock()) engine->updateTime(true);
                });
            break;
        }
        default:
            removeTimeObserver();
            break;
    }
}

void ZUNMPVideoPlayer::removeTimeObserver() {
    if (playerImplement_ && mTimeObserver_) playerImplement_->removeTimeObserver(mTimeObserver_);
    mTimeObserver_ = nullptr;
}

void ZUNMPVideoPlayer::updateTime() {
    updateTime(false);
}

void ZUNMPVideoPlayer::updateTime(bool onlyWhilePlaying) {
    if (!playerImplement_) return;
    const double now = CMTimeGetSeconds(playerImplement_->currentTime());
    if (now != currentTime_ && (!onlyWhilePlaying || playerImplement_->rate() > 0.00001)) setCurrentTime(now);
    auto item = playerImplement_->currentItem();
    const double itemDuration =
        item && item->status() == AVPlayerItemStatusReadyToPlay ? CMTimeGetSeconds(item->duration()) : 0;
    if (std::isfinite(itemDuration) && itemDuration != duration_) setDuration(itemDuration);
}

void ZUNMPVideoPlayer::loadedTimeRangesChanged() {
    if (!playerItem_) return;
    const auto& ranges = playerItem_->loadedTimeRanges();
    if (ranges.empty()) return;
    const float available = static_cast<float>(CMTimeGetSeconds(ranges.front().start)) +
                            static_cast<float>(CMTimeGetSeconds(ranges.front().duration));
    const double total = CMTimeGetSeconds(playerItem_->duration());
    if (!std::isfinite(total) || total <= 0) return;
    send(ZUNMPPlayerEventBufferProgress, static_cast<double>(available) / total);
}

void ZUNMPVideoPlayer::bufferEmptyChanged() {
    if (!playerItem_ || !callback()) return;
    if (!playerItem_->isPlaybackBufferEmpty() || playerItem_->isPlaybackLikelyToKeepUp()) return;
    send(ZUNMPPlayerEventBeginBuffer);
    cancelBufferTimeout();
    std::weak_ptr<ZUNMPVideoPlayer> weak = self<ZUNMPVideoPlayer>();
    bufferTimeoutTimer_ = NSTimer::scheduledTimerWithTimeInterval(kBufferTimeout, false, [weak](NSTimer&) {
        if (auto engine = weak.lock()) engine->bufferTimedOut();
    });
}

void ZUNMPVideoPlayer::bufferTimedOut() {
    bufferTimeoutTimer_ = nullptr;
    if (!callback()) return;
    const bool reachable = NetworkReachabilityManager::sharedManager()->isReachable();
    send(ZUNMPPlayerEventError, reachable ? ZUNMPPlayerErrorStalledWithNetwork : ZUNMPPlayerErrorNoNetwork);
}

void ZUNMPVideoPlayer::likelyToKeepUpChanged() {
    if (!playerItem_ || !callback() || !playerItem_->isPlaybackLikelyToKeepUp()) return;
    cancelBufferTimeout();
    send(ZUNMPPlayerEventEndBuffer);
}

void ZUNMPVideoPlayer::cancelBufferTimeout() {
    if (bufferTimeoutTimer_) bufferTimeoutTimer_->invalidate();
    bufferTimeoutTimer_ = nullptr;
}

bool ZUNMPVideoPlayer::isBufferTimeoutPending() const {
    return bufferTimeoutTimer_ != nullptr;
}

void ZUNMPVideoPlayer::play() {
    if (playerImplement_) playerImplement_->play();
}

void ZUNMPVideoPlayer::pause() {
    if (playerImplement_) playerImplement_->pause();
}

void ZUNMPVideoPlayer::stop() {
    ZUN_ASSERT_MAIN_THREAD();
    pause();
    if (endObserver_) NSNotificationCenter::defaultCenter()->removeObserver(endObserver_);
    endObserver_ = nullptr;
    removeTimeObserver();
    removeKVOBlock();
    // A stopped engine must not report a stall any more.
    cancelBufferTimeout();
}

void ZUNMPVideoPlayer::removeKVOBlock() {
    if (playerItem_) {
        for (const auto& token : itemObservations_) playerItem_->removeObserver(token);
    }
    itemObservations_.clear();
}

void ZUNMPVideoPlayer::seekTime(double seconds) {
    if (!playerImplement_) return;
    std::weak_ptr<ZUNMPVideoPlayer> weak = self<ZUNMPVideoPlayer>();
    playerImplement_->seekToTime(CMTimeMakeWithSeconds(seconds, 1000000000), [weak](bool finished) {
        auto engine = weak.lock();
        if (!engine) return;
        if (engine->seekComplete) engine->seekComplete(finished);
        engine->send(ZUNMPPlayerEventEndBuffer);
    });
}

long ZUNMPVideoPlayer::state() const {
    if (!playerImplement_) return 6;
    switch (playerImplement_->status()) {
        case AVPlayerStatusReadyToPlay:
            return 1;
        case AVPlayerStatusFailed:
            return 5;
        default:
            return 6;
    }
}

std::uint64_t ZUNMPVideoPlayer::bitrate() const {
    if (!playerImplement_ || !playerImplement_->currentItem()) return 0;
    const auto tracks = playerImplement_->currentItem()->asset()->tracksWithMediaType(AVMediaTypeVideo);
    if (tracks.empty()) return 0;
    const float rate = tracks.back()->estimatedDataRate();
    return rate > 0 && std::isfinite(rate) ? static_cast<std::uint64_t>(rate) : 0;
}

namespace ZUNMPNetwork {

bool isNetworkUrl(const std::string& text) {
    std::string lower = text.substr(0, 6);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.rfind("http:", 0) == 0 || lower.rfind("https:", 0) == 0;
}

std::string networkStateName(long dataNetworkType) {
    switch (dataNetworkType) {
        case PlatformDataNetworkTypeNone:
            return "无网络";
        case PlatformDataNetworkType2G:
            return "2G";
        case PlatformDataNetworkType3G:
            return "3G";
        case PlatformDataNetworkType4G:
            return "4G";
        case PlatformDataNetworkTypeWiFi:
            return "WIFI";
        default:
            return "";
    }
}

std::string getNetWorkStates() {
    // The status bar's data network item, as the platform shows it.
    return networkStateName(PlatformReachability::dataNetworkType());
}

}  // namespace ZUNMPNetwork
