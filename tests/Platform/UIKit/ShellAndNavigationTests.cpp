#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIViewControllerTransitioning.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class Shell : public PlatformTest {
protected:
    void show(const std::shared_ptr<UIViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    // Records the notifications posted under names in seenNotifications.
    void observe(const std::vector<const char*>& names) {
        auto seen = std::make_shared<std::vector<std::string>>();
        for (const char* name : names) {
            tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr,
                [seen](const NSNotification& n) { seen->push_back(n.name() + " " + n.userInfo().dump()); }));
        }
        seenNotifications = seen;
    }
    std::shared_ptr<UIApplication> app = UIApplication::sharedApplication();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::vector<std::shared_ptr<NSObject>> tokens;
    std::shared_ptr<std::vector<std::string>> seenNotifications;
};

// MARK: Orientation, idiom and the status bar

TEST_F(Shell, StatusBarFrameFollowsOrientationAndIdiom) {
    struct Case {
        const char* model;
        CGSize screen;
        UIInterfaceOrientation orientation;
        CGRect frame;
    };
    const Case cases[] = {
        {"iPhone", {375, 667}, UIInterfaceOrientationPortrait, CGRectMake(0, 0, 375, 20)},
        {"iPhone", {375, 667}, UIInterfaceOrientationPortraitUpsideDown, CGRectMake(0, 0, 375, 20)},
        {"iPhone", {375, 667}, UIInterfaceOrientationLandscapeLeft, CGRectZero},
        {"iPhone", {375, 667}, UIInterfaceOrientationLandscapeRight, CGRectZero},
        {"iPad", {768, 1024}, UIInterfaceOrientationPortrait, CGRectMake(0, 0, 768, 20)},
        {"iPad", {768, 1024}, UIInterfaceOrientationPortraitUpsideDown, CGRectMake(0, 0, 768, 20)},
        {"iPad", {768, 1024}, UIInterfaceOrientationLandscapeLeft, CGRectMake(0, 0, 1024, 20)},
        {"iPad", {768, 1024}, UIInterfaceOrientationLandscapeRight, CGRectMake(0, 0, 1024, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " orientation " + std::to_string(c.orientation));
        PlatformDevice::setModel(c.model);
        PlatformDevice::setScreen(c.screen, 2);
        app->setStatusBarOrientation(c.orientation);
        EXPECT_EQ(app->statusBarFrame(), c.frame);
        app->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    }
    PlatformDevice::setModel("iPad");
    EXPECT_EQ(UIDevice::currentDevice()->userInterfaceIdiom(), UIUserInterfaceIdiomPad);
    PlatformDevice::setModel("iPhone");
    EXPECT_EQ(UI_USER_INTERFACE_IDIOM(), UIUserInterfaceIdiomPhone);
    app->setStatusBarHidden(true);
    EXPECT_EQ(app->statusBarFrame(), CGRectZero);
}

TEST_F(Shell, OrientationChangesAnnounceThemselvesAroundTheChange) {
    observe({UIApplicationWillChangeStatusBarOrientationNotification,
             UIApplicationDidChangeStatusBarOrientationNotification});
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);  // no change: silent
    EXPECT_EQ(*seenNotifications, (std::vector<std::string>{"UIApplicationWillChangeStatusBarOrientationNotification "
                                                            "{\"UIApplicationStatusBarOrientationUserInfoKey\":4}",
                                                            "UIApplicationDidChangeStatusBarOrientationNotification "
                                                            "{\"UIApplicationStatusBarOrientationUserInfoKey\":1}"}));
    EXPECT_EQ(app->statusBarOrientation(), UIInterfaceOrientationLandscapeLeft);
}

class Rotating : public UIViewController {
public:
    bool shouldAutorotate() const override { return autorotates; }
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override { return mask; }
    bool autorotates = true;
    UIInterfaceOrientationMask mask = UIInterfaceOrientationMaskAllButUpsideDown;
};

TEST_F(Shell, TheFrontmostControllerDecidesWhetherTheInterfaceTurns) {
    auto root = std::make_shared<Rotating>();
    show(root);
    const auto device = UIDevice::currentDevice();
    EXPECT_EQ(device->orientation(), UIDeviceOrientationPortrait);
    int deviceTurns = 0;
    auto listener = std::make_shared<NSObject>();
    NSNotificationCenter::defaultCenter()->addObserver(
        listener, [&](const NSNotification&) { ++deviceTurns; }, UIDeviceOrientationDidChangeNotification);
    EXPECT_TRUE(app->simulateDeviceOrientation(UIInterfaceOrientationLandscapeRight));
    EXPECT_EQ(app->statusBarOrientation(), UIInterfaceOrientationLandscapeRight);
    EXPECT_EQ(root->interfaceOrientation(), UIInterfaceOrientationLandscapeRight);
    EXPECT_EQ(device->orientation(), UIDeviceOrientationLandscapeLeft) << "home button on the right";
    // A phone app does not turn upside down by default; the device did.
    EXPECT_FALSE(app->simulateDeviceOrientation(UIInterfaceOrientationPortraitUpsideDown));
    EXPECT_EQ(device->orientation(), UIDeviceOrientationPortraitUpsideDown);
    EXPECT_EQ(deviceTurns, 2);

    // A presented controller that refuses to turn holds the orientation.
    auto presented = std::make_shared<Rotating>();
    presented->autorotates = false;
    root->presentViewController(presented, false, nullptr);
    EXPECT_FALSE(app->simulateDeviceOrientation(UIInterfaceOrientationPortrait));
    EXPECT_EQ(app->statusBarOrientation(), UIInterfaceOrientationLandscapeRight);
    presented->autorotates = true;
    presented->mask = UIInterfaceOrientationMaskLandscape;
    EXPECT_FALSE(app->simulateDeviceOrientation(UIInterfaceOrientationPortrait));
    EXPECT_TRUE(app->simulateDeviceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_TRUE(presented->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_FALSE(presented->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
}

class Styled : public UIViewController {
public:
    UIStatusBarStyle preferredStatusBarStyle() const override { return style; }
    bool prefersStatusBarHidden() const override { return hidden; }
    UIStatusBarStyle style = UIStatusBarStyleDefault;
    bool hidden = false;
};

TEST_F(Shell, ShownStatusBarStyleComesFromTheFrontmostControllerWhenAsked) {
    app->setStatusBarStyle(UIStatusBarStyleLightContent);
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleLightContent);  // no controllers yet: the app's

    auto dark = std::make_shared<Styled>();
    auto light = std::make_shared<Styled>();
    light->style = UIStatusBarStyleLightContent;
    auto navigation = UINavigationController::initWithRootViewController(dark);
    show(navigation);
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleDefault);  // the top child decides

    navigation->pushViewController(light, false);
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleLightContent);  // another controller decides now

    // Changing the answer shows only once the controller asks for an update.
    light->style = UIStatusBarStyleDefault;
    light->hidden = true;
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleLightContent);
    EXPECT_FALSE(app->isStatusBarHidden());
    light->setNeedsStatusBarAppearanceUpdate();
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleDefault);
    EXPECT_TRUE(app->isStatusBarHidden());
    EXPECT_EQ(app->statusBarFrame(), CGRectZero);
    EXPECT_EQ(light->statusBarAppearanceUpdates(), 1);

    // A full-screen presentation decides; one over the screen does not.
    auto over = std::make_shared<Styled>();
    over->style = UIStatusBarStyleLightContent;
    over->setModalPresentationStyle(UIModalPresentationOverFullScreen);
    navigation->presentViewController(over, false, nullptr);
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleDefault);
    navigation->dismissViewControllerAnimated(false, nullptr);
    auto sheet = std::make_shared<Styled>();
    sheet->style = UIStatusBarStyleLightContent;
    navigation->presentViewController(sheet, false, nullptr);
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleLightContent);
}

// MARK: The application's other records

TEST_F(Shell, ScreenshotsBadgeHistoryAndAQuickActionThatLaunched) {
    observe({UIApplicationUserDidTakeScreenshotNotification});
    app->simulateUserDidTakeScreenshot();
    ASSERT_EQ(seenNotifications->size(), 1u);
    EXPECT_EQ(seenNotifications->front(), "UIApplicationUserDidTakeScreenshotNotification null");

    app->setApplicationIconBadgeNumber(3);
    app->setApplicationIconBadgeNumber(0);
    EXPECT_EQ(app->applicationIconBadgeNumberHistory(), (std::vector<long>{3, 0}));

    class Delegate : public UIApplicationDelegate {
    public:
        bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&,
                                                      const Json& options) override {
            launchItem = UIApplicationShortcutItem::fromLaunchOptionValue(
                options.value(UIApplicationLaunchOptionsShortcutItemKey, Json()));
            return answer;
        }
        void applicationPerformActionForShortcutItem(const std::shared_ptr<UIApplication>&,
                                                     const std::shared_ptr<UIApplicationShortcutItem>& item,
                                                     std::function<void(bool)> completion) override {
            performed.push_back(item->type);
            if (completion) completion(true);
        }
        bool answer = true;
        std::shared_ptr<UIApplicationShortcutItem> launchItem;
        std::vector<std::string> performed;
    };
    UIApplicationShortcutItem item("com.example.findFriends", "Find", std::nullopt, "ic", Json{{"gameId", "7"}});
    const Json options = {{UIApplicationLaunchOptionsShortcutItemKey, item.launchOptionValue()}};
    for (bool answer : {true, false}) {
        auto delegate = std::make_shared<Delegate>();
        delegate->answer = answer;
        app->setDelegate(delegate);
        app->simulateLaunch(options);
        ASSERT_TRUE(delegate->launchItem);
        EXPECT_EQ(delegate->launchItem->type, "com.example.findFriends");
        EXPECT_EQ(delegate->launchItem->userInfo, (Json{{"gameId", "7"}}));
        // A launch method that answered NO handled the item itself.
        EXPECT_EQ(delegate->performed.size(), answer ? 1u : 0u);
        app->simulateEnterBackground();
    }
    EXPECT_EQ(UIApplicationShortcutItem::fromLaunchOptionValue(Json{{"type", 1}}), nullptr);
}

// MARK: Navigation bar delegate and the back button

class GuardedNavigation : public UINavigationController {
public:
    bool navigationBarShouldPopItem(const std::shared_ptr<UINavigationBar>& bar,
                                    const std::shared_ptr<UINavigationItem>& item) override {
        ++asked;
        if (!allow) return false;
        return UINavigationController::navigationBarShouldPopItem(bar, item);
    }
    void navigationBarDidPopItem(const std::shared_ptr<UINavigationBar>&,
                                 const std::shared_ptr<UINavigationItem>&) override {
        ++popped;
    }
    bool allow = true;
    int asked = 0;
    int popped = 0;
};

TEST_F(Shell, BackButtonAsksTheNavigationControllerWhichMayRefuse) {
    auto log = std::make_shared<Log>();
    auto a = std::make_shared<LoggingController>("A", log), b = std::make_shared<LoggingController>("B", log);
    auto navigation = std::make_shared<GuardedNavigation>();
    navigation->setViewControllers({a, b});
    show(navigation);
    auto bar = navigation->navigationBar();

    navigation->allow = false;
    EXPECT_FALSE(bar->platformTapBackButton());
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(bar->items().size(), 2u);
    EXPECT_EQ(navigation->popped, 0);

    navigation->allow = true;
    EXPECT_TRUE(bar->platformTapBackButton());
    EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<UIViewController>>{a});
    EXPECT_EQ(bar->items().size(), 1u);
    EXPECT_EQ(navigation->popped, 1);
    advance(1);  // the animated pop ends
    EXPECT_EQ(b->appearanceState(), PlatformAppearanceState::disappeared);
    EXPECT_EQ(a->appearanceState(), PlatformAppearanceState::appeared);

    // Nothing to go back to: the delegate is not asked.
    EXPECT_FALSE(bar->platformTapBackButton());
    EXPECT_EQ(navigation->asked, 2);
    // The managed bar keeps its controller as its delegate.
    bar->setDelegate(nullptr);
    EXPECT_EQ(bar->delegate().get(), static_cast<UINavigationBarDelegate*>(navigation.get()));
}

TEST_F(Shell, AStandaloneBarsDelegateCanPopTheControllerInsteadOfTheItem) {
    // A screen's own bar whose delegate pops the navigation controller and
    // keeps its own items.
    class OwnBarDelegate : public UINavigationBarDelegate {
    public:
        bool navigationBarShouldPopItem(const std::shared_ptr<UINavigationBar>&,
                                        const std::shared_ptr<UINavigationItem>&) override {
            if (auto n = navigation.lock()) n->popViewControllerAnimated(false);
            return false;
        }
        std::weak_ptr<UINavigationController> navigation;
    };
    auto a = std::make_shared<UIViewController>(), b = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(a);
    navigation->pushViewController(b, false);
    show(navigation);
    auto own = std::make_shared<UINavigationBar>();
    own->pushNavigationItem(std::make_shared<UINavigationItem>(), false);
    own->pushNavigationItem(b->navigationItem(), false);
    auto delegate = std::make_shared<OwnBarDelegate>();
    delegate->navigation = navigation;
    own->setDelegate(delegate);
    EXPECT_FALSE(own->platformTapBackButton());
    EXPECT_EQ(own->items().size(), 2u);
    EXPECT_EQ(navigation->topViewController(), a);
}

TEST_F(Shell, NewBarsTakeTheirLooksFromTheMostSpecificAppearanceRule) {
    class Special : public UINavigationController {};
    auto white = UIColor::whiteColor(), red = UIColor::redColor(), blue = UIColor::blueColor();
    UINavigationBar::appearance()->setTitleTextAttributes({{NSForegroundColorAttributeName, white}});
    UINavigationBar::appearance()->setBarTintColor(blue);
    UINavigationBar::appearanceWhenContainedIn({PlatformAppearanceContainerOf<Special>()})->setBarTintColor(red);

    auto plain = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    show(plain);
    EXPECT_EQ(plain->navigationBar()->barTintColor(), blue);
    EXPECT_EQ(plain->navigationBar()->titleTextAttributes().size(), 1u);

    auto special = std::make_shared<Special>();
    special->setViewControllers({std::make_shared<UIViewController>()});
    special->navigationBar()->setTitleTextAttributes({});  // set on the bar itself: kept
    show(special);
    EXPECT_EQ(special->navigationBar()->barTintColor(), red);
    EXPECT_TRUE(special->navigationBar()->titleTextAttributes().empty());

    auto bar = special->navigationBar();
    bar->setBackIndicatorImage(nullptr);
    bar->setBackIndicatorTransitionMaskImage(nullptr);
    EXPECT_EQ(bar->backIndicatorTransitionMaskImage(), nullptr);
}

// MARK: Extended layout and layout guides

TEST_F(Shell, ChildrenReachUnderTheBarUnlessTheyAskOtherwise) {
    auto under = std::make_shared<UIViewController>();
    auto below = std::make_shared<UIViewController>();
    below->setEdgesForExtendedLayout(UIRectEdgeNone);
    auto navigation = UINavigationController::initWithRootViewController(under);
    show(navigation);
    EXPECT_EQ(under->view()->frame(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(under->topLayoutGuide()->length(), 64);

    navigation->pushViewController(below, false);
    EXPECT_EQ(below->view()->frame(), CGRectMake(0, 64, 375, 603));
    EXPECT_EQ(below->topLayoutGuide()->length(), 0);

    // An opaque bar: only a controller that includes opaque bars reaches under it.
    navigation->navigationBar()->setTranslucent(false);
    auto opaqueUnder = std::make_shared<UIViewController>();
    opaqueUnder->setExtendedLayoutIncludesOpaqueBars(true);
    auto opaqueBelow = std::make_shared<UIViewController>();
    navigation->pushViewController(opaqueUnder, false);
    EXPECT_EQ(opaqueUnder->view()->frame().origin.y, 0);
    navigation->pushViewController(opaqueBelow, false);
    EXPECT_EQ(opaqueBelow->view()->frame().origin.y, 64);
}

TEST_F(Shell, AScrollViewUnderTheBarGetsTheBarsHeightAsItsTopInset) {
    class ListController : public UIViewController {
    public:
        void loadView() override { setView(std::make_shared<UIScrollView>(CGRectMake(0, 0, 375, 667))); }
    };
    auto adjusted = std::make_shared<ListController>();
    auto kept = std::make_shared<ListController>();
    kept->setAutomaticallyAdjustsScrollViewInsets(false);
    auto navigation = UINavigationController::initWithRootViewController(adjusted);
    show(navigation);
    auto scroll = std::static_pointer_cast<UIScrollView>(adjusted->view());
    EXPECT_EQ(scroll->contentInset().top, 64);
    EXPECT_EQ(scroll->contentOffset().y, -64);
    navigation->pushViewController(kept, false);
    EXPECT_EQ(std::static_pointer_cast<UIScrollView>(kept->view())->contentInset().top, 0);
}

// Which scroll view a page's automatic insets go to: the view, its first
// subview, or, when the first subview is a child controller's view, that
// child's (and so on down); never a later subview or a scroll view inside a
// plain view. An animated push gives the incoming list its inset as it
// starts to move in, not at the end.
TEST_F(Shell, TheContentScrollViewIsTheViewItsFirstSubviewOrAFirstChildsOne) {
    class Page : public UIViewController {
    public:
        explicit Page(std::function<void(Page&)> build) : build_(std::move(build)) {}
        void viewDidLoad() override {
            UIViewController::viewDidLoad();
            build_(*this);
        }
        std::shared_ptr<UIScrollView> list;

    private:
        std::function<void(Page&)> build_;
    };
    auto listIn = [](const std::shared_ptr<UIView>& holder) {
        auto list = std::make_shared<UIScrollView>(holder->bounds());
        holder->addSubview(list);
        return list;
    };
    // A child controller whose view holds a list first.
    auto embed = [&](UIViewController& parent, const std::shared_ptr<UIView>& in) {
        auto child = std::make_shared<UIViewController>();
        parent.addChildViewController(child);
        in->addSubview(child->view());
        child->didMoveToParentViewController(parent.self<UIViewController>());
        return child;
    };
    struct Case {
        const char* what;
        std::function<void(Page&)> build;
        CGFloat top;
    };
    const Case cases[] = {
        {"first subview", [&](Page& p) { p.list = listIn(p.view()); }, 64},
        {"a child's list, two controllers down",
         [&](Page& p) {
             auto area = embed(p, p.view());
             auto table = embed(*area, area->view());
             p.list = listIn(table->view());
             area->view()->addSubview(std::make_shared<UIView>());
         },
         64},
        {"second subview",
         [&](Page& p) {
             p.view()->addSubview(std::make_shared<UIView>(CGRectMake(0, 0, 10, 10)));
             p.list = listIn(p.view());
         },
         0},
        {"inside a plain first subview (a field's text view)",
         [&](Page& p) {
             auto field = std::make_shared<UIView>(CGRectMake(16, 80, 343, 73));
             p.view()->addSubview(field);
             p.list = listIn(field);
         },
         0},
        {"a child that is not first",
         [&](Page& p) {
             p.view()->addSubview(std::make_shared<UIView>(CGRectMake(0, 0, 10, 10)));
             auto area = embed(p, p.view());
             p.list = listIn(area->view());
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = std::make_shared<UIViewController>();
        auto navigation = UINavigationController::initWithRootViewController(root);
        show(navigation);
        auto page = std::make_shared<Page>(c.build);
        navigation->pushViewController(page, true);
        ASSERT_TRUE(page->list);
        ASSERT_TRUE(navigation->isTransitionRunning());
        EXPECT_EQ(page->list->contentInset().top, c.top);
        advance(1);
        EXPECT_EQ(page->list->contentInset().top, c.top);
        EXPECT_EQ(page->list->scrollIndicatorInsets().top, c.top);
        EXPECT_EQ(page->list->contentOffset().y, -c.top);
    }
}

// The guides are the container's before the view is in a window (a page
// presented in a navigation controller lays itself out first outside it),
// and a change lays the view out again, so a layout that reads them keeps up.
TEST_F(Shell, TheLayoutGuidesAreTheContainersAndTheirChangesLayTheViewOutAgain) {
    class Reading : public UIViewController {
    public:
        void viewDidLayoutSubviews() override {
            UIViewController::viewDidLayoutSubviews();
            tops.push_back(topLayoutGuide()->length());
            bottoms.push_back(bottomLayoutGuide()->length());
        }
        std::vector<CGFloat> tops, bottoms;
    };
    auto page = std::make_shared<Reading>();
    auto navigation = UINavigationController::initWithRootViewController(page);
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({navigation});
    (void)tabs->view();
    ASSERT_EQ(page->view()->window(), nullptr);
    page->view()->layoutIfNeeded();
    ASSERT_FALSE(page->tops.empty());
    EXPECT_EQ(page->tops.back(), 64);
    EXPECT_EQ(page->bottoms.back(), UITabBar::barHeight);

    show(tabs);
    navigation->setNavigationBarHidden(true);
    page->view()->layoutIfNeeded();
    EXPECT_EQ(page->tops.back(), 20) << "the status bar's";
    navigation->setNavigationBarHidden(false);
    page->view()->layoutIfNeeded();
    EXPECT_EQ(page->tops.back(), 64);

    // Below an opaque bar it does not include, the view starts below it.
    auto below = std::make_shared<Reading>();
    navigation->navigationBar()->setTranslucent(false);
    navigation->pushViewController(below, false);
    below->view()->layoutIfNeeded();
    EXPECT_EQ(below->view()->frame().origin.y, 64);
    EXPECT_EQ(below->tops.back(), 0);
}

// In a tab: a list reaching under the tab bar gets its height as bottom inset
// (none once a pushed controller hides the bar), one that does not reach
// under it ends above it; hiding the navigation bar lays the top child out
// again, so a child below the bar moves up to the top.
TEST_F(Shell, TabListsEndAboveTheTabBarAndAHiddenNavigationBarGivesTheTopBack) {
    class ListController : public UIViewController {
    public:
        void loadView() override { setView(std::make_shared<UIScrollView>(CGRectMake(0, 0, 375, 667))); }
        std::shared_ptr<UIScrollView> scroll() { return std::static_pointer_cast<UIScrollView>(view()); }
    };
    auto under = std::make_shared<ListController>();
    under->setEdgesForExtendedLayout(UIRectEdgeBottom);
    auto navigation = UINavigationController::initWithRootViewController(under);
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({navigation});
    show(tabs);
    EXPECT_EQ(under->view()->frame(), CGRectMake(0, 64, 375, 603));
    EXPECT_EQ(under->scroll()->contentInset(), UIEdgeInsetsMake(0, 0, UITabBar::barHeight, 0));
    EXPECT_EQ(under->scroll()->scrollIndicatorInsets().bottom, UITabBar::barHeight);

    navigation->setNavigationBarHidden(true);
    EXPECT_EQ(under->view()->frame(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(under->scroll()->contentInset(), UIEdgeInsetsMake(0, 0, UITabBar::barHeight, 0));
    navigation->setNavigationBarHidden(false);
    EXPECT_EQ(under->view()->frame(), CGRectMake(0, 64, 375, 603));

    auto above = std::make_shared<ListController>();
    above->setEdgesForExtendedLayout(UIRectEdgeTop);
    navigation->pushViewController(above, false);
    EXPECT_EQ(above->view()->frame(), CGRectMake(0, 0, 375, 667 - UITabBar::barHeight));
    EXPECT_EQ(above->scroll()->contentInset(), UIEdgeInsetsMake(64, 0, 0, 0));

    auto hiding = std::make_shared<ListController>();
    hiding->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(hiding, false);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_EQ(hiding->view()->frame(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(hiding->scroll()->contentInset(), UIEdgeInsetsMake(64, 0, 0, 0));

    navigation->popToRootViewControllerAnimated(false);
    EXPECT_FALSE(tabs->tabBar()->isHidden());
    EXPECT_EQ(under->scroll()->contentInset(), UIEdgeInsetsMake(0, 0, UITabBar::barHeight, 0));
}

// MARK: Transition coordinator

TEST_F(Shell, TransitionCoordinatorRunsAlongsideAndReportsTheEnd) {
    class Watching : public UIViewController {
    public:
        void viewWillAppear(bool animated) override {
            UIViewController::viewWillAppear(animated);
            auto coordinator = transitionCoordinator();
            sawCoordinator = coordinator != nullptr;
            if (!coordinator) return;
            duration = coordinator->transitionDuration();
            coordinator->animateAlongsideTransition(
                [this](const auto&) { view()->setAlpha(0.5); },
                [this](const auto& context) {
                    completions.push_back(context->transitionWasCancelled() ? "cancelled" : "completed");
                });
        }
        bool sawCoordinator = false;
        double duration = 0;
        std::vector<std::string> completions;
    };
    auto a = std::make_shared<UIViewController>();
    auto b = std::make_shared<Watching>();
    auto navigation = UINavigationController::initWithRootViewController(a);
    show(navigation);
    navigation->pushViewController(b, true);
    EXPECT_TRUE(b->sawCoordinator);
    EXPECT_DOUBLE_EQ(b->duration, 0.35);
    EXPECT_EQ(b->view()->alpha(), 0.5);
    EXPECT_TRUE(b->completions.empty());
    ASSERT_TRUE(navigation->transitionCoordinator());
    advance(0.5);
    EXPECT_EQ(b->completions, std::vector<std::string>{"completed"});
    EXPECT_EQ(b->transitionCoordinator(), nullptr);

    // An interactive pop let go of too early is cancelled.
    auto watcher = std::make_shared<Watching>();
    auto c = std::make_shared<UIViewController>();
    auto nav2 = UINavigationController::initWithRootViewController(watcher);
    nav2->pushViewController(c, false);
    show(nav2);
    PlatformTouchSimulator finger(window);
    finger.down(CGPointMake(5, 300));
    advance(0.05);
    finger.move(CGPointMake(40, 300));
    advance(0.05);
    finger.move(CGPointMake(60, 300));
    ASSERT_TRUE(watcher->sawCoordinator);
    EXPECT_TRUE(watcher->transitionCoordinator()->isInteractive());
    advance(0.5);
    finger.up();
    advance(1);
    EXPECT_EQ(watcher->completions, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(nav2->topViewController(), c);
}

// MARK: Gesture failure requirements asked of delegates

TEST_F(Shell, ARecogniserNamedByADelegateWaitsForTheOtherToFail) {
    class Required : public UIGestureRecognizerDelegate {
    public:
        bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
            const std::shared_ptr<UIGestureRecognizer>&, const std::shared_ptr<UIGestureRecognizer>&) override {
            return true;
        }
    };
    auto root = std::make_shared<UIViewController>();
    show(root);
    auto outer = root->view();
    auto inner = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    outer->addSubview(inner);
    std::vector<std::string> fired;
    auto doubleTap = std::make_shared<UITapGestureRecognizer>(nullptr, [&](const auto&) { fired.push_back("double"); });
    doubleTap->setNumberOfTapsRequired(2);
    auto single = std::make_shared<UITapGestureRecognizer>(nullptr, [&](const auto&) { fired.push_back("single"); });
    auto delegate = std::make_shared<Required>();
    doubleTap->setDelegate(delegate);  // every competitor waits for the double tap to fail
    outer->addGestureRecognizer(doubleTap);
    inner->addGestureRecognizer(single);

    PlatformTouchSimulator finger(window);
    finger.tap(CGPointMake(100, 100));
    EXPECT_TRUE(fired.empty());  // held while the double tap may still come
    advance(0.5);
    EXPECT_EQ(fired, std::vector<std::string>{"single"});
    fired.clear();
    finger.tap(CGPointMake(100, 100));
    advance(0.1);
    finger.tap(CGPointMake(100, 100));
    EXPECT_EQ(fired, std::vector<std::string>{"double"});
}

// MARK: beginAnimations / commitAnimations

TEST_F(Shell, BeginCommitAnimationsKeepTheKeyboardsCurve) {
    class Listener : public UIViewAnimationDelegate {
    public:
        void animationWillStart(const std::optional<std::string>& id, void*) override {
            events.push_back("start " + id.value_or("-"));
        }
        void animationDidStop(const std::optional<std::string>& id, bool finished, void*) override {
            events.push_back("stop " + id.value_or("-") + (finished ? " finished" : " interrupted"));
        }
        std::vector<std::string> events;
    };
    auto root = std::make_shared<UIViewController>();
    show(root);
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    root->view()->addSubview(view);
    auto listener = std::make_shared<Listener>();

    UIView::beginAnimations(std::string("attach_to_keyboard"));
    UIView::setAnimationDuration(0.25);
    UIView::setAnimationCurve(7);
    UIView::setAnimationBeginsFromCurrentState(true);
    UIView::setAnimationDelegate(listener);
    view->setFrame(CGRectMake(0, 300, 100, 100));
    UIView::commitAnimations();

    EXPECT_EQ(view->frame(), CGRectMake(0, 300, 100, 100));  // the model at once
    auto animation = std::dynamic_pointer_cast<CABasicAnimation>(view->layer()->animationForKey("position"));
    ASSERT_TRUE(animation);
    EXPECT_DOUBLE_EQ(animation->duration, 0.25);
    auto linear = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
    // Curve 7 is neither linear nor another named curve: a quarter of the time
    // in, it is well past a quarter of the way.
    EXPECT_GT(animation->timingFunction->solve(0.25), 0.45);
    EXPECT_NE(animation->timingFunction->solve(0.25), linear->solve(0.25));
    runUntilIdle();
    EXPECT_EQ(listener->events, std::vector<std::string>{"start attach_to_keyboard"});
    advance(0.3);
    EXPECT_EQ(listener->events,
              (std::vector<std::string>{"start attach_to_keyboard", "stop attach_to_keyboard finished"}));

    // Setters outside a block change nothing; a block without changes still reports its stop.
    UIView::setAnimationDuration(5);
    UIView::beginAnimations(std::nullopt);
    UIView::setAnimationDelegate(listener);
    UIView::commitAnimations();
    runUntilIdle();
    EXPECT_EQ(listener->events.back(), "stop - finished");
}

}  // namespace
