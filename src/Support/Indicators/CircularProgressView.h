#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class CAShapeLayer;
class UIColor;

// A ring: a track in one colour and, from the top clockwise, the progress's
// share of it in another. The ring's thickness is thicknessRatio × the
// radius (1: a full disc). Drawn by two shape layers over the view's bounds,
// rebuilt on every change and layout. Main thread.
class CircularProgressView : public UIView {
public:
    explicit CircularProgressView(CGRect frame);

    const std::shared_ptr<UIColor>& trackTintColor() const { return trackTintColor_; }
    void setTrackTintColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIColor>& progressTintColor() const { return progressTintColor_; }
    void setProgressTintColor(std::shared_ptr<UIColor> color);
    double progress() const { return progress_; }
    // Limited to 0…1.
    void setProgress(double progress);
    double thicknessRatio() const { return thicknessRatio_; }
    // Limited to 0…1.
    void setThicknessRatio(double ratio);

    const std::shared_ptr<CAShapeLayer>& trackLayer() const { return trackLayer_; }
    const std::shared_ptr<CAShapeLayer>& progressLayer() const { return progressLayer_; }

    void layoutSubviews() override;

private:
    void updateLayers();

    std::shared_ptr<UIColor> trackTintColor_;
    std::shared_ptr<UIColor> progressTintColor_;
    double progress_ = 0;
    double thicknessRatio_ = 0.3;
    std::shared_ptr<CAShapeLayer> trackLayer_;
    std::shared_ptr<CAShapeLayer> progressLayer_;
};
