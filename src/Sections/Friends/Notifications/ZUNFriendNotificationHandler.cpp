#include "Sections/Friends/Notifications/ZUNFriendNotificationHandler.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

std::shared_ptr<ZUNFriendNotificationHandler> ZUNFriendNotificationHandler::handler() {
    static const auto shared = std::make_shared<ZUNFriendNotificationHandler>();
    return shared;
}

void ZUNFriendNotificationHandler::handleNotification(const Json&, FetchCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    postFriendListChangedNotification();
    if (completion) completion(UIBackgroundFetchResultNoData);
}

void ZUNFriendNotificationHandler::postFriendListChangedNotificationWithUser(const std::optional<std::string>& userId,
                                                                             const std::optional<std::string>& relation,
                                                                             const std::shared_ptr<NSObject>& object) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNFriendRelations::postFriendListChangedNotification(userId, relation, object);
}

void ZUNFriendNotificationHandler::postFriendListChangedNotification() {
    ZUN_ASSERT_MAIN_THREAD();
    postFriendListChangedNotificationWithUser(std::nullopt, std::nullopt, self<ZUNFriendNotificationHandler>());
}
