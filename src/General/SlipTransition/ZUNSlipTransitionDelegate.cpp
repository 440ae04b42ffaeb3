/*
 * Presents a controller as a card that swings in over a dimmed background and lets the user drag
 * it off to the left or right. One delegate per controller, kept as an associated object, serves
 * as both the transitioning delegate and the animator, so the direction flags must be set before
 * an animation starts. Dragging, snapping back, presenting and dismissing all funnel into
 * setupWithMovement, which derives the pose of the card and both side labels from one horizontal
 * distance. A finished drag either animates back to zero or asks the presenter to dismiss, which
 * returns to this delegate to run the exit animation.
 */
#include "General/SlipTransition/ZUNSlipTransitionDelegate.h"

#include <algorithm>
#include <cmath>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"

namespace {

// Only the address is used, as the key of the associated object; the value plays no part.
const char kSlipTransitionDelegateKey = 0;

double slipScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

std::shared_ptr<UILabel> slipTransitionLabel(const std::string& title) {
    auto css = ZUNStyleSheet::currentStyleSheet();
    auto label = std::make_shared<UILabel>();
    label->setText(title);
    label->setFont(css->fontOfBoldH2());
    label->setTextColor(css->colorOfLighterText());
    return label;
}

// The delegate a controller's slip operations act on: its own, or for a
// wrapper its content's.
std::shared_ptr<ZUNSlipTransitionDelegate> slipDelegateFor(UIViewController& controller) {
    if (auto* wrapper = dynamic_cast<ZUNSlipTransitionWrapperViewController*>(&controller)) {
        const auto& children = wrapper->childViewControllers();
        return children.empty() ? nullptr : zun_slipTransitionDelegate(*children.front());
    }
    return zun_slipTransitionDelegate(controller);
}

}  // namespace

// The defaults tie rotation to screen width: a full width of drag turns the card 30 degrees, and a
// release counts as a dismissal beyond 15 degrees, which is half a width. On a 360-point screen
// that is 180 points, and the final 45 degrees correspond to 540 points, well off the screen.
ZUNSlipTransitionAnimationParameters::ZUNSlipTransitionAnimationParameters() {
    const double width = slipScreenWidth();
    rotationPerUnit = (M_PI / 6) / width;
    finalRotation = M_PI / 4;
    validRotation = width / 2 * rotationPerUnit;
    initialLeftRightViewRotation = M_PI / 6;
}

ZUNSlipTransitionDelegate::ZUNSlipTransitionDelegate()
    : parameters_(std::make_shared<ZUNSlipTransitionAnimationParameters>()) {}

void ZUNSlipTransitionDelegate::setDissmissedToLeftEnabled(bool enabled) {
    leftEnabled_ = enabled;
    updateLeftRightViewVisibility();
}

void ZUNSlipTransitionDelegate::setDissmissedToRightEnabled(bool enabled) {
    rightEnabled_ = enabled;
    updateLeftRightViewVisibility();
}

std::shared_ptr<UIViewControllerAnimatedTransitioning>
ZUNSlipTransitionDelegate::animationControllerForPresentedController(const std::shared_ptr<UIViewController>& presented,
                                                                     const std::shared_ptr<UIViewController>&,
                                                                     const std::shared_ptr<UIViewController>&) {
    // Returning null leaves the transition to the system's standard animation. For an eligible
    // controller, presenting_ must be set here because animateTransition and the duration
    // calculation read it later.
    if (!std::dynamic_pointer_cast<ZUNSlipTransitionEligible>(presented)) return nullptr;
    presenting_ = true;
    return self<ZUNSlipTransitionDelegate>();
}

std::shared_ptr<UIViewControllerAnimatedTransitioning>
ZUNSlipTransitionDelegate::animationControllerForDismissedController(
    const std::shared_ptr<UIViewController>& dismissed) {
    if (!std::dynamic_pointer_cast<ZUNSlipTransitionEligible>(dismissed)) return nullptr;
    presenting_ = false;
    return self<ZUNSlipTransitionDelegate>();
}

double ZUNSlipTransitionDelegate::transitionDuration(const std::shared_ptr<UIViewControllerContextTransitioning>&) {
    // The card phase and the background phase run one after the other in both directions, so the
    // total is their sum.
    return transitionDurationForTargetView() + parameters_->backgroundDuration;
}

// A dismissal lasts in proportion to the rotation still to be covered. A card already dragged 15
// degrees to the left and leaving left has (-15 + 45) / 45 = 2/3 of the way left, so it takes 2/3
// of the duration; leaving right from there takes 4/3. While presenting_ is still set, which
// includes snapping back after a drag, the full duration applies.
double ZUNSlipTransitionDelegate::transitionDurationForTargetView() const {
    const auto& p = *parameters_;
    if (presenting_ || !targetView_) return p.duration;
    const CGAffineTransform t = targetView_->transform();
    const double theta = std::atan2(t.b, t.a);
    const double share =
        dissmissedToLeft_ ? (theta + p.finalRotation) / p.finalRotation : (p.finalRotation - theta) / p.finalRotation;
    // A card dragged beyond the final rotation gives a negative share, which must not become a
    // negative duration.
    return std::max(0.0, p.duration * share);
}

CGPoint ZUNSlipTransitionDelegate::acturalRightCenterLocationOfLeftRightView() const {
    const auto& p = *parameters_;
    // The point (0, 0) means "not set", so it cannot be chosen explicitly. The fallback lies one
    // margin outside the left screen edge, level with the middle of the card.
    if (p.initialLeftViewRightCenterLocation.x != 0 || p.initialLeftViewRightCenterLocation.y != 0)
        return p.initialLeftViewRightCenterLocation;
    return CGPointMake(-ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin(),
                       CGRectGetMidY(p.targetViewFrameInScreen));
}

// Here x is the total distance from rest, not a step: horizontal positions are computed from the
// resting frame and the anchor each time, so calls with the same x do not add up. Positive x moves
// right and turns clockwise.
void ZUNSlipTransitionDelegate::setupWithMovement(double x) {
    const auto& p = *parameters_;
    const double r = p.rotationPerUnit;
    const double v = p.validRotation;
    const double a = p.initialLeftRightViewRotation;
    const double m = p.maximumAlphaOfLeftRightViewWhenDisabled;
    const CGPoint anchor = acturalRightCenterLocationOfLeftRightView();
    const double width = slipScreenWidth();
    if (targetView_) {
        targetView_->setTransform(CGAffineTransformMakeRotation(r * x));
        auto superview = targetView_->superview();
        const CGRect rest =
            superview ? superview->convertRectFrom(p.targetViewFrameInScreen, nullptr) : p.targetViewFrameInScreen;
        targetView_->setCenter(CGPointMake(CGRectGetMidX(rest) + x, CGRectGetMidY(targetView_->frame())));
    }
    // The labels are placed by their center because they also carry a rotation, and a view's frame
    // is not dependable once it has a transform.
    const auto place = [](const std::shared_ptr<UIView>& label, CGPoint windowPoint) {
        auto superview = label->superview();
        label->setCenter(superview ? superview->convertPointFrom(windowPoint, nullptr) : windowPoint);
    };
    if (auto left = p.leftView) {
        place(left, CGPointMake(anchor.x - left->bounds().size.width / 2 + x, anchor.y));
        // j is the progress towards a valid dismissal to the right, capped at 1. With a 360-point
        // screen and default parameters, x = 90 gives 7.5 / 15 = 0.5, so the label is tilted -15
        // degrees at alpha 0.5; from x = 180 on it is upright and opaque. At rest or for a drag to
        // the left it keeps its full tilt and is invisible.
        const double j = std::min(r * x / v, 1.0);
        left->setTransform(CGAffineTransformMakeRotation(j > 0 ? -(1 - j) * a : -a));
        double alpha = std::max(j, 0.0);
        // The left label belongs to the dismissal to the right, since that drag uncovers it, so
        // rightEnabled_ decides whether its alpha is capped.
        if (!rightEnabled_) alpha = std::min(alpha, m);
        left->setAlpha(alpha);
    }
    // Mirror image of the left label: its left edge rests at width - anchor.x, and the sign of x
    // is flipped so that a drag to the left makes k grow.
    if (auto right = p.rightView) {
        place(right, CGPointMake(width - anchor.x + right->bounds().size.width / 2 + x, anchor.y));
        const double k = std::min(-r * x / v, 1.0);
        right->setTransform(CGAffineTransformMakeRotation(k > 0 ? (1 - k) * a : a));
        double alpha = std::max(k, 0.0);
        if (!leftEnabled_) alpha = std::min(alpha, m);
        right->setAlpha(alpha);
    }
}

void ZUNSlipTransitionDelegate::setupWithRotation(double rotation) {
    // The inverse of the rotation computed in setupWithMovement, so a pose given as an angle also
    // gets its matching horizontal offset.
    setupWithMovement(rotation / parameters_->rotationPerUnit);
}

// This only lowers an alpha that is already above the cap. Enabling a direction again does not
// brighten its label until the next setupWithMovement.
void ZUNSlipTransitionDelegate::updateLeftRightViewVisibility() {
    const double m = parameters_->maximumAlphaOfLeftRightViewWhenDisabled;
    if (!rightEnabled_ && parameters_->leftView)
        parameters_->leftView->setAlpha(std::min<double>(parameters_->leftView->alpha(), m));
    if (!leftEnabled_ && parameters_->rightView)
        parameters_->rightView->setAlpha(std::min<double>(parameters_->rightView->alpha(), m));
}

// Returns the card and labels to rest from wherever the drag left them. The completion runs
// whether or not the animation finished, and the captured me keeps the delegate alive until then.
void ZUNSlipTransitionDelegate::animateToNormalWithCompletion(std::function<void()> completion) {
    auto me = self<ZUNSlipTransitionDelegate>();
    UIView::animateWithDuration(
        transitionDurationForTargetView() + parameters_->backgroundDuration, 0,
        UIViewAnimationOptionBeginFromCurrentState, [me] { me->setupWithMovement(0); },
        [completion](bool) {
            if (completion) completion();
        });
}

void ZUNSlipTransitionDelegate::animateTransition(
    const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    if (presenting_)
        present(context);
    else
        dismiss(context);
}

void ZUNSlipTransitionDelegate::present(const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    const auto& p = *parameters_;
    auto container = context->containerView();
    auto to = context->viewControllerForKey(UITransitionContextToViewControllerKey);
    backgroundView_ = std::make_shared<UIView>(container->bounds());
    backgroundView_->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnDarkBackground());
    backgroundView_->setAlpha(0);
    container->addSubview(backgroundView_);
    auto toView = to->view();
    backgroundView_->addSubview(toView);
    toView->setFrame(backgroundView_->bounds());

    auto eligible = std::dynamic_pointer_cast<ZUNSlipTransitionEligible>(to);
    targetView_ = eligible ? eligible->targetView() : nullptr;
    if (targetView_) {
        const CGRect frame = p.targetViewFrameInScreen;
        // anchorPointOffset is in points from the card's center, while a layer's anchor point is a
        // fraction of its size: an offset of 30 on a 300-point width gives 0.6. An empty size
        // falls back to the center instead of dividing by zero. This comes before setFrame because
        // changing the anchor moves the layer, and setFrame then positions it with the new anchor.
        targetView_->layer()->setAnchorPoint(
            CGPointMake(frame.size.width > 0 ? p.anchorPointOffset.x / frame.size.width + 0.5 : 0.5,
                        frame.size.height > 0 ? p.anchorPointOffset.y / frame.size.height + 0.5 : 0.5));
        auto superview = targetView_->superview();
        targetView_->setFrame(superview ? superview->convertRectFrom(frame, nullptr) : frame);
        targetView_->layer()->setAllowsEdgeAntialiasing(true);
        targetView_->layer()->setShouldRasterize(true);
        // Rasterizing defaults to a scale of 1, which would blur the card on denser screens.
        targetView_->layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    }
    const CGPoint anchor = acturalRightCenterLocationOfLeftRightView();
    const double width = slipScreenWidth();
    auto background = backgroundView_;
    const auto placeLabel = [&](const std::shared_ptr<UIView>& label, bool left) {
        if (!label) return;
        background->addSubview(label);
        // The label needs its final size before setupWithRotation runs below, because
        // setupWithMovement places it using half its width.
        label->sizeToFit();
        const CGSize size = label->bounds().size;
        const CGRect windowFrame =
            left ? CGRectMake(anchor.x - size.width, anchor.y - size.height / 2, size.width, size.height)
                 : CGRectMake(width - anchor.x, anchor.y - size.height / 2, size.width, size.height);
        label->setFrame(background->convertRectFrom(windowFrame, nullptr));
    };
    placeLabel(p.leftView, true);
    placeLabel(p.rightView, false);
    // The entrance starts from the pose of a card that has left to the right. At that angle the
    // left label's progress is capped at 1, so it would show during the entrance; both labels
    // therefore stay hidden until the card is at rest.
    setupWithRotation(p.finalRotation);
    toView->setAlpha(0);
    if (p.leftView) p.leftView->setHidden(true);
    if (p.rightView) p.rightView->setHidden(true);

    auto me = self<ZUNSlipTransitionDelegate>();
    const double cardDuration = transitionDurationForTargetView();
    // The background fades in first and the card swings in only afterwards. The card's view sits
    // inside the background, so its own alpha of 0 is what keeps it unseen during the first phase.
    UIView::animateWithDuration(
        p.backgroundDuration, [background] { background->setAlpha(1); },
        [me, toView, context, cardDuration](bool) {
            UIView::animateWithDuration(
                cardDuration,
                [me, toView] {
                    me->setupWithRotation(0);
                    toView->setAlpha(1);
                },
                [me, context](bool) {
                    const auto& params = *me->parameters_;
                    if (params.leftView) params.leftView->setHidden(false);
                    if (params.rightView) params.rightView->setHidden(false);
                    me->updateLeftRightViewVisibility();
                    // The context must be told once both phases are over, or the system would
                    // treat the transition as still running.
                    context->completeTransition(!context->transitionWasCancelled());
                });
        });

    pan_ = std::make_shared<UIPanGestureRecognizer>();
    std::weak_ptr<UIViewController> weakPresented = to;
    // The presented controller owns its delegate: the handler holds both
    // weakly, so nothing outlives the screen.
    std::weak_ptr<ZUNSlipTransitionDelegate> weakMe = me;
    pan_->addTarget(me, [weakMe, weakPresented](const std::shared_ptr<UIGestureRecognizer>&) {
        if (auto delegate = weakMe.lock()) delegate->handlePan(weakPresented.lock());
    });
    // The recognizer sits on the full-size background, so a drag may begin beside the card as well
    // as on it.
    backgroundView_->addGestureRecognizer(pan_);
}

void ZUNSlipTransitionDelegate::handlePan(const std::shared_ptr<UIViewController>& presented) {
    // dismiss() clears both at its end, so a gesture callback arriving later does nothing.
    if (!pan_ || !backgroundView_) return;
    const auto& p = *parameters_;
    const double x = pan_->translationInView(backgroundView_).x;
    const double s = pan_->velocityInView(backgroundView_).x;
    switch (pan_->state()) {
        case UIGestureRecognizerState::Changed:
            setupWithMovement(x);
            break;
        case UIGestureRecognizerState::Cancelled:
            animateToNormalWithCompletion(nullptr);
            break;
        case UIGestureRecognizerState::Ended: {
            const double rho = x * p.rotationPerUnit;
            // Either distance or speed is enough. With default rotations on a 360-point screen,
            // 200 points give about 16.7 degrees and pass on their own, while 100 points give
            // about 8.3 degrees and need a release faster than validVelocity.
            if (!(std::fabs(rho) > p.validRotation || std::fabs(s) > p.validVelocity)) {
                animateToNormalWithCompletion(nullptr);
                break;
            }
            // A fast release decides the direction by itself, even against the drag: a card pulled
            // right but flicked left goes left. Otherwise the side it was dragged to counts.
            const bool toLeft = std::fabs(s) > p.validVelocity ? s < 0 : rho < 0;
            const bool enabled = toLeft ? leftEnabled_ : rightEnabled_;
            auto prevented = p.preventedBlock;
            // preventedBlock is called only after the card is back at rest. Its second argument
            // tells the reasons apart: false for a disabled direction, true when
            // shouldBeDissmissedBlock refused. That block is consulted only for enabled
            // directions, and leaving it unset permits the dismissal.
            if (!enabled) {
                animateToNormalWithCompletion([prevented, toLeft] {
                    if (prevented) prevented(toLeft, false);
                });
            } else if (p.shouldBeDissmissedBlock && !p.shouldBeDissmissedBlock(toLeft)) {
                animateToNormalWithCompletion([prevented, toLeft] {
                    if (prevented) prevented(toLeft, true);
                });
            } else if (presented) {
                zun_dismissedWithSlipTransitionAnimatedToLeft(*presented, toLeft, nullptr);
            }
            break;
        }
        default:
            break;
    }
}

// Runs the phases in the reverse order of present(): the card swings out from its current,
// possibly dragged pose, and then the background fades. dissmissedToLeft_ must already hold the
// direction.
void ZUNSlipTransitionDelegate::dismiss(const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    const auto& p = *parameters_;
    auto from = context->viewControllerForKey(UITransitionContextFromViewControllerKey);
    auto fromView = from ? from->view() : nullptr;
    auto me = self<ZUNSlipTransitionDelegate>();
    const double rotation = dissmissedToLeft_ ? -p.finalRotation : p.finalRotation;
    auto background = backgroundView_;
    const double backgroundDuration = p.backgroundDuration;
    UIView::animateWithDuration(
        transitionDurationForTargetView(), 0, UIViewAnimationOptionBeginFromCurrentState,
        [me, rotation, fromView] {
            me->setupWithRotation(rotation);
            if (fromView) fromView->setAlpha(0);
        },
        [me, background, backgroundDuration, context](bool) {
            UIView::animateWithDuration(
                backgroundDuration,
                [background] {
                    if (background) background->setAlpha(0);
                },
                [me, background, context](bool) {
                    // Removing the background also takes the card and labels nested in it off the
                    // screen. The members are cleared before the context is completed, so the
                    // delegate holds no views of the old presentation by the time the system is
                    // told it has ended.
                    if (background) background->removeFromSuperview();
                    if (me->pan_ && background) background->removeGestureRecognizer(me->pan_);
                    me->pan_.reset();
                    me->backgroundView_.reset();
                    me->targetView_.reset();
                    context->completeTransition(!context->transitionWasCancelled());
                });
        });
}

// Operations on controllers.

std::shared_ptr<ZUNSlipTransitionDelegate> zun_slipTransitionDelegate(UIViewController& controller) {
    auto* stored = controller.associatedValue<std::shared_ptr<ZUNSlipTransitionDelegate>>(&kSlipTransitionDelegateKey);
    return stored ? *stored : nullptr;
}

void zun_setupSlipTransitionWithParameterBlock(
    UIViewController& controller,
    const std::function<void(const std::shared_ptr<ZUNSlipTransitionAnimationParameters>&)>& block) {
    // A second setup reuses the existing delegate, so the block edits the parameters already in
    // place and leaves the others unchanged.
    auto delegate = zun_slipTransitionDelegate(controller);
    if (!delegate) {
        delegate = std::make_shared<ZUNSlipTransitionDelegate>();
        controller.setAssociatedObject(&kSlipTransitionDelegateKey, delegate);
    }
    if (block) block(delegate->parameters());
}

void zun_setupSlipTransitionWithFrameInScreen(UIViewController& controller, CGRect frame, const std::string& leftTitle,
                                              const std::string& rightTitle,
                                              std::function<void(bool toLeft)> dismissedBlock) {
    // Capturing by reference and moving dismissedBlock out works because the block runs before
    // this call returns.
    zun_setupSlipTransitionWithParameterBlock(controller, [&](const auto& parameters) {
        parameters->targetViewFrameInScreen = frame;
        parameters->leftView = slipTransitionLabel(leftTitle);
        parameters->rightView = slipTransitionLabel(rightTitle);
        parameters->dismissedBlock = std::move(dismissedBlock);
    });
}

// Does nothing, and does not call completion, when there is no delegate, the direction is disabled
// or the controller is not being presented. Otherwise dismissedBlock runs before completion once
// the dismissal is done.
void zun_dismissedWithSlipTransitionAnimatedToLeft(UIViewController& controller, bool toLeft,
                                                   std::function<void()> completion) {
    auto delegate = slipDelegateFor(controller);
    if (!delegate) return;
    if (toLeft ? !delegate->dissmissedToLeftEnabled() : !delegate->dissmissedToRightEnabled()) return;
    // The direction has to be stored before the presenter is asked to dismiss, since the duration
    // and the exit animation both read it.
    delegate->setDissmissedToLeft(toLeft);
    auto presenter = controller.presentingViewController();
    if (!presenter) return;
    auto dismissed = delegate->parameters()->dismissedBlock;
    presenter->dismissViewControllerAnimated(true, [dismissed, completion, toLeft] {
        if (dismissed) dismissed(toLeft);
        if (completion) completion();
    });
}

void zun_setSlipTransiteToLeftEnabled(UIViewController& controller, bool toLeftEnabled, bool toRightEnabled) {
    auto delegate = slipDelegateFor(controller);
    if (!delegate) return;
    delegate->setDissmissedToLeftEnabled(toLeftEnabled);
    delegate->setDissmissedToRightEnabled(toRightEnabled);
}

// The wrapper.

std::shared_ptr<ZUNSlipTransitionWrapperViewController>
ZUNSlipTransitionWrapperViewController::initWithContentViewController(
    const std::shared_ptr<UIViewController>& content) {
    if (!content) return nullptr;
    auto delegate = zun_slipTransitionDelegate(*content);
    // The content must have gone through one of the setup functions first; without a delegate
    // there is nothing to run the transition, so no wrapper is made.
    if (!delegate) return nullptr;
    auto wrapper =
        std::make_shared<ZUNSlipTransitionWrapperViewController>(PassKey<ZUNSlipTransitionWrapperViewController>());
    wrapper->addChildViewController(content);
    wrapper->view()->addSubview(content->view());
    content->didMoveToParentViewController(wrapper);
    wrapper->content_ = content;
    // The custom style keeps the presenting screen visible underneath, and the content's own
    // delegate becomes the wrapper's, so both names lead to the same parameters and enabled
    // directions.
    wrapper->setModalPresentationStyle(UIModalPresentationCustom);
    wrapper->setTransitioningDelegate(delegate);
    return wrapper;
}

void ZUNSlipTransitionWrapperViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    // A clear wrapper lets the dimmed background show around the card.
    view()->setBackgroundColor(UIColor::clearColor());
}

// The content's whole view is the card that moves and rotates, while the wrapper's own view stays
// still and only fades.
std::shared_ptr<UIView> ZUNSlipTransitionWrapperViewController::targetView() {
    return content_ ? content_->view() : nullptr;
}
