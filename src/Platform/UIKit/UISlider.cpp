#include "Platform/UIKit/UISlider.h"

#include <algorithm>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITouch.h"

namespace {

std::shared_ptr<UIImage> imageForState(const std::map<UIControlState, std::shared_ptr<UIImage>>& images,
                                       UIControlState state) {
    if (auto found = images.find(state); found != images.end() && found->second) return found->second;
    auto normal = images.find(UIControlStateNormal);
    return normal != images.end() ? normal->second : nullptr;
}

}  // namespace

void UISlider::setValue(float value) {
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (minimumTrackView_ || maximumTrackView_) setNeedsLayout();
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
    return imageForState(thumbImages_, state);
}

std::shared_ptr<UIImage> UISlider::minimumTrackImageForState(UIControlState state) const {
    return imageForState(minimumTrackImages_, state);
}

std::shared_ptr<UIImage> UISlider::maximumTrackImageForState(UIControlState state) const {
    return imageForState(maximumTrackImages_, state);
}

void UISlider::setMinimumTrackImage(std::shared_ptr<UIImage> image, UIControlState state) {
    minimumTrackImages_[state] = std::move(image);
    trackView(minimumTrackView_);
    updateTrackImages();
}

void UISlider::setMaximumTrackImage(std::shared_ptr<UIImage> image, UIControlState state) {
    maximumTrackImages_[state] = std::move(image);
    trackView(maximumTrackView_);
    updateTrackImages();
}

std::shared_ptr<UIImageView>& UISlider::trackView(std::shared_ptr<UIImageView>& view) {
    if (!view) {
        view = std::make_shared<UIImageView>();
        view->setClipsToBounds(true);
        view->setUserInteractionEnabled(false);
        // Under anything else the slider holds; the minimum track first.
        insertSubview(view, view == minimumTrackView_ || !minimumTrackView_ ? 0 : 1);
        setNeedsLayout();
    }
    return view;
}

void UISlider::updateTrackImages() {
    const UIControlState current = state();
    if (minimumTrackView_) minimumTrackView_->setImage(minimumTrackImageForState(current));
    if (maximumTrackView_) maximumTrackView_->setImage(maximumTrackImageForState(current));
}

void UISlider::layoutSubviews() {
    UIControl::layoutSubviews();
    if (!minimumTrackView_ && !maximumTrackView_) return;
    const CGRect track = trackRectForBounds(bounds());
    const CGFloat split = CGRectGetMidX(thumbRectForBounds(bounds(), track, value_));
    const CGFloat middle = std::clamp(split, CGRectGetMinX(track), CGRectGetMaxX(track));
    if (minimumTrackView_)
        minimumTrackView_->setFrame(
            CGRectMake(track.origin.x, track.origin.y, middle - track.origin.x, track.size.height));
    if (maximumTrackView_)
        maximumTrackView_->setFrame(
            CGRectMake(middle, track.origin.y, CGRectGetMaxX(track) - middle, track.size.height));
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
