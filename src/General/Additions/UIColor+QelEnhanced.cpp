#include "General/Additions/UIColor+QelEnhanced.h"

#include <stdlib.h>

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"

namespace {

int colorHexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A scanner's hexadecimal read: saturates at all ones; 0 without digits.
std::uint32_t colorScanHex(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == '#') ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int digit = colorHexDigitValue(text[i]);
        if (digit < 0) break;
        value = value * 16 + std::uint64_t(digit);
        if (value > 0xFFFFFFFFull) value = 0x100000000ull;  // stays saturated
    }
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : std::uint32_t(value);
}

}  // namespace

std::shared_ptr<UIColor> colorWithHex(std::uint32_t hex, CGFloat alpha) {
    return UIColor::colorWithRed(CGFloat((hex >> 16) & 0xFF) / 255.0, CGFloat((hex >> 8) & 0xFF) / 255.0,
                                 CGFloat(hex & 0xFF) / 255.0, alpha);
}

std::shared_ptr<UIColor> colorWithHex(std::uint32_t hex) {
    return colorWithHex(hex, 1);
}

std::shared_ptr<UIColor> colorWithHexString(std::string_view text, CGFloat alpha) {
    return colorWithHex(colorScanHex(text), alpha);
}

std::shared_ptr<UIColor> colorWithHexString(std::string_view text) {
    return colorWithHexString(text, 1);
}

std::shared_ptr<UIColor> randomSolidColor() {
    return colorWithHex(arc4random() % 0xFFFFFFu);
}

std::shared_ptr<UIColor> homePageTabColor() {
    static const std::shared_ptr<UIColor> color =
        UIColor::colorWithPatternImage(UIImage::imageNamed("home_navigation_tab_bg"));
    return color;
}

std::shared_ptr<UIColor> colorCoveredWithColor(const UIColor& color, const UIColor& cover, CGBlendMode blendMode) {
    auto context = CGBitmapContextCreate(10, 10);
    CGRect all = CGRectMake(0, 0, 10, 10);
    CGContextSetFillColorWithColor(context, color.CGColor());
    CGContextFillRect(context, all);
    CGContextSetBlendMode(context, blendMode);
    CGContextSetFillColorWithColor(context, cover.CGColor());
    CGContextFillRect(context, all);
    auto bitmap = CGBitmapContextCreateImage(context);
    std::uint32_t argb = bitmap->premultipliedARGB()[0];
    return UIColor::colorWithRed(CGFloat((argb >> 16) & 0xFF) / 255.0, CGFloat((argb >> 8) & 0xFF) / 255.0,
                                 CGFloat(argb & 0xFF) / 255.0, CGFloat(argb >> 24) / 255.0);
}
