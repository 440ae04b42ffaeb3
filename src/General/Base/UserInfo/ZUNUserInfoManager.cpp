#include "General/Base/UserInfo/ZUNUserInfoManager.h"

#include <nlohmann/json.hpp>

#include "General/Analytics/ZUNAnalyticsEventOperations.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {

std::string userInfoKeychainService() {
    return NSBundle::mainBundle()->bundleIdentifier();
}

// The display name of the logged-in account; none when nobody is logged in
// or the account has no name.
std::optional<std::string> userInfoCurrentPassmere() {
    const auto user = ZUNLoginManager::manager()->currentUser();
    if (!user || user->displayName.empty()) return std::nullopt;
    return user->displayName;
}

}  // namespace

void ZUNUserInfoManager::publishUserIdForReports() const {
    std::optional<std::string> userId;
    if (userInfo_ && ZUNLoginManager::manager()->hasLogin()) userId = userInfo_->userId;
    ZUNSetLoggedInUserIdForReports(std::move(userId));
}

ZUNUserInfoManager::ZUNUserInfoManager() = default;

ZUNUserInfoManager::~ZUNUserInfoManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNUserInfoManager> ZUNUserInfoManager::manager() {
    // Lives for the process: screens torn down at its end (a composer saving
    // its draft) still ask who is logged in.
    static const auto* shared = new std::shared_ptr<ZUNUserInfoManager>([] {
        auto created = std::make_shared<ZUNUserInfoManager>();
        created->loadKeychainUserInfo();
        created->setupListenLogin();
        created->refresh();
        return created;
    }());
    return *shared;
}

std::string ZUNUserInfoManager::userInfoKeychainKeyForPassmere(const std::string& passmere) {
    return std::string(kKeychainKeyPrefix) + passmere;
}

std::shared_ptr<ZUNUserInfoModel> ZUNUserInfoManager::cachedUserInfoForPassmere(const std::string& passmere) {
    const auto stored =
        PlatformKeychain::stringForService(userInfoKeychainService(), userInfoKeychainKeyForPassmere(passmere));
    if (!stored) return nullptr;
    const auto dictionary = NSJSONSerialization::JSONObjectWithData(*stored);
    if (!dictionary) return nullptr;
    return ZUNUserInfoModel::modelFromJSON(*dictionary);
}

bool ZUNUserInfoManager::storeUserInfo(const ZUNUserInfoModel& userInfo, const std::string& passmere) {
    const auto text = userInfo.JSONDictionary().dump(-1, ' ', false, Json::error_handler_t::replace);
    return PlatformKeychain::setString(text, userInfoKeychainService(), userInfoKeychainKeyForPassmere(passmere));
}

void ZUNUserInfoManager::removeCachedUserInfoForPassmere(const std::string& passmere) {
    PlatformKeychain::deleteItem(userInfoKeychainService(), userInfoKeychainKeyForPassmere(passmere));
}

void ZUNUserInfoManager::loadKeychainUserInfo() {
    if (!ZUNLoginManager::manager()->hasLogin()) return;
    const auto passmere = userInfoCurrentPassmere();
    if (!passmere) return;
    if (auto cached = cachedUserInfoForPassmere(*passmere)) userInfo_ = std::move(cached);
    publishUserIdForReports();
}

void ZUNUserInfoManager::setupListenLogin() {
    const auto self = std::static_pointer_cast<ZUNUserInfoManager>(shared_from_this());
    NSNotificationCenter::defaultCenter()->addObserver(self, &ZUNUserInfoManager::getUserInfoFromLoginNotification,
                                                       ZUNLoginManager::kUserInfoHasGetFromLoginNotification);
    // The reports' user id follows the login as well as the profile.
    std::weak_ptr<ZUNUserInfoManager> weak = self;
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self, bindWeak(weak, &ZUNUserInfoManager::publishUserIdForReports));
}

void ZUNUserInfoManager::getUserInfoFromLoginNotification(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& info = notification.userInfo();
    if (!info.is_object()) {
        // A logout: the account that is leaving (still the current one while
        // the notification is posted) keeps no profile behind.
        if (const auto passmere = userInfoCurrentPassmere()) removeCachedUserInfoForPassmere(*passmere);
        receiveUserInfo(nullptr, std::nullopt);
        return;
    }
    std::shared_ptr<ZUNUserInfoModel> model;
    if (const auto found = info.find(ZUNLoginManager::kUserInfoKey); found != info.end())
        model = ZUNUserInfoModel::modelFromJSON(*found);
    std::optional<std::string> passmere;
    if (const auto found = info.find(ZUNLoginManager::kPassmereKey); found != info.end() && found->is_string())
        passmere = found->get<std::string>();
    receiveUserInfo(model, passmere);
}

void ZUNUserInfoManager::refresh() {
    ZUN_ASSERT_MAIN_THREAD();
    shouldRefresh_ = true;
    refreshIfNeeded();
}

void ZUNUserInfoManager::refreshIfNeeded() {
    std::weak_ptr<ZUNUserInfoManager> weak = std::static_pointer_cast<ZUNUserInfoManager>(shared_from_this());
    dispatch_async(dispatch_get_main_queue(), [weak] {
        const auto self = weak.lock();
        if (!self || !self->shouldRefresh_) return;
        const auto asked = userInfoCurrentPassmere();
        ZUNHTTPInterfaceManager::manager()->mySpaceGetUserInfoWithSuccess(
            [weak, asked](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
                const auto self = weak.lock();
                if (!self) return;
                self->shouldRefresh_ = false;
                // Only for the account that asked, while it is still logged in.
                if (!asked || asked != userInfoCurrentPassmere()) return;
                if (auto model = ZUNUserInfoModel::modelFromJSON(response->responseObject()))
                    self->receiveUserInfo(model, asked);
            },
            [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
                if (const auto self = weak.lock()) self->shouldRefresh_ = false;
            });
    });
}

void ZUNUserInfoManager::addUserInfoDidChangeForTarget(const std::shared_ptr<NSObject>& target,
                                                       ActionBlock actionBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    eventListenObjectArray_.push_back(std::make_shared<ZUNUserInfoEventLisetenObject>(target, std::move(actionBlock)));
}

void ZUNUserInfoManager::receiveUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo,
                                         const std::optional<std::string>& passmere) {
    ZUN_ASSERT_MAIN_THREAD();
    if (userInfo && passmere && !passmere->empty()) storeUserInfo(*userInfo, *passmere);
    notifyUserInfoDidChangeWithUserInfo(userInfo);
}

void ZUNUserInfoManager::notifyUserInfoDidChangeWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    userInfo_ = userInfo;
    publishUserIdForReports();
    std::erase_if(eventListenObjectArray_, [](const auto& listener) { return !listener->isAvailable(); });
    for (const auto& listener : eventListenObjectArray_) {
        // Each listener in its own turn; its target is tested again then.
        dispatch_async(dispatch_get_main_queue(), [listener, userInfo] { listener->triggerWithNewUserInfo(userInfo); });
    }
}
