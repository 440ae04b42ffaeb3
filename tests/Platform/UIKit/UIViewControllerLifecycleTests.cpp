#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class ControllerLifecycle : public PlatformTest {
protected:
    std::shared_ptr<LoggingController> make(const std::string& name) {
        return std::make_shared<LoggingController>(name, log);
    }
    // Shows root in a visible key window and clears the log.
    void showAsRoot(const std::shared_ptr<UIViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
        log->clear();
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

TEST_F(ControllerLifecycle, ViewLoadsLazilyOnceAndHasItsControllerAsNextResponder) {
    auto a = make("A");
    EXPECT_FALSE(a->isViewLoaded());
    auto view = a->view();
    EXPECT_TRUE(a->isViewLoaded());
    EXPECT_EQ(a->view(), view);
    EXPECT_EQ(*log, (Log{"A.loadView", "A.viewDidLoad"}));
    EXPECT_EQ(view->nextResponder(), a);
    EXPECT_EQ(view->frame().size.width, 375);
}

TEST_F(ControllerLifecycle, ViewSetWhileConstructingIsStillLinkedToItsController) {
    class Early : public UIViewController {
    public:
        Early() { setView(std::make_shared<UIView>(CGRectMake(0, 0, 10, 10))); }
    };
    auto early = std::make_shared<Early>();
    EXPECT_TRUE(early->isViewLoaded());
    EXPECT_EQ(early->view()->nextResponder(), early);
}

TEST_F(ControllerLifecycle, LayoutPassIsBracketedByTheControllersLayoutCallbacks) {
    auto a = make("A");
    a->view()->setNeedsLayout();
    log->clear();
    a->view()->layoutIfNeeded();
    EXPECT_EQ(*log, (Log{"A.viewWillLayoutSubviews", "A.viewDidLayoutSubviews"}));
}

TEST_F(ControllerLifecycle, WindowRootAppearsWhenShownAndDisappearsWhenReplaced) {
    auto a = make("A");
    auto b = make("B");
    window->setRootViewController(a);
    EXPECT_EQ(*log, (Log{"A.loadView", "A.viewDidLoad"}));
    log->clear();
    window->makeKeyAndVisible();
    EXPECT_EQ(*log, (Log{"A.viewWillAppear", "A.viewDidAppear"}));
    EXPECT_EQ(a->nextResponder(), window);
    log->clear();
    window->setRootViewController(b);
    EXPECT_EQ(*log, (Log{"A.viewWillDisappear", "A.viewDidDisappear", "B.loadView", "B.viewDidLoad", "B.viewWillAppear",
                         "B.viewDidAppear"}));
    EXPECT_EQ(b->view()->superview(), window);
    EXPECT_EQ(a->view()->superview(), nullptr);
}

// Navigation stack changes, each run without and with animation: the
// callbacks before the animation's end must be the "will" ones only, and the
// whole list the same either way.
struct NavigationCase {
    const char* name;
    int depth;  // controllers on the stack before the action (A, B, C, …)
    std::function<void(UINavigationController&, std::vector<std::shared_ptr<LoggingController>>&, bool)> action;
    Log expected;
};

class NavigationOrder : public ControllerLifecycle,
                        public ::testing::WithParamInterface<std::tuple<NavigationCase, bool>> {};

TEST_P(NavigationOrder, CallsComeInUIKitsOrder) {
    const auto& [testCase, animated] = GetParam();
    std::vector<std::shared_ptr<LoggingController>> controllers;
    for (int i = 0; i < 4; ++i) controllers.push_back(make(std::string(1, static_cast<char>('A' + i))));
    std::vector<std::shared_ptr<UIViewController>> stack(controllers.begin(), controllers.begin() + testCase.depth);
    auto navigation = std::make_shared<UINavigationController>();
    navigation->setViewControllers(stack);
    showAsRoot(navigation);

    testCase.action(*navigation, controllers, animated);
    if (animated) {
        for (const auto& entry : *log) {
            EXPECT_TRUE(entry.find(".viewDidAppear") == std::string::npos &&
                        entry.find(".viewDidDisappear") == std::string::npos)
                << entry << " before the animation ended";
        }
        EXPECT_TRUE(navigation->isTransitionRunning());
        advance(0.35);
    }
    EXPECT_FALSE(navigation->isTransitionRunning());
    Log calls;
    for (const auto& entry : *log) {
        if (entry.find("LayoutSubviews") == std::string::npos) calls.push_back(entry);
    }
    EXPECT_EQ(calls, testCase.expected);
}

const NavigationCase navigationCases[] = {
    {"Push",
     1,
     [](UINavigationController& n, auto& c, bool animated) { n.pushViewController(c[1], animated); },
     {"B.willMoveToParent container", "B.loadView", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
      "A.viewDidDisappear", "B.viewDidAppear", "B.didMoveToParent container"}},
    {"Pop",
     2,
     [](UINavigationController& n, auto&, bool animated) { n.popViewControllerAnimated(animated); },
     {"B.willMoveToParent nil", "A.loadView", "A.viewDidLoad", "B.viewWillDisappear", "A.viewWillAppear",
      "B.viewDidDisappear", "A.viewDidAppear", "B.didMoveToParent nil"}},
    {"PopToRoot",
     3,
     [](UINavigationController& n, auto&, bool animated) { n.popToRootViewControllerAnimated(animated); },
     {"B.willMoveToParent nil", "C.willMoveToParent nil", "A.loadView", "A.viewDidLoad", "C.viewWillDisappear",
      "A.viewWillAppear", "C.viewDidDisappear", "A.viewDidAppear", "B.didMoveToParent nil", "C.didMoveToParent nil"}},
    {"PopToMiddle",
     4,
     [](UINavigationController& n, auto& c, bool animated) { n.popToViewController(c[1], animated); },
     {"C.willMoveToParent nil", "D.willMoveToParent nil", "B.loadView", "B.viewDidLoad", "D.viewWillDisappear",
      "B.viewWillAppear", "D.viewDidDisappear", "B.viewDidAppear", "C.didMoveToParent nil", "D.didMoveToParent nil"}},
};

INSTANTIATE_TEST_SUITE_P(, NavigationOrder, ::testing::Combine(::testing::ValuesIn(navigationCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Animated" : "Immediate");
                         });

TEST_F(ControllerLifecycle, NavigationControllerForwardsItsAppearanceToTheTopControllerOnly) {
    auto a = make("A");
    auto b = make("B");
    auto navigation = std::make_shared<UINavigationController>();
    navigation->setViewControllers({a, b});
    window->setRootViewController(navigation);
    log->clear();
    window->makeKeyAndVisible();
    EXPECT_EQ(*log, (Log{"B.viewWillAppear", "B.viewDidAppear"}));
    EXPECT_FALSE(a->isViewLoaded());
    EXPECT_EQ(a->navigationController(), navigation);
    EXPECT_EQ(navigation->topViewController(), b);
}

TEST_F(ControllerLifecycle, ChangesDuringAPushWaitForItsEnd) {
    auto a = make("A"), b = make("B"), c = make("C");
    auto navigation = UINavigationController::initWithRootViewController(a);
    showAsRoot(navigation);
    navigation->pushViewController(b, true);
    navigation->pushViewController(c, true);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    advance(0.35);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_TRUE(navigation->isTransitionRunning());
    advance(0.35);
    EXPECT_EQ(navigation->topViewController(), c);
    EXPECT_EQ(c->appearanceState(), PlatformAppearanceState::appeared);
    EXPECT_EQ(b->appearanceState(), PlatformAppearanceState::disappeared);
    EXPECT_EQ(a->appearanceState(), PlatformAppearanceState::disappeared);
}

TEST_F(ControllerLifecycle, PushingTwiceOrPoppingTheRootIsRefused) {
    auto a = make("A"), b = make("B");
    auto navigation = UINavigationController::initWithRootViewController(a);
    showAsRoot(navigation);
    navigation->pushViewController(a, false);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr);
    EXPECT_TRUE(navigation->popToViewController(b, false).empty());
    EXPECT_EQ(platformUIKitLogMessages().size(), 2u);
    EXPECT_TRUE(log->empty());
}

TEST_F(ControllerLifecycle, PresentAndDismissCallInUIKitsOrder) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "immediate");
        auto a = make("A"), b = make("B");
        showAsRoot(a);
        bool presented = false;
        a->presentViewController(b, animated, [&] {
            presented = true;
            log->push_back("completion");
        });
        EXPECT_EQ(a->presentedViewController(), b);
        EXPECT_EQ(b->presentingViewController(), a);
        if (animated) {
            EXPECT_FALSE(presented);
            EXPECT_TRUE(b->isBeingPresented());
            advance(0.3);
        }
        Log calls;
        for (const auto& entry : *log) {
            if (entry.find("LayoutSubviews") == std::string::npos) calls.push_back(entry);
        }
        EXPECT_EQ(calls, (Log{"B.loadView", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                              "B.viewDidAppear", "A.viewDidDisappear", "completion"}));
        EXPECT_EQ(a->view()->window(), nullptr);
        EXPECT_EQ(b->view()->window(), window);
        log->clear();

        b->dismissViewControllerAnimated(animated, [&] { log->push_back("completion"); });
        if (animated) advance(0.3);
        std::erase_if(*log, [](const std::string& e) { return e.find("LayoutSubviews") != std::string::npos; });
        EXPECT_EQ(*log, (Log{"B.viewWillDisappear", "A.viewWillAppear", "A.viewDidAppear", "B.viewDidDisappear",
                             "completion"}));
        EXPECT_EQ(a->presentedViewController(), nullptr);
        EXPECT_EQ(b->presentingViewController(), nullptr);
        EXPECT_EQ(a->view()->superview(), window);
        EXPECT_EQ(b->view()->window(), nullptr);
        log->clear();
        window->setRootViewController(nullptr);
        log->clear();
    }
}

TEST_F(ControllerLifecycle, PresentingFromAChildPresentsFromItsFamilyRoot) {
    auto a = make("A"), b = make("B");
    auto navigation = UINavigationController::initWithRootViewController(a);
    showAsRoot(navigation);
    a->presentViewController(b, false, nullptr);
    EXPECT_EQ(navigation->presentedViewController(), b);
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(b->presentingViewController(), navigation);
    EXPECT_EQ(*log, (Log{"B.loadView", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "B.viewDidAppear",
                         "A.viewDidDisappear"}));
}

TEST_F(ControllerLifecycle, RefusedPresentationsAreLoggedAndRunNoCompletion) {
    auto a = make("A"), b = make("B"), c = make("C"), offscreen = make("D");
    showAsRoot(a);
    a->presentViewController(b, false, nullptr);
    bool ran = false;
    a->presentViewController(c, false, [&] { ran = true; });          // already presenting
    offscreen->presentViewController(c, false, [&] { ran = true; });  // not in a window
    b->presentViewController(b, false, [&] { ran = true; });          // itself
    runUntilIdle();
    EXPECT_FALSE(ran);
    EXPECT_EQ(c->presentingViewController(), nullptr);
    EXPECT_EQ(platformUIKitLogMessages().size(), 3u);
}

TEST_F(ControllerLifecycle, DismissingAChainTakesEveryPresentedControllerAway) {
    auto a = make("A"), b = make("B"), c = make("C");
    showAsRoot(a);
    a->presentViewController(b, false, nullptr);
    b->presentViewController(c, false, nullptr);
    log->clear();
    a->dismissViewControllerAnimated(false, nullptr);
    EXPECT_EQ(*log, (Log{"C.viewWillDisappear", "A.viewWillAppear", "A.viewDidAppear", "C.viewDidDisappear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentedViewController(), nullptr);
    EXPECT_EQ(c->presentingViewController(), nullptr);
    EXPECT_EQ(b->view()->window(), nullptr);
    EXPECT_EQ(c->view()->window(), nullptr);
}

// Which presentations a dismissal takes in a chain five deep (A presents the
// navigation B, which presents C, C the navigation D, D presents E): sent to
// a controller that presents, it takes what that one presented and everything
// above; sent to one that presents nothing, it goes to its presenter; a child
// speaks for its family's root. The rest of the chain stays on screen.
TEST_F(ControllerLifecycle, DismissingTakesWhatTheReceiversFamilyPresentedOrElseTheReceiver) {
    struct Case {
        const char* receiver;
        std::size_t left;  // presentations still on screen after it, of the four
    };
    const std::vector<Case> cases = {
        {"A", 0}, {"B", 1}, {"b", 1}, {"C", 2}, {"D", 3}, {"d", 3}, {"E", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("sent to ") + c.receiver);
        auto a = make("A"), b = make("b"), cc = make("C"), d = make("d"), e = make("E");
        auto bNavigation = UINavigationController::initWithRootViewController(b);
        auto dNavigation = UINavigationController::initWithRootViewController(d);
        showAsRoot(a);
        a->presentViewController(bNavigation, false, nullptr);
        b->presentViewController(cc, false, nullptr);
        cc->presentViewController(dNavigation, false, nullptr);
        d->presentViewController(e, false, nullptr);
        const std::vector<std::shared_ptr<UIViewController>> chain = {a, bNavigation, cc, dNavigation, e};
        const std::map<std::string, std::shared_ptr<UIViewController>> named = {
            {"A", a}, {"B", bNavigation}, {"b", b}, {"C", cc}, {"D", dNavigation}, {"d", d}, {"E", e}};
        named.at(c.receiver)->dismissViewControllerAnimated(false, nullptr);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            SCOPED_TRACE(i);
            const bool presented = i >= 1 && i <= c.left;
            if (i >= 1) EXPECT_EQ(chain[i]->presentingViewController() != nullptr, presented);
            const bool onTop = i == c.left;
            EXPECT_EQ(chain[i]->view()->window() != nullptr, onTop);
            EXPECT_EQ(chain[i]->presentedViewController() != nullptr, i < c.left);
        }
        window->setRootViewController(nullptr);
    }
}

TEST_F(ControllerLifecycle, DismissWithNothingPresentedStillRunsTheCompletion) {
    auto a = make("A");
    showAsRoot(a);
    bool ran = false;
    a->dismissViewControllerAnimated(true, [&] { ran = true; });
    EXPECT_FALSE(ran);
    runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST_F(ControllerLifecycle, TabSwitchCallsInUIKitsOrder) {
    auto a = make("A"), b = make("B");
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({a, b});
    EXPECT_EQ(*log, (Log{"A.willMoveToParent container", "B.willMoveToParent container", "A.didMoveToParent container",
                         "B.didMoveToParent container"}));
    log->clear();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    EXPECT_EQ(*log, (Log{"A.loadView", "A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear"}));
    EXPECT_FALSE(b->isViewLoaded());
    log->clear();
    tabs->setSelectedIndex(1);
    EXPECT_EQ(*log, (Log{"B.loadView", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear",
                         "B.viewDidAppear"}));
    EXPECT_EQ(tabs->selectedViewController(), b);
    EXPECT_EQ(b->tabBarController(), tabs);
}

TEST_F(ControllerLifecycle, ChildContainmentInAVisibleParent) {
    auto parent = make("P"), child = make("C");
    showAsRoot(parent);
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent);
    EXPECT_EQ(*log, (Log{"C.willMoveToParent P", "C.loadView", "C.viewDidLoad", "C.viewWillAppear", "C.viewDidAppear",
                         "C.didMoveToParent P"}));
    EXPECT_EQ(child->parentViewController(), parent);
    log->clear();

    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_EQ(*log,
              (Log{"C.willMoveToParent nil", "C.viewWillDisappear", "C.viewDidDisappear", "C.didMoveToParent nil"}));
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(parent->childViewControllers().empty());
}

TEST_F(ControllerLifecycle, AChildAddedWhileItsParentIsPushedAppearsWithIt) {
    // A screen that adds its child when its data comes, while the push that
    // shows it is under way: the child begins to appear as its view enters
    // the window and has appeared when the screen has.
    auto root = make("R"), parent = make("P"), child = make("C");
    const auto calls = [&] {
        Log out;
        for (const auto& entry : *log)
            if (entry.find("LayoutSubviews") == std::string::npos) out.push_back(entry);
        return out;
    };
    auto navigation = UINavigationController::initWithRootViewController(root);
    showAsRoot(navigation);
    navigation->pushViewController(parent, true);
    ASSERT_EQ(parent->appearanceState(), PlatformAppearanceState::appearing);
    log->clear();
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent);
    EXPECT_EQ(calls(),
              (Log{"C.willMoveToParent P", "C.loadView", "C.viewDidLoad", "C.viewWillAppear", "C.didMoveToParent P"}));
    EXPECT_EQ(child->appearanceState(), PlatformAppearanceState::appearing);
    log->clear();
    advance(0.35);
    EXPECT_EQ(calls(),
              (Log{"R.viewDidDisappear", "P.viewDidAppear", "C.viewDidAppear", "P.didMoveToParent container"}));
    EXPECT_EQ(child->appearanceState(), PlatformAppearanceState::appeared);

    // Taken away while the screen is popped, it disappears with it.
    navigation->popViewControllerAnimated(true);
    advance(0.35);
    EXPECT_EQ(child->appearanceState(), PlatformAppearanceState::disappeared);
}

TEST_F(ControllerLifecycle, ParentViewControllerIsObservable) {
    auto parent = make("P"), other = make("O"), child = make("C");
    std::vector<std::string> heard;
    child->addObserver("parentViewController", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange& change) {
        const auto* now = change.newAs<std::shared_ptr<UIViewController>>();
        heard.push_back(now && *now ? (*now == parent ? "P" : "O") : "nil");
    });
    parent->addChildViewController(child);
    other->addChildViewController(child);  // moves: leaves P first
    child->willMoveToParentViewController(nullptr);
    child->removeFromParentViewController();
    child->removeFromParentViewController();  // no parent: nothing to tell
    EXPECT_EQ(heard, (std::vector<std::string>{"P", "nil", "O", "nil"}));
}

TEST_F(ControllerLifecycle, ParentForwardsAppearanceToChildrenInItsViewUnlessItOptsOut) {
    for (bool forwards : {true, false}) {
        SCOPED_TRACE(forwards ? "forwarding" : "not forwarding");
        auto parent = make("P"), child = make("C"), offscreenChild = make("D");
        parent->forwards = forwards;
        parent->addChildViewController(child);
        parent->view()->addSubview(child->view());
        child->didMoveToParentViewController(parent);
        parent->addChildViewController(offscreenChild);  // its view is not in the parent's view
        log->clear();
        window->setRootViewController(parent);
        window->makeKeyAndVisible();
        if (forwards) {
            EXPECT_EQ(*log, (Log{"P.viewWillAppear", "C.viewWillAppear", "P.viewDidAppear", "C.viewDidAppear"}));
        } else {
            EXPECT_EQ(*log, (Log{"P.viewWillAppear", "P.viewDidAppear"}));
            log->clear();
            child->beginAppearanceTransition(true, false);
            child->beginAppearanceTransition(true, false);  // unbalanced repeat: no second call
            child->endAppearanceTransition();
            EXPECT_EQ(*log, (Log{"C.viewWillAppear", "C.viewDidAppear"}));
        }
        window->setRootViewController(nullptr);
        window->setHidden(true);
    }
}

}  // namespace
