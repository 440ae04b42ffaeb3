#include "Sections/Presents/Exchange/ZUNExchangeSlider.h"

#include <algorithm>
#include <cmath>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/StyleSheets/Areas/ZUNDiamondStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

namespace {

std::int64_t roundedCount(float value) {
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(value + 0.5f));
}

std::shared_ptr<UIImage> joined(std::shared_ptr<UIImage> left, const std::shared_ptr<UIImage>& right) {
    if (!left) return right;
    if (!right) return left;
    return mergeHorizontalImage(*left, *right);
}

}  // namespace

std::shared_ptr<ZUNExchangeSlider> ZUNExchangeSlider::slider() {
    auto slider = std::make_shared<ZUNExchangeSlider>();
    std::weak_ptr<ZUNExchangeSlider> weak = slider;
    slider->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            if (auto strong = weak.lock()) strong->valueChanged();
        },
        UIControlEventValueChanged, "valueChanged");
    slider->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            if (auto strong = weak.lock()) strong->touchUp();
        },
        UIControlEventTouchUpInside | UIControlEventTouchUpOutside, "touchUp");
    return slider;
}

ZUNExchangeSlider::ZUNExchangeSlider() {
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    const auto thumb = UIImage::imageNamed("ic_controlbar_flower");
    setThumbImage(thumb, UIControlStateNormal);
    thumbImageSize_ = thumb ? thumb->size() : CGSizeMake(0, 0);
    heightOfTrack_ = std::min(css->heightOfTrack(), css->visiableFlowerHeight());
    setTrackImageFromSegment();
    setDefault();
    // The filled track reads from the left and the empty one from the right,
    // unscaled, so the segments stay put while the thumb moves.
    setImage(minimumTrackImage(), UIViewContentModeLeft, subviews());
    setImage(maximumTrackImage(), UIViewContentModeRight, subviews());
}

bool ZUNExchangeSlider::setImage(const std::shared_ptr<UIImage>& image, UIViewContentMode contentMode,
                                 const std::vector<std::shared_ptr<UIView>>& subviews) {
    if (!image) return false;
    for (const auto& view : subviews) {
        if (auto imageView = std::dynamic_pointer_cast<UIImageView>(view)) {
            if (imageView->image() != image) continue;
            imageView->setContentMode(contentMode);
            return true;
        }
        if (setImage(image, contentMode, view->subviews())) return true;
    }
    return false;
}

ZUNExchangeSlider::~ZUNExchangeSlider() = default;

void ZUNExchangeSlider::setDefault() {
    setMinimumValue(0);
    countOfSegment_ = 8;
    setMaximumValue(8);
    setValue(1, true);
}

std::uint64_t ZUNExchangeSlider::currentCount() const {
    return static_cast<std::uint64_t>(std::max(0.0f, value() + 0.5f));
}

void ZUNExchangeSlider::setCountOfSegment(std::uint64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    countOfSegment_ = count;
    setMaximumValue(static_cast<float>(count));
    setTrackImageFromSegment();
    std::weak_ptr<ZUNExchangeSlider> weak = self<ZUNExchangeSlider>();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto strong = weak.lock()) strong->setValue(1, true);
    });
}

void ZUNExchangeSlider::valueChanged() {
    if (value() < 1) setValue(1, false);
    if (actionForValueChanged) actionForValueChanged(roundedCount(value()));
}

void ZUNExchangeSlider::touchUp() {
    setValue(static_cast<float>(roundedCount(value())), true);
}

CGFloat ZUNExchangeSlider::segmentWidth() const {
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    if (countOfSegment_ == 0) return 0;
    const auto n = static_cast<CGFloat>(countOfSegment_);
    const CGFloat width = (css->widthOfSlider() - n * css->widthOfTrackGap() - thumbImageSize_.width) / n;
    // Many segments on a narrow track: each keeps one point rather than none.
    return std::max<CGFloat>(1, width);
}

std::shared_ptr<UIImage> ZUNExchangeSlider::minTrackImageFromSegment() const {
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    if (countOfSegment_ == 0 || heightOfTrack_ <= 0) return nullptr;
    const CGFloat h = heightOfTrack_;
    const CGFloat s = segmentWidth();
    const CGFloat t = thumbImageSize_.width;
    const auto& color = *css->minTrackColor();
    const auto strip = imageWithColor(*css->colorOfBackground(), CGSizeMake(2, h));
    const auto gap = imageWithColor(*css->colorOfBackground(), CGSizeMake(css->widthOfTrackGap(), h));
    const auto middle = imageWithColor(color, CGSizeMake(s, h));
    auto end = imageWithColor(color, CGSizeMake(std::max<CGFloat>(1, t / 2 + s - 2), h));
    if (end) end = zun_imageWithLeftCornerRadius(*end, h / 2);
    auto image = joined(strip, end);
    for (std::uint64_t i = 1; i < countOfSegment_; ++i) image = joined(joined(image, gap), middle);
    return image;
}

std::shared_ptr<UIImage> ZUNExchangeSlider::maxTrackImageFromSegment() const {
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    if (countOfSegment_ == 0 || heightOfTrack_ <= 0) return nullptr;
    const CGFloat h = heightOfTrack_;
    const CGFloat s = segmentWidth();
    const CGFloat t = thumbImageSize_.width;
    const auto& color = *css->maxTrackColor();
    const auto strip = imageWithColor(*css->colorOfBackground(), CGSizeMake(2, h));
    const auto gap = imageWithColor(*css->colorOfBackground(), CGSizeMake(css->widthOfTrackGap(), h));
    const auto middle = imageWithColor(color, CGSizeMake(s, h));
    auto end = imageWithColor(color, CGSizeMake(std::max<CGFloat>(1, t / 2 + s - 2), h));
    if (end) end = zun_imageWithRightCornerRadius(*end, h / 2);
    if (countOfSegment_ == 1) return joined(end, strip);
    auto image = gap;
    for (std::uint64_t i = 1; i < countOfSegment_; ++i) image = joined(joined(image, middle), gap);
    return joined(joined(image, end), strip);
}

void ZUNExchangeSlider::setTrackImageFromSegment() {
    setMinimumTrackImage(minTrackImageFromSegment(), UIControlStateNormal);
    setMaximumTrackImage(maxTrackImageFromSegment(), UIControlStateNormal);
}

CGRect ZUNExchangeSlider::trackRectForBounds(CGRect bounds) const {
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    return CGRectMake(0, CGRectGetMidY(bounds) - heightOfTrack_ / 2, css->widthOfSlider(), heightOfTrack_);
}

CGRect ZUNExchangeSlider::thumbRectForBounds(CGRect bounds, CGRect trackRect, float value) const {
    const CGRect standard = UISlider::thumbRectForBounds(bounds, trackRect, value);
    const CGFloat side = ZUNDiamondStyleSheet::currentStyleSheet()->minWidthOfTouchArea();
    return CGRectMake(CGRectGetMidX(standard) - side / 2, CGRectGetMidY(standard) - side / 2, side, side);
}
