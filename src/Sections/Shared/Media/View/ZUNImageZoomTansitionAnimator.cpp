#include "Sections/Shared/Media/View/ZUNImageZoomTansitionAnimator.h"

#include <algorithm>
#include <array>

#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

constexpr double kZoomFlightDamping = 0.82;

// The flying image's corners: a "cornerRadius" animation from → to, the layer
// keeping the end value.
void zoomTransitionAnimateCorners(UIView& view, double from, double to, double duration) {
    const auto& layer = view.layer();
    layer->setCornerRadius(from);
    layer->setMasksToBounds(true);
    auto animation = CABasicAnimation::animationWithKeyPath("cornerRadius");
    animation->fromValue = from;
    animation->toValue = to;
    animation->duration = duration;
    layer->addAnimation(animation, "cornerRadius");
    layer->setCornerRadius(to);
}

std::shared_ptr<UIView> zoomTransitionView(const std::shared_ptr<UIViewControllerContextTransitioning>& context,
                                           const std::string& viewKey, const std::shared_ptr<UIViewController>& owner) {
    if (auto view = context->viewForKey(viewKey)) return view;
    return owner ? owner->view() : nullptr;
}

void zoomTransitionComplete(const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    context->completeTransition(!context->transitionWasCancelled());
}

}  // namespace

std::shared_ptr<UIViewControllerAnimatedTransitioning>
ZUNImageZoomTansitionAnimator::animationControllerForPresentedController(
    const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>&,
    const std::shared_ptr<UIViewController>&) {
    forward = true;
    if (!std::dynamic_pointer_cast<ZUNImageZoomTransitionSource>(source.lock())) return nullptr;
    if (!dynamic_cast<ZUNImageZoomTransitionDestination*>(presented.get())) return nullptr;
    return self<ZUNImageZoomTansitionAnimator>();
}

std::shared_ptr<UIViewControllerAnimatedTransitioning>
ZUNImageZoomTansitionAnimator::animationControllerForDismissedController(const std::shared_ptr<UIViewController>&) {
    if (source.expired()) return nullptr;
    forward = false;
    return self<ZUNImageZoomTansitionAnimator>();
}

double ZUNImageZoomTansitionAnimator::transitionDuration(const std::shared_ptr<UIViewControllerContextTransitioning>&) {
    return forward ? kPresentationDuration : kDismissalDuration;
}

void ZUNImageZoomTansitionAnimator::animateTransition(
    const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    const auto zoomSource = std::dynamic_pointer_cast<ZUNImageZoomTransitionSource>(source.lock());
    const auto zoomDestination = std::dynamic_pointer_cast<ZUNImageZoomTransitionDestination>(destination.lock());
    if (!zoomSource || !zoomDestination) {
        zoomTransitionComplete(context);
        return;
    }
    const auto to = context->viewControllerForKey(UITransitionContextToViewControllerKey);
    auto backdrop = std::make_shared<UIView>(context->finalFrameForViewController(to));
    backdrop->setBackgroundColor(transitionBackgroundColor);
    backdrop->setAlpha(0);
    context->containerView()->addSubview(backdrop);
    if (forward) {
        animatePresentation(context, zoomSource, zoomDestination, backdrop);
    } else {
        animateDismissal(context, zoomSource, zoomDestination, backdrop);
    }
}

void ZUNImageZoomTansitionAnimator::animatePresentation(
    const std::shared_ptr<UIViewControllerContextTransitioning>& context,
    const std::shared_ptr<ZUNImageZoomTransitionSource>& zoomSource,
    const std::shared_ptr<ZUNImageZoomTransitionDestination>& zoomDestination,
    const std::shared_ptr<UIView>& backdrop) {
    auto from = context->viewControllerForKey(UITransitionContextFromViewControllerKey);
    auto to = context->viewControllerForKey(UITransitionContextToViewControllerKey);
    auto container = context->containerView();

    std::shared_ptr<UIView> windowSnapshot;
    if (zoomSource->imageZoomTransitionSourceTakeWindowSnapshot().value_or(true)) {
        if (auto keyWindow = UIWindow::keyWindow()) {
            windowSnapshot = snapshotViewAfterScreenUpdates(keyWindow, false);
            windowSnapshot->setFrame(keyWindow->convertRect(keyWindow->bounds(), container));
            container->insertSubviewBelowSubview(windowSnapshot, backdrop);
        }
    }
    if (auto superview = container->superview()) superview->bringSubviewToFront(container);

    auto sourceView = zoomSource->imageZoomTransitionSourceView();
    const bool sourceViewHidden = sourceView && sourceView->isHidden();
    if (auto image = zoomSource->imageZoomTransitionSourceImage()) {
        const CGRect start = zoomSource->imageZoomTransitionSourceImageFrame();
        auto placeholder = std::make_shared<UIView>();
        placeholder->setBackgroundColor(zoomSource->imageZoomTransitionSourcePlaceholderColor());
        if (auto placeholderSuperview = zoomSource->imageZoomTransitionSourcePlaceholderSuperview()) {
            placeholderSuperview->addSubview(placeholder);
            placeholder->setFrame(placeholderSuperview->convertRectFrom(start, nullptr));
        } else {
            container->insertSubviewBelowSubview(placeholder, backdrop);
            placeholder->setFrame(container->convertRectFrom(start, nullptr));
        }
        auto imageView = std::make_shared<UIImageView>(image);
        imageView->setFrame(container->convertRectFrom(start, nullptr));
        imageView->setClipsToBounds(true);
        imageView->setContentMode(
            zoomSource->imageZoomTransitionSourceContentMode().value_or(UIViewContentModeScaleAspectFit));
        container->addSubview(imageView);
        const CGRect end = zoomDestination->imageZoomTransitionDestinationImageFrameForImage(image);
        UIView::animateWithDuration(
            kPresentationDuration, 0, kZoomFlightDamping, 0, UIViewAnimationOptionBeginFromCurrentState,
            [imageView, end] { imageView->setFrame(end); },
            [sourceView, sourceViewHidden, imageView, placeholder](bool) {
                if (sourceView) sourceView->setHidden(sourceViewHidden);
                imageView->removeFromSuperview();
                placeholder->removeFromSuperview();
            });
        auto radius = zoomSource->imageZoomTransitionSourceCornerRadius();
        if (radius && *radius > 0) zoomTransitionAnimateCorners(*imageView, *radius, 0, kPresentationDuration);
    } else if (sourceView) {
        sourceView->setHidden(sourceViewHidden);
    }

    auto toView = zoomTransitionView(context, UITransitionContextToViewKey, to);
    UIView::animateWithDuration(
        kPresentationDuration, 0, 1.0, 0, UIViewAnimationOptionBeginFromCurrentState,
        [backdrop] { backdrop->setAlpha(1); },
        [context, container, toView, to, backdrop, windowSnapshot](bool) {
            if (toView) {
                toView->setFrame(context->finalFrameForViewController(to));
                container->insertSubviewBelowSubview(toView, backdrop);
            }
            backdrop->removeFromSuperview();
            if (windowSnapshot) windowSnapshot->removeFromSuperview();
            zoomTransitionComplete(context);
        });
}

void ZUNImageZoomTansitionAnimator::animateDismissal(
    const std::shared_ptr<UIViewControllerContextTransitioning>& context,
    const std::shared_ptr<ZUNImageZoomTransitionSource>& zoomSource,
    const std::shared_ptr<ZUNImageZoomTransitionDestination>& zoomDestination,
    const std::shared_ptr<UIView>& backdrop) {
    auto from = context->viewControllerForKey(UITransitionContextFromViewControllerKey);
    auto to = context->viewControllerForKey(UITransitionContextToViewControllerKey);
    auto container = context->containerView();

    auto image = zoomDestination->imageZoomTransitionDestinationImage();
    const Json photoContext = zoomDestination->imageZoomTransitionDestinationImageFrameContext();
    const CGRect imageFrame = zoomDestination->imageZoomTransitionDestinationImageFrame();
    auto thumbnail = zoomSource->imageZoomTransitionSourceImageForContext(photoContext);
    const CGRect thumbnailFrame = zoomSource->imageZoomTransitionSourceImageFrameForContext(photoContext);

    const CGRect screen = UIScreen::mainScreen()->bounds();
    CGRect target = thumbnailFrame;
    bool flies = true;
    if (CGRectIntersectsRect(thumbnailFrame, screen)) {
        flies = image && thumbnail;
    } else {
        target = closestLinearInterpolationOfRect1(imageFrame, thumbnailFrame, screen);
    }

    if (flies) {
        auto placeholder = std::make_shared<UIView>();
        placeholder->setBackgroundColor(zoomSource->imageZoomTransitionSourcePlaceholderColor());
        auto placeholderSuperview = zoomSource->imageZoomTransitionSourcePlaceholderSuperview();
        if (placeholderSuperview) {
            placeholderSuperview->addSubview(placeholder);
        } else {
            container->insertSubviewBelowSubview(placeholder, backdrop);
        }
        auto imageView = std::make_shared<UIImageView>(image);
        imageView->setClipsToBounds(true);
        if (auto mode = zoomSource->imageZoomTransitionSourceContentModeForContext(photoContext)) {
            imageView->setContentMode(*mode);
        }
        auto host = placeholderSuperview ? placeholderSuperview : container;
        const CGRect end = host->convertRectFrom(target, nullptr);
        const CGRect start = host->convertRectFrom(imageFrame, nullptr);
        placeholder->setFrame(end);

        if (auto sourceView = zoomSource->imageZoomTransitionSourceViewForContext(photoContext)) {
            auto snapshot = snapshotViewAfterScreenUpdates(sourceView, true);
            auto wrapper = std::make_shared<UIView>();
            wrapper->addSubview(imageView);
            wrapper->addSubview(snapshot);
            host->addSubview(wrapper);
            wrapper->setFrame(start);
            imageView->setFrame(wrapper->bounds());
            snapshot->setFrame(wrapper->bounds());
            snapshot->setAlpha(0);
            const bool sourceViewHidden = sourceView->isHidden();
            sourceView->setHidden(true);
            UIView::animateWithDuration(
                kDismissalDuration, 0, 1.0, 0, 0,
                [wrapper, imageView, snapshot, end] {
                    wrapper->setFrame(end);
                    imageView->setFrame(wrapper->bounds());
                    snapshot->setFrame(wrapper->bounds());
                    snapshot->setAlpha(1);
                    imageView->setAlpha(0);
                },
                [sourceView, sourceViewHidden, placeholder, wrapper](bool) {
                    sourceView->setHidden(sourceViewHidden);
                    placeholder->removeFromSuperview();
                    wrapper->removeFromSuperview();
                });
        } else {
            host->addSubview(imageView);
            imageView->setFrame(start);
            UIView::animateWithDuration(
                kDismissalDuration, 0, 1.0, 0, 0, [imageView, end] { imageView->setFrame(end); },
                [placeholder, imageView](bool) {
                    placeholder->removeFromSuperview();
                    imageView->removeFromSuperview();
                });
        }
        auto radius = zoomSource->imageZoomTransitionSourceCornerRadiusForContext(photoContext);
        if (radius && *radius > 0) zoomTransitionAnimateCorners(*imageView, 0, *radius, 0.25);
    }

    backdrop->setAlpha(1);
    UIView::animateWithDuration(
        kDismissalDuration, 0, 1.0, 0, 0, [backdrop] { backdrop->setAlpha(0); },
        [context, backdrop](bool) {
            backdrop->removeFromSuperview();
            zoomTransitionComplete(context);
        });
    if (auto fromView = zoomTransitionView(context, UITransitionContextFromViewKey, from))
        fromView->removeFromSuperview();
}

double ZUNImageZoomTansitionAnimator::intersectionInterpolationOfLineSegmentA1(CGPoint a1, CGPoint b1, CGPoint a2,
                                                                               CGPoint b2) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGPoint d1 = CGPointMake(b1.x - a1.x, b1.y - a1.y);
    const CGPoint d2 = CGPointMake(b2.x - a2.x, b2.y - a2.y);
    const CGPoint e = CGPointMake(a2.x - a1.x, a2.y - a1.y);
    const double cross = d1.x * d2.y - d1.y * d2.x;
    if ((d1.x == 0 && d1.y == 0) || (d2.x == 0 && d2.y == 0) || cross == 0) return -1;
    const double u = (d1.y * e.x - d1.x * e.y) / cross;
    const double t = d1.x != 0 ? (e.x + d2.x * u) / d1.x : (e.y + d2.y * u) / d1.y;
    return (t >= 0 && t <= 1 && u >= 0 && u <= 1) ? t : -1;
}

double ZUNImageZoomTansitionAnimator::intersectionInterpolationOfLineSegmentOrigin1(CGPoint origin1, CGPoint origin2,
                                                                                    CGRect rect) {
    ZUN_ASSERT_MAIN_THREAD();
    const double minX = CGRectGetMinX(rect), maxX = CGRectGetMaxX(rect);
    const double minY = CGRectGetMinY(rect), maxY = CGRectGetMaxY(rect);
    const std::array<std::pair<CGPoint, CGPoint>, 4> edges{{
        {CGPointMake(minX, minY), CGPointMake(maxX, minY)},  // top
        {CGPointMake(maxX, minY), CGPointMake(maxX, maxY)},  // right
        {CGPointMake(maxX, maxY), CGPointMake(minX, maxY)},  // bottom
        {CGPointMake(minX, maxY), CGPointMake(minX, minY)},  // left
    }};
    double best = -1;
    for (const auto& [a, b] : edges) {
        best = std::max(best, intersectionInterpolationOfLineSegmentA1(origin1, origin2, a, b));
    }
    return best;
}

CGRect ZUNImageZoomTansitionAnimator::closestLinearInterpolationOfRect1(CGRect rect1, CGRect rect2,
                                                                        CGRect outOfBounds) {
    ZUN_ASSERT_MAIN_THREAD();
    auto corners = [](CGRect r) {
        return std::array<CGPoint, 4>{
            CGPointMake(CGRectGetMinX(r), CGRectGetMinY(r)), CGPointMake(CGRectGetMaxX(r), CGRectGetMinY(r)),
            CGPointMake(CGRectGetMaxX(r), CGRectGetMaxY(r)), CGPointMake(CGRectGetMinX(r), CGRectGetMaxY(r))};
    };
    const auto from = corners(rect1), to = corners(rect2);
    double p = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        p = std::max(p, intersectionInterpolationOfLineSegmentOrigin1(from[i], to[i], outOfBounds));
    }
    return CGRectMake(rect1.origin.x + (rect2.origin.x - rect1.origin.x) * p,
                      rect1.origin.y + (rect2.origin.y - rect1.origin.y) * p,
                      rect1.size.width + p * (rect2.size.width - rect1.size.width),
                      rect1.size.height + p * (rect2.size.height - rect1.size.height));
}
