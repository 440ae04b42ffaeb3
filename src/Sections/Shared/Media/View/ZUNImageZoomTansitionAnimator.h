#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIViewControllerTransitioning.h"

class UIColor;
class UIView;
class ZUNImageZoomTransitionDestination;
class ZUNImageZoomTransitionSource;

// The image zoom transition: on presentation a copy of the thumbnail flies
// from its place to its full-screen place while a backdrop fades in; on
// dismissal the viewer's image flies back to the thumbnail of the photo on
// screen now (or, when that thumbnail is off screen, towards it until it has
// just left the screen) while the backdrop fades out.
//
// The animator is at once the presented controller's transitioning delegate
// and the animator of both transitions. The presented controller keeps it
// (the delegate reference is weak); source and destination are weak, so an
// animator never keeps a screen alive. Every view it adds is removed when its
// transition ends. Main thread only.
class ZUNImageZoomTansitionAnimator : public NSObject,
                                      public UIViewControllerTransitioningDelegate,
                                      public UIViewControllerAnimatedTransitioning {
public:
    static constexpr double kPresentationDuration = 0.5;
    static constexpr double kDismissalDuration = 0.35;

    // An object adopting ZUNImageZoomTransitionSource; any other answers no
    // animator.
    std::weak_ptr<NSObject> source;
    // An object adopting ZUNImageZoomTransitionDestination.
    std::weak_ptr<NSObject> destination;
    // True while presenting, false while dismissing.
    bool forward = false;
    std::shared_ptr<UIColor> transitionBackgroundColor;

    // The transitioning delegate.
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>& presenting,
        const std::shared_ptr<UIViewController>& sourceController) override;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<UIViewController>& dismissed) override;

    // The animation.
    double transitionDuration(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;

    // The point on the straight way from rect1 to rect2 at which the last of
    // rect1's corners crosses the edge of bounds (rect1 itself when none does).
    static CGRect closestLinearInterpolationOfRect1(CGRect rect1, CGRect rect2, CGRect outOfBounds);
    // The greatest parameter along origin1 → origin2 at which the segment
    // crosses an edge of rect (top, right, bottom, left); −1 when it crosses none.
    static double intersectionInterpolationOfLineSegmentOrigin1(CGPoint origin1, CGPoint origin2, CGRect rect);
    // The parameter along a1 → b1 where it crosses a2 → b2; −1 for parallel or
    // empty segments and for segments that do not meet.
    static double intersectionInterpolationOfLineSegmentA1(CGPoint a1, CGPoint b1, CGPoint a2, CGPoint b2);

private:
    // Each half gets the two ends, already checked, and the transparent
    // backdrop already in the container.
    void animatePresentation(const std::shared_ptr<UIViewControllerContextTransitioning>& context,
                             const std::shared_ptr<ZUNImageZoomTransitionSource>& zoomSource,
                             const std::shared_ptr<ZUNImageZoomTransitionDestination>& zoomDestination,
                             const std::shared_ptr<UIView>& backdrop);
    void animateDismissal(const std::shared_ptr<UIViewControllerContextTransitioning>& context,
                          const std::shared_ptr<ZUNImageZoomTransitionSource>& zoomSource,
                          const std::shared_ptr<ZUNImageZoomTransitionDestination>& zoomDestination,
                          const std::shared_ptr<UIView>& backdrop);
};
