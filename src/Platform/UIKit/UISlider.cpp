#include "Platform/UIKit/UISlider.h"

#include <algorithm>

#include "Platform/UIKit/UITouch.h"

void UISlider::setValue(float value) {
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
}

void UISlider::setMinimumValue(float minimum) {
    minimum_ = minimum;
    if (maximum_ < minimum_) maximum_ = minimum_;
    setValue(value_);
}

void UISlider::setMaximumValue(float maximum) {
    maximum_ = maximum;
    if (minimum_ > maximum_) minimum_ = maximum_;
    setValue(value_);
}

std::shared_ptr<UIImage> UISlider::thumbImageForState(UIControlState state) const {
    if (auto found = thumbImages_.find(state); found != thumbImages_.end() && found->second) return found->second;
    auto normal = thumbImages_.find(UIControlStateNormal);
    return normal != thumbImages_.end() ? normal->second : nullptr;
}

CGRect UISlider::trackRectForBounds(CGRect bounds) const {
    return CGRectMake(bounds.origin.x, CGRectGetMidY(bounds) - 1, bounds.size.width, 2);
}

CGRect UISlider::thumbRectForBounds(CGRect, CGRect track, float value) const {
    float span = maximum_ - minimum_;
    CGFloat fraction = span > 0 ? (value - minimum_) / span : 0;
    CGFloat x = track.origin.x + fraction * track.size.width;
    return CGRectMake(x - 15.5, CGRectGetMidY(track) - 15.5, 31, 31);
}

void UISlider::trackTo(const std::shared_ptr<UITouch>& touch) {
    CGRect track = trackRectForBounds(bounds());
    if (track.size.width <= 0) return;
    CGFloat fraction = (touch->locationInView(self<UISlider>()).x - track.origin.x) / track.size.width;
    float before = value_;
    setValue(minimum_ + static_cast<float>(std::clamp<CGFloat>(fraction, 0, 1)) * (maximum_ - minimum_));
    if (value_ == before) return;
    changedWhileTracking_ = true;
    if (continuous_) sendActionsForControlEvents(UIControlEventValueChanged);
}

bool UISlider::beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    changedWhileTracking_ = false;
    trackTo(touch);
    return true;
}

bool UISlider::continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    trackTo(touch);
    return true;
}

void UISlider::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    trackTo(touch);
    if (!continuous_ && changedWhileTracking_) sendActionsForControlEvents(UIControlEventValueChanged);
}
