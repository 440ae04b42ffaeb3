#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UINavigationController.h"

class UIBarButtonItem;

// A screen that may refuse going back by the back button: answering false
// keeps it on screen (a web page goes back in its own history first, a
// composer asks whether to discard).
class ZUNWillGoBack {
public:
    virtual ~ZUNWillGoBack() = default;
    virtual bool willGoBack() = 0;
};

// The navigation controller of every stack in the app: the dark bar (solid
// before system version 8.0, blurred from 8.0), back buttons that show only
// the arrow, screens' own bars shown in place of its bar, a top screen that
// may refuse going back, the edge swipe back winning over other gestures,
// and jump-back on its bar (enabled while the stack holds more than one
// screen). Main thread.
class ZUNUINavigationController : public UINavigationController,
                                  public UINavigationControllerDelegate,
                                  public UIGestureRecognizerDelegate {
public:
    static std::shared_ptr<ZUNUINavigationController> initWithRootViewController(
        const std::shared_ptr<UIViewController>& root);
    explicit ZUNUINavigationController(PassKey<ZUNUINavigationController>) {}

    void viewDidLoad() override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override;
    // Gives the current top screen a back item titled " " when it has none,
    // pushes, then tells the pushed screen viewControllerDidPushed.
    void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) override;
    // Shows through the platform (a push, animated), then applies the shown
    // screen's bar state without animation.
    void showViewController(const std::shared_ptr<UIViewController>& controller,
                            const std::shared_ptr<NSObject>& sender) override;
    // Asks a top screen that can refuse (ZUNWillGoBack) first.
    bool navigationBarShouldPopItem(const std::shared_ptr<UINavigationBar>& bar,
                                    const std::shared_ptr<UINavigationItem>& item) override;
    // With a top screen that has its own bar: the shared bar is hidden in
    // every case and the own bar takes the requested state (brought to the
    // front when shown).
    void setNavigationBarHidden(bool hidden, bool animated) override;
    using UINavigationController::setNavigationBarHidden;
    std::shared_ptr<UINavigationBar> topOwnedNavigationBar() const;

    void navigationControllerDidShowViewController(const std::shared_ptr<UINavigationController>& navigation,
                                                   const std::shared_ptr<UIViewController>& controller,
                                                   bool animated) override;

    // As the edge swipe's delegate: every other recogniser competing for the
    // touches waits until the swipe back has failed.
    bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>& recognizer,
        const std::shared_ptr<UIGestureRecognizer>& other) override;

    // The bar's blurred background (from system version 8.0), none before.
    const std::shared_ptr<UIView>& blurryBackgroundView() const { return blurryBackgroundView_; }

    // Bar buttons.
    static std::shared_ptr<UIBarButtonItem> createNavBarButton(const std::string& title,
                                                               const std::weak_ptr<NSObject>& target,
                                                               std::function<void()> action);
    // The target is accepted and ignored; the callback runs on each tap.
    static std::shared_ptr<UIBarButtonItem> createShareBarButtonItemWithTarget(const std::weak_ptr<NSObject>& target,
                                                                               std::function<void()> action);
    static std::shared_ptr<UIBarButtonItem> createDeleteBarButtonItemWithTarget(const std::weak_ptr<NSObject>& target,
                                                                                std::function<void()> action);
    static std::shared_ptr<UIBarButtonItem> createEditBarButtonItemWithTarget(const std::weak_ptr<NSObject>& target,
                                                                              std::function<void()> action);
    static std::shared_ptr<UIBarButtonItem> createDotBarButtonItemWithTarget(const std::weak_ptr<NSObject>& target,
                                                                             std::function<void()> action);
    static std::shared_ptr<UIBarButtonItem> createSearchBarButtonItemWithAction(std::function<void()> action);
    // A custom button of the normal image's size; the highlighted image only
    // when its name is not empty.
    static std::shared_ptr<UIBarButtonItem> createItemWithNormalImageName(const std::string& normalImageName,
                                                                          const std::string& highlightImageName,
                                                                          std::function<void()> action);

protected:
    // For the subclasses, whose factories finish the set-up.
    ZUNUINavigationController() = default;

private:
    void customize();
    void createBlurryBackgroundView();

    std::shared_ptr<UIView> blurryBackgroundView_;
};
