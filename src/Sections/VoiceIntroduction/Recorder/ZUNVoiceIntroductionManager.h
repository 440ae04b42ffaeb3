#pragma once
#include <functional>
#include <memory>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

// The logged-in user's voice introduction: a recorded take becomes the
// profile's. Uploading asks GET "/filepicker/gen-token/type/audio" for an
// upload token, sends the take to the file service with it, then PUT
// "/user-info/audio" with the file's address, the duration and the file
// service's signed answer ("fp_auth": {"body", "sign"}). Once the server has
// it the take is cached for the address, the profile takes the address and
// the duration (and is refreshed), and the recording is logged as uploaded;
// any step failing changes nothing.
//
// Around the recording: the microphone permission, and reading a finished
// take off the main thread.
//
// Main thread only (checked in debug builds); the completions run once, on
// the main queue.
class ZUNVoiceIntroductionManager : public NSObject {
public:
    // The one manager, made on first use.
    static std::shared_ptr<ZUNVoiceIntroductionManager> manager();

    // An empty take fails at once.
    void uploadVoice(const NSData& take, double duration, std::function<void(bool success)> completion);

    // Asks for the microphone. granted hears the answer once: early when the
    // user had decided before (inside this call), else later on the main
    // queue (the system's question answers on a thread of its own).
    void requestMicrophonePermission(std::function<void(bool granted, bool early)> granted);
    // Reads the last take the voice manager recorded and its precise
    // duration on a global queue and hands both to done on the main queue.
    void readRecordedTake(std::function<void(const NSData& take, double duration)> done);
};
