#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/AVFoundation/AVAudioPlayer.h"
#include "Platform/AVFoundation/AVAudioRecorder.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"

class AVAudioSession;
class NSFileManager;
class NSNotification;
class NSTimer;

// The one recorder and player of short voice clips.
//
// Recording goes into "voice.mp4" in the temporary folder (22,050 Hz mono
// AAC, metered), each recording overwriting the last. The progress block
// hears state 1 at the start and every 0.05 s, then exactly one final state:
// 2 (ended normally) or 3 (failed, interrupted, encoding error, the app
// leaving for the background); afterwards the block is dropped.
//
// Playing (data, or a URL through ZUNVoiceCache) reports 0 while a URL's
// clip is fetched (never for a clip already in memory), 1 at the start and
// every 0.05 s, then one final 2 (ended; also when the app leaves for the
// background) or 3 (could not play, decoding error, interruption, clip not
// obtainable). While playing, the proximity sensor picks the earpiece (phone
// at the ear) or the loudspeaker; a headset is never overridden.
//
// Main thread only (debug-checked), except requestMicrophonePermission,
// whose block runs on the thread the system chooses. The URL fetch runs on a
// global queue and comes back to the main queue.
class ZUNVoiceManager : public NSObject, public AVAudioRecorderDelegate, public AVAudioPlayerDelegate {
public:
    // (state, elapsed seconds, average power of channel 0 in dB)
    using RecordProgressBlock = std::function<void(long state, double elapsed, float averagePower)>;
    // (state, error or null, elapsed seconds, duration seconds)
    using PlayProgressBlock = std::function<void(long state, const NSErrorPtr& error, double elapsed, double duration)>;

    static constexpr double kProgressInterval = 0.05;
    static constexpr float kLowVolume = 0.2f;
    static constexpr const char* kLowVolumeHint = "当前音量较小，建议调高音量";

    static std::shared_ptr<ZUNVoiceManager> manager();
    ZUNVoiceManager();
    ~ZUNVoiceManager() override;

    const std::string& recordFileName() const { return recordFileName_; }
    const std::shared_ptr<AVAudioSession>& audioSession() const { return audioSession_; }
    const std::shared_ptr<NSFileManager>& fileManager() const { return fileManager_; }
    const std::shared_ptr<AVAudioRecorder>& recorder() const { return recorder_; }
    const std::shared_ptr<AVAudioPlayer>& player() const { return player_; }

    void requestMicrophonePermission(std::function<void(bool granted)> block);
    // setup(); then, when the record permission is decided, a recording
    // started and ended at once (warms the recorder up): its result; false
    // otherwise.
    bool beginUsing();
    bool endUsing();
    // Play-and-record with the options 0x13, then activation.
    bool setup();

    bool beginRecordingWithProgress(RecordProgressBlock progress, NSErrorPtr* error);
    bool endRecording(NSErrorPtr* error);
    bool failedRecording(NSErrorPtr* error);
    bool resetRecording(NSErrorPtr* error);
    NSData recordedVoice() const;
    double preciseRecordedVoiceDuration() const;
    NSURL temporaryRecordedVoiceURL() const;

    // Callers start a playback only while none runs (endPlaying first).
    bool playVoice(const std::optional<NSData>& data, PlayProgressBlock progress);
    bool playVoiceURL(const std::optional<NSURL>& url, PlayProgressBlock progress);
    bool endPlaying(NSErrorPtr* error);
    bool resetPlaying(NSErrorPtr* error);
    bool isPlaying() const;

    bool headphonePluggedIn() const;
    bool currentOutputToSpeaker() const;
    void beginMonitorProximity();
    void endMonitorProximity();
    // True when the loudspeaker was forced.
    bool updateOutputPortWithProximityForcedToNo(bool forced);
    void showLowVolumnHintIfNeeded();

    // AVAudioRecorderDelegate.
    void audioRecorderDidFinishRecording(const std::shared_ptr<AVAudioRecorder>& recorder, bool successfully) override;
    void audioRecorderEncodeErrorDidOccur(const std::shared_ptr<AVAudioRecorder>& recorder,
                                          const NSErrorPtr& error) override;
    void audioRecorderBeginInterruption(const std::shared_ptr<AVAudioRecorder>& recorder) override;
    // AVAudioPlayerDelegate.
    void audioPlayerDidFinishPlaying(const std::shared_ptr<AVAudioPlayer>& player, bool successfully) override;
    void audioPlayerDecodeErrorDidOccur(const std::shared_ptr<AVAudioPlayer>& player, const NSErrorPtr& error) override;
    void audioPlayerBeginInterruption(const std::shared_ptr<AVAudioPlayer>& player) override;

private:
    void start();
    void reportRecordState(long state);
    void reportPlayState(long state, const NSErrorPtr& error);
    std::shared_ptr<NSTimer> startTick(std::function<void(ZUNVoiceManager&)> tick);
    void proximityStateDidChangeNotification(const NSNotification&);
    void applicationDidEnterBackground(const NSNotification&);

    const std::string recordFileName_ = "voice.mp4";
    std::shared_ptr<AVAudioSession> audioSession_;
    std::shared_ptr<NSFileManager> fileManager_;
    std::shared_ptr<AVAudioRecorder> recorder_;
    double recordBeginTime_ = 0;
    std::shared_ptr<NSTimer> recordProgressTimer_;
    RecordProgressBlock recordProbressBlock_;
    std::shared_ptr<AVAudioPlayer> player_;
    double playBeginTime_ = 0;
    std::shared_ptr<NSTimer> playProgressTimer_;
    PlayProgressBlock playProgressBlock_;
};
