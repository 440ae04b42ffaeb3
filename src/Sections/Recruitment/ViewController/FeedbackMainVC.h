#pragma once
#include <memory>

#include "Platform/UIKit/UIPageViewController.h"

class UISegmentedControl;

// The recruitment feedback container: a page view controller with two pages
// that cannot be swiped, the form ("反馈意见", first) and the user's earlier
// feedback ("我的反馈", FeedbacksVC), switched without animation by a segmented
// control in the navigation bar. Both pages are made once, when the view
// loads, and keep their state while hidden. Its back button pops, or
// dismisses when nothing was popped. makeInputPage gives the form
// (FeedbackVC). Main thread only.
class FeedbackMainVC : public UIPageViewController, public UIPageViewControllerDataSource {
public:
    FeedbackMainVC(UIPageViewControllerTransitionStyle style, UIPageViewControllerNavigationOrientation orientation,
                   const Json& options = nullptr);

    void viewDidLoad() override;
    UIStatusBarStyle preferredStatusBarStyle() const override;

    const std::shared_ptr<UIViewController>& inputVC() const { return inputVC_; }
    const std::shared_ptr<UIViewController>& listVC() const { return listVC_; }
    const std::shared_ptr<UISegmentedControl>& seg() const { return seg_; }
    // Shows page 0 (the form) or 1 (the list).
    void showPage(long index);
    void onTouchBack();

    std::shared_ptr<UIViewController> pageViewControllerViewControllerBeforeViewController(
        const std::shared_ptr<UIPageViewController>&, const std::shared_ptr<UIViewController>&) override {
        return nullptr;
    }
    std::shared_ptr<UIViewController> pageViewControllerViewControllerAfterViewController(
        const std::shared_ptr<UIPageViewController>&, const std::shared_ptr<UIViewController>&) override {
        return nullptr;
    }

protected:
    virtual std::shared_ptr<UIViewController> makeInputPage();

private:
    std::shared_ptr<UIViewController> inputVC_;
    std::shared_ptr<UIViewController> listVC_;
    std::shared_ptr<UISegmentedControl> seg_;
};
