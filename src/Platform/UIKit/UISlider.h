#pragma once
#include <map>
#include <memory>

#include "Platform/UIKit/UIControl.h"

class UIImage;
class UIImageView;

// A value between minimum and maximum (clamped). Dragging moves the value
// with the touch across the track and sends ValueChanged (continuously, or
// once at the end when not continuous); setValue from code sends nothing.
//
// Track images: once a minimum (filled) or maximum (empty) track image is
// set, the slider shows it in an image view of its own among its subviews,
// clipped to its frame: the minimum track from the track's start to the
// thumb's centre, the maximum track from there to the track's end. The image
// views stretch their images until the owner sets another content mode.
class UISlider : public UIControl {
public:
    using UIControl::UIControl;

    float value() const { return value_; }
    void setValue(float value);
    void setValue(float value, bool /*animated*/) { setValue(value); }
    float minimumValue() const { return minimum_; }
    void setMinimumValue(float minimum);
    float maximumValue() const { return maximum_; }
    void setMaximumValue(float maximum);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }
    void setThumbImage(std::shared_ptr<UIImage> image, UIControlState state) { thumbImages_[state] = std::move(image); }
    std::shared_ptr<UIImage> thumbImageForState(UIControlState state) const;
    void setMinimumTrackTintColor(std::shared_ptr<UIColor> color) { minimumTrackTint_ = std::move(color); }
    const std::shared_ptr<UIColor>& minimumTrackTintColor() const { return minimumTrackTint_; }
    void setMaximumTrackTintColor(std::shared_ptr<UIColor> color) { maximumTrackTint_ = std::move(color); }
    const std::shared_ptr<UIColor>& maximumTrackTintColor() const { return maximumTrackTint_; }
    void setMinimumTrackImage(std::shared_ptr<UIImage> image, UIControlState state);
    void setMaximumTrackImage(std::shared_ptr<UIImage> image, UIControlState state);
    // The state's image, else the normal state's.
    std::shared_ptr<UIImage> minimumTrackImageForState(UIControlState state) const;
    std::shared_ptr<UIImage> maximumTrackImageForState(UIControlState state) const;

    // Overridable geometry: the track is the bounds' width, 2 points high
    // and vertically centred; the thumb a 31-point square centred on the
    // value's place along the track.
    virtual CGRect trackRectForBounds(CGRect bounds) const;
    virtual CGRect thumbRectForBounds(CGRect bounds, CGRect trackRect, float value) const;

    bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    CGSize intrinsicContentSize() const override { return CGSizeMake(UIViewNoIntrinsicMetric, 31); }
    void layoutSubviews() override;

private:
    void trackTo(const std::shared_ptr<UITouch>& touch);
    // The image view of a track, made when its first image is set.
    std::shared_ptr<UIImageView>& trackView(std::shared_ptr<UIImageView>& view);
    void updateTrackImages();

    float value_ = 0, minimum_ = 0, maximum_ = 1;
    bool continuous_ = true;
    bool changedWhileTracking_ = false;
    std::map<UIControlState, std::shared_ptr<UIImage>> thumbImages_;
    std::shared_ptr<UIColor> minimumTrackTint_, maximumTrackTint_;
    std::map<UIControlState, std::shared_ptr<UIImage>> minimumTrackImages_, maximumTrackImages_;
    std::shared_ptr<UIImageView> minimumTrackView_, maximumTrackView_;
};
