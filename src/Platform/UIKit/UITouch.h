#pragma once
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIView;
class UIWindow;
class UIGestureRecognizer;

enum class UITouchPhase : long { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };
inline constexpr auto UITouchPhaseBegan = UITouchPhase::Began;
inline constexpr auto UITouchPhaseMoved = UITouchPhase::Moved;
inline constexpr auto UITouchPhaseStationary = UITouchPhase::Stationary;
inline constexpr auto UITouchPhaseEnded = UITouchPhase::Ended;
inline constexpr auto UITouchPhaseCancelled = UITouchPhase::Cancelled;

// One finger on the screen, made by PlatformTouchSimulator. Its location is
// kept in window coordinates; view is the view hit when it began.
class UITouch : public NSObject {
public:
    UITouch(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view, CGPoint windowPoint,
            double timestamp, long tapCount);

    UITouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    long tapCount() const { return tapCount_; }
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    std::shared_ptr<UIWindow> window() const { return window_.lock(); }
    // A null view stands for the window.
    CGPoint locationInView(const std::shared_ptr<const UIView>& view) const;
    CGPoint previousLocationInView(const std::shared_ptr<const UIView>& view) const;
    // How firmly the finger presses: 1 is an ordinary touch, up to
    // maximumPossibleForce (20 / 3, as on the device's screens). Both are 0 on
    // a screen that does not sense force (PlatformDevice::supportsForceTouch).
    double force() const { return force_; }
    double maximumPossibleForce() const { return maximumPossibleForce_; }
    static constexpr double kMaximumPossibleForce = 20.0 / 3.0;
    // The recognisers this touch is delivered to.
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // For the simulator.
    void update(UITouchPhase phase, CGPoint windowPoint, double timestamp);
    void setPhase(UITouchPhase phase) { phase_ = phase; }
    // Clamped to [0, maximumPossibleForce]; nothing on a screen without force.
    void setForce(double force);
    void setGestureRecognizers(std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers) {
        recognizers_ = std::move(recognizers);
    }
    CGPoint windowLocation() const { return location_; }

private:
    CGPoint convert(CGPoint windowPoint, const std::shared_ptr<const UIView>& view) const;

    std::weak_ptr<UIWindow> window_;
    std::weak_ptr<UIView> view_;
    CGPoint location_;
    CGPoint previous_;
    double timestamp_;
    long tapCount_;
    UITouchPhase phase_ = UITouchPhase::Began;
    double force_ = 0;
    double maximumPossibleForce_ = 0;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
};
