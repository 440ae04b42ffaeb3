#pragma once
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UINavigationController.h"

// The navigation controller of every SDK stack: the interface does not
// rotate while it is shown, and the edge-swipe back is off during a push and
// on the first screen of the stack. It is its own delegate and its back
// gesture's delegate. Main thread only.
class CorvaneCoinrailNavigationController : public UINavigationController,
                                            public UINavigationControllerDelegate,
                                            public UIGestureRecognizerDelegate {
public:
    static std::shared_ptr<CorvaneCoinrailNavigationController> initWithRootViewController(
        const std::shared_ptr<UIViewController>& root);
    explicit CorvaneCoinrailNavigationController(PassKey<CorvaneCoinrailNavigationController>) {}

    void viewDidLoad() override;
    UIInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    bool shouldAutorotate() const override { return false; }
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override;
    void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) override;
    void navigationControllerDidShowViewController(const std::shared_ptr<UINavigationController>& navigation,
                                                   const std::shared_ptr<UIViewController>& controller,
                                                   bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
};
