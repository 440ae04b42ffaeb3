#include "Platform/CoreText/UIColor.h"

#include "Platform/CoreGraphics/PlatformGraphicsStack.h"

#include <algorithm>
#include <cmath>

namespace {
CGFloat clampUnit(CGFloat v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
}
}  // namespace

UIColor::UIColor(Space space, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
    : space_(space), red_(red), green_(green), blue_(blue), alpha_(clampUnit(alpha)) {}

std::shared_ptr<UIColor> UIColor::colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return std::make_shared<UIColor>(Space::RGB, red, green, blue, alpha);
}

std::shared_ptr<UIColor> UIColor::colorWithWhite(CGFloat white, CGFloat alpha) {
    return std::make_shared<UIColor>(Space::White, white, white, white, alpha);
}

std::shared_ptr<UIColor> UIColor::colorWithHue(CGFloat hue, CGFloat saturation, CGFloat brightness, CGFloat alpha) {
    // Hue wraps around the circle; saturation and brightness are limited to 0…1.
    CGFloat h = std::isfinite(hue) ? hue - std::floor(hue) : 0;
    const CGFloat s = clampUnit(saturation), v = clampUnit(brightness);
    h *= 6;
    const int sector = static_cast<int>(h) % 6;
    const CGFloat f = h - std::floor(h);
    const CGFloat p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return colorWithRed(v, t, p, alpha);
        case 1:
            return colorWithRed(q, v, p, alpha);
        case 2:
            return colorWithRed(p, v, t, alpha);
        case 3:
            return colorWithRed(p, q, v, alpha);
        case 4:
            return colorWithRed(t, p, v, alpha);
        default:
            return colorWithRed(v, p, q, alpha);
    }
}

std::shared_ptr<UIColor> UIColor::platformPatternColor(std::shared_ptr<UIImage> image,
                                                       std::shared_ptr<const CGImage> pixels, CGFloat scale,
                                                       CGFloat alpha) {
    if (!image || !pixels) return nullptr;
    auto color = std::make_shared<UIColor>(Space::Pattern, 0, 0, 0, alpha);
    color->patternImage_ = std::move(image);
    color->patternPixels_ = std::move(pixels);
    color->patternScale_ = scale > 0 ? scale : 1;
    return color;
}

std::shared_ptr<UIColor> UIColor::clearColor() {
    return colorWithWhite(0, 0);
}
std::shared_ptr<UIColor> UIColor::blackColor() {
    return colorWithWhite(0, 1);
}
std::shared_ptr<UIColor> UIColor::darkGrayColor() {
    return colorWithWhite(1.0 / 3.0, 1);
}
std::shared_ptr<UIColor> UIColor::grayColor() {
    return colorWithWhite(0.5, 1);
}
std::shared_ptr<UIColor> UIColor::lightGrayColor() {
    return colorWithWhite(2.0 / 3.0, 1);
}
std::shared_ptr<UIColor> UIColor::whiteColor() {
    return colorWithWhite(1, 1);
}
std::shared_ptr<UIColor> UIColor::redColor() {
    return colorWithRed(1, 0, 0, 1);
}
std::shared_ptr<UIColor> UIColor::greenColor() {
    return colorWithRed(0, 1, 0, 1);
}
std::shared_ptr<UIColor> UIColor::blueColor() {
    return colorWithRed(0, 0, 1, 1);
}
std::shared_ptr<UIColor> UIColor::cyanColor() {
    return colorWithRed(0, 1, 1, 1);
}
std::shared_ptr<UIColor> UIColor::yellowColor() {
    return colorWithRed(1, 1, 0, 1);
}
std::shared_ptr<UIColor> UIColor::magentaColor() {
    return colorWithRed(1, 0, 1, 1);
}
std::shared_ptr<UIColor> UIColor::orangeColor() {
    return colorWithRed(1, 0.5, 0, 1);
}
std::shared_ptr<UIColor> UIColor::purpleColor() {
    return colorWithRed(0.5, 0, 0.5, 1);
}
std::shared_ptr<UIColor> UIColor::brownColor() {
    return colorWithRed(0.6, 0.4, 0.2, 1);
}

std::shared_ptr<UIColor> UIColor::colorWithAlphaComponent(CGFloat alpha) const {
    if (space_ == Space::Pattern) return platformPatternColor(patternImage_, patternPixels_, patternScale_, alpha);
    return std::make_shared<UIColor>(space_, red_, green_, blue_, alpha);
}

bool UIColor::getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const {
    if (red) *red = red_;
    if (green) *green = green_;
    if (blue) *blue = blue_;
    if (alpha) *alpha = alpha_;
    return space_ != Space::Pattern;
}

bool UIColor::getWhite(CGFloat* white, CGFloat* alpha) const {
    if (space_ != Space::White) return false;
    if (white) *white = red_;
    if (alpha) *alpha = alpha_;
    return true;
}

void UIColor::setFill() const {
    CGContextSetFillColorWithColor(PlatformGraphicsStack::current(), CGColor());
}

void UIColor::setStroke() const {
    CGContextSetStrokeColorWithColor(PlatformGraphicsStack::current(), CGColor());
}

void UIColor::set() const {
    setFill();
    setStroke();
}

::CGColor UIColor::CGColor() const {
    ::CGColor color;
    if (space_ == Space::Pattern) {
        color.alpha = alpha_;
        color.pattern = patternPixels_;
        color.patternScale = patternScale_;
        return color;
    }
    getRed(&color.red, &color.green, &color.blue, &color.alpha);
    return color;
}

std::shared_ptr<UIColor> UIColor::colorWithCGColor(const ::CGColor& color) {
    return colorWithRed(color.red, color.green, color.blue, color.alpha);
}

bool UIColor::isEqual(const UIColor& other) const {
    if (space_ == Space::Pattern || other.space_ == Space::Pattern) {
        return space_ == other.space_ && patternImage_.get() == other.patternImage_.get() && alpha_ == other.alpha_;
    }
    return space_ == other.space_ && red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ &&
           alpha_ == other.alpha_;
}
