#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/AVFoundation/AVAudioSettings.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PassKey.h"

class AVAudioRecorder;
class PlatformAudioFileWriter;

// Every method is optional. Calls come on the main thread.
class AVAudioRecorderDelegate {
public:
    virtual ~AVAudioRecorderDelegate() = default;
    // After stop (or the session's deactivation), in a later turn of the main
    // queue; successfully is false when the file could not be completed.
    virtual void audioRecorderDidFinishRecording(const std::shared_ptr<AVAudioRecorder>& /*recorder*/,
                                                 bool /*successfully*/) {}
    // Encoding or writing failed; the recording has stopped. A later turn of the main queue.
    virtual void audioRecorderEncodeErrorDidOccur(const std::shared_ptr<AVAudioRecorder>& /*recorder*/,
                                                  const NSErrorPtr& /*error*/) {}
    // An interruption (a call, the app leaving for the background) paused
    // the recording; called at once.
    virtual void audioRecorderBeginInterruption(const std::shared_ptr<AVAudioRecorder>& /*recorder*/) {}
    virtual void audioRecorderEndInterruption(const std::shared_ptr<AVAudioRecorder>& /*recorder*/,
                                              unsigned long /*flags*/) {}
};

// Records what the microphone (PlatformMicrophone) hears into a file.
//
// Settings: AVFormatIDKey kAudioFormatMPEG4AAC (the default) or
// kAudioFormatLinearPCM, AVSampleRateKey (8 kHz … 192 kHz, default 44.1 kHz),
// AVNumberOfChannelsKey (1 or 2, default 1), AVEncoderBitRateKey (AAC).
// Anything else, or a URL that is not a file URL, fails the initialiser with
// kAudioFormatUnsupportedDataFormatError. The container follows the file's
// extension (".mp4"/".m4a": MPEG-4; ".aac": ADTS; ".wav"; else CAF).
//
// record() needs a category that records and a session that can be activated
// (it activates it, as the device does); without record permission the
// microphone gives silence. Samples move on the platform clock (see
// PlatformMicrophone). Metering, when enabled: updateMeters computes the
// average (RMS) and peak power of the samples heard since the previous
// update, in dB (−160 for silence).
//
// Main thread only.
class AVAudioRecorder : public NSObject, public PlatformAudioSessionClient {
public:
    static std::shared_ptr<AVAudioRecorder> initWithURL(const NSURL& url, const Json& settings,
                                                        NSErrorPtr* error = nullptr);
    AVAudioRecorder(PassKey<AVAudioRecorder>, NSURL url, Json settings);
    ~AVAudioRecorder() override;

    // Creates (or replaces) the file. False when it cannot be made.
    bool prepareToRecord();
    bool record();
    void pause();
    void stop();
    // Only while not recording.
    bool deleteRecording();

    bool isRecording() const { return recording_; }
    const NSURL& url() const { return url_; }
    const Json& settings() const { return settings_; }
    // Seconds recorded into the file so far; 0 once stopped.
    double currentTime();
    // The audio device's clock (PlatformClock::now()).
    double deviceCurrentTime() const;

    bool isMeteringEnabled() const { return metering_; }
    void setMeteringEnabled(bool enabled) { metering_ = enabled; }
    void updateMeters();
    float averagePowerForChannel(unsigned long channel) const;
    float peakPowerForChannel(unsigned long channel) const;

    std::shared_ptr<AVAudioRecorderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AVAudioRecorderDelegate>& delegate) { delegate_ = delegate; }

    // PlatformAudioSessionClient.
    bool audioSessionClientIsRunning() const override { return recording_; }
    void audioSessionInterruptionBegan() override;
    void audioSessionInterruptionEnded(bool shouldResume) override;
    void audioSessionDeactivated() override;

private:
    void hear(const float* samples, std::size_t count);
    void stopListening();
    void failEncoding(const std::string& reason);

    NSURL url_;
    Json settings_;
    double sampleRate_ = 44100;
    int channels_ = 1;
    bool aac_ = true;
    int bitRate_ = 0;
    std::unique_ptr<PlatformAudioFileWriter> writer_;
    bool recording_ = false;
    bool interrupted_ = false;
    std::uint64_t listener_ = 0;
    bool metering_ = false;
    std::vector<float> meterSamples_;
    float averagePower_ = -160;
    float peakPower_ = -160;
    std::weak_ptr<AVAudioRecorderDelegate> delegate_;
};
