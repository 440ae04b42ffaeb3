#include "Sections/VoiceIntroduction/Recorder/ZUNVoiceIntroductionManager.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceManager.h"

std::shared_ptr<ZUNVoiceIntroductionManager> ZUNVoiceIntroductionManager::manager() {
    ZUN_ASSERT_MAIN_THREAD();
    static const auto shared = std::make_shared<ZUNVoiceIntroductionManager>();
    return shared;
}

void ZUNVoiceIntroductionManager::uploadVoice(const NSData& take, double duration,
                                              std::function<void(bool success)> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto done = std::make_shared<std::function<void(bool)>>(std::move(completion));
    if (take.empty()) {
        if (*done) (*done)(false);
        return;
    }
    const auto finish = [done](bool success) {
        if (*done) (*done)(success);
    };
    ZUNHTTPInterfaceManager::manager()->getFilePickerTokenForType(
        "audio",
        [finish, take, duration](const std::string& token) {
            if (!QWDSFilePickerTask::checkToken(token)) {
                finish(false);
                return;
            }
            QWDSFilePickerTask::uploadWithData(
                take, token,
                [finish, take, duration](const std::optional<std::string>& fileUrl, const std::string& body,
                                         const std::optional<std::string>& signature) {
                    if (!fileUrl || fileUrl->empty()) {
                        finish(false);
                        return;
                    }
                    const std::string url = *fileUrl;
                    const Json auth{{"body", body}, {"sign", signature.value_or("")}};
                    ZUNHTTPInterfaceManager::manager()->setUserAudio(
                        url, duration, auth,
                        [finish, take, duration, url](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
                            ZUNVoiceCache::cache()->storeVoice(take, NSURL::URLWithString(url), true);
                            const auto manager = ZUNUserInfoManager::manager();
                            if (auto profile = manager->userInfo()) {
                                profile->audioURL = NSURL::URLWithString(url);
                                profile->audioDuration = duration;
                            }
                            manager->refresh();
                            FlurryWrapper::logVoiceRecordedWithDuration(duration, true);
                            GaugewellWrapper::logVoiceRecordedWithDuration(duration, true);
                            finish(true);
                        },
                        [finish](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) { finish(false); });
                },
                [finish](const NSErrorPtr&) { finish(false); });
        },
        [finish](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) { finish(false); });
}

void ZUNVoiceIntroductionManager::requestMicrophonePermission(std::function<void(bool granted, bool early)> granted) {
    ZUN_ASSERT_MAIN_THREAD();
    auto requesting = std::make_shared<std::atomic<bool>>(true);
    auto block = std::make_shared<std::function<void(bool, bool)>>(std::move(granted));
    ZUNVoiceManager::manager()->requestMicrophonePermission([requesting, block](bool answer) {
        if (requesting->load()) {
            // The user decided earlier: the answer comes inside the request,
            // on this (the main) thread.
            if (*block) (*block)(answer, true);
            return;
        }
        // The system's own question was answered; its thread is its own.
        dispatch_async(dispatch_get_main_queue(), [block, answer] {
            if (*block) (*block)(answer, false);
        });
    });
    requesting->store(false);
}

void ZUNVoiceIntroductionManager::readRecordedTake(std::function<void(const NSData& take, double duration)> done) {
    ZUN_ASSERT_MAIN_THREAD();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [done = std::move(done)] {
        const auto voices = ZUNVoiceManager::manager();
        auto take = std::make_shared<NSData>(voices->recordedVoice());
        const double duration = voices->preciseRecordedVoiceDuration();
        dispatch_async(dispatch_get_main_queue(), [done, take, duration] {
            if (done) done(*take, duration);
        });
    });
}
