#include "General/Router/ZUNEntryHandler.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Support/Model/JSONAdapter.h"

namespace {

const std::string kEntryTemplateBase = "html://html/ps/html";

std::mutex& entryTrustMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<bool(const NSURL&)>& entryTrustPolicy() {
    static std::function<bool(const NSURL&)> policy;
    return policy;
}

bool entryIsValidText(const Json& value) {
    return zun_isValidStringAsRemoteData(value);
}

Json entryValidTextOrNull(const Json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end() || !entryIsValidText(*it)) return nullptr;
    return *it;
}

Json entryValueOrNull(const Json& params, const char* key) {
    auto it = params.find(key);
    return it == params.end() ? Json(nullptr) : *it;
}

// The rows of the routing table, in the order they are registered.
const std::vector<ZUNEntryHandler::Route>& entryRoutes() {
    static const std::vector<ZUNEntryHandler::Route> routes = {
        {"db_heroes_g10", "trivial", "ZUNPRXEGeneralDBViewController"},
        {"db_skills_g10", "trivial", "ZUNPRXESkillDBViewController"},
        {"push", "trivial", "ZUNInfomationPostViewController"},
        {"my_message", "trivial", "ZUNMySpaceNewsViewController"},
        {"my_gift", "trivial", "ZUNMyGiftsTableViewController"},
        {"my_bookmark", "trivial", "ZUNMyBookmarksViewController"},
        {"my_upload", "trivial", "ZUNMyUploadsViewController"},
        {"activity_list", "trivial", "ZUNDiscoveryActivityListViewController"},
        {"my_friend", "trivial", "ZUNFriendListViewController"},
        {"cert-profile", "trivial", "ZUNAuthenticationCompletionDegreeViewController"},
        {"my-forum-thread", "trivial", "ZUNGameForumMyPostListViewController"},
        {"lineup_g10", "trivial", "ZUNGeneralCollocationViewController"},
        {"lineup_l10", "trivial", "ZUNVMRTRootViewController"},
        {"wall", "creator", "ZUNActivityByIDViewController"},
        {"lineup_g3", "creator", "ZUNKDLWLineupRaidersViewController"},
        {"system_notification", "creator", "ZUNSystemNotificationViewController"},
        {"my_zone", "creator", "ZUNMyGamesViewController"},
        {"setting", "creator", "ZUNMySpaceAccountSettingsTableViewController"},
        {"role_g3", "creator", "ZUNRoleDetailViewController"},
        {"encounter", "creator", "ZUNFindFriendViewController"},
        {"cert", "creator", "ZUNPersonAuthenticationViewController"},
        {"cert-ref", "creator", "ZUNPersonAuthenticationViewController"},
        {"profile", "creator", "ZUNUserInfoTableViewController"},
        {"flower-ranking", "creator", "ZUNPresentFlowerRankingListViewController"},
        {"user-homepage", "creator", "ZUNOthersHomepageViewController"},
        {"forum", "creator", "ZUNGameForumViewController"},
        {"my-recruitment", "creator", "ZPMainViewController"},
        {"video_list", "protocol", "ZUNVideoListViewController"},
        {"rank", "protocol", "ZUNRankingListViewController"},
        {"db_list_g3", "protocol", "ZUNKDLWDatabaseEntryViewController"},
        {"db_list_g10", "protocol", "ZUNPRXEDatabaseEntryViewController"},
        {"album_list", "protocol", "ZUNGalleryViewController"},
        {"game", "protocol", "ZUNGameViewController"},
        {"video", "protocol", "ZUNVideoDetailViewController"},
        {"wall-image", "protocol", "ZUNWallImageViewController"},
        {"album", "protocol", "ZUNWebImageModelPhotoBrowserViewController"},
        {"article_list", "protocol", "ZUNArticleListViewController"},
        {"lineup_g3_detail", "protocol", "ZUNKDLWLineupDetailViewController"},
        {"lineup_g10_detail", "protocol", "ZUNPRXELineupDetailViewController"},
        {"lineup_l10_detail", "protocol", "ZUNVMRTDetailViewController"},
        {"rank_list", "protocol", "ZUNRankingListEntryViewController"},
        {"expert-help-list", "protocol", "ZUNExpertHelpEntryListViewController"},
        {"expert-help", "protocol", "ZUNExpertHelpRootViewController"},
        {"forum-thread", "protocol", "ZUNGameForumPostDetailNativeViewController"},
        {"expert-help-question", "protocol", "ZUNExpertHelpQuestionDetailViewController"},
        {"forum-list", "protocol", "ZUNGameForumListViewController"},
        {"article", "web", "ZUNArticleViewController"},
        {"captcha", "web", "ZUNCaptchaViewController"},
    };
    return routes;
}

// The arguments the own-creator rows hand their screen factories.
std::optional<Json> entryCreatorArguments(const std::string& type, const Json& params, bool fromOutside) {
    if (type == "wall") return params;
    if (type == "lineup_g3") return Json{{"game_code", entryValueOrNull(params, "game_code")}};
    if (type == "system_notification" || type == "my_zone") return Json{{"style", "plain"}};
    if (type == "setting") return Json{{"style", "grouped"}};
    if (type == "role_g3") {
        return Json{{"game_code", entryValueOrNull(params, "game_code")},
                    {"role_id", entryValueOrNull(params, "role_id")}};
    }
    if (type == "encounter") {
        return Json{{"game_code", entryValidTextOrNull(params, "game_code")},
                    {"user_id", entryValidTextOrNull(params, "user_id")},
                    {"from", entryValidTextOrNull(params, "from")}};
    }
    if (type == "cert") {
        auto info = ZUNUserInfoManager::manager()->userInfo();
        return Json{{"userInfo", info ? JSONAdapter::JSONDictionaryFromModel(*info) : Json(nullptr)}};
    }
    if (type == "cert-ref") {
        auto user = params.find("user");
        if (user == params.end()) return std::nullopt;
        auto model = JSONAdapter::modelOfClass<ZUNUserInfoModel>(*user);
        if (!model) return std::nullopt;
        // The verification screen acts for the record it is given: only the
        // logged-in user's own record is accepted.
        auto current = ZUNLoginManager::manager()->currentUser();
        if (!current || !model->userId || *model->userId != current->userId) {
            ZUNAppEventLog::shared().record(
                "route", "cert-ref", ZUNAppEventLog::Status::Failed,
                std::string("record is not the logged-in user's") + (fromOutside ? " (entry from outside)" : ""));
            return std::nullopt;
        }
        return Json{{"userInfo", JSONAdapter::JSONDictionaryFromModel(*model)}};
    }
    if (type == "profile") return Json{{"entranceType", 1}};
    if (type == "flower-ranking") return Json{{"game_id", entryValidTextOrNull(params, "game_id")}};
    if (type == "user-homepage") {
        auto id = entryValidTextOrNull(params, "user_id");
        if (id.is_null()) return std::nullopt;
        return Json{{"user_id", id}};
    }
    if (type == "forum") {
        auto id = entryValidTextOrNull(params, "game_id");
        if (id.is_null()) return std::nullopt;
        return Json{{"game_id", id}};
    }
    if (type == "my-recruitment") {
        auto current = ZUNLoginManager::manager()->currentUser();
        return Json{{"passport", current ? Json(current->displayName) : Json(nullptr)}, {"appName", "corvaneGame"}};
    }
    return params;
}

}  // namespace

std::shared_ptr<ZUNEntryHandlerItem> ZUNEntryHandlerItem::initWithViewControllerCreator(Creator creator) {
    auto item = std::make_shared<ZUNEntryHandlerItem>(PassKey<ZUNEntryHandlerItem>());
    item->creator_ = std::move(creator);
    return item;
}

std::shared_ptr<ZUNEntryHandler> ZUNEntryHandler::handler() {
    static std::shared_ptr<ZUNEntryHandler> shared = std::make_shared<ZUNEntryHandler>();
    return shared;
}

ZUNEntryHandler::ZUNEntryHandler() {
    fillRoutingTable();
}
ZUNEntryHandler::~ZUNEntryHandler() = default;

const std::vector<ZUNEntryHandler::Route>& ZUNEntryHandler::routingTable() {
    ZUN_ASSERT_MAIN_THREAD();
    return entryRoutes();
}

std::string ZUNEntryHandler::templateAddress(const std::string& component) {
    ZUN_ASSERT_MAIN_THREAD();
    return kEntryTemplateBase + "/" + component;
}

void ZUNEntryHandler::fillRoutingTable() {
    for (const auto& route : entryRoutes()) {
        if (route.kind == "trivial") {
            addEntryHandlerItemWithTrivialViewControllerClass(route.type, route.screenClass);
        } else if (route.kind == "protocol") {
            addEntryHandlerItemWithEntryProtocolConformingClass(route.type, route.screenClass);
        } else if (route.kind == "web") {
            addWebEntryHandlerItemWithTrivialViewControllerClass(route.type, route.screenClass);
        } else {
            const std::string type = route.type;
            const std::string screenClass = route.screenClass;
            addEntryHandlerItemWithName(type, [this, type, screenClass](const Json& params) {
                auto arguments = entryCreatorArguments(type, params, fromOutside_);
                if (!arguments) return std::shared_ptr<UIViewController>();
                return ZUNScreenRegistry::make(screenClass, *arguments);
            });
        }
    }
}

void ZUNEntryHandler::addEntryHandlerItemWithName(const std::string& name, Creator creator) {
    ZUN_ASSERT_MAIN_THREAD();
    if (name.empty() || !creator) return;
    entryHandlerItems_.emplace(name, ZUNEntryHandlerItem::initWithViewControllerCreator(std::move(creator)));
}

void ZUNEntryHandler::addWebEntryHandlerItemWithName(const std::string& name, Creator creator) {
    ZUN_ASSERT_MAIN_THREAD();
    if (name.empty() || !creator) return;
    webEntryHandlerItems_.emplace(name, ZUNEntryHandlerItem::initWithViewControllerCreator(std::move(creator)));
}

void ZUNEntryHandler::addEntryHandlerItemWithTrivialViewControllerClass(const std::string& name,
                                                                        const std::string& className) {
    ZUN_ASSERT_MAIN_THREAD();
    if (className.empty()) return;
    addEntryHandlerItemWithName(name, [className](const Json&) { return ZUNScreenRegistry::make(className, nullptr); });
}

void ZUNEntryHandler::addEntryHandlerItemWithEntryProtocolConformingClass(const std::string& name,
                                                                          const std::string& className) {
    ZUN_ASSERT_MAIN_THREAD();
    if (className.empty()) return;
    addEntryHandlerItemWithName(name,
                                [className](const Json& params) { return ZUNScreenRegistry::make(className, params); });
}

void ZUNEntryHandler::addWebEntryHandlerItemWithTrivialViewControllerClass(const std::string& name,
                                                                           const std::string& className) {
    ZUN_ASSERT_MAIN_THREAD();
    if (className.empty()) return;
    addWebEntryHandlerItemWithName(
        name, [this, className](const Json& entry) { return webPageController(className, entry); });
}

void ZUNEntryHandler::setWebHostTrustPolicy(std::function<bool(const NSURL&)> policy) {
    ZUN_ASSERT_MAIN_THREAD();
    std::lock_guard<std::mutex> lock(entryTrustMutex());
    entryTrustPolicy() = std::move(policy);
}

bool ZUNEntryHandler::isTrustedOutsideWebAddress(const std::string& address) {
    ZUN_ASSERT_MAIN_THREAD();
    auto url = NSURL::URLWithString(address);
    if (!url || !url->scheme()) return false;
    // The app's own local templates.
    if (*url->scheme() == "html" && address.rfind(kEntryTemplateBase + "/", 0) == 0) return true;
    std::function<bool(const NSURL&)> policy;
    {
        std::lock_guard<std::mutex> lock(entryTrustMutex());
        policy = entryTrustPolicy();
    }
    return policy && policy(*url);
}

std::shared_ptr<UIViewController> ZUNEntryHandler::webPageController(const std::string& className, const Json& entry) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json address = entry.is_object() ? entryValueOrNull(entry, "webview_uri") : Json(nullptr);
    if (fromOutside_ && (!address.is_string() || !isTrustedOutsideWebAddress(address.get<std::string>()))) {
        ZUNAppEventLog::shared().record("route", className, ZUNAppEventLog::Status::Failed,
                                        "web page from outside on an untrusted address");
        return nullptr;
    }
    Json arguments{{"url", address},
                   {"dataForSetup", entryValueOrNull(entry, "params")},
                   {"entry", entry},
                   {"title", entryValueOrNull(entry, "title")},
                   {"hidesBottomBarWhenPushed", true}};
    auto screen = ZUNScreenRegistry::make(className, arguments);
    if (screen) screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

std::optional<std::string> ZUNEntryHandler::typeOfEntry(const Json& entry) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!zun_isValidDictionaryAsRemoteData(entry)) return std::nullopt;
    auto type = entry.find("type");
    if (type == entry.end() || !entryIsValidText(*type)) return std::nullopt;
    return type->get<std::string>();
}

Json ZUNEntryHandler::objectIdentifierOfEntry(const Json& entry) {
    ZUN_ASSERT_MAIN_THREAD();
    auto type = typeOfEntry(entry);
    if (!type) return nullptr;
    auto params = entry.find("params");
    if (params == entry.end() || !zun_isValidDictionaryAsRemoteData(*params)) return nullptr;
    static const std::map<std::string, std::string> keys = {
        {"article", "article_id"},         {"video", "video_id"}, {"album", "album_id"},
        {"expert-help", "expert_help_id"}, {"gift", "gift_id"},   {"forum-thread", "thread_id"},
    };
    auto key = keys.find(*type);
    if (key == keys.end()) return nullptr;
    return entryValueOrNull(*params, key->second.c_str());
}

bool ZUNEntryHandler::isEntry(const Json& entry, const std::string& identifier, const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    auto entryType = typeOfEntry(entry);
    if (!entryType || *entryType != type) return false;
    const auto object = objectIdentifierOfEntry(entry);
    return object.is_string() && object.get<std::string>() == identifier;
}

std::shared_ptr<UIViewController> ZUNEntryHandler::getViewControllerWithEntry(const Json& entry) {
    ZUN_ASSERT_MAIN_THREAD();
    fromOutside_ = false;
    return build(entry);
}

std::shared_ptr<UIViewController> ZUNEntryHandler::getViewControllerWithEntryFromOutside(const Json& entry) {
    ZUN_ASSERT_MAIN_THREAD();
    fromOutside_ = true;
    auto screen = build(entry);
    fromOutside_ = false;
    return screen;
}

std::shared_ptr<UIViewController> ZUNEntryHandler::build(const Json& entry) {
    if (!zun_isValidDictionaryAsRemoteData(entry)) return nullptr;
    std::shared_ptr<UIViewController> screen;
    if (auto type = typeOfEntry(entry)) {
        auto paramsIt = entry.find("params");
        const Json params =
            paramsIt != entry.end() && zun_isValidDictionaryAsRemoteData(*paramsIt) ? *paramsIt : Json::object();
        if (auto item = entryHandlerItems_.find(*type); item != entryHandlerItems_.end()) {
            screen = item->second->creator()(params);
        }
        if (!screen) {
            auto web = webEntryHandlerItems_.find(*type);
            auto address = entry.find("webview_uri");
            if (web != webEntryHandlerItems_.end() && address != entry.end() && entryIsValidText(*address)) {
                screen = web->second->creator()(entry);
            }
        }
    }
    if (!screen) screen = viewControllerForUnknowWebEntry(entry);
    if (!screen) return nullptr;
    auto title = entry.find("title");
    if (title != entry.end() && entryIsValidText(*title)) screen->setTitle(title->get<std::string>());
    return screen;
}

std::shared_ptr<UIViewController> ZUNEntryHandler::viewControllerForUnknowWebEntry(const Json& entry) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!zun_isValidDictionaryAsRemoteData(entry)) return nullptr;
    auto address = entry.find("webview_uri");
    if (address == entry.end() || !entryIsValidText(*address)) return nullptr;
    const auto text = address->get<std::string>();
    const Json params = entryValueOrNull(entry, "params");
    if (text == templateAddress("thread_detail.html")) {
        return ZUNScreenRegistry::make("ZUNGameForumPostDetailViewController", params);
    }
    if (text == templateAddress("forum_list.html")) {
        return ZUNScreenRegistry::make("ZUNGameForumListViewControllerWebVersion", params);
    }
    return webPageController("ZUNWebViewController", entry);
}

void ZUNEntryHandler::processEntry(const Json& entry, const std::shared_ptr<UIViewController>& viewController) {
    ZUN_ASSERT_MAIN_THREAD();
    auto screen = getViewControllerWithEntry(entry);
    if (!screen || !viewController) return;
    if (auto navigation = viewController->navigationController()) navigation->pushViewController(screen, true);
}

// MARK: - Outer entries

std::shared_ptr<ZUNOuterEntryHandler> ZUNOuterEntryHandler::handler() {
    static std::shared_ptr<ZUNOuterEntryHandler> shared = std::make_shared<ZUNOuterEntryHandler>();
    return shared;
}

std::optional<Json> ZUNOuterEntryHandler::entryOfPageURL(const NSURL& url) {
    const auto decoded = stringByRemovingPercentEncoding(url.query().value_or(""));
    return JSONObjectWithString(decoded);
}

Json ZUNOuterEntryHandler::preprocessEntry(const Json& entry) const {
    Json copy = entry;
    if (!copy.is_object()) return copy;
    auto type = copy.find("type");
    if (type != copy.end() && type->is_string()) {
        if (*type == "article") {
            copy["webview_uri"] = templateAddress("article_detail.html");
        } else if (*type == "gift") {
            copy["webview_uri"] = templateAddress("gift_detail.html");
        }
    }
    return copy;
}

std::shared_ptr<ZUNFinalEntryGenerator> ZUNFinalEntryGenerator::finalEntryGenerator() {
    static std::shared_ptr<ZUNFinalEntryGenerator> shared = std::make_shared<ZUNFinalEntryGenerator>();
    return shared;
}

Json ZUNFinalEntryGenerator::addParametersToEntryIfNeeded(const Json& entry) const {
    Json copy = entry;
    if (!copy.is_object()) return copy;
    auto type = copy.find("type");
    auto params = copy.find("params");
    if (type != copy.end() && *type == "wall" && params != copy.end() && params->is_object()) {
        (*params)["is_present"] = true;
    }
    return copy;
}
