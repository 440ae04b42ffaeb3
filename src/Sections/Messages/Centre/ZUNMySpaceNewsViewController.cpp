#include "Sections/Messages/Centre/ZUNMySpaceNewsViewController.h"

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageViewController.h"
#include "Sections/Messages/System/ZUNSystemNotificationViewController.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"

namespace {

// The chat section's screens, by the names it registers them under.
constexpr const char* kConversationListScreen = "ZUNChatConversationListViewController";
constexpr const char* kChatScreen = "ZUNChatViewController";
constexpr const char* kNewsBadgeChangedNotification = "ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification";
// Badge styles: a number for the chats, a dot for the others.
constexpr long kNewsBadgeNumberStyle = 1;
constexpr long kNewsBadgeDotStyle = 0;
constexpr CGFloat kNewsBadgeZPosition = 100;

long newsBadgeStyleForTab(long tab) {
    return tab == ZUNMySpaceNewsViewController::PrivateMessages ? kNewsBadgeNumberStyle : kNewsBadgeDotStyle;
}

}  // namespace

ZUNMySpaceNewsViewController::ZUNMySpaceNewsViewController() {
    setupClass();
}

ZUNMySpaceNewsViewController::~ZUNMySpaceNewsViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNMySpaceNewsViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNMySpaceNewsViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNMySpaceNewsViewController>();
                                      });
}

void ZUNMySpaceNewsViewController::setupClass() {
    ZUN_ASSERT_MAIN_THREAD();
    static bool done = false;
    if (done) return;
    done = true;
    // Stands for the class as the listener's target, for the whole process.
    static const auto target = std::make_shared<NSObject>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(target, [](const auto&, const auto&) {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(ZUNMySpaceNewsViewControllerInitTabUserDefaultKey);
    });
}

std::vector<std::shared_ptr<UIViewController>> ZUNMySpaceNewsViewController::children() const {
    return {chatEntryListViewController_, myMessageViewController_, systemNotificationViewController_};
}

long ZUNMySpaceNewsViewController::selectedTab() const {
    return titleSegmentedControl_ ? titleSegmentedControl_->selectedSegmentIndex() : UISegmentedControlNoSegment;
}

void ZUNMySpaceNewsViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    createComponents();
    NSNotificationCenter::defaultCenter()->addObserver(
        self<ZUNMySpaceNewsViewController>(), &ZUNMySpaceNewsViewController::badgeChanged,
        kNewsBadgeChangedNotification, ZUNMySpaceBadgeManager::manager());
    setupInitialTab();
    std::weak_ptr<ZUNMySpaceNewsViewController> weak = self<ZUNMySpaceNewsViewController>();
    dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &ZUNMySpaceNewsViewController::updateBadgeViews));
}

void ZUNMySpaceNewsViewController::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto css = ZUNChatStyleSheet::currentStyleSheet();
    const CGFloat segment = css->titleSegmentedControlSegmentWidth();
    titleSegmentedControl_ =
        std::make_shared<ZUNUISegmentedControl>(std::vector<std::string>{"私信", "回复与赞", "系统通知"});
    std::weak_ptr<ZUNMySpaceNewsViewController> weak = self<ZUNMySpaceNewsViewController>();
    titleSegmentedControl_->addTarget(nullptr,
                                      bindWeak(weak, &ZUNMySpaceNewsViewController::segmentedControlValueChanged),
                                      UIControlEventValueChanged, "segmentedControlValueChanged:");
    for (std::size_t index = 0; index < 3; ++index) titleSegmentedControl_->setWidth(segment, index);
    titleSegmentedControl_->sizeToFit();

    chatEntryListViewController_ =
        ZUNUnavailableScreenViewController::screenOrUnavailable(kConversationListScreen, Json::object());
    myMessageViewController_ = std::make_shared<ZUNMyMessageViewController>();
    systemNotificationViewController_ = std::make_shared<ZUNSystemNotificationViewController>(UITableViewStylePlain);
    const auto me = self<ZUNMySpaceNewsViewController>();
    for (const auto& child : children()) {
        addChildViewController(child);
        child->didMoveToParentViewController(me);
    }
    navigationItem()->setTitleView(titleSegmentedControl_);

    const CGFloat gap = css->lengthOfVerticalSpacing2();
    const CGPoint centres[] = {CGPointMake(segment - css->badgeViewXOffset(), 0), CGPointMake(2 * segment - gap, gap),
                               CGPointMake(3 * segment - gap, gap)};
    badgeViews_.clear();
    for (long tab = 0; tab < 3; ++tab) {
        auto badge = std::make_shared<ZUNNewsBadgeView>(CGRectZero);
        badge->layer()->setZPosition(kNewsBadgeZPosition);
        // Decoration: a tap on a badge selects its segment.
        badge->setUserInteractionEnabled(false);
        titleSegmentedControl_->addSubview(badge);
        badge->setStyle(newsBadgeStyleForTab(tab));
        badge->setCenter(centres[tab]);
        badgeViews_.push_back(badge);
    }
}

void ZUNMySpaceNewsViewController::setupInitialTab() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto badges = ZUNMySpaceBadgeManager::manager();
    long tab = PrivateMessages;
    if (badges->chatBadge() >= 1) {
        tab = PrivateMessages;
    } else if (badges->messageBadge() > 0) {
        tab = RepliesAndLikes;
    } else if (badges->systemNotificationBadge() > 0) {
        tab = SystemNotifications;
    } else {
        const Json stored =
            NSUserDefaults::standardUserDefaults()->objectForKey(ZUNMySpaceNewsViewControllerInitTabUserDefaultKey);
        if (stored.is_number()) {
            const long index = NSUserDefaults::standardUserDefaults()->integerForKey(
                ZUNMySpaceNewsViewControllerInitTabUserDefaultKey);
            // A value from an older layout of the tabs falls back to the first.
            if (index >= PrivateMessages && index <= SystemNotifications) tab = index;
        }
    }
    titleSegmentedControl_->setSelectedSegmentIndex(tab);
    logFlurryEventByTabIndex(tab);
    titleSegmentedControl_->sendActionsForControlEvents(UIControlEventValueChanged);
}

void ZUNMySpaceNewsViewController::segmentedControlValueChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    const long selected = selectedTab();
    const auto root = view();
    const auto tabs = children();
    for (long tab = 0; tab < static_cast<long>(tabs.size()); ++tab) {
        const auto childView = tabs[static_cast<std::size_t>(tab)]->view();
        if (tab == selected) {
            root->addSubview(childView);
            ConstraintBuilder::remake(childView, [&](ConstraintMaker& make) { make.edges().equalTo(root); });
            logFlurryEventByTabIndex(tab);
        } else {
            childView->removeFromSuperview();
        }
    }
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(selected, ZUNMySpaceNewsViewControllerInitTabUserDefaultKey);
    (void)defaults->synchronize();
}

void ZUNMySpaceNewsViewController::logFlurryEventByTabIndex(long index) {
    const auto user = ZUNUserInfoManager::manager()->userInfo();
    const std::optional<std::string> uid = user ? user->userId : std::nullopt;
    switch (index) {
        case PrivateMessages:
            FlurryWrapper::logPrivateMsgTabEventWithUid(uid);
            GaugewellWrapper::logPrivateMsgTabEventWithUid(uid);
            break;
        case RepliesAndLikes:
            FlurryWrapper::logReplyAndLikeTabEventWithUid(uid);
            GaugewellWrapper::logReplyAndLikeTabEventWithUid(uid);
            break;
        case SystemNotifications:
            FlurryWrapper::logSystemMsgTabEventWithUid(uid);
            GaugewellWrapper::logSystemMsgTabEventWithUid(uid);
            break;
        default:
            break;
    }
}

void ZUNMySpaceNewsViewController::updateBadgeViews() {
    ZUN_ASSERT_MAIN_THREAD();
    if (badgeViews_.size() < 3) return;
    const auto badges = ZUNMySpaceBadgeManager::manager();
    const auto count = [](std::int32_t value) { return static_cast<std::uint64_t>(value > 0 ? value : 0); };
    badgeViews_[PrivateMessages]->setBadgeNumber(count(badges->chatBadge()), kNewsBadgeNumberStyle, true);
    badgeViews_[RepliesAndLikes]->setBadgeNumber(count(badges->messageBadge()), kNewsBadgeDotStyle, true);
    badgeViews_[SystemNotifications]->setBadgeNumber(count(badges->systemNotificationBadge()), kNewsBadgeDotStyle,
                                                     true);
}

void ZUNMySpaceNewsViewController::badgeChanged(const NSNotification&) {
    updateBadgeViews();
}

void ZUNMySpaceNewsViewController::beginOrSubstituteChatWithUserId(const std::string& userId) {
    ZUN_ASSERT_MAIN_THREAD();
    (void)view();
    const auto navigation = navigationController();
    const auto me = self<ZUNMySpaceNewsViewController>();
    if (navigation) (void)navigation->popToViewController(me, false);
    if (userId.empty()) return;
    if (selectedTab() != PrivateMessages) {
        titleSegmentedControl_->setSelectedSegmentIndex(PrivateMessages);
        titleSegmentedControl_->sendActionsForControlEvents(UIControlEventValueChanged);
    }
    auto chat = ZUNUnavailableScreenViewController::screenOrUnavailable(kChatScreen, Json{{"user_id", userId}});
    if (navigation && chat) navigation->pushViewController(chat, true);
}
