#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class NSTimer;
class UIControl;
class UIImageView;
class UILabel;

// The welcome banner: drops in from the top edge after a login with a
// one-line message and the user's avatar or a picture of the login type, and
// rises away after the delay given with the message. It never takes touches
// (neither the banner nor its overlay). One shared instance.
//
// Geometry (from iOS 8): W × H the main screen, d = floor(H × 0.1)
// (floor(H × 0.05) on a pad); the banner drops from (W/2, −d) to (W/2, d) over
// 0.75 s and rises back over 0.5 s. A message that arrives while a welcome is
// shown is dropped (only the picture follows the new login). The hide timer
// repeats every delay until the rise-away ends.
//
// Main thread only; timers and animations run on the main run loop.
class SimpleHUD : public UIView {
public:
    static std::shared_ptr<SimpleHUD> sharedView();
    // While the application is active: shows the message on the shared
    // banner and answers true. Otherwise shows nothing, marks the welcome as
    // due when the application becomes active (the scheduler's
    // needShowWelcome) and answers false.
    static bool showMessageInSharedView(const std::string& message, double delay);
    static void dismissSharedView();
    static bool isSharedViewVisible();
    // Makes the banner the scheduler's welcome presenter.
    static void registerWithScheduler();

    SimpleHUD();

    void showMessage(const std::string& message, double delay);
    void showMessage(const std::string& message);
    void positionHUD();
    void moveToPoint(CGPoint point, CGFloat angle);
    void presentWithDropAnimation(bool animated);
    void dismissWithDropOnTopAnimation();
    void dismiss();
    void dismissWithAnimation();

    std::shared_ptr<UIControl> overlayView();
    std::shared_ptr<UIView> hudView();
    std::shared_ptr<UILabel> stringLabel();
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    // The bundle path of the picture last chosen for the image view (the
    // image itself is null while the bundle does not ship it).
    const std::string& imageName() const { return imageName_; }
    bool visible() const { return visible_; }
    bool animating() const { return animating_; }
    double presentAnimationDuration = 0.75;
    double delayTimeToHide = 0;
    long presentationStyle = 0;
    const std::shared_ptr<NSTimer>& timer() const { return timer_; }

    // The resting point and the point above the screen the banner drops from.
    static CGPoint restingPoint();
    static CGPoint startPoint();

private:
    void setImageName(const std::string& name);
    std::shared_ptr<UIControl> overlayView_;
    std::shared_ptr<UIView> hudView_;
    std::shared_ptr<UILabel> stringLabel_;
    std::shared_ptr<UIImageView> imageView_;
    std::string imageName_;
    bool visible_ = false;
    bool animating_ = false;
    std::shared_ptr<NSTimer> timer_;
    bool observingOrientation_ = false;
};
