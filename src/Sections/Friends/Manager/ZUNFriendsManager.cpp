#include "Sections/Friends/Manager/ZUNFriendsManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringCompare.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Friends/Manager/ZUNFriendRequestBadge.h"
#include "Sections/Friends/Search/ZUNFriendModel.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

namespace {

std::optional<std::string> friendsManagerCurrentUserId() {
    const auto user = ZUNUserInfoManager::manager()->userInfo();
    if (!user || !user->userId) return std::nullopt;
    return user->userId;
}

const Json& friendsManagerAnswer(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    static const Json none;
    return response ? response->responseObject() : none;
}

}  // namespace

ZUNFriendsManager::ZUNFriendsManager() = default;

ZUNFriendsManager::~ZUNFriendsManager() = default;

void ZUNFriendsManager::loadFriends(bool usingCache) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNFriendsManager> weakSelf = self<ZUNFriendsManager>();
    ZUNHTTPInterfaceManager::sharedManager()->friendsUsingPermanentCache(
        usingCache,
        [weakSelf, usingCache](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto manager = weakSelf.lock();
            if (!manager) return;
            // Without the cache asked for, its copy (should one come) is not
            // the list the caller wants.
            if (response && (usingCache || !response->fromPermanentURLCache())) {
                manager->setFriends(friendsOfAnswer(response->responseObject()));
                if (manager->friendsChanged) manager->friendsChanged();
            }
            if (manager->friendsLoadEnded) manager->friendsLoadEnded();
        },
        [weakSelf](const auto&) {
            auto manager = weakSelf.lock();
            if (manager && manager->friendsLoadEnded) manager->friendsLoadEnded();
        });
}

ZUNFriendsManager::Friends ZUNFriendsManager::friendsOfAnswer(const Json& answer) {
    return ZUNFriendModel::modelsFromJSONArray(answer.is_object() ? answer.value("friends", Json()) : Json());
}

std::string ZUNFriendsManager::sectionTitle(const ZUNFriendModel& friendModel) {
    return friendModel.initial.empty() ? std::string("#") : friendModel.initial;
}

void ZUNFriendsManager::setFriends(const Friends& friends) {
    ZUN_ASSERT_MAIN_THREAD();
    friendSections_.clear();
    sectionTitles_.clear();
    friendTotalCount_ = static_cast<std::int64_t>(friends.size());
    for (const auto& friendModel : friends) {
        if (!friendModel) continue;
        const std::string title = sectionTitle(*friendModel);
        auto [section, added] = friendSections_.try_emplace(title);
        if (added) {
            const auto at = std::lower_bound(
                sectionTitles_.begin(), sectionTitles_.end(), title,
                [](const std::string& a, const std::string& b) { return compare(a, b) == NSOrderedAscending; });
            sectionTitles_.insert(at, title);
        }
        auto& members = section->second;
        const std::string nickname = friendModel->nickname();
        const auto at =
            std::upper_bound(members.begin(), members.end(), nickname, [](const std::string& name, const auto& member) {
                return compare(name, member->nickname(), NSCaseInsensitiveSearch) == NSOrderedAscending;
            });
        members.insert(at, friendModel);
    }
}

std::shared_ptr<NSObject> ZUNFriendsManager::friendRequestListNotificationSender() {
    static const auto sender = std::make_shared<NSObject>();
    return sender;
}

bool ZUNFriendsManager::isNewerVersion(const std::string& candidate, const std::optional<std::string>& current) {
    if (candidate.empty()) return false;
    if (!current || current->empty()) return true;
    return compareVersions(candidate, *current) == NSOrderedDescending;
}

std::optional<std::string> ZUNFriendsManager::versionOfAnswer(const Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    const auto found = answer.find("version");
    if (found == answer.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

long ZUNFriendsManager::countOfAnswer(const Json& answer) {
    const Json count = answer.is_object() ? answer.value("count", Json()) : Json();
    return static_cast<long>(JsonNumber::integerValue(count));
}

std::optional<std::string> ZUNFriendsManager::lastVersionForCurrentUser() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = friendsManagerCurrentUserId();
    if (!userId) return std::nullopt;
    return NSUserDefaults::standardUserDefaults()->stringForKey(ZUNFriendRequestListViewControllerVersionPrefix +
                                                                *userId);
}

void ZUNFriendsManager::setLastVersionForCurrentUser(const std::string& version) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = friendsManagerCurrentUserId();
    if (!userId) return;
    (void)NSUserDefaults::standardUserDefaults()->setObject(Json(version),
                                                            ZUNFriendRequestListViewControllerVersionPrefix + *userId);
}

void ZUNFriendsManager::checkFriendRequestCountWithCompletion(OnceBlock<void(bool)> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto asked = lastVersionForCurrentUser();
    auto shared = shareOnce(std::move(completion));
    ZUNHTTPInterfaceManager::sharedManager()->friendRequestsCount(
        asked,
        [asked, shared](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            // Only while the user has not seen a newer list meanwhile.
            if (asked && asked == lastVersionForCurrentUser()) {
                ZUNSetFriendRequestBadgeCount(countOfAnswer(friendsManagerAnswer(response)));
            }
            if (shared) shared(true);
        },
        [shared](const auto&) {
            if (shared) shared(false);
        });
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNFriendRequestListUpdateNotification,
                                                                friendRequestListNotificationSender());
}

void ZUNFriendsManager::relationWithUser(const std::string& userId,
                                         OnceBlock<void(const std::optional<std::string>&)> done) {
    ZUN_ASSERT_MAIN_THREAD();
    auto shared = shareOnce(std::move(done));
    ZUNHTTPInterfaceManager::sharedManager()->friendRelation(
        userId,
        [shared](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            if (shared) shared(ZUNFriendRelations::relationOfRecord(friendsManagerAnswer(response)));
        },
        [shared](const auto&) {
            if (shared) shared(std::nullopt);
        });
}
