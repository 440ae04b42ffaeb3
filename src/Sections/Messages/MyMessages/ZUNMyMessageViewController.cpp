#include "Sections/Messages/MyMessages/ZUNMyMessageViewController.h"

#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/StartupConfig/ZUNStartupModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Messages/Store/ZUNMessageReadVersion.h"
#include "Sections/Messages/Store/ZUNMySpaceDataBase.h"
#include "Sections/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

const ZUNMessageReadVersion& myMessageReadVersion() {
    static const ZUNMessageReadVersion version("ZUNMyMessageVersion");
    return version;
}

bool myMessageFunctionOffered() {
    auto model = ZUNStartupModel::currentModel();
    return model && model->isItemAvaliable("我的消息");
}

// "version" when it is a non-empty text; any other value counts as none.
std::optional<std::string> myMessageVersionOf(const Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    auto found = answer.find("version");
    if (found == answer.end() || !found->is_string() || found->get<std::string>().empty()) return std::nullopt;
    return found->get<std::string>();
}

bool myMessageHasItems(const Json& answer) {
    if (!answer.is_object()) return false;
    auto found = answer.find("items");
    return found != answer.end() && found->is_array() && !found->empty();
}

}  // namespace

void ZUNMyMessageViewController::checkNewMessage(CheckCompletion completion, bool updateDatabase) {
    ZUN_ASSERT_MAIN_THREAD();
    auto finish = std::make_shared<CheckCompletion>([completion = std::move(completion)](bool hasNew) {
        if (ZUNMySpaceBadgeManager::manager()->messageBadge() > 0) {
            NSNotificationCenter::defaultCenter()->postNotificationName(
                ZUNMyMessageViewControllerNewMessageNotification);
        }
        if (completion) completion(hasNew);
    });
    auto badges = ZUNMySpaceBadgeManager::manager();
    if (!myMessageFunctionOffered()) {
        badges->setMessageBadge(0);
        (*finish)(false);
        return;
    }
    if (!updateDatabase && ZUNMySpaceDataBase::hasNewMessage()) {
        badges->setMessageBadge(1);
        (*finish)(true);
        return;
    }
    ZUNHTTPInterfaceManager::manager()->myMessageWithStart(
        -1, std::numeric_limits<NSInteger>::max(), getLocalVersion(),
        [finish](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const Json answer = response ? response->responseObject() : Json();
            auto badges = ZUNMySpaceBadgeManager::manager();
            const auto version = myMessageVersionOf(answer);
            const bool seen = version && getLocalVersion() && isSameVersion(*version);
            if (!version || seen || !myMessageHasItems(answer)) {
                badges->setMessageBadge(0);
                (*finish)(false);
                return;
            }
            updateDataBase(answer);
            badges->setMessageBadge(1);
            (*finish)(true);
        },
        // A failed request says nothing about new messages: the badge stays.
        [finish](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) { (*finish)(false); });
}

std::string ZUNMyMessageViewController::localVersionKey() {
    return myMessageReadVersion().localVersionKey();
}

std::optional<std::string> ZUNMyMessageViewController::getLocalVersion() {
    return myMessageReadVersion().getLocalVersion();
}

void ZUNMyMessageViewController::setLocalVersion(const std::string& version) {
    myMessageReadVersion().setLocalVersion(version);
}

void ZUNMyMessageViewController::removeLocalVersion() {
    myMessageReadVersion().removeLocalVersion();
}

bool ZUNMyMessageViewController::isSameVersion(const std::string& version) {
    return myMessageReadVersion().isSameVersion(version);
}

void ZUNMyMessageViewController::updateDataBase(const Json& answer) {
    (void)ZUNMySpaceDataBase::saveMyMessage(answer);
}

std::optional<Json> ZUNMyMessageViewController::readDataFromLocal() {
    return ZUNMySpaceDataBase::allMyMessage();
}
