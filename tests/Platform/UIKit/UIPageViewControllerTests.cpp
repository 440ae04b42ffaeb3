#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIPageViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Pages in a row, or none at all (a container whose pages cannot be swiped).
class PageRow : public UIPageViewControllerDataSource, public UIPageViewControllerDelegate {
public:
    PageRow(std::vector<std::shared_ptr<UIViewController>> pages, std::shared_ptr<Log> log)
        : pages_(std::move(pages)), log_(std::move(log)) {}
    std::shared_ptr<UIViewController> pageViewControllerViewControllerBeforeViewController(
        const std::shared_ptr<UIPageViewController>&, const std::shared_ptr<UIViewController>& page) override {
        log_->push_back("before " + name(page));
        const size_t i = index(page);
        return i > 0 && i < pages_.size() ? pages_[i - 1] : nullptr;
    }
    std::shared_ptr<UIViewController> pageViewControllerViewControllerAfterViewController(
        const std::shared_ptr<UIPageViewController>&, const std::shared_ptr<UIViewController>& page) override {
        log_->push_back("after " + name(page));
        const size_t i = index(page);
        return i + 1 < pages_.size() ? pages_[i + 1] : nullptr;
    }
    void pageViewControllerWillTransitionToViewControllers(
        const std::shared_ptr<UIPageViewController>&,
        const std::vector<std::shared_ptr<UIViewController>>& pending) override {
        log_->push_back("willTransitionTo " + name(pending.at(0)));
    }
    void pageViewControllerDidFinishAnimating(const std::shared_ptr<UIPageViewController>&, bool finished,
                                              const std::vector<std::shared_ptr<UIViewController>>& previous,
                                              bool completed) override {
        log_->push_back(std::string("didFinishAnimating ") + (finished ? "finished" : "unfinished") + " from " +
                        name(previous.at(0)) + (completed ? " completed" : " not completed"));
    }

private:
    size_t index(const std::shared_ptr<UIViewController>& page) const {
        return static_cast<size_t>(std::find(pages_.begin(), pages_.end(), page) - pages_.begin());
    }
    static std::string name(const std::shared_ptr<UIViewController>& page) {
        auto logging = std::dynamic_pointer_cast<LoggingController>(page);
        return logging ? logging->name() : "?";
    }
    std::vector<std::shared_ptr<UIViewController>> pages_;
    std::shared_ptr<Log> log_;
};

class PageViewControllers : public PlatformTest {
protected:
    std::shared_ptr<LoggingController> page(const std::string& name) {
        return std::make_shared<LoggingController>(name, log);
    }
    void show(const std::shared_ptr<UIPageViewController>& pages) {
        window->setRootViewController(pages);
        window->makeKeyAndVisible();
        runUntilIdle();
        log->clear();
    }
    // A finger from x0 to x1 across the middle of the screen in `steps` moves, 1/60 s apart.
    void swipe(CGFloat x0, CGFloat x1, int steps) {
        PlatformTouchSimulator finger(window);
        finger.down(CGPointMake(x0, 300));
        for (int i = 1; i <= steps; ++i) {
            advance(1.0 / 60);
            finger.move(CGPointMake(x0 + (x1 - x0) * i / steps, 300));
        }
        advance(0.2);  // at rest before lifting: no flick
        finger.move(CGPointMake(x1, 300));
        finger.up();
    }
    // Keeps only the calls this test looks at.
    Log interesting() const {
        Log kept;
        for (const auto& line : *log)
            if (line.find("Layout") == std::string::npos && line.find("loadView") == std::string::npos &&
                line.find("viewDidLoad") == std::string::npos)
                kept.push_back(line);
        return kept;
    }
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

TEST_F(PageViewControllers, AFingerTurnsPagesWithTheDataSourceAndDelegateInTheDevicesOrder) {
    auto a = page("A"), b = page("B"), c = page("C");
    auto row = std::make_shared<PageRow>(std::vector<std::shared_ptr<UIViewController>>{a, b, c}, log);
    auto pages = std::make_shared<UIPageViewController>(UIPageViewControllerTransitionStyleScroll,
                                                        UIPageViewControllerNavigationOrientationHorizontal);
    pages->setDataSource(row);
    pages->setDelegate(row);
    pages->setViewControllers({a}, UIPageViewControllerNavigationDirectionForward, false);
    show(pages);
    EXPECT_EQ(a->view()->superview(), pages->view());

    // Two thirds of the width to the left: the next page.
    swipe(300, 50, 10);
    EXPECT_EQ(b->view()->superview(), pages->view());
    advance(UIPageViewController::kAnimationDuration);
    EXPECT_EQ(pages->viewControllers(), std::vector<std::shared_ptr<UIViewController>>{b});
    EXPECT_EQ(b->view()->frame(), pages->view()->bounds());
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_EQ(a->parentViewController(), nullptr);
    EXPECT_EQ(interesting(), (Log{"after A", "willTransitionTo B", "B.willMoveToParent container",
                                  "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear",
                                  "A.willMoveToParent nil", "A.didMoveToParent nil", "B.didMoveToParent container",
                                  "didFinishAnimating finished from A completed"}));
    log->clear();

    // A short pull to the right goes back: the turn is undone.
    swipe(50, 120, 5);
    advance(UIPageViewController::kAnimationDuration);
    EXPECT_EQ(pages->viewControllers(), std::vector<std::shared_ptr<UIViewController>>{b});
    EXPECT_EQ(a->parentViewController(), nullptr);
    EXPECT_EQ(interesting(), (Log{"before B", "willTransitionTo A", "A.willMoveToParent container",
                                  "B.viewWillDisappear", "A.viewWillAppear", "A.viewWillDisappear",
                                  "A.viewDidDisappear", "B.viewWillAppear", "B.viewDidAppear", "A.willMoveToParent nil",
                                  "A.didMoveToParent nil", "didFinishAnimating finished from B not completed"}));
    log->clear();

    // A quick flick turns even when short.
    PlatformTouchSimulator finger(window);
    finger.down(CGPointMake(300, 300));
    for (int i = 1; i <= 3; ++i) {
        advance(1.0 / 60);
        finger.move(CGPointMake(300 - 30 * i, 300));
    }
    finger.up();
    advance(UIPageViewController::kAnimationDuration);
    EXPECT_EQ(pages->viewControllers(), std::vector<std::shared_ptr<UIViewController>>{c});

    // Past the last page there is nothing: no delegate call, the page springs back.
    log->clear();
    swipe(300, 50, 10);
    advance(UIPageViewController::kAnimationDuration);
    EXPECT_EQ(interesting(), (Log{"after C"}));
    EXPECT_EQ(c->view()->frame(), pages->view()->bounds());
}

TEST_F(PageViewControllers, PagesSetFromCodeTellTheDelegateNothing) {
    auto input = page("input"), list = page("list");
    auto none = std::make_shared<PageRow>(std::vector<std::shared_ptr<UIViewController>>{}, log);
    auto pages = std::make_shared<UIPageViewController>(UIPageViewControllerTransitionStylePageCurl,
                                                        UIPageViewControllerNavigationOrientationHorizontal);
    EXPECT_EQ(pages->spineLocation(), UIPageViewControllerSpineLocationMin);
    pages->setDataSource(none);
    pages->setDelegate(none);
    pages->setViewControllers({input}, UIPageViewControllerNavigationDirectionForward, false);
    show(pages);

    // A data source with no neighbours: swiping does nothing.
    swipe(300, 50, 10);
    advance(1);
    EXPECT_EQ(interesting(), (Log{"after input"}));
    log->clear();

    bool done = false;
    pages->setViewControllers({list}, UIPageViewControllerNavigationDirectionForward, false,
                              [&done](bool finished) { done = finished; });
    EXPECT_TRUE(done);
    EXPECT_EQ(interesting(),
              (Log{"input.willMoveToParent nil", "list.willMoveToParent container", "input.viewWillDisappear",
                   "list.viewWillAppear", "input.viewDidDisappear", "list.viewDidAppear", "input.didMoveToParent nil",
                   "list.didMoveToParent container"}));
    log->clear();

    done = false;
    pages->setViewControllers({input}, UIPageViewControllerNavigationDirectionReverse, true,
                              [&done](bool finished) { done = finished; });
    EXPECT_FALSE(done);
    EXPECT_EQ(input->parentViewController(), pages);
    advance(UIPageViewController::kAnimationDuration);
    EXPECT_TRUE(done);
    EXPECT_EQ(pages->viewControllers(), std::vector<std::shared_ptr<UIViewController>>{input});
    EXPECT_EQ(input->view()->frame(), pages->view()->bounds());
    EXPECT_EQ(list->parentViewController(), nullptr);
}

}  // namespace
