#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformObservable.h"

class CALayer;
class UIColor;
class UIScrollView;
class UIViewController;

// Two behaviours a screen installs on one of its scroll views, for pages
// whose content runs under the status bar and the navigation bar. Both follow
// the scroll view's content offset (the scroll view's delegate is left as it
// is) and are kept by the controller until it goes away. Main thread.

// A strip of the colour behind the status bar, shown once the content offset
// y is beyond displayOffset (strictly). Installing again on the same scroll
// view changes only the offset (the strip keeps its first colour); another
// scroll view replaces the behaviour. While a transition runs the strip stays
// as it is. The screen is asked to update its status bar only when the strip
// shows or hides.
void zun_setScrollToDisplayStatusBarBehaviorWithScrollView(UIViewController& controller,
                                                           const std::shared_ptr<UIScrollView>& scrollView,
                                                           const std::shared_ptr<UIColor>& backgroundColor,
                                                           CGFloat displayOffset);

// Fades the screen's own navigation bar (and its title) in as the content
// scrolls from hideOffset (fully transparent) to showOffset (fully
// coloured); the two must differ. Installing again on the same scroll view
// changes the offsets and colour and applies them at once.
void zun_setHideNavigationBarBehaviorWithScrollView(UIViewController& controller,
                                                    const std::shared_ptr<UIScrollView>& scrollView, CGFloat showOffset,
                                                    CGFloat hideOffset,
                                                    const std::shared_ptr<UIColor>& navigationBarColor);
// Drops every fade of the controller.
void zun_clearAssociateObject(UIViewController& controller);

// The status-bar strip's state.
class ZUNUIViewControllerScrollToDisplayStatusBarBehaviorObservor : public NSObject {
public:
    ~ZUNUIViewControllerScrollToDisplayStatusBarBehaviorObservor() override;
    void update();

    std::shared_ptr<CALayer> containerLayer;
    std::weak_ptr<UIViewController> targetViewController;
    CGFloat displayOffset = 0;
    std::weak_ptr<UIScrollView> targetScrollView;
    PlatformObservation observation;
};

// One fade: the bar alpha last applied is −1 until the first update.
class ZUNScrollToHideNavigationBarDelegate : public NSObject {
public:
    ~ZUNScrollToHideNavigationBarDelegate() override;
    // The fade for the scroll view's current offset.
    void scrollViewDidScroll();

    std::weak_ptr<UIViewController> ownerViewController;
    std::weak_ptr<UIScrollView> targetScrollView;
    CGFloat showOffset = 0;
    CGFloat hideOffset = 0;
    std::shared_ptr<UIColor> navigationBarColor;
    CGFloat currentNavigationBarAlpha = -1;
    PlatformObservation observation;
};
