#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIViewControllerTransitioning.h"

class UIPanGestureRecognizer;
class UIView;

// A controller whose card the slip transition animates.
class ZUNSlipTransitionEligible {
public:
    virtual ~ZUNSlipTransitionEligible() = default;
    virtual std::shared_ptr<UIView> targetView() = 0;
};

// The slip transition's settings (W: the main screen's width).
class ZUNSlipTransitionAnimationParameters : public NSObject {
public:
    ZUNSlipTransitionAnimationParameters();

    // After the dismissal finished, with its direction.
    std::function<void(bool toLeft)> dismissedBlock;
    // Asked when a drag would dismiss in an enabled direction; false vetoes.
    std::function<bool(bool toLeft)> shouldBeDissmissedBlock;
    // After a drag that would have dismissed sprang back (vetoed: by
    // shouldBeDissmissedBlock; otherwise the direction is disabled).
    std::function<void(bool toLeft, bool vetoed)> preventedBlock;
    // Revealed on the left while the card moves right (names the dismissal
    // to the right), and the other way round.
    std::shared_ptr<UIView> leftView;
    std::shared_ptr<UIView> rightView;
    double maximumAlphaOfLeftRightViewWhenDisabled = 0.5;
    double duration = 0.25;
    double backgroundDuration = 0.25;
    double rotationPerUnit;               // (π/6) / W radians per point
    double finalRotation;                 // π/4
    double validRotation;                 // (W/2) × rotationPerUnit
    double initialLeftRightViewRotation;  // π/6
    double validVelocity = 750;           // points per second
    CGPoint anchorPointOffset = CGPointZero;
    // Window points; 0, 0: just off the left edge, at the card's middle.
    CGPoint initialLeftViewRightCenterLocation = CGPointZero;
    CGRect targetViewFrameInScreen = CGRectMake(20, 20, 280, 300);
};

// Presents a card that swings in from the right over a dimmed background and
// is flung off to the left or right to dismiss; while dragged it follows the
// finger and tilts, and a label slides in from the other side naming what
// letting go will do. Both the presented controller's transitioning delegate
// and its animator. Main thread.
class ZUNSlipTransitionDelegate : public NSObject,
                                  public UIViewControllerTransitioningDelegate,
                                  public UIViewControllerAnimatedTransitioning {
public:
    ZUNSlipTransitionDelegate();

    bool dissmissedToLeft() const { return dissmissedToLeft_; }
    void setDissmissedToLeft(bool toLeft) { dissmissedToLeft_ = toLeft; }
    bool dissmissedToLeftEnabled() const { return leftEnabled_; }
    void setDissmissedToLeftEnabled(bool enabled);
    bool dissmissedToRightEnabled() const { return rightEnabled_; }
    void setDissmissedToRightEnabled(bool enabled);
    bool presenting() const { return presenting_; }
    const std::shared_ptr<ZUNSlipTransitionAnimationParameters>& parameters() const { return parameters_; }
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UIView>& targetView() const { return targetView_; }
    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>& presenting,
        const std::shared_ptr<UIViewController>& source) override;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<UIViewController>& dismissed) override;
    double transitionDuration(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;

    double transitionDurationForTargetView() const;
    void setupWithMovement(double movement);
    void setupWithRotation(double rotation);
    void animateToNormalWithCompletion(std::function<void()> completion);
    void updateLeftRightViewVisibility();
    CGPoint acturalRightCenterLocationOfLeftRightView() const;

    // The drag (the pan recogniser's handler).
    void handlePan(const std::shared_ptr<UIViewController>& presented);

private:
    void present(const std::shared_ptr<UIViewControllerContextTransitioning>& context);
    void dismiss(const std::shared_ptr<UIViewControllerContextTransitioning>& context);

    bool dissmissedToLeft_ = false;
    bool leftEnabled_ = true;
    bool rightEnabled_ = true;
    bool presenting_ = false;
    std::shared_ptr<ZUNSlipTransitionAnimationParameters> parameters_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> targetView_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
};

// Creates the controller's delegate the first time, then lets the block
// change its parameters. The delegate becomes the transitioning delegate of
// the wrapper that presents the controller.
void zun_setupSlipTransitionWithParameterBlock(
    UIViewController& controller,
    const std::function<void(const std::shared_ptr<ZUNSlipTransitionAnimationParameters>&)>& block);
std::shared_ptr<ZUNSlipTransitionDelegate> zun_slipTransitionDelegate(UIViewController& controller);
// The set-up with the card's frame, two labels (left and right titles) and
// the dismissed callback.
void zun_setupSlipTransitionWithFrameInScreen(UIViewController& controller, CGRect frame, const std::string& leftTitle,
                                              const std::string& rightTitle,
                                              std::function<void(bool toLeft)> dismissedBlock);
// Dismisses with the transition; nothing (and no completion) without a
// delegate or in a disabled direction.
void zun_dismissedWithSlipTransitionAnimatedToLeft(UIViewController& controller, bool toLeft,
                                                   std::function<void()> completion);
void zun_setSlipTransiteToLeftEnabled(UIViewController& controller, bool toLeftEnabled, bool toRightEnabled);

// Lets any set-up controller be presented with the slip transition.
class ZUNSlipTransitionWrapperViewController : public ZUNUIViewController, public ZUNSlipTransitionEligible {
public:
    // Null when the content has no slip delegate.
    static std::shared_ptr<ZUNSlipTransitionWrapperViewController> initWithContentViewController(
        const std::shared_ptr<UIViewController>& content);
    explicit ZUNSlipTransitionWrapperViewController(PassKey<ZUNSlipTransitionWrapperViewController>) {}

    const std::shared_ptr<UIViewController>& contentViewController() const { return content_; }
    void viewDidLoad() override;
    std::shared_ptr<UIView> targetView() override;

private:
    std::shared_ptr<UIViewController> content_;
};
