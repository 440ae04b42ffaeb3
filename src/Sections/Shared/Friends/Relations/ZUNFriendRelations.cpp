#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

#include <utility>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {

// Ends an operation: the completion first, then (on success) the change.
void friendRelationsFinish(const std::string& userId, const std::optional<std::string>& relation,
                           const std::shared_ptr<NSObject>& object, ZUNFriendRelations::Completion completion) {
    if (completion) completion(relation);
    if (relation) ZUNFriendRelations::postFriendListChangedNotification(userId, relation, object);
}

}  // namespace

std::shared_ptr<NSObject> ZUNFriendRelations::friendListNotificationSender() {
    static const auto sender = std::make_shared<NSObject>();
    return sender;
}

std::optional<std::string> ZUNFriendRelations::relationOfRecord(const Json& record) {
    if (!record.is_object()) return std::nullopt;
    const auto found = record.find("relation");
    if (found == record.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

void ZUNFriendRelations::requestFriendWithUser(const std::string& userId, const std::shared_ptr<NSObject>& object,
                                               Completion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto done = shareOnce(std::move(completion));
    ZUNHTTPInterfaceManager::sharedManager()->requestFriend(
        userId,
        [userId, object, done](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const Json& answer = response ? response->responseObject() : Json();
            const bool nowFriends =
                answer.is_object() && answer.contains("friend") && JsonNumber::boolValue(answer.at("friend"));
            friendRelationsFinish(userId, nowFriends ? ZUNFriendRelationFriend : ZUNFriendRelationRequesting, object,
                                  done);
        },
        [userId, object, done](const auto&) { friendRelationsFinish(userId, std::nullopt, object, done); });
}

void ZUNFriendRelations::deleteFriendWithUser(const std::string& userId, const std::shared_ptr<NSObject>& object,
                                              Completion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto done = shareOnce(std::move(completion));
    ZUNHTTPInterfaceManager::sharedManager()->deleteFriend(
        userId,
        [userId, object, done](const auto&) {
            friendRelationsFinish(userId, std::string(ZUNFriendRelationNone), object, done);
        },
        [userId, object, done](const auto&) { friendRelationsFinish(userId, std::nullopt, object, done); });
}

void ZUNFriendRelations::notifyUpdate() {
    ZUN_ASSERT_MAIN_THREAD();
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNFriendListUpdateNotificationName,
                                                                friendListNotificationSender());
}

void ZUNFriendRelations::postFriendListChangedNotification(const std::optional<std::string>& userId,
                                                           const std::optional<std::string>& relation,
                                                           const std::shared_ptr<NSObject>& object) {
    ZUN_ASSERT_MAIN_THREAD();
    Json userInfo;
    if (userId && relation) {
        userInfo = Json{{ZUNFriendListChangedRemoteNotificationUserKey, *userId},
                        {ZUNFriendListChangedRemoteNotificationRelationKey, *relation}};
        if (*relation == ZUNFriendRelationFriend || *relation == ZUNFriendRelationNone) notifyUpdate();
    } else {
        notifyUpdate();
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNFriendListChangedRemoteNotificationName, object,
                                                                userInfo);
}
