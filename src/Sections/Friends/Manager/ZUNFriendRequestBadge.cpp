#include "Sections/Friends/Manager/ZUNFriendRequestBadge.h"

#include <string>

#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNFriendRequestBadgeServices& ZUNFriendRequestBadgeServices::shared() {
    static ZUNFriendRequestBadgeServices services;
    return services;
}

long ZUNFriendRequestBadgeCount() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& services = ZUNFriendRequestBadgeServices::shared();
    return services.friendRequestBadge ? services.friendRequestBadge() : 0;
}

void ZUNSetFriendRequestBadgeCount(long count) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& services = ZUNFriendRequestBadgeServices::shared();
    if (services.setFriendRequestBadge) {
        services.setFriendRequestBadge(count);
    } else {
        ZUNAppEventLog::shared().notAvailable("event", "friend-request badge " + std::to_string(count),
                                              "no badge manager installed");
    }
}
