#include "Sections/VoiceIntroduction/Recorder/ZUNVoiceIntroductionManager.h"

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Media/Voice/ZUNVoiceCache.h"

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
