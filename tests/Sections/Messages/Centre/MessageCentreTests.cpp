// The message centre: the tab it opens on, the tab it remembers, its badges
// and the chat tasks' switch to a chat.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "MessagesTestSupport.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Chat/Conversations/ZUNChatConversationListViewController.h"
#include "Sections/Chat/Page/ZUNChatViewController.h"
#include "Sections/Messages/Centre/ZUNMySpaceNewsViewController.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

using Centre = ZUNMySpaceNewsViewController;

class MessageCentreTest : public MessagesServerTest {
protected:
    void SetUp() override {
        MessagesServerTest::SetUp();
        ZUNChatConversationListViewController::registerScreen();
        ZUNChatViewController::registerScreen();
        logIn("u1");
    }
    std::shared_ptr<Centre> showCentre() {
        auto centre = std::make_shared<Centre>();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        AppWindowTestDelegate::install(window);
        navigation = ZUNUINavigationController::initWithRootViewController(centre);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
        return centre;
    }
    static void setBadges(int chat, int message, int system) {
        auto badges = ZUNMySpaceBadgeManager::manager();
        badges->setChatBadge(chat);
        badges->setMessageBadge(message);
        badges->setSystemNotificationBadge(system);
    }
    static std::optional<long> storedTab() {
        const Json stored =
            NSUserDefaults::standardUserDefaults()->objectForKey(ZUNMySpaceNewsViewControllerInitTabUserDefaultKey);
        if (!stored.is_number()) return std::nullopt;
        return stored.get<long>();
    }
    // Only the selected tab's view is in the centre's view.
    static void expectOnlyShown(const std::shared_ptr<Centre>& centre, long tab) {
        const std::shared_ptr<UIViewController> tabs[] = {centre->chatEntryListViewController(),
                                                          centre->myMessageViewController(),
                                                          centre->systemNotificationViewController()};
        for (long index = 0; index < 3; ++index) {
            EXPECT_EQ(tabs[index]->view()->superview() == centre->view(), index == tab) << "tab " << index;
        }
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(MessageCentreTest, OpensOnTheTabWithSomethingNewElseOnTheOneLastChosen) {
    struct Case {
        const char* name;
        int chat, message, system;
        std::optional<long> stored;
        long opens;
    };
    const Case cases[] = {
        {"an unread chat comes first", 2, 1, 1, 2, Centre::PrivateMessages},
        {"then new replies", 0, 1, 1, 2, Centre::RepliesAndLikes},
        {"then new notifications", 0, 0, 1, 0, Centre::SystemNotifications},
        {"nothing new: the remembered tab", 0, 0, 0, 2, Centre::SystemNotifications},
        {"nothing remembered", 0, 0, 0, std::nullopt, Centre::PrivateMessages},
        {"a remembered tab that no longer exists", 0, 0, 0, 7, Centre::PrivateMessages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setBadges(c.chat, c.message, c.system);
        auto defaults = NSUserDefaults::standardUserDefaults();
        if (c.stored) {
            defaults->setInteger(*c.stored, ZUNMySpaceNewsViewControllerInitTabUserDefaultKey);
        } else {
            defaults->removeObjectForKey(ZUNMySpaceNewsViewControllerInitTabUserDefaultKey);
        }
        auto centre = showCentre();
        EXPECT_EQ(centre->selectedTab(), c.opens);
        expectOnlyShown(centre, c.opens);
        EXPECT_EQ(storedTab(), c.opens);
        window.reset();
        runUntilIdle();
    }
}

TEST_F(MessageCentreTest, ATabChangeIsRememberedUntilTheUserChanges) {
    setBadges(0, 0, 0);
    auto centre = showCentre();
    auto control = centre->titleSegmentedControl();
    ASSERT_EQ(control->numberOfSegments(), 3u);
    EXPECT_EQ(control->titleForSegmentAtIndex(1), "回复与赞");
    control->setSelectedSegmentIndex(Centre::SystemNotifications);
    control->sendActionsForControlEvents(UIControlEventValueChanged);
    expectOnlyShown(centre, Centre::SystemNotifications);
    EXPECT_EQ(storedTab(), Centre::SystemNotifications);
    ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u2", "d-u2", "t-u2"));
    runUntilIdle();
    EXPECT_EQ(storedTab(), std::nullopt);
}

TEST_F(MessageCentreTest, TheBadgesFollowTheCounters) {
    setBadges(3, 0, 0);
    auto centre = showCentre();
    ASSERT_EQ(centre->badgeViews().size(), 3u);
    EXPECT_EQ(centre->badgeViews()[0]->badgeNumber(), 3u);
    EXPECT_EQ(centre->badgeViews()[1]->badgeNumber(), 0u);
    ZUNMySpaceBadgeManager::manager()->setMessageBadge(1);
    runUntilIdle();
    EXPECT_EQ(centre->badgeViews()[1]->badgeNumber(), 1u);
}

TEST_F(MessageCentreTest, AChatSubstitutionPopsBackSwitchesToPrivateMessagesAndPushesTheChat) {
    setBadges(0, 0, 1);
    auto centre = showCentre();
    ASSERT_EQ(centre->selectedTab(), Centre::SystemNotifications);
    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    runUntilIdle();

    // Without a user only back to the centre.
    centre->beginOrSubstituteChatWithUserId("");
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), centre);
    EXPECT_EQ(centre->selectedTab(), Centre::SystemNotifications);

    centre->beginOrSubstituteChatWithUserId("u7");
    runUntilIdle();
    EXPECT_EQ(centre->selectedTab(), Centre::PrivateMessages);
    expectOnlyShown(centre, Centre::PrivateMessages);
    auto chat = std::dynamic_pointer_cast<ZUNChatViewController>(navigation->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->userId(), "u7");
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
}

}  // namespace
