#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class CAShapeLayer;
class UIBezierPath;
class UIImage;
class UIImageView;
class UILabel;
class UIView;
class UIWindow;
class ZUNIgnoreAreaWithU9Button;

// One-screen hints over the whole app: the window is dimmed, a pulsing hand
// points at a target rectangle (which stays touchable), a text explains it.
// One hint at a time; callers decide when a hint is due and keep their own
// flags. Call pointToRect (either form), optionally highlightView, animate,
// optionally enableButton(false). The views live for the whole run and are
// reused. Main thread only.
class ZUNGuidanceManager : public NSObject {
public:
    // The hand image as drawn sits in this direction from its target.
    static constexpr double kPointImageAngle = 0.7853981633974483;

    static std::shared_ptr<ZUNGuidanceManager> manager();

    // A new hint with an extra image centred on the target (window
    // coordinates; direction in radians, y downwards).
    void pointToRect(CGRect rect, double direction, const std::string& text, const std::shared_ptr<UIImage>& image);
    // A new hint whose dimming is cut out along path (none: no cut-out).
    void pointToRectWithMask(CGRect rect, double direction, const std::string& text,
                             const std::shared_ptr<UIBezierPath>& path);
    // A snapshot of view shown bright above the dimming, at its place.
    void highlightView(const std::shared_ptr<UIView>& view);
    // Starts the hand's pulsing (scale 1.1, 0.5 s each way, endless).
    void animate();
    // Whether a tap on the dimmed area dismisses the hint (true per hint).
    void enableButton(bool enabled) { buttonEnabled_ = enabled; }
    bool buttonEnabled() const { return buttonEnabled_; }
    // Whether the dimming view is in a window.
    bool isShowing() const;
    void dismiss();

    // The parts, made on first use.
    std::shared_ptr<ZUNIgnoreAreaWithU9Button> button();
    std::shared_ptr<UIView> view();
    std::shared_ptr<UIImageView> handImageView();
    std::shared_ptr<UIImageView> hintImageView();
    std::shared_ptr<UILabel> hintLabel();
    const std::shared_ptr<UIImageView>& highlightedView() const { return highlightedView_; }
    std::shared_ptr<CAShapeLayer> maskLayer();

    // The steps.
    void show();
    void clear();
    void buttonTouched();
    void pointTo(CGPoint target, CGPoint from);
    void placeText(const std::string& text, CGPoint point);
    void placeImage(const std::shared_ptr<UIImage>& image, CGPoint point);
    void makeHollow(CGRect rect);
    void makeMask(const std::shared_ptr<UIBezierPath>& path);
    // The application delegate's window (null without one).
    std::shared_ptr<UIWindow> window() const;

private:
    // Steps 1 to 3 of both forms: clear, then the hand at its distance.
    void placeHand(CGRect rect, double direction);

    std::shared_ptr<ZUNIgnoreAreaWithU9Button> button_;
    std::shared_ptr<UIView> view_;
    std::shared_ptr<UIImageView> handImageView_;
    std::shared_ptr<UIImageView> hintImageView_;
    std::shared_ptr<UILabel> hintLabel_;
    std::shared_ptr<UIImageView> highlightedView_;
    std::shared_ptr<CAShapeLayer> maskLayer_;
    bool buttonEnabled_ = true;
};
