#pragma once
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIControl;
class UIGestureRecognizer;
class UITouch;
class UIView;
class UIWindow;

// Plays touch sequences into a window, as a finger would, for tests and the
// app host. Points are in window coordinates.
//
// When a touch goes down, the window is hit-tested; the touch goes to the
// enabled gesture recognisers of the hit view and its ancestors (deepest
// first; a delegate may refuse the touch) and to the nearest control at or
// above the hit view (first finger only). Recognisers get each step first;
// once one of them has begun or recognised with cancelsTouchesInView, the
// control gets touchCancelled and nothing more of the sequence. When the
// last finger lifts, recognisers that ended, cancelled or failed are reset.
//
// Every touch that no control tracks also goes, raw, to the view it began
// in (touchesBegan / Moved / Ended / Cancelled, which pass it up the
// responder chain unless overridden). Once a recogniser of the touch has
// begun or recognised with cancelsTouchesInView, that view gets
// touchesCancelled and nothing more of it. (Delaying touches until
// recognisers fail is not done.)
//
// Taps less than kMultiTapInterval seconds and kMultiTapDistance points
// apart count up the touches' tapCount.
class PlatformTouchSimulator {
public:
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr CGFloat kMultiTapDistance = 10;

    // Null: the key window.
    explicit PlatformTouchSimulator(std::shared_ptr<UIWindow> window = nullptr);
    ~PlatformTouchSimulator();

    // One finger down; answers the view hit (null when none). Starting while
    // fingers are down adds fingers.
    std::shared_ptr<UIView> down(CGPoint point);
    void down(const std::vector<CGPoint>& points);
    // Moves the fingers (in the order they went down).
    void move(CGPoint point);
    void move(const std::vector<CGPoint>& points);
    // Lifts every finger where it is.
    void up();
    // Presses the fingers down with this force (UITouch::force: 1 is an
    // ordinary touch, up to UITouch::kMaximumPossibleForce), delivered as a
    // move where they are, as the device reports a change of pressure. On a
    // screen that does not sense force the touches keep force 0.
    // (PlatformPreviewPresentation names the forces that show and open a
    // preview.)
    void press(double force);
    // The system takes the touches away (an alert, a call).
    void cancel();
    // down, up at the point.
    void tap(CGPoint point);
    // Taps the view's centre in its window. Answers false when the view is in
    // no window.
    static bool tap(const std::shared_ptr<UIView>& view);
    // point in the view's own coordinates.
    static bool tap(const std::shared_ptr<UIView>& view, CGPoint point);

    const std::vector<std::shared_ptr<UITouch>>& touches() const { return touches_; }

private:
    void deliver(int phase, const std::vector<std::shared_ptr<UITouch>>& touches);
    void cancelControlIfRecognized();
    void finishSequence();
    void deliverToViews(int phase, const std::vector<std::shared_ptr<UITouch>>& touches);

    std::shared_ptr<UIWindow> window_;
    std::vector<std::shared_ptr<UITouch>> touches_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
    std::shared_ptr<UIControl> control_;
    std::shared_ptr<UITouch> controlTouch_;
    bool controlCancelled_ = false;
    // Touches the views heard of, and those taken from them.
    std::vector<std::shared_ptr<UITouch>> viewTouches_;
    std::vector<std::shared_ptr<UITouch>> viewTouchesCancelled_;
    double lastUpTime_ = -1;
    CGPoint lastUpPoint_{};
    long tapCount_ = 0;
};
