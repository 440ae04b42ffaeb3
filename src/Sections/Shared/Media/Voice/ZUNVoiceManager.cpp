#include "Sections/Shared/Media/Voice/ZUNVoiceManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "Platform/AVFoundation/AVAsset.h"
#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/AVFoundation/AVAudioSettings.h"
#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/CoreMedia/CMTime.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"

std::shared_ptr<ZUNVoiceManager> ZUNVoiceManager::manager() {
    static dispatch_once_t once;
    static std::shared_ptr<ZUNVoiceManager> shared;
    dispatch_once(&once, [] {
        shared = std::make_shared<ZUNVoiceManager>();
        shared->start();
    });
    return shared;
}

ZUNVoiceManager::ZUNVoiceManager()
    : audioSession_(AVAudioSession::sharedInstance()), fileManager_(NSFileManager::defaultManager()) {}

ZUNVoiceManager::~ZUNVoiceManager() {
    if (recordProgressTimer_) recordProgressTimer_->invalidate();
    if (playProgressTimer_) playProgressTimer_->invalidate();
}

void ZUNVoiceManager::start() {
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<ZUNVoiceManager>();
    center->addObserver(me, &ZUNVoiceManager::proximityStateDidChangeNotification,
                        UIDeviceProximityStateDidChangeNotification);
    center->addObserver(me, &ZUNVoiceManager::applicationDidEnterBackground,
                        UIApplicationDidEnterBackgroundNotification);
}

void ZUNVoiceManager::requestMicrophonePermission(std::function<void(bool granted)> block) {
    audioSession_->requestRecordPermission(std::move(block));
}

bool ZUNVoiceManager::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    const unsigned long options = AVAudioSessionCategoryOptionMixWithOthers | AVAudioSessionCategoryOptionDuckOthers |
                                  AVAudioSessionCategoryOptionInterruptSpokenAudioAndMixWithOthers;
    if (!audioSession_->setCategory(AVAudioSessionCategoryPlayAndRecord, options)) return false;
    return audioSession_->setActive(true);
}

bool ZUNVoiceManager::beginUsing() {
    ZUN_ASSERT_MAIN_THREAD();
    setup();
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) return false;
    if (audioSession_->recordPermission() == AVAudioSessionRecordPermissionUndetermined) return false;
    beginRecordingWithProgress(nullptr, nullptr);
    return endRecording(nullptr);
}

bool ZUNVoiceManager::endUsing() {
    ZUN_ASSERT_MAIN_THREAD();
    return audioSession_->setActive(false);
}

NSURL ZUNVoiceManager::temporaryRecordedVoiceURL() const {
    return NSURL::fileURLWithPath(NSTemporaryDirectory() + recordFileName_, false);
}

std::shared_ptr<NSTimer> ZUNVoiceManager::startTick(std::function<void(ZUNVoiceManager&)> tick) {
    std::weak_ptr<ZUNVoiceManager> weak = self<ZUNVoiceManager>();
    auto timer = NSTimer::timerWithTimeInterval(kProgressInterval, true, [weak, tick](NSTimer&) {
        if (auto manager = weak.lock()) tick(*manager);
    });
    NSRunLoop::mainRunLoop()->addTimer(timer, NSRunLoopCommonModes);
    return timer;
}

bool ZUNVoiceManager::beginRecordingWithProgress(RecordProgressBlock progress, NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    resetRecording(nullptr);
    const Json settings{{AVSampleRateKey, 22050.0}, {AVFormatIDKey, kAudioFormatMPEG4AAC}, {AVNumberOfChannelsKey, 1}};
    recorder_ = AVAudioRecorder::initWithURL(temporaryRecordedVoiceURL(), settings, error);
    if (!recorder_ || !recorder_->prepareToRecord()) {
        recorder_ = nullptr;
        return false;
    }
    recorder_->setDelegate(self<ZUNVoiceManager>());
    recorder_->setMeteringEnabled(true);
    recordProbressBlock_ = std::move(progress);
    recordBeginTime_ = recorder_->deviceCurrentTime();
    reportRecordState(1);
    recordProgressTimer_ = startTick([](ZUNVoiceManager& manager) { manager.reportRecordState(1); });
    return recorder_->record();
}

void ZUNVoiceManager::reportRecordState(long state) {
    if (!recordProbressBlock_ || !recorder_) return;
    recorder_->updateMeters();
    // The block may start another recording: keep what it needs.
    auto block = recordProbressBlock_;
    block(state, recorder_->deviceCurrentTime() - recordBeginTime_, recorder_->averagePowerForChannel(0));
}

bool ZUNVoiceManager::endRecording(NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!recorder_) return true;
    recorder_->stop();
    reportRecordState(2);
    return resetRecording(error);
}

bool ZUNVoiceManager::failedRecording(NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!recorder_) return true;
    recorder_->stop();
    reportRecordState(3);
    return resetRecording(error);
}

bool ZUNVoiceManager::resetRecording(NSErrorPtr*) {
    if (recorder_) {
        recorder_->stop();
        recorder_->setDelegate(nullptr);
    }
    recorder_ = nullptr;
    recordProbressBlock_ = nullptr;
    if (recordProgressTimer_) recordProgressTimer_->invalidate();
    recordProgressTimer_ = nullptr;
    return true;
}

NSData ZUNVoiceManager::recordedVoice() const {
    return dataWithContentsOfFile(temporaryRecordedVoiceURL().path()).value_or(NSData{});
}

double ZUNVoiceManager::preciseRecordedVoiceDuration() const {
    auto asset = AVURLAsset::URLAssetWithURL(temporaryRecordedVoiceURL(),
                                             Json{{AVURLAssetPreferPreciseDurationAndTimingKey, true}});
    return asset ? CMTimeGetSeconds(asset->duration()) : 0;
}

void ZUNVoiceManager::audioRecorderDidFinishRecording(const std::shared_ptr<AVAudioRecorder>& recorder, bool) {
    if (recorder != recorder_) return;
    reportRecordState(2);
    resetRecording(nullptr);
}

void ZUNVoiceManager::audioRecorderEncodeErrorDidOccur(const std::shared_ptr<AVAudioRecorder>& recorder,
                                                       const NSErrorPtr&) {
    if (recorder != recorder_) return;
    reportRecordState(3);
    resetRecording(nullptr);
}

void ZUNVoiceManager::audioRecorderBeginInterruption(const std::shared_ptr<AVAudioRecorder>& recorder) {
    if (recorder != recorder_) return;
    reportRecordState(3);
    resetRecording(nullptr);
}

bool ZUNVoiceManager::playVoice(const std::optional<NSData>& data, PlayProgressBlock progress) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data) return false;
    playProgressBlock_ = std::move(progress);
    NSErrorPtr error;
    player_ = AVAudioPlayer::initWithData(*data, &error);
    if (player_ && player_->prepareToPlay()) {
        player_->setDelegate(self<ZUNVoiceManager>());
        playBeginTime_ = player_->deviceCurrentTime();
        reportPlayState(1, nullptr);
        playProgressTimer_ = startTick([](ZUNVoiceManager& manager) { manager.reportPlayState(1, nullptr); });
        if (player_ && player_->playAtTime(playBeginTime_)) {
            showLowVolumnHintIfNeeded();
            beginMonitorProximity();
            return true;
        }
    }
    reportPlayState(3, error);
    playProgressBlock_ = nullptr;
    if (player_) player_->setDelegate(nullptr);
    player_ = nullptr;
    if (playProgressTimer_) playProgressTimer_->invalidate();
    playProgressTimer_ = nullptr;
    return false;
}

bool ZUNVoiceManager::playVoiceURL(const std::optional<NSURL>& url, PlayProgressBlock progress) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!url) return false;
    auto cache = ZUNVoiceCache::cache();
    if (auto data = cache->voiceFromMemoryCacheForURL(url)) return playVoice(data, std::move(progress));
    playProgressBlock_ = progress;
    reportPlayState(0, nullptr);
    std::weak_ptr<ZUNVoiceManager> weak = self<ZUNVoiceManager>();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, url = *url, progress, cache] {
        auto data = cache->voiceFromDiskCacheForURL(url);
        if (!data) {
            std::shared_ptr<NSURLResponse> response;
            data = NSURLConnection::sendSynchronousRequest(NSURLRequest::requestWithURL(url), &response);
            // An error page is no clip: only a successful answer is kept.
            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            if (http && (http->statusCode() < 200 || http->statusCode() > 299)) data.reset();
            if (data) cache->storeVoice(data, url, true);
        }
        dispatch_async(dispatch_get_main_queue(), [weak, data, progress] {
            auto manager = weak.lock();
            if (!manager) return;
            if (data) {
                manager->playVoice(data, progress);
            } else {
                manager->reportPlayState(3, nullptr);
                manager->playProgressBlock_ = nullptr;
            }
        });
    });
    return true;
}

void ZUNVoiceManager::reportPlayState(long state, const NSErrorPtr& error) {
    if (!playProgressBlock_) return;
    const double duration = player_ ? player_->duration() : 0;
    const double elapsed = player_ ? std::min(duration, player_->deviceCurrentTime() - playBeginTime_) : 0;
    auto block = playProgressBlock_;
    block(state, error, elapsed, duration);
}

bool ZUNVoiceManager::endPlaying(NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!player_) return true;
    player_->stop();
    reportPlayState(2, nullptr);
    return resetPlaying(error);
}

bool ZUNVoiceManager::resetPlaying(NSErrorPtr*) {
    if (player_) {
        player_->stop();
        player_->setDelegate(nullptr);
    }
    player_ = nullptr;
    if (playProgressTimer_) playProgressTimer_->invalidate();
    playProgressTimer_ = nullptr;
    playProgressBlock_ = nullptr;
    auto device = UIDevice::currentDevice();
    if (device->isProximityMonitoringEnabled() && !device->proximityState()) endMonitorProximity();
    return true;
}

bool ZUNVoiceManager::isPlaying() const {
    return player_ && player_->isPlaying();
}

void ZUNVoiceManager::audioPlayerDidFinishPlaying(const std::shared_ptr<AVAudioPlayer>& player, bool) {
    if (player != player_) return;
    reportPlayState(2, nullptr);
    resetPlaying(nullptr);
}

void ZUNVoiceManager::audioPlayerDecodeErrorDidOccur(const std::shared_ptr<AVAudioPlayer>& player,
                                                     const NSErrorPtr& error) {
    if (player != player_) return;
    reportPlayState(3, error);
    resetPlaying(nullptr);
}

void ZUNVoiceManager::audioPlayerBeginInterruption(const std::shared_ptr<AVAudioPlayer>& player) {
    if (player != player_) return;
    reportPlayState(3, nullptr);
    resetPlaying(nullptr);
}

bool ZUNVoiceManager::headphonePluggedIn() const {
    for (const auto& input : audioSession_->currentRoute().inputs) {
        if (input.portType == AVAudioSessionPortHeadsetMic) return true;
    }
    return false;
}

bool ZUNVoiceManager::currentOutputToSpeaker() const {
    for (const auto& output : audioSession_->currentRoute().outputs) {
        if (output.portType == AVAudioSessionPortBuiltInSpeaker) return true;
    }
    return false;
}

void ZUNVoiceManager::beginMonitorProximity() {
    UIDevice::currentDevice()->setProximityMonitoringEnabled(true);
    updateOutputPortWithProximityForcedToNo(true);
}

void ZUNVoiceManager::endMonitorProximity() {
    UIDevice::currentDevice()->setProximityMonitoringEnabled(false);
    updateOutputPortWithProximityForcedToNo(true);
}

bool ZUNVoiceManager::updateOutputPortWithProximityForcedToNo(bool forced) {
    auto device = UIDevice::currentDevice();
    if (device->isProximityMonitoringEnabled() && device->proximityState() && !forced) {
        audioSession_->overrideOutputAudioPort(AVAudioSessionPortOverrideNone);
        return false;
    }
    const auto outputs = audioSession_->currentRoute().outputs;
    if (outputs.size() == 1 && !headphonePluggedIn() &&
        (outputs.front().portType == AVAudioSessionPortBuiltInReceiver ||
         outputs.front().portType == AVAudioSessionPortBuiltInSpeaker)) {
        audioSession_->overrideOutputAudioPort(AVAudioSessionPortOverrideSpeaker);
        return true;
    }
    audioSession_->overrideOutputAudioPort(AVAudioSessionPortOverrideNone);
    return false;
}

void ZUNVoiceManager::showLowVolumnHintIfNeeded() {
    if (audioSession_->outputVolume() < kLowVolume) showInfoWithStatus(kLowVolumeHint);
}

void ZUNVoiceManager::proximityStateDidChangeNotification(const NSNotification&) {
    updateOutputPortWithProximityForcedToNo(false);
    if (!isPlaying() && !UIDevice::currentDevice()->proximityState()) endMonitorProximity();
}

void ZUNVoiceManager::applicationDidEnterBackground(const NSNotification&) {
    failedRecording(nullptr);
    endPlaying(nullptr);
}
