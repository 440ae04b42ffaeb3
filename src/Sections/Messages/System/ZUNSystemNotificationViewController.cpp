#include "Sections/Messages/System/ZUNSystemNotificationViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/StartupConfig/ZUNStartupModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Messages/Store/ZUNMessageReadVersion.h"
#include "Sections/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

const ZUNMessageReadVersion& systemNotificationReadVersion() {
    static const ZUNMessageReadVersion version("ZUNSystemNotificationVersion");
    return version;
}

std::optional<std::string> systemNotificationVersionOf(const Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    auto found = answer.find("version");
    if (found == answer.end() || !found->is_string() || found->get<std::string>().empty()) return std::nullopt;
    return found->get<std::string>();
}

bool systemNotificationHasItems(const Json& answer) {
    if (!answer.is_object()) return false;
    auto found = answer.find("items");
    return found != answer.end() && found->is_array() && !found->empty();
}

}  // namespace

void ZUNSystemNotificationViewController::checkNewSystemNotificationWithCompletion(CheckCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto model = ZUNStartupModel::currentModel();
    if (!model || !model->isItemAvaliable("我的消息")) {
        ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(0);
        if (completion) completion(false);
        return;
    }
    auto done = std::make_shared<CheckCompletion>(std::move(completion));
    ZUNHTTPInterfaceManager::manager()->systemNotificationWithStart(
        0, 10, getLocalVersion(),
        [done](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const Json answer = response ? response->responseObject() : Json();
            auto badges = ZUNMySpaceBadgeManager::manager();
            const auto version = systemNotificationVersionOf(answer);
            if (!version || isSameVersion(*version) || !systemNotificationHasItems(answer)) {
                badges->setSystemNotificationBadge(0);
                if (*done) (*done)(false);
                return;
            }
            badges->setSystemNotificationBadge(1);
            NSNotificationCenter::defaultCenter()->postNotificationName(ZUNNewSystemNotificationNotificationName,
                                                                        notificationSender());
            if (*done) (*done)(true);
        },
        [done](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(0);
            if (*done) (*done)(false);
        });
}

std::shared_ptr<NSObject> ZUNSystemNotificationViewController::notificationSender() {
    static const auto sender = std::make_shared<NSObject>();
    return sender;
}

std::string ZUNSystemNotificationViewController::localVersionKey() {
    return systemNotificationReadVersion().localVersionKey();
}

std::optional<std::string> ZUNSystemNotificationViewController::getLocalVersion() {
    return systemNotificationReadVersion().getLocalVersion();
}

void ZUNSystemNotificationViewController::setLocalVersion(const std::string& version) {
    systemNotificationReadVersion().setLocalVersion(version);
}

bool ZUNSystemNotificationViewController::isSameVersion(const std::string& version) {
    return systemNotificationReadVersion().isSameVersion(version);
}
