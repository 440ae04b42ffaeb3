#include "Support/Indicators/CircularProgressView.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreGraphics/CGPath.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CAShapeLayer.h"

CircularProgressView::CircularProgressView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    trackTintColor_ = UIColor::colorWithWhite(1, 0.3);
    progressTintColor_ = UIColor::whiteColor();
    trackLayer_ = CAShapeLayer::layer();
    progressLayer_ = CAShapeLayer::layer();
    layer()->addSublayer(trackLayer_);
    layer()->addSublayer(progressLayer_);
    updateLayers();
}

void CircularProgressView::setTrackTintColor(std::shared_ptr<UIColor> color) {
    trackTintColor_ = std::move(color);
    updateLayers();
}

void CircularProgressView::setProgressTintColor(std::shared_ptr<UIColor> color) {
    progressTintColor_ = std::move(color);
    updateLayers();
}

void CircularProgressView::setProgress(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    updateLayers();
}

void CircularProgressView::setThicknessRatio(double ratio) {
    thicknessRatio_ = std::clamp(ratio, 0.0, 1.0);
    updateLayers();
}

void CircularProgressView::layoutSubviews() {
    UIView::layoutSubviews();
    updateLayers();
}

void CircularProgressView::updateLayers() {
    const CGRect b = bounds();
    const double radius = std::min(b.size.width, b.size.height) / 2;
    const double thickness = radius * thicknessRatio_;
    // The stroke runs along the middle of the ring.
    const double middle = radius - thickness / 2;
    const CGPoint centre = CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b));
    const double start = -M_PI / 2;
    for (const auto& shape : {trackLayer_, progressLayer_}) {
        shape->setFrame(b);
        shape->setFillColor(std::nullopt);
        shape->setLineWidth(thickness);
    }
    CGPath track;
    track.addArc(centre, middle, start, start + 2 * M_PI, false);
    trackLayer_->setPath(track);
    trackLayer_->setStrokeColor(trackTintColor_ ? std::optional(trackTintColor_->CGColor()) : std::nullopt);
    CGPath arc;
    arc.addArc(centre, middle, start, start + 2 * M_PI * progress_, false);
    progressLayer_->setPath(arc);
    progressLayer_->setStrokeColor(progressTintColor_ ? std::optional(progressTintColor_->CGColor()) : std::nullopt);
}
