#pragma once

#include <functional>
#include <memory>

class UIViewController;

// The profile-completion page friend finding presents when the profile lacks
// what finding friends needs; my space builds it and the launch installs the
// maker. Unset: the page is made by name from the screen registry (without
// callbacks) or shows as not available.
struct ZUNFindFriendProfileServices {
    // A new completion page whose "开始求交往" runs findFriend and whose "退出"
    // runs quit.
    std::function<std::shared_ptr<UIViewController>(std::function<void()> findFriend, std::function<void()> quit)>
        makeCompletionPage;

    static ZUNFindFriendProfileServices& shared();
};
