#include "Platform/AVFoundation/AVAudioRecorder.h"

#include <cmath>
#include <filesystem>

#include "Platform/AudioToolbox/PlatformAudioFileWriter.h"
#include "Platform/AudioToolbox/PlatformAudioLevel.h"
#include "Platform/AudioToolbox/PlatformMicrophone.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {
// A number of the settings, or the fallback when absent; NaN when present but not a number.
double recorderSetting(const Json& settings, const char* key, double fallback) {
    if (!settings.is_object() || !settings.contains(key)) return fallback;
    return JsonNumber::real(settings.at(key)).value_or(std::nan(""));
}
}  // namespace

std::shared_ptr<AVAudioRecorder> AVAudioRecorder::initWithURL(const NSURL& url, const Json& settings,
                                                              NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    const double format = recorderSetting(settings, AVFormatIDKey, kAudioFormatMPEG4AAC);
    const double rate = recorderSetting(settings, AVSampleRateKey, 44100);
    const double channels = recorderSetting(settings, AVNumberOfChannelsKey, 1);
    const double bitRate = recorderSetting(settings, AVEncoderBitRateKey, 0);
    const bool knownFormat = format == kAudioFormatMPEG4AAC || format == kAudioFormatLinearPCM;
    if (!url.isFileURL() || !knownFormat || !(rate >= 8000 && rate <= 192000) || !(channels == 1 || channels == 2) ||
        !(bitRate >= 0 && bitRate <= 320000) || (settings.is_object() == false && !settings.is_null())) {
        NSErrorAssign(error, PlatformOSStatusError(kAudioFormatUnsupportedDataFormatError,
                                                   "The recording settings are not supported"));
        return nullptr;
    }
    auto recorder = std::make_shared<AVAudioRecorder>(PassKey<AVAudioRecorder>(), url,
                                                      settings.is_null() ? Json::object() : settings);
    recorder->sampleRate_ = rate;
    recorder->channels_ = static_cast<int>(channels);
    recorder->aac_ = format == kAudioFormatMPEG4AAC;
    recorder->bitRate_ = static_cast<int>(bitRate);
    AVAudioSession::sharedInstance()->addClient(std::weak_ptr<AVAudioRecorder>(recorder));
    return recorder;
}

AVAudioRecorder::AVAudioRecorder(PassKey<AVAudioRecorder>, NSURL url, Json settings)
    : url_(std::move(url)), settings_(std::move(settings)) {}

AVAudioRecorder::~AVAudioRecorder() {
    if (listener_) PlatformMicrophone::removeListener(listener_);
}

bool AVAudioRecorder::prepareToRecord() {
    ZUN_ASSERT_MAIN_THREAD();
    if (recording_) return true;
    if (writer_ && !writer_->failed()) return true;
    PlatformAudioFileWriter::Settings s;
    s.codec = aac_ ? PlatformAudioFileWriter::Codec::AAC : PlatformAudioFileWriter::Codec::LinearPCM16;
    s.sampleRate = sampleRate_;
    s.channels = channels_;
    s.bitRate = bitRate_;
    s.inputSampleRate = PlatformMicrophone::kSampleRate;
    writer_ = PlatformAudioFileWriter::create(url_.path(), s);
    return writer_ != nullptr;
}

bool AVAudioRecorder::record() {
    ZUN_ASSERT_MAIN_THREAD();
    if (recording_) return true;
    auto session = AVAudioSession::sharedInstance();
    if (!session->categoryAllowsRecording() || !session->activateForClient()) return false;
    if (!prepareToRecord()) return false;
    recording_ = true;
    interrupted_ = false;
    meterSamples_.clear();
    std::weak_ptr<AVAudioRecorder> weak = self<AVAudioRecorder>();
    listener_ = PlatformMicrophone::addListener(bindWeak(weak, &AVAudioRecorder::hear));
    return true;
}

void AVAudioRecorder::hear(const float* samples, std::size_t count) {
    if (!recording_ || !writer_) return;
    // Without the user's permission the device records silence.
    const bool allowed = AVAudioSession::sharedInstance()->recordPermission() == AVAudioSessionRecordPermissionGranted;
    std::vector<float> silence;
    if (!allowed) {
        silence.assign(count, 0.0f);
        samples = silence.data();
    }
    if (metering_) meterSamples_.insert(meterSamples_.end(), samples, samples + count);
    std::string why;
    if (!writer_->write(samples, count, &why)) failEncoding(why);
}

void AVAudioRecorder::stopListening() {
    if (!listener_) return;
    const auto token = listener_;
    listener_ = 0;
    PlatformMicrophone::removeListener(token);
}

void AVAudioRecorder::failEncoding(const std::string& reason) {
    recording_ = false;
    const auto token = listener_;
    listener_ = 0;
    // Removing the listener from inside its own call is fine: the microphone
    // copies its listeners before calling them.
    if (token) PlatformMicrophone::removeListener(token);
    writer_.reset();
    auto self = this->self<AVAudioRecorder>();
    const auto error =
        PlatformOSStatusError(kAudioFileUnspecifiedError, "The recording could not be written: " + reason);
    dispatch_async(dispatch_get_main_queue(), [self, error] {
        if (auto delegate = self->delegate()) delegate->audioRecorderEncodeErrorDidOccur(self, error);
    });
}

void AVAudioRecorder::pause() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!recording_) return;
    stopListening();
    recording_ = false;
}

void AVAudioRecorder::stop() {
    ZUN_ASSERT_MAIN_THREAD();
    stopListening();
    const bool hadFile = writer_ != nullptr;
    recording_ = false;
    if (!hadFile) return;
    bool ok = true;
    if (!writer_->failed()) ok = writer_->finish();
    writer_.reset();
    auto self = this->self<AVAudioRecorder>();
    dispatch_async(dispatch_get_main_queue(), [self, ok] {
        if (auto delegate = self->delegate()) delegate->audioRecorderDidFinishRecording(self, ok);
    });
}

bool AVAudioRecorder::deleteRecording() {
    ZUN_ASSERT_MAIN_THREAD();
    if (recording_) return false;
    writer_.reset();
    std::error_code ec;
    return std::filesystem::remove(url_.path(), ec);
}

double AVAudioRecorder::currentTime() {
    ZUN_ASSERT_MAIN_THREAD();
    if (recording_) PlatformMicrophone::capture();
    return writer_ ? writer_->inputDuration() : 0;
}

double AVAudioRecorder::deviceCurrentTime() const {
    return PlatformClock::now();
}

void AVAudioRecorder::updateMeters() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!metering_) return;
    if (recording_) PlatformMicrophone::capture();
    if (meterSamples_.empty()) {
        if (!recording_) averagePower_ = peakPower_ = kPlatformAudioLevelFloor;
        return;
    }
    averagePower_ = PlatformAudioAverageLevel(meterSamples_.data(), meterSamples_.size());
    peakPower_ = PlatformAudioPeakLevel(meterSamples_.data(), meterSamples_.size());
    meterSamples_.clear();
}

float AVAudioRecorder::averagePowerForChannel(unsigned long channel) const {
    return metering_ && channel < static_cast<unsigned long>(channels_) ? averagePower_ : kPlatformAudioLevelFloor;
}

float AVAudioRecorder::peakPowerForChannel(unsigned long channel) const {
    return metering_ && channel < static_cast<unsigned long>(channels_) ? peakPower_ : kPlatformAudioLevelFloor;
}

void AVAudioRecorder::audioSessionInterruptionBegan() {
    if (!recording_) return;
    pause();
    interrupted_ = true;
    if (auto delegate = this->delegate()) delegate->audioRecorderBeginInterruption(self<AVAudioRecorder>());
}

void AVAudioRecorder::audioSessionInterruptionEnded(bool shouldResume) {
    if (!interrupted_) return;
    interrupted_ = false;
    if (auto delegate = this->delegate()) {
        delegate->audioRecorderEndInterruption(
            self<AVAudioRecorder>(),
            shouldResume ? static_cast<unsigned long>(AVAudioSessionInterruptionOptionShouldResume) : 0ul);
    }
}

void AVAudioRecorder::audioSessionDeactivated() {
    stop();
}
