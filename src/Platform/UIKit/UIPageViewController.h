#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UIViewController.h"

class UIGestureRecognizer;
class UIPageViewController;
class UIPanGestureRecognizer;

enum UIPageViewControllerTransitionStyle : long {
    UIPageViewControllerTransitionStylePageCurl = 0,
    UIPageViewControllerTransitionStyleScroll = 1,
};

enum UIPageViewControllerNavigationOrientation : long {
    UIPageViewControllerNavigationOrientationHorizontal = 0,
    UIPageViewControllerNavigationOrientationVertical = 1,
};

enum UIPageViewControllerNavigationDirection : long {
    UIPageViewControllerNavigationDirectionForward = 0,
    UIPageViewControllerNavigationDirectionReverse = 1,
};

enum UIPageViewControllerSpineLocation : long {
    UIPageViewControllerSpineLocationNone = 0,
    UIPageViewControllerSpineLocationMin = 1,
    UIPageViewControllerSpineLocationMid = 2,
    UIPageViewControllerSpineLocationMax = 3,
};

// Option keys (numbers in the options object).
inline constexpr const char* UIPageViewControllerOptionSpineLocationKey = "UIPageViewControllerOptionSpineLocationKey";
inline constexpr const char* UIPageViewControllerOptionInterPageSpacingKey =
    "UIPageViewControllerOptionInterPageSpacingKey";

// The pages next to a page; null where there is none.
class UIPageViewControllerDataSource {
public:
    virtual ~UIPageViewControllerDataSource() = default;
    virtual std::shared_ptr<UIViewController> pageViewControllerViewControllerBeforeViewController(
        const std::shared_ptr<UIPageViewController>& pageViewController,
        const std::shared_ptr<UIViewController>& viewController) = 0;
    virtual std::shared_ptr<UIViewController> pageViewControllerViewControllerAfterViewController(
        const std::shared_ptr<UIPageViewController>& pageViewController,
        const std::shared_ptr<UIViewController>& viewController) = 0;
};

// Hears of the page turns a finger makes (not of setViewControllers).
class UIPageViewControllerDelegate {
public:
    virtual ~UIPageViewControllerDelegate() = default;
    virtual void pageViewControllerWillTransitionToViewControllers(
        const std::shared_ptr<UIPageViewController>&, const std::vector<std::shared_ptr<UIViewController>>&) {}
    virtual void pageViewControllerDidFinishAnimating(const std::shared_ptr<UIPageViewController>&, bool finished,
                                                      const std::vector<std::shared_ptr<UIViewController>>& previous,
                                                      bool completed) {
        (void)finished, (void)previous, (void)completed;
    }
};

// Pages shown one at a time, each a child controller whose view fills this
// controller's view; a finger turns them.
//
// setViewControllers shows a new page (the first controller of the list):
// without animation before it returns, the completion run at once with
// true; animated, the new page slides in from the side of the direction
// over kAnimationDuration on the clock, the completion at the end. The
// delegate hears nothing of it. Appearance calls follow the device when this
// controller is on screen.
//
// A finger (the pan of gestureRecognizers(), on the view) turns a page: when
// the pan begins, the data source is asked for the page after the current
// one (finger moving left, or up when vertical) or before it (right, down);
// the direction holds for the rest of the drag. Without such a page nothing
// happens (in the scroll style the page follows the finger half way and
// springs back). With one: the delegate's willTransitionToViewControllers,
// the new page becomes a child, the current page begins to disappear and the
// new one to appear, both follow the finger. Lifting past half the width (or
// height), or flicking on at kFlickVelocity or more, completes the turn,
// otherwise it goes back; the rest of the way runs on the clock (at most
// kAnimationDuration). Then the appearance calls end (reversed for a turn
// that went back), the pages are swapped (or the new one leaves), and the
// delegate's didFinishAnimating(finished true, the previous pages, completed).
// Both styles move the pages the same way (the curl is not drawn; a curl's
// new page lies under the current one going forward, over it going back).
// Taps on the page edges do not turn pages.
//
// Spine location, double-sidedness and inter-page spacing are data. Main
// thread only.
class UIPageViewController : public UIViewController {
public:
    static constexpr double kAnimationDuration = 0.35;
    static constexpr double kFlickVelocity = 500;

    UIPageViewController(UIPageViewControllerTransitionStyle style,
                         UIPageViewControllerNavigationOrientation orientation, const Json& options = nullptr);
    ~UIPageViewController() override;

    UIPageViewControllerTransitionStyle transitionStyle() const { return style_; }
    UIPageViewControllerNavigationOrientation navigationOrientation() const { return orientation_; }
    UIPageViewControllerSpineLocation spineLocation() const { return spineLocation_; }
    double interPageSpacing() const { return interPageSpacing_; }
    bool isDoubleSided() const { return doubleSided_; }
    void setDoubleSided(bool doubleSided) { doubleSided_ = doubleSided; }

    std::shared_ptr<UIPageViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<UIPageViewControllerDataSource>& dataSource) { dataSource_ = dataSource; }
    std::shared_ptr<UIPageViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UIPageViewControllerDelegate>& delegate) { delegate_ = delegate; }

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return pages_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                            UIPageViewControllerNavigationDirection direction, bool animated,
                            std::function<void(bool finished)> completion = nullptr);
    // The page-turning pan (made with the view).
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers();

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    struct Turn;
    void panChanged();
    void placePages(CGFloat offset);
    CGFloat pageLength() const;
    void finishTurn(bool completed);
    void swapPages(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to,
                   bool animated, UIPageViewControllerNavigationDirection direction,
                   std::function<void(bool)> completion);
    bool onScreen();

    UIPageViewControllerTransitionStyle style_;
    UIPageViewControllerNavigationOrientation orientation_;
    UIPageViewControllerSpineLocation spineLocation_;
    double interPageSpacing_ = 0;
    bool doubleSided_ = false;
    std::weak_ptr<UIPageViewControllerDataSource> dataSource_;
    std::weak_ptr<UIPageViewControllerDelegate> delegate_;
    std::vector<std::shared_ptr<UIViewController>> pages_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    std::unique_ptr<Turn> turn_;
    bool transitionRunning_ = false;
};
