#include "App/ZUNAppCompositionUserInfo.h"

#include "Sections/Friends/FindFriends/Page/ZUNFindFriendProfileServices.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoCompletionViewController.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewController.h"

void appCompositionInstallUserInfo() {
    ZUNUserInfoTableViewController::registerScreen();
    ZUNUserInfoCompletionViewController::registerScreen();
    auto& friends = ZUNFindFriendProfileServices::shared();
    if (!friends.makeCompletionPage) {
        friends.makeCompletionPage = [](std::function<void()> findFriend, std::function<void()> quit) {
            auto page = std::make_shared<ZUNUserInfoCompletionViewController>();
            page->findFriendBlock = std::move(findFriend);
            page->quitBlock = std::move(quit);
            return std::static_pointer_cast<UIViewController>(page);
        };
    }
}
