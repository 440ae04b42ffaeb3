#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/AVFoundation/AVAudioSettings.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PassKey.h"

class AVAudioPlayer;
class NSTimer;
struct PlatformDecodedAudio;

// Every method is optional. Calls come on the main thread.
class AVAudioPlayerDelegate {
public:
    virtual ~AVAudioPlayerDelegate() = default;
    // The sound played to its end (once per play that reaches it).
    virtual void audioPlayerDidFinishPlaying(const std::shared_ptr<AVAudioPlayer>& /*player*/, bool /*successfully*/) {}
    // The play head reached a part of the file that does not decode (a
    // corrupt or cut file); playing has stopped there.
    virtual void audioPlayerDecodeErrorDidOccur(const std::shared_ptr<AVAudioPlayer>& /*player*/,
                                                const NSErrorPtr& /*error*/) {}
    virtual void audioPlayerBeginInterruption(const std::shared_ptr<AVAudioPlayer>& /*player*/) {}
    virtual void audioPlayerEndInterruption(const std::shared_ptr<AVAudioPlayer>& /*player*/, unsigned long /*flags*/) {
    }
};

// Plays a sound from memory or a file through the device's output
// (PlatformAudioOutput records each stretch played).
//
// The initialisers read and decode the whole sound (the app plays short
// clips): bytes that are no sound file fail them with
// kAudioFileInvalidFileError; a file that decodes only in part (corrupt in
// the middle, cut short) is taken, plays up to where decoding stopped and
// then reports audioPlayerDecodeErrorDidOccur instead of finishing. duration
// is the one the file's stream gives. The play head moves on the platform
// clock; the end is a timer on the main run loop (common modes), so the
// delegate hears the finish exactly once for each play that reaches it, in
// PlatformClock::advance under the manual clock.
//
// Main thread only.
class AVAudioPlayer : public NSObject, public PlatformAudioSessionClient {
public:
    static std::shared_ptr<AVAudioPlayer> initWithData(const NSData& data, NSErrorPtr* error = nullptr);
    static std::shared_ptr<AVAudioPlayer> initWithContentsOfURL(const NSURL& url, NSErrorPtr* error = nullptr);
    AVAudioPlayer(PassKey<AVAudioPlayer>, std::shared_ptr<const NSData> data, std::optional<NSURL> url,
                  std::shared_ptr<const PlatformDecodedAudio> audio);
    ~AVAudioPlayer() override;

    bool prepareToPlay();
    bool play();
    // Starts when deviceCurrentTime reaches time (at once for a past time).
    bool playAtTime(double time);
    void pause();
    // Stops playing; the position stays (as on the device).
    void stop();

    bool isPlaying() const { return playing_; }
    double currentTime() const;
    void setCurrentTime(double time);
    double duration() const;
    double deviceCurrentTime() const;
    float volume() const { return volume_; }
    void setVolume(float volume);
    const std::optional<NSURL>& url() const { return url_; }
    const NSData& data() const { return *data_; }
    unsigned long numberOfChannels() const;

    std::shared_ptr<AVAudioPlayerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AVAudioPlayerDelegate>& delegate) { delegate_ = delegate; }

    // PlatformAudioSessionClient.
    bool audioSessionClientIsRunning() const override { return playing_; }
    void audioSessionInterruptionBegan() override;
    void audioSessionInterruptionEnded(bool shouldResume) override;
    void audioSessionDeactivated() override;

private:
    static std::shared_ptr<AVAudioPlayer> make(std::shared_ptr<const NSData> data, std::optional<NSURL> url,
                                               NSErrorPtr* error);
    bool start(double clockStart);
    // Ends the stretch being played at the current time and records it.
    void endStretch();
    // Ends the stretch and the end timer.
    void stopPlaying();
    void scheduleEnd();
    void reachEnd();
    double playableEnd() const;

    std::shared_ptr<const NSData> data_;
    std::optional<NSURL> url_;
    std::shared_ptr<const PlatformDecodedAudio> audio_;
    bool prepared_ = false;
    bool playing_ = false;
    bool interrupted_ = false;
    double position_ = 0;    // media seconds at clockStart_ (or now, when not playing)
    double clockStart_ = 0;  // when the current stretch begins playing
    float volume_ = 1;
    std::shared_ptr<NSTimer> endTimer_;
    std::weak_ptr<AVAudioPlayerDelegate> delegate_;
};
