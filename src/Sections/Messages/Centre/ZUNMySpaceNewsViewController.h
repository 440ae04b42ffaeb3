#pragma once
#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"

class NSNotification;
class ZUNNewsBadgeView;
class ZUNUISegmentedControl;

inline constexpr const char* ZUNMySpaceNewsViewControllerInitTabUserDefaultKey =
    "ZUNMySpaceNewsViewControllerInitTabUserDefaultKey";

// The message centre: the user's private messages (the chat conversation
// list), replies and likes (the my-messages list) and system notifications,
// one tab each, chosen by a segmented control in the navigation bar. Each
// segment carries the mine tab's badge of its kind (the chat count, dots for
// the others).
//
// It opens on the first tab that has something new (chats, then messages,
// then notifications), else on the tab last chosen (kept for the device under
// "ZUNMySpaceNewsViewControllerInitTabUserDefaultKey", forgotten on every
// login change once the class has been used). All three lists load when the
// centre opens; only the selected one's view is on screen. The chat tasks
// switch it to a chat with beginOrSubstituteChatWithUserId. The conversation
// list and the chat page are the chat section's, by the names it registers
// ("ZUNChatConversationListViewController", "ZUNChatViewController"); while
// one is not registered, its "not available" placeholder stands there.
// Main thread.
class ZUNMySpaceNewsViewController : public ZUNUIViewController {
public:
    enum Tab : long { PrivateMessages = 0, RepliesAndLikes = 1, SystemNotifications = 2 };

    ZUNMySpaceNewsViewController();
    ~ZUNMySpaceNewsViewController() override;
    // Registers "ZUNMySpaceNewsViewController" (no arguments).
    static void registerScreen();
    // The first use of the class in the process: from then on every login
    // change forgets the remembered tab.
    static void setupClass();

    const std::shared_ptr<ZUNUISegmentedControl>& titleSegmentedControl() const { return titleSegmentedControl_; }
    const std::shared_ptr<UIViewController>& chatEntryListViewController() const {
        return chatEntryListViewController_;
    }
    const std::shared_ptr<UIViewController>& myMessageViewController() const { return myMessageViewController_; }
    const std::shared_ptr<UIViewController>& systemNotificationViewController() const {
        return systemNotificationViewController_;
    }
    const std::vector<std::shared_ptr<ZUNNewsBadgeView>>& badgeViews() const { return badgeViews_; }
    long selectedTab() const;

    void viewDidLoad() override;

    // Pops back to the centre; with a user id, selects the private messages
    // and pushes the chat with that user.
    void beginOrSubstituteChatWithUserId(const std::string& userId);
    void badgeChanged(const NSNotification& notification);
    void segmentedControlValueChanged();
    void setupInitialTab();
    void updateBadgeViews();
    void logFlurryEventByTabIndex(long index);
    void createComponents();

private:
    std::vector<std::shared_ptr<UIViewController>> children() const;

    std::shared_ptr<ZUNUISegmentedControl> titleSegmentedControl_;
    std::shared_ptr<UIViewController> chatEntryListViewController_;
    std::shared_ptr<UIViewController> myMessageViewController_;
    std::shared_ptr<UIViewController> systemNotificationViewController_;
    std::vector<std::shared_ptr<ZUNNewsBadgeView>> badgeViews_;
};
