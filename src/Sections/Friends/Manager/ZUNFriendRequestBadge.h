#pragma once
#include <functional>

// The mine tab's count of new friend requests, which the my-space badge
// manager keeps (it sits beside this section; the launch installs the two
// calls). Until they are installed, the count reads 0 and a write is
// recorded as "not available" in the app event log. Main thread only.
struct ZUNFriendRequestBadgeServices {
    std::function<long()> friendRequestBadge;
    std::function<void(long)> setFriendRequestBadge;

    static ZUNFriendRequestBadgeServices& shared();
};

long ZUNFriendRequestBadgeCount();
void ZUNSetFriendRequestBadgeCount(long count);
