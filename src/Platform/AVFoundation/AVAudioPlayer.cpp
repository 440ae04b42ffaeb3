#include "Platform/AVFoundation/AVAudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "Platform/AudioToolbox/PlatformAudioDecoding.h"
#include "Platform/AudioToolbox/PlatformAudioLevel.h"
#include "Platform/AudioToolbox/PlatformAudioOutput.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {}  // namespace

std::shared_ptr<AVAudioPlayer> AVAudioPlayer::make(std::shared_ptr<const NSData> data, std::optional<NSURL> url,
                                                   NSErrorPtr* error) {
    std::string why;
    auto decoded = PlatformAudioDecoding::decode(data, &why);
    if (!decoded || decoded->frameCount() == 0) {
        NSErrorAssign(error,
                      PlatformOSStatusError(kAudioFileInvalidFileError, "The data is not a sound that can be played" +
                                                                            (why.empty() ? "" : ": " + why)));
        return nullptr;
    }
    auto audio = std::make_shared<const PlatformDecodedAudio>(std::move(*decoded));
    auto player =
        std::make_shared<AVAudioPlayer>(PassKey<AVAudioPlayer>(), std::move(data), std::move(url), std::move(audio));
    AVAudioSession::sharedInstance()->addClient(std::weak_ptr<AVAudioPlayer>(player));
    return player;
}

std::shared_ptr<AVAudioPlayer> AVAudioPlayer::initWithData(const NSData& data, NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    return make(std::make_shared<const NSData>(data), std::nullopt, error);
}

std::shared_ptr<AVAudioPlayer> AVAudioPlayer::initWithContentsOfURL(const NSURL& url, NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!url.isFileURL()) {
        NSErrorAssign(error, PlatformOSStatusError(kAudioFileInvalidFileError, "Only file URLs can be played"));
        return nullptr;
    }
    NSErrorPtr readError;
    auto bytes = dataWithContentsOfFile(url.path(), &readError);
    if (!bytes) {
        NSErrorAssign(error, readError ? readError
                                       : PlatformOSStatusError(kAudioFilePermissionsError, "The file cannot be read"));
        return nullptr;
    }
    return make(std::make_shared<const NSData>(std::move(*bytes)), url, error);
}

AVAudioPlayer::AVAudioPlayer(PassKey<AVAudioPlayer>, std::shared_ptr<const NSData> data, std::optional<NSURL> url,
                             std::shared_ptr<const PlatformDecodedAudio> audio)
    : data_(std::move(data)), url_(std::move(url)), audio_(std::move(audio)) {}

AVAudioPlayer::~AVAudioPlayer() {
    if (endTimer_) endTimer_->invalidate();
}

double AVAudioPlayer::duration() const {
    return audio_->streamDuration > 0 ? audio_->streamDuration : audio_->decodedDuration();
}

unsigned long AVAudioPlayer::numberOfChannels() const {
    return static_cast<unsigned long>(audio_->channels);
}

double AVAudioPlayer::deviceCurrentTime() const {
    return PlatformClock::now();
}

double AVAudioPlayer::playableEnd() const {
    return audio_->failedAt ? *audio_->failedAt : duration();
}

double AVAudioPlayer::currentTime() const {
    if (!playing_) return position_;
    return std::min(playableEnd(), position_ + std::max(0.0, PlatformClock::now() - clockStart_));
}

void AVAudioPlayer::setCurrentTime(double time) {
    ZUN_ASSERT_MAIN_THREAD();
    const double t = std::isfinite(time) ? std::clamp(time, 0.0, duration()) : 0.0;
    if (playing_) {
        endStretch();
        position_ = t;
        clockStart_ = PlatformClock::now();
        scheduleEnd();
    } else {
        position_ = t;
    }
}

void AVAudioPlayer::setVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool AVAudioPlayer::prepareToPlay() {
    ZUN_ASSERT_MAIN_THREAD();
    prepared_ = true;
    return true;
}

bool AVAudioPlayer::play() {
    return playAtTime(PlatformClock::now());
}

bool AVAudioPlayer::playAtTime(double time) {
    ZUN_ASSERT_MAIN_THREAD();
    if (playing_) return true;
    return start(std::max(time, PlatformClock::now()));
}

bool AVAudioPlayer::start(double clockStart) {
    auto session = AVAudioSession::sharedInstance();
    if (!session->categoryAllowsPlaying() || !session->activateForClient()) return false;
    prepared_ = true;
    // Playing from the end starts over, as on the device.
    if (position_ >= playableEnd() && !audio_->failedAt) position_ = 0;
    playing_ = true;
    interrupted_ = false;
    clockStart_ = clockStart;
    scheduleEnd();
    return true;
}

void AVAudioPlayer::scheduleEnd() {
    if (endTimer_) endTimer_->invalidate();
    const double at = clockStart_ + std::max(0.0, playableEnd() - position_);
    std::weak_ptr<AVAudioPlayer> weak = self<AVAudioPlayer>();
    endTimer_ = NSTimer::timerWithTimeInterval(std::max(0.0, at - PlatformClock::now()), false,
                                               bindWeak(weak, &AVAudioPlayer::reachEnd));
    NSRunLoop::mainRunLoop()->addTimer(endTimer_, NSRunLoopCommonModes);
}

void AVAudioPlayer::endStretch() {
    if (!playing_) return;
    const double now = PlatformClock::now();
    const double mediaEnd = currentTime();
    if (now > clockStart_ && mediaEnd > position_) {
        PlatformPlayedAudio played;
        played.source = url_ ? url_->lastPathComponent() : "data";
        played.clockStart = clockStart_;
        played.clockEnd = now;
        played.mediaStart = position_;
        played.mediaEnd = mediaEnd;
        played.volume = volume_;
        auto session = AVAudioSession::sharedInstance();
        played.systemVolume = session->outputVolume();
        const auto route = session->currentRoute();
        played.outputPort = route.outputs.empty() ? "" : route.outputs.front().portType;
        const auto from = static_cast<std::size_t>(position_ * audio_->sampleRate) * audio_->channels;
        const auto to = std::min(audio_->samples.size(),
                                 static_cast<std::size_t>(mediaEnd * audio_->sampleRate) * audio_->channels);
        if (to > from) played.averageLevel = PlatformAudioAverageLevel(audio_->samples.data() + from, to - from);
        PlatformAudioOutput::record(std::move(played));
    }
    position_ = mediaEnd;
    clockStart_ = now;
}

void AVAudioPlayer::reachEnd() {
    if (!playing_) return;
    stopPlaying();
    auto self = this->self<AVAudioPlayer>();
    auto delegate = this->delegate();
    if (audio_->failedAt) {
        const auto error = PlatformOSStatusError(
            kAudioFileInvalidFileError,
            "The sound does not decode past " + std::to_string(*audio_->failedAt) + " s: " + audio_->failure);
        if (delegate) delegate->audioPlayerDecodeErrorDidOccur(self, error);
        return;
    }
    position_ = 0;
    if (delegate) delegate->audioPlayerDidFinishPlaying(self, true);
}

void AVAudioPlayer::pause() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!playing_) return;
    stopPlaying();
}

void AVAudioPlayer::stopPlaying() {
    endStretch();
    playing_ = false;
    if (endTimer_) {
        endTimer_->invalidate();
        endTimer_.reset();
    }
}

void AVAudioPlayer::stop() {
    ZUN_ASSERT_MAIN_THREAD();
    pause();
    prepared_ = false;
}

void AVAudioPlayer::audioSessionInterruptionBegan() {
    if (!playing_) return;
    pause();
    interrupted_ = true;
    if (auto delegate = this->delegate()) delegate->audioPlayerBeginInterruption(self<AVAudioPlayer>());
}

void AVAudioPlayer::audioSessionInterruptionEnded(bool shouldResume) {
    if (!interrupted_) return;
    interrupted_ = false;
    if (auto delegate = this->delegate()) {
        delegate->audioPlayerEndInterruption(
            self<AVAudioPlayer>(),
            shouldResume ? static_cast<unsigned long>(AVAudioSessionInterruptionOptionShouldResume) : 0ul);
    }
}

void AVAudioPlayer::audioSessionDeactivated() {
    pause();
}
