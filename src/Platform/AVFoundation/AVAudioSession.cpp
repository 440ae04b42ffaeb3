#include "Platform/AVFoundation/AVAudioSession.h"

#include <algorithm>
#include <mutex>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformAppSuspension.h"
#include "Platform/UIKit/UIApplication.h"

namespace {
struct AudioSessionPermission {
    std::mutex mutex;
    AVAudioSessionRecordPermission permission = AVAudioSessionRecordPermissionUndetermined;
    bool asking = false;
    std::vector<std::function<void(bool)>> waiting;
    float outputVolume = 0.5f;
};
AudioSessionPermission& audioSessionPermission() {
    static auto* state = new AudioSessionPermission();
    return *state;
}

bool audioSessionKnownCategory(const std::string& category) {
    for (const char* known :
         {AVAudioSessionCategoryAmbient, AVAudioSessionCategorySoloAmbient, AVAudioSessionCategoryPlayback,
          AVAudioSessionCategoryRecord, AVAudioSessionCategoryPlayAndRecord}) {
        if (category == known) return true;
    }
    return false;
}

AVAudioSessionPortDescription audioSessionPort(const char* type, const char* name) {
    return AVAudioSessionPortDescription{type, name, std::string(type) + "-0"};
}

Json audioSessionRouteJson(const AVAudioSessionRouteDescription& route) {
    Json inputs = Json::array(), outputs = Json::array();
    for (const auto& p : route.inputs) inputs.push_back(p.portType);
    for (const auto& p : route.outputs) outputs.push_back(p.portType);
    return Json{{"inputs", inputs}, {"outputs", outputs}};
}

bool audioSessionSameRoute(const AVAudioSessionRouteDescription& a, const AVAudioSessionRouteDescription& b) {
    return audioSessionRouteJson(a) == audioSessionRouteJson(b);
}
}  // namespace

AVAudioSession::AVAudioSession() = default;
AVAudioSession::~AVAudioSession() = default;

std::shared_ptr<AVAudioSession> AVAudioSession::sharedInstance() {
    static dispatch_once_t once;
    static std::shared_ptr<AVAudioSession>* shared = nullptr;
    dispatch_once(&once, [] {
        shared = new std::shared_ptr<AVAudioSession>(std::make_shared<AVAudioSession>());
        std::weak_ptr<AVAudioSession> weak = *shared;
        // Sound stops when the app is suspended, after its own background
        // handlers have run (they may end a recording or a playback first).
        PlatformAppSuspension::addHandler(std::weak_ptr<NSObject>(*shared),
                                          bindWeak(weak, &AVAudioSession::applicationDidEnterBackground));
    });
    return *shared;
}

bool AVAudioSession::setCategory(const std::string& category, NSErrorPtr* error) {
    return setCategory(category, 0, error);
}

bool AVAudioSession::setCategory(const std::string& category, unsigned long options, NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    const unsigned long known = AVAudioSessionCategoryOptionMixWithOthers | AVAudioSessionCategoryOptionDuckOthers |
                                AVAudioSessionCategoryOptionAllowBluetooth |
                                AVAudioSessionCategoryOptionDefaultToSpeaker |
                                AVAudioSessionCategoryOptionInterruptSpokenAudioAndMixWithOthers;
    const bool playAndRecord = category == AVAudioSessionCategoryPlayAndRecord;
    const bool mixable = playAndRecord || category == AVAudioSessionCategoryPlayback;
    if (!audioSessionKnownCategory(category) || (options & ~known) != 0 ||
        ((options & AVAudioSessionCategoryOptionDefaultToSpeaker) && !playAndRecord) ||
        ((options & AVAudioSessionCategoryOptionAllowBluetooth) && !playAndRecord &&
         category != AVAudioSessionCategoryRecord) ||
        ((options & (AVAudioSessionCategoryOptionInterruptSpokenAudioAndMixWithOthers |
                     AVAudioSessionCategoryOptionDuckOthers)) &&
         !mixable)) {
        NSErrorAssign(
            error, PlatformOSStatusError(AVAudioSessionErrorCodeBadParam, "The category or its options are not valid"));
        return false;
    }
    const auto before = currentRoute();
    category_ = category;
    options_ = options;
    // The override holds for play-and-record only.
    if (!playAndRecord) override_ = AVAudioSessionPortOverrideNone;
    changeRoute(before, AVAudioSessionRouteChangeReasonCategoryChange);
    return true;
}

bool AVAudioSession::setActive(bool active, NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    if (active) {
        if (interrupted_) {
            NSErrorAssign(error, PlatformOSStatusError(AVAudioSessionErrorCodeInsufficientPriority,
                                                       "Another audio session with higher priority is active"));
            return false;
        }
        active_ = true;
        return true;
    }
    if (!active_) return true;
    // Deactivating stops what still runs, deactivates, and says it was busy.
    const auto running = liveClients();
    bool busy = false;
    for (const auto& client : running) {
        if (client->audioSessionClientIsRunning()) {
            busy = true;
            client->audioSessionDeactivated();
        }
    }
    active_ = false;
    if (busy) {
        NSErrorAssign(error, PlatformOSStatusError(AVAudioSessionErrorCodeIsBusy,
                                                   "The session was deactivated while audio objects were running"));
        return false;
    }
    return true;
}

bool AVAudioSession::activateForClient() {
    return setActive(true);
}

AVAudioSessionRecordPermission AVAudioSession::recordPermission() const {
    auto& p = audioSessionPermission();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.permission;
}

void AVAudioSession::requestRecordPermission(std::function<void(bool granted)> response) {
    auto& p = audioSessionPermission();
    std::unique_lock<std::mutex> lock(p.mutex);
    if (p.permission != AVAudioSessionRecordPermissionUndetermined) {
        const bool granted = p.permission == AVAudioSessionRecordPermissionGranted;
        lock.unlock();
        if (response) response(granted);
        return;
    }
    p.asking = true;
    if (response) p.waiting.push_back(std::move(response));
}

bool AVAudioSession::simulateRecordPermissionAnswer(bool granted) {
    auto& p = audioSessionPermission();
    std::vector<std::function<void(bool)>> waiting;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (!p.asking) return false;
        p.asking = false;
        p.permission = granted ? AVAudioSessionRecordPermissionGranted : AVAudioSessionRecordPermissionDenied;
        waiting.swap(p.waiting);
    }
    for (auto& response : waiting) {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                       [response = std::move(response), granted] { response(granted); });
    }
    return true;
}

bool AVAudioSession::isRecordPermissionQuestionShowing() const {
    auto& p = audioSessionPermission();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.asking;
}

void AVAudioSession::simulateRecordPermission(AVAudioSessionRecordPermission permission) {
    auto& p = audioSessionPermission();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.permission = permission;
}

bool AVAudioSession::categoryAllowsRecording() const {
    return category_ == AVAudioSessionCategoryPlayAndRecord || category_ == AVAudioSessionCategoryRecord;
}

bool AVAudioSession::categoryAllowsPlaying() const {
    return category_ != AVAudioSessionCategoryRecord;
}

AVAudioSessionRouteDescription AVAudioSession::currentRoute() const {
    AVAudioSessionRouteDescription route;
    if (categoryAllowsRecording()) {
        route.inputs.push_back(headset_ && headsetMicrophone_
                                   ? audioSessionPort(AVAudioSessionPortHeadsetMic, "Headset Microphone")
                                   : audioSessionPort(AVAudioSessionPortBuiltInMic, "iPhone Microphone"));
    }
    if (categoryAllowsPlaying()) {
        if (headset_) {
            route.outputs.push_back(audioSessionPort(AVAudioSessionPortHeadphones, "Headphones"));
        } else if (category_ == AVAudioSessionCategoryPlayAndRecord && override_ != AVAudioSessionPortOverrideSpeaker &&
                   !(options_ & AVAudioSessionCategoryOptionDefaultToSpeaker)) {
            route.outputs.push_back(audioSessionPort(AVAudioSessionPortBuiltInReceiver, "Receiver"));
        } else {
            route.outputs.push_back(audioSessionPort(AVAudioSessionPortBuiltInSpeaker, "Speaker"));
        }
    }
    return route;
}

bool AVAudioSession::overrideOutputAudioPort(AVAudioSessionPortOverride portOverride, NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    if ((portOverride != AVAudioSessionPortOverrideNone && portOverride != AVAudioSessionPortOverrideSpeaker) ||
        (portOverride == AVAudioSessionPortOverrideSpeaker && category_ != AVAudioSessionCategoryPlayAndRecord)) {
        NSErrorAssign(error, PlatformOSStatusError(AVAudioSessionErrorCodeBadParam,
                                                   "The speaker override needs the play-and-record category"));
        return false;
    }
    const auto before = currentRoute();
    override_ = portOverride;
    changeRoute(before, AVAudioSessionRouteChangeReasonOverride);
    return true;
}

float AVAudioSession::outputVolume() const {
    auto& p = audioSessionPermission();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.outputVolume;
}

double AVAudioSession::sampleRate() const {
    return 44100;
}

std::any AVAudioSession::observedValue(const std::string& key) const {
    if (key == "outputVolume") return outputVolume();
    if (key == "category") return category_;
    return {};
}

void AVAudioSession::simulateOutputVolume(float volume) {
    ZUN_ASSERT_MAIN_THREAD();
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    observedSet("outputVolume", outputVolume(), [&] {
        auto& p = audioSessionPermission();
        std::lock_guard<std::mutex> lock(p.mutex);
        p.outputVolume = clamped;
    });
}

void AVAudioSession::simulateWiredHeadset(bool plugged, bool withMicrophone) {
    ZUN_ASSERT_MAIN_THREAD();
    if (plugged == headset_ && (!plugged || withMicrophone == headsetMicrophone_)) return;
    const auto before = currentRoute();
    headset_ = plugged;
    headsetMicrophone_ = plugged && withMicrophone;
    changeRoute(before, plugged ? AVAudioSessionRouteChangeReasonNewDeviceAvailable
                                : AVAudioSessionRouteChangeReasonOldDeviceUnavailable);
}

void AVAudioSession::changeRoute(const AVAudioSessionRouteDescription& before, AVAudioSessionRouteChangeReason reason) {
    if (audioSessionSameRoute(before, currentRoute())) return;
    NSNotificationCenter::defaultCenter()->postNotificationName(
        AVAudioSessionRouteChangeNotification, self<AVAudioSession>(),
        Json{{AVAudioSessionRouteChangeReasonKey, static_cast<unsigned long>(reason)},
             {AVAudioSessionRouteChangePreviousRouteKey, audioSessionRouteJson(before)}});
}

void AVAudioSession::simulateInterruptionBegan() {
    ZUN_ASSERT_MAIN_THREAD();
    if (interrupted_) return;
    interrupted_ = true;
    active_ = false;
    for (const auto& client : liveClients()) {
        if (client->audioSessionClientIsRunning()) client->audioSessionInterruptionBegan();
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(
        AVAudioSessionInterruptionNotification, self<AVAudioSession>(),
        Json{{AVAudioSessionInterruptionTypeKey, static_cast<unsigned long>(AVAudioSessionInterruptionTypeBegan)}});
}

void AVAudioSession::simulateInterruptionEnded(bool shouldResume) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!interrupted_) return;
    interrupted_ = false;
    for (const auto& client : liveClients()) client->audioSessionInterruptionEnded(shouldResume);
    NSNotificationCenter::defaultCenter()->postNotificationName(
        AVAudioSessionInterruptionNotification, self<AVAudioSession>(),
        Json{{AVAudioSessionInterruptionTypeKey, static_cast<unsigned long>(AVAudioSessionInterruptionTypeEnded)},
             {AVAudioSessionInterruptionOptionKey,
              shouldResume ? static_cast<unsigned long>(AVAudioSessionInterruptionOptionShouldResume) : 0ul}});
}

void AVAudioSession::applicationDidEnterBackground() {
    const Json modes = NSBundle::mainBundle()->objectForInfoDictionaryKey("UIBackgroundModes");
    if (modes.is_array() && std::find(modes.begin(), modes.end(), Json("audio")) != modes.end()) return;
    bool running = false;
    for (const auto& client : liveClients()) running = running || client->audioSessionClientIsRunning();
    if (!running) return;
    // Without background audio the app's sound stops as it leaves: an
    // interruption that ends when it comes back.
    simulateInterruptionBegan();
    interrupted_ = false;
}

void AVAudioSession::addClient(const std::weak_ptr<PlatformAudioSessionClient>& client) {
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [](const auto& c) { return c.expired(); }),
                   clients_.end());
    clients_.push_back(client);
}

std::vector<std::shared_ptr<PlatformAudioSessionClient>> AVAudioSession::liveClients() {
    std::vector<std::shared_ptr<PlatformAudioSessionClient>> live;
    for (const auto& weak : clients_) {
        if (auto client = weak.lock()) live.push_back(client);
    }
    return live;
}

NSErrorPtr PlatformOSStatusError(long code, const std::string& description) {
    return NSError::errorWithDomain(NSOSStatusErrorDomain, code, Json{{NSLocalizedDescriptionKey, description}});
}
