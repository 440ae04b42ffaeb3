#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class CircularProgressView;
class UIColor;

// A small turning ring: a circle in circleColor with an arc of
// colorPercent of it in indicatorColor. The ring is a square of the larger
// side of the frame (20 points for a zero frame) at the view's origin;
// setFrame resizes the ring only, so users place the view by constraints on
// its centre and size. Main thread.
class ZUNRingLoadingView : public UIView {
public:
    ZUNRingLoadingView();
    explicit ZUNRingLoadingView(CGRect frame);

    double circleWidth() const { return circleWidth_; }
    // The ring's thickness ratio becomes min(2 × width ÷ side, 1).
    void setCircleWidth(double width);
    double colorPercent() const { return colorPercent_; }
    void setColorPercent(double percent);
    const std::shared_ptr<UIColor>& circleColor() const { return circleColor_; }
    void setCircleColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIColor>& indicatorColor() const { return indicatorColor_; }
    void setIndicatorColor(std::shared_ptr<UIColor> color);
    double roundDuration() const { return roundDuration_; }
    // Takes effect at the next start.
    void setRoundDuration(double duration) { roundDuration_ = duration; }
    double viewWH() const { return viewWH_; }
    void setViewWH(double side) { viewWH_ = side; }
    const std::shared_ptr<CircularProgressView>& ringView() const { return ringView_; }

    // The ring only (see the class comment).
    void setRingFrame(CGRect frame);
    void setNeedsDisplay();
    // One turn per roundDuration, 32767 turns, under "rotationAnimation"
    // (a second start replaces the first).
    void startAnimation();
    void stopAnimation();

private:
    void setDefaultValueWithFrame(CGRect frame);

    double circleWidth_ = 3;
    double colorPercent_ = 0.3;
    std::shared_ptr<UIColor> circleColor_;
    std::shared_ptr<UIColor> indicatorColor_;
    double roundDuration_ = 0.5;
    double viewWH_ = 20;
    std::shared_ptr<CircularProgressView> ringView_;
};
