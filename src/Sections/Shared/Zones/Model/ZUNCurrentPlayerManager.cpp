#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "General/Application/ZUNShellServices.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// The id the per-user keys carry: the logged-in user's, empty while nobody
// (or a login without an id) is logged in.
std::string keyUserId() {
    const auto user = ZUNLoginManager::manager()->currentUser();
    return user ? user->userId : std::string();
}

std::vector<std::string> installedGameCodes() {
    const auto& installed = ZUNShellServices::shared().installedAppsGameCode;
    if (installed) return installed();
    ZUNAppEventLog::shared().notAvailable("event", "zones: installed games", "game scanner not installed; none named");
    return {};
}

void writeDefaults(const std::string& key, const std::optional<Json>& value) {
    const auto defaults = NSUserDefaults::standardUserDefaults();
    if (value) {
        defaults->setObject(*value, key);
    } else {
        defaults->removeObjectForKey(key);
    }
    defaults->synchronize();
}

}  // namespace

std::shared_ptr<ZUNCurrentPlayerManager> ZUNCurrentPlayerManager::manager() {
    static std::shared_ptr<ZUNCurrentPlayerManager> shared;
    static std::once_flag once;
    std::call_once(once, [] {
        shared = std::make_shared<ZUNCurrentPlayerManager>();
        std::weak_ptr<ZUNCurrentPlayerManager> weak = shared;
        ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
            shared, bindWeak(weak, &ZUNCurrentPlayerManager::loginUserDidChange));
    });
    return shared;
}

ZUNCurrentPlayerManager::ZUNCurrentPlayerManager() = default;
ZUNCurrentPlayerManager::~ZUNCurrentPlayerManager() = default;

std::string ZUNCurrentPlayerManager::currentGameKey() {
    return kCurrentGameKeyPrefix + keyUserId();
}

std::string ZUNCurrentPlayerManager::roleIdForGameCodeDictKey() {
    return kRoleIdForGameCodeDictKeyPrefix + keyUserId();
}

const std::vector<std::shared_ptr<ZUNSAGameModel>>& ZUNCurrentPlayerManager::zones() const {
    ZUN_ASSERT_MAIN_THREAD();
    return zones_;
}

bool ZUNCurrentPlayerManager::hasGameCode(const std::optional<std::string>& code) const {
    ZUN_ASSERT_MAIN_THREAD();
    return gameForCode(code) != nullptr;
}

std::shared_ptr<ZUNSAGameModel> ZUNCurrentPlayerManager::gameForCode(const std::optional<std::string>& code) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!code) return nullptr;
    const auto found =
        std::find_if(zones_.begin(), zones_.end(), [&code](const auto& game) { return game && game->code == code; });
    return found == zones_.end() ? nullptr : *found;
}

std::optional<std::string> ZUNCurrentPlayerManager::currentGameCode() {
    ZUN_ASSERT_MAIN_THREAD();
    if (zones_.empty()) return std::nullopt;
    if (currentGameCode_) return currentGameCode_;
    currentGameCode_ = NSUserDefaults::standardUserDefaults()->stringForKey(currentGameKey());
    if (currentGameCode_) return currentGameCode_;
    setCurrentGameCode(zones_.front() ? zones_.front()->code : std::nullopt);
    return currentGameCode_;
}

void ZUNCurrentPlayerManager::setCurrentGameCode(const std::optional<std::string>& code) {
    ZUN_ASSERT_MAIN_THREAD();
    currentGameCode_ = code;
    writeDefaults(currentGameKey(), code ? std::optional<Json>(*code) : std::nullopt);
}

std::shared_ptr<ZUNSAGameModel> ZUNCurrentPlayerManager::currentGame() {
    ZUN_ASSERT_MAIN_THREAD();
    return gameForCode(currentGameCode());
}

std::map<std::string, std::string>& ZUNCurrentPlayerManager::roleIdForGameCodeDict() {
    if (!roleIdForGameCodeDict_) {
        roleIdForGameCodeDict_.emplace();
        const Json stored = NSUserDefaults::standardUserDefaults()->dictionaryForKey(roleIdForGameCodeDictKey());
        if (stored.is_object()) {
            for (const auto& [code, roleId] : stored.items()) {
                if (roleId.is_string()) (*roleIdForGameCodeDict_)[code] = roleId.get<std::string>();
            }
        }
    }
    return *roleIdForGameCodeDict_;
}

std::optional<std::string> ZUNCurrentPlayerManager::roleIdForGameCode(const std::optional<std::string>& code) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!code) return std::nullopt;
    const auto& dict = roleIdForGameCodeDict();
    if (const auto found = dict.find(*code); found != dict.end()) return found->second;
    const auto game = gameForCode(code);
    if (!game || game->roles.empty() || !game->roles.front()) return std::nullopt;
    const auto roleId = game->roles.front()->identifier;
    setRoleId(roleId, code);
    return roleId;
}

std::shared_ptr<ZUNSARoleModel> ZUNCurrentPlayerManager::roleForGameCode(const std::optional<std::string>& code) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto roleId = roleIdForGameCode(code);
    if (!roleId) return nullptr;
    const auto game = gameForCode(code);
    if (game) {
        for (const auto& role : game->roles) {
            if (role && role->identifier == roleId) return role;
        }
    }
    const auto first = game && !game->roles.empty() ? game->roles.front() : nullptr;
    setRoleId(first ? first->identifier : std::nullopt, code);
    return first;
}

std::shared_ptr<ZUNSARoleModel> ZUNCurrentPlayerManager::roleForCurrentGame() {
    ZUN_ASSERT_MAIN_THREAD();
    return roleForGameCode(currentGameCode());
}

void ZUNCurrentPlayerManager::setRoleId(const std::optional<std::string>& roleId,
                                        const std::optional<std::string>& gameCode) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameCode) return;
    auto& dict = roleIdForGameCodeDict();
    const auto found = dict.find(*gameCode);
    if (roleId) {
        if (found != dict.end() && found->second == *roleId) return;
        dict[*gameCode] = *roleId;
    } else {
        if (found == dict.end()) return;
        dict.erase(found);
    }
    writeDefaults(roleIdForGameCodeDictKey(), Json(dict));
}

void ZUNCurrentPlayerManager::queryZonesWithSuccess(Success success, Failure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    queryZonesIgnoreCache(false, nullptr, nullptr, std::move(success), std::move(failure));
}

void ZUNCurrentPlayerManager::queryZonesWithLoadingStart(LoadingBlock loadingStart, LoadingBlock loadingEnd,
                                                         Success success, Failure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    queryZonesIgnoreCache(false, std::move(loadingStart), std::move(loadingEnd), std::move(success),
                          std::move(failure));
}

void ZUNCurrentPlayerManager::refreshZonesWithSuccess(Success success, Failure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    queryZonesIgnoreCache(true, nullptr, nullptr, std::move(success), std::move(failure));
}

void ZUNCurrentPlayerManager::queryZonesIgnoreCache(bool ignoreCache, LoadingBlock loadingStart,
                                                    LoadingBlock loadingEnd, Success success, Failure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto http = ZUNHTTPInterfaceManager::manager();
    http->loadingStart = std::move(loadingStart);
    http->loadingEnd = std::move(loadingEnd);
    std::weak_ptr<ZUNCurrentPlayerManager> weak = self<ZUNCurrentPlayerManager>();
    const std::string askedFor = keyUserId();
    http->specialAreaGetZoneListWithGameCodes(
        installedGameCodes(), ignoreCache,
        [weak, askedFor, success](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const auto self = weak.lock();
            if (!self || keyUserId() != askedFor) return;
            std::vector<std::shared_ptr<ZUNSAGameModel>> zones;
            for (auto& game : JSONAdapter::modelsOfClassLeavingOutFailures<ZUNSAGameModel>((*response)["zones"])) {
                if (game) zones.push_back(std::move(game));
            }
            self->zones_ = std::move(zones);
            if (!self->hasGameCode(self->currentGameCode())) self->setCurrentGameCode(std::nullopt);
            self->roleIdForGameCodeDict_.reset();
            if (success) success(response);
            NSNotificationCenter::defaultCenter()->postNotificationName(
                kZonesRefreshNotification, self, Json{{"status", kZonesRefreshNotificationSuccess}});
        },
        [weak, askedFor, failure](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
            const auto self = weak.lock();
            if (!self || keyUserId() != askedFor) return;
            if (failure) failure(response);
            Json data = Json::object();
            data["status"] = response && response->status() ? Json(*response->status()) : Json();
            data["message"] = response && response->message() ? Json(*response->message()) : Json();
            NSNotificationCenter::defaultCenter()->postNotificationName(
                kZonesRefreshNotification, self, Json{{"status", kZonesRefreshNotificationFailure}, {"data", data}});
        });
}

void ZUNCurrentPlayerManager::loginUserDidChange() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto remembered = currentGameCode_;
    currentGameCode_.reset();
    roleIdForGameCodeDict_.reset();
    std::weak_ptr<ZUNCurrentPlayerManager> weak = self<ZUNCurrentPlayerManager>();
    refreshZonesWithSuccess(
        [weak, remembered](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            const auto self = weak.lock();
            if (self && remembered && self->hasGameCode(remembered)) self->setCurrentGameCode(remembered);
        },
        nullptr);
}
