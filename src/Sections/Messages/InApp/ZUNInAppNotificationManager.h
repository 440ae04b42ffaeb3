#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "General/Web/Screenshot/ZUNInAppNotificationDefaultItem.h"
#include "General/Web/Screenshot/ZUNInAppNotificationItem.h"

class NSTimer;
class UIButton;
class UIPanGestureRecognizer;
class UIView;

// The banner that slides down over the top of the screen while the app is
// in use, showing one item at a time: a new item replaces the current one
// (pushed in from the bottom) and restarts the auto-dismiss timer with its
// duration. It goes away after that duration, or when the user swipes it up,
// taps the close button, one of a default item's buttons or, when the item
// has a body action, its body. The timer runs in the main run loop's common
// modes, so it also fires while the user scrolls.
//
// Geometry (H = the style sheet's notificationHeight): shown at y = 0,
// hidden at y = -H, full screen width, in the key window; slides in 0.3 s
// (ease-out, from the current state). While dragged, the banner follows the
// finger up, and stretches downwards with damping: height 2h with
// h = min(H, H/2 + 8 log10(t + 1)) for a drag of t points down.
// Main thread only.
class ZUNInAppNotificationManager : public NSObject {
public:
    static std::shared_ptr<ZUNInAppNotificationManager> manager();
    ZUNInAppNotificationManager();
    ~ZUNInAppNotificationManager() override;

    // Shows the item now, replacing any current one. A default item without
    // a view gets one built from its display view and buttons.
    void showNotification(const std::shared_ptr<ZUNInAppNotificationItem>& item);
    // Dismisses the banner when the item is the current one.
    void dismissNotification(const std::shared_ptr<ZUNInAppNotificationItem>& item);
    void dismissCurrentNotificationItem();
    // Stops the current item's timer: it stays until the user dismisses it,
    // another item replaces it, or a drag ends (which re-arms the timer).
    void cancleAutoDismiss();
    const std::shared_ptr<ZUNInAppNotificationItem>& currentNotificationItem() const { return currentItem_; }

    const std::shared_ptr<UIView>& notificationView() const { return notificationView_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<NSTimer>& dismissTimer() const { return dismissTimer_; }
    std::uint64_t sequenceNumber() const { return sequenceNumber_; }

    // The drag's steps, by the gesture's state.
    void panGestureRecognizer(const std::shared_ptr<UIPanGestureRecognizer>& gesture);
    void updateNavigationViewFrameWithOffsetY(double offsetY);
    // Whether a drag released with this vertical velocity (points per second)
    // hides the banner: a flick up at -350 or faster, or a slow release with
    // the banner's middle at or above the window's top edge.
    bool shouldHideNavigationView(double velocityY) const;

    // The view of a default item: a control (its body; a tap runs the body
    // action, then dismisses) holding the display view and the buttons, the
    // first button rightmost. A button takes no touches for 0.4 s after a
    // tap, then runs its action and dismisses the item.
    std::shared_ptr<UIView> viewForDefaultItem(const std::shared_ptr<ZUNInAppNotificationDefaultItem>& item);

private:
    void createComponents();
    void showNotificationView(bool show, bool animated, std::function<void(bool)> completion);
    void scheduleDismissTimer();
    void playAlertIfNeeded();
    void touchCloseButton();

    std::shared_ptr<UIView> notificationView_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<ZUNInAppNotificationItem> currentItem_;
    std::uint64_t sequenceNumber_ = 0;
    std::shared_ptr<NSTimer> dismissTimer_;
    bool built_ = false;
};
