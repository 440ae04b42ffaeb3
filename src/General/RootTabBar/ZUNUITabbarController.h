#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITabBarController.h"

class NSNotification;
class UIView;
class ZUNUINavigationController;

// The membership tab's screen: a placeholder that is on screen only for a
// moment (selecting its tab opens the membership page on the first tab).
class ZUNScoreViewController : public ZUNUIViewController {};

// What the root tab bar needs of subsystems that stand above it: the zone
// tab's first-time logic (zones), the my-space badge counters (my space) and
// the badge view (controls). Each part has a default that reports "not
// available" in the app event log (once) and behaves as if nothing were set:
// the zone tab counts as shown for the first time, every counter is 0, and no
// badge views are made. The sections install theirs at start-up.
struct ZUNRootTabBarServices {
    struct BadgeCounters {
        long chatBadge = 0, friendRequestBadge = 0, flowerReceivedBadge = 0, messageBadge = 0,
             systemNotificationBadge = 0, pushBadge = 0, uploadBadge = 0;
    };
    std::function<bool()> zoneIsFirstTime;
    std::function<void(bool)> zoneSetFirstTime;
    std::function<void(const std::optional<std::string>&)> zoneSetLastSpecialArea;
    std::function<BadgeCounters()> mySpaceBadgeCounters;
    // A badge view (sized by itself from a zero frame).
    std::function<std::shared_ptr<UIView>()> makeBadgeView;
    // setBadgeNumber:style:animated: of such a view (style 0 a dot, 1 a number).
    std::function<void(const std::shared_ptr<UIView>&, unsigned long number, int style, bool animated)> setBadgeNumber;
    // Its current style.
    std::function<int(const std::shared_ptr<UIView>&)> badgeStyle;
    // Opens the membership page (a web page with that title and address) on
    // the navigation controller given.
    std::function<void(const std::shared_ptr<UINavigationController>&, const std::string& title,
                       const std::optional<std::string>& url)>
        openMembershipPage;

    static ZUNRootTabBarServices& shared();
};

inline constexpr const char* ZUNGoToZoneNotification = "ZUNGoToZoneNotification";
inline constexpr const char* ZUNGoToZoneNotiificationGameCodeKey = "ZUNGoToZoneNotiificationGameCodeKey";
inline constexpr const char* ZUNGoToZoneNotiificationSetFirstKey = "ZUNGoToZoneNotiificationSetFirstKey";
inline constexpr const char* ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification =
    "ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification";

// The window's root: the zone, discovery, membership ("score", only while
// the membership configuration is enabled) and mine tabs, each screen in its
// own navigation controller with a hidden bar; a badge over every tab (the
// mine tab's kept in step with the my-space counters); rebuilt when a zone is
// chosen. Its own tab-bar delegate. Main thread only (the badge-change
// notification may come from any thread; it is moved to the main queue).
class ZUNUITabbarController : public UITabBarController, public UITabBarControllerDelegate {
public:
    static constexpr long kBadgeTagBase = 3000;

    ZUNUITabbarController();
    ~ZUNUITabbarController() override;

    std::vector<std::shared_ptr<UIView>>& notificationBadges() { return notificationBadges_; }
    const std::shared_ptr<UIViewController>& specialAreaRootViewController() const {
        return specialAreaRootViewController_;
    }
    const std::shared_ptr<ZUNScoreViewController>& scoreViewController() const { return scoreViewController_; }

    void viewDidLoad() override;
    void changeSpecialArea(const NSNotification& notification);
    void mySpaceBadgeChanged(const NSNotification& notification);
    void customize();
    void createBlurryBackgroundView();
    // Tab name → {"tabTitle", "selectedImage", "unselectedImage"}.
    static Json genTabConfig();
    // "zone", "discovery", "score" or "my" (while the membership tab is
    // enabled); "zone", "discovery", "my" otherwise.
    static std::vector<std::string> tabNames();
    std::shared_ptr<ZUNUINavigationController> genTabByName(const std::string& name);
    std::shared_ptr<UIViewController> getTabZoneViewController();
    void setTabSelectedTabImage(const std::string& selectedImage, const std::string& unSelectedImage,
                                const std::shared_ptr<UIViewController>& controller);
    void setupBadgeViews();
    void updateMySpaceTabBadge();

    bool tabBarControllerShouldSelectViewController(const std::shared_ptr<UITabBarController>& tabs,
                                                    const std::shared_ptr<UIViewController>& controller) override;
    void tabBarControllerDidSelectViewController(const std::shared_ptr<UITabBarController>& tabs,
                                                 const std::shared_ptr<UIViewController>& controller) override;

    // The name of the tab at index ("" out of range).
    std::string tabNameAtIndex(unsigned long index) const;

private:
    std::shared_ptr<UIViewController> makeTabScreen(const std::string& className);

    std::vector<std::shared_ptr<UIView>> notificationBadges_;
    std::shared_ptr<UIViewController> specialAreaRootViewController_;
    std::shared_ptr<ZUNScoreViewController> scoreViewController_;
    std::vector<std::string> currentTabNames_;
    bool observing_ = false;
};
