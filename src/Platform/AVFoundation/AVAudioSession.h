#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/AVFoundation/AVAudioSettings.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformObservable.h"

// Categories.
inline constexpr const char* AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* AVAudioSessionCategoryRecord = "AVAudioSessionCategoryRecord";
inline constexpr const char* AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

enum AVAudioSessionCategoryOptions : unsigned long {
    AVAudioSessionCategoryOptionMixWithOthers = 0x1,
    AVAudioSessionCategoryOptionDuckOthers = 0x2,
    AVAudioSessionCategoryOptionAllowBluetooth = 0x4,
    AVAudioSessionCategoryOptionDefaultToSpeaker = 0x8,
    AVAudioSessionCategoryOptionInterruptSpokenAudioAndMixWithOthers = 0x11,
};

enum AVAudioSessionRecordPermission : unsigned long {
    AVAudioSessionRecordPermissionUndetermined = 0x756e6474,  // 'undt'
    AVAudioSessionRecordPermissionDenied = 0x64656e79,        // 'deny'
    AVAudioSessionRecordPermissionGranted = 0x67726e74,       // 'grnt'
};

enum AVAudioSessionPortOverride : unsigned long {
    AVAudioSessionPortOverrideNone = 0,
    AVAudioSessionPortOverrideSpeaker = 0x73706b72,  // 'spkr'
};

// Port types.
inline constexpr const char* AVAudioSessionPortBuiltInMic = "MicrophoneBuiltIn";
inline constexpr const char* AVAudioSessionPortHeadsetMic = "MicrophoneWired";
inline constexpr const char* AVAudioSessionPortBuiltInReceiver = "Receiver";
inline constexpr const char* AVAudioSessionPortBuiltInSpeaker = "Speaker";
inline constexpr const char* AVAudioSessionPortHeadphones = "Headphones";

// Notifications, posted on the default centre with the session as object, on
// the main thread.
inline constexpr const char* AVAudioSessionInterruptionNotification = "AVAudioSessionInterruptionNotification";
inline constexpr const char* AVAudioSessionInterruptionTypeKey = "AVAudioSessionInterruptionTypeKey";
inline constexpr const char* AVAudioSessionInterruptionOptionKey = "AVAudioSessionInterruptionOptionKey";
inline constexpr const char* AVAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";
inline constexpr const char* AVAudioSessionRouteChangeReasonKey = "AVAudioSessionRouteChangeReasonKey";
// Our user info has the previous route as {"inputs": [port types], "outputs": [port types]}.
inline constexpr const char* AVAudioSessionRouteChangePreviousRouteKey = "AVAudioSessionRouteChangePreviousRouteKey";

enum AVAudioSessionInterruptionType : unsigned long {
    AVAudioSessionInterruptionTypeEnded = 0,
    AVAudioSessionInterruptionTypeBegan = 1,
};
enum AVAudioSessionInterruptionOptions : unsigned long {
    AVAudioSessionInterruptionOptionShouldResume = 1,
};
enum AVAudioSessionRouteChangeReason : unsigned long {
    AVAudioSessionRouteChangeReasonUnknown = 0,
    AVAudioSessionRouteChangeReasonNewDeviceAvailable = 1,
    AVAudioSessionRouteChangeReasonOldDeviceUnavailable = 2,
    AVAudioSessionRouteChangeReasonCategoryChange = 3,
    AVAudioSessionRouteChangeReasonOverride = 4,
};

// Errors: NSOSStatusErrorDomain (AVAudioSettings.h) with these codes.
enum : long {
    AVAudioSessionErrorCodeBadParam = -50,
    AVAudioSessionErrorCodeIsBusy = 0x21616374,                // '!act'
    AVAudioSessionErrorCodeInsufficientPriority = 0x21707269,  // '!pri'
};

struct AVAudioSessionPortDescription {
    std::string portType;
    std::string portName;
    std::string UID;
};

struct AVAudioSessionRouteDescription {
    std::vector<AVAudioSessionPortDescription> inputs;
    std::vector<AVAudioSessionPortDescription> outputs;
};

// What an audio object (recorder, player) hears from the session. Internal.
class PlatformAudioSessionClient {
public:
    virtual ~PlatformAudioSessionClient() = default;
    virtual bool audioSessionClientIsRunning() const = 0;
    // An interruption began (a call, the app leaving for the background):
    // stop running and tell the delegate.
    virtual void audioSessionInterruptionBegan() = 0;
    virtual void audioSessionInterruptionEnded(bool shouldResume) = 0;
    // The session was deactivated under the running object.
    virtual void audioSessionDeactivated() = 0;
};

// The app's audio session. One shared instance; main thread only, except
// requestRecordPermission (any thread).
//
// The route follows the category, the output override and what is plugged
// in: with a wired headset (simulateWiredHeadset) the input is its
// microphone and the output its headphones; otherwise the built-in
// microphone (categories that record) and, for play-and-record, the receiver
// (earpiece) unless the output is overridden to the speaker or the
// category's options ask for it, the speaker for the other playing
// categories. Every change of the route posts
// AVAudioSessionRouteChangeNotification.
//
// Interruptions: simulateInterruptionBegan (a phone call) deactivates the
// session, stops every running recorder and player (their delegates hear
// audio…BeginInterruption) and posts AVAudioSessionInterruptionNotification
// with AVAudioSessionInterruptionTypeBegan; activating the session fails with
// AVAudioSessionErrorCodeInsufficientPriority until simulateInterruptionEnded.
// The app entering the background is an interruption of whatever is
// running, unless Info.plist's UIBackgroundModes holds "audio".
//
// The output volume (0 … 1) is the device's: observable as "outputVolume",
// set by the system (simulateOutputVolume, the volume view's slider).
class AVAudioSession : public NSObject, public PlatformObservable {
public:
    static std::shared_ptr<AVAudioSession> sharedInstance();

    bool setCategory(const std::string& category, NSErrorPtr* error = nullptr);
    bool setCategory(const std::string& category, unsigned long options, NSErrorPtr* error = nullptr);
    const std::string& category() const { return category_; }
    unsigned long categoryOptions() const { return options_; }

    bool setActive(bool active, NSErrorPtr* error = nullptr);
    bool isActive() const { return active_; }

    AVAudioSessionRecordPermission recordPermission() const;
    // Decided: calls response(granted) before returning. Undetermined: the
    // system asks the user; response runs on a global queue once the answer
    // comes (simulateRecordPermissionAnswer).
    void requestRecordPermission(std::function<void(bool granted)> response);

    AVAudioSessionRouteDescription currentRoute() const;
    bool overrideOutputAudioPort(AVAudioSessionPortOverride portOverride, NSErrorPtr* error = nullptr);
    AVAudioSessionPortOverride outputOverride() const { return override_; }

    float outputVolume() const;
    bool isOtherAudioPlaying() const { return false; }
    double sampleRate() const;
    bool categoryAllowsRecording() const;
    bool categoryAllowsPlaying() const;

    std::any observedValue(const std::string& key) const override;

    // The system's side (tests and the app host).
    // The user's answer to the question requestRecordPermission showed.
    // False when no question is showing.
    bool simulateRecordPermissionAnswer(bool granted);
    bool isRecordPermissionQuestionShowing() const;
    // The choice in the system's settings (no question shown).
    void simulateRecordPermission(AVAudioSessionRecordPermission permission);
    void simulateWiredHeadset(bool plugged, bool withMicrophone = true);
    bool isWiredHeadsetPlugged() const { return headset_; }
    void simulateInterruptionBegan();
    void simulateInterruptionEnded(bool shouldResume);
    bool isInterrupted() const { return interrupted_; }
    // Clamped to 0 … 1.
    void simulateOutputVolume(float volume);

    // Internal: recorders and players register while they exist.
    void addClient(const std::weak_ptr<PlatformAudioSessionClient>& client);
    // Activates the session for a recorder or player that starts (as the
    // device does implicitly); false while interrupted.
    bool activateForClient();

    AVAudioSession();
    ~AVAudioSession() override;

private:
    void applicationDidEnterBackground();
    void changeRoute(const AVAudioSessionRouteDescription& before, AVAudioSessionRouteChangeReason reason);
    std::vector<std::shared_ptr<PlatformAudioSessionClient>> liveClients();

    std::string category_ = AVAudioSessionCategorySoloAmbient;
    unsigned long options_ = 0;
    bool active_ = false;
    bool interrupted_ = false;
    AVAudioSessionPortOverride override_ = AVAudioSessionPortOverrideNone;
    bool headset_ = false;
    bool headsetMicrophone_ = false;
    std::vector<std::weak_ptr<PlatformAudioSessionClient>> clients_;
};
