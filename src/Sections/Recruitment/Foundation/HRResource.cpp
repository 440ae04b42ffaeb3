#include "Sections/Recruitment/Foundation/HRResource.h"

#include <algorithm>
#include <cstdint>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"

std::shared_ptr<HRResource> HRResource::share() {
    ZUN_ASSERT_MAIN_THREAD();
    static const auto shared = std::make_shared<HRResource>();
    return shared;
}

HRResource::HRResource()
    : textColor(UIColor::blackColor()),
      grayTextColor(red(128, 128, 128, 1)),
      grayLineColor(red(213, 213, 213, 1)),
      titleColor(red(90, 91, 93, 1)),
      font(UIFont::systemFontOfSize(14)),
      smallFont(UIFont::systemFontOfSize(12)),
      lagerFont(UIFont::systemFontOfSize(17)) {
    if (const auto application = UIApplication::sharedApplication()) {
        if (const auto& delegate = application->delegate()) appWindow_ = delegate->window();
    }
}

std::shared_ptr<UIColor> HRResource::red(int red, int green, int blue, float alpha) {
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

std::shared_ptr<UIImage> HRResource::createImageWithColor(const std::shared_ptr<UIColor>& color) {
    if (!color) return nullptr;
    return imageWithColor(*color, CGSizeMake(1, 1));
}

std::shared_ptr<UIColor> HRResource::colorFromHexString(std::string_view text) {
    std::uint64_t value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        // The scanner's 32-bit result saturates: only the low bytes of it count.
        value = std::min<std::uint64_t>((value << 4) | static_cast<std::uint64_t>(digit), 0xFFFFFFFFull);
    }
    return red(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
               static_cast<int>(value & 0xFF), 1);
}

std::shared_ptr<UIImage> HRResource::imageWithTintColor(const std::shared_ptr<UIColor>& color,
                                                        const std::shared_ptr<UIImage>& image) {
    if (!color || !image) return nullptr;
    const CGSize size = image->size();
    const CGRect bounds = CGRectMake(0, 0, size.width, size.height);
    UIGraphicsBeginImageContextWithOptions(size, false, 0);
    color->setFill();
    UIRectFill(bounds);
    image->drawInRect(bounds, kCGBlendModeDestinationIn, 1);
    auto tinted = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return tinted;
}

std::shared_ptr<UIColor> HRResource::viewBackgroundColor() const {
    ZUN_ASSERT_MAIN_THREAD();
    return AppInfo::share()->isCorvaneGame() ? red(242, 242, 242, 1) : red(239, 239, 246, 1);
}

std::shared_ptr<UIColor> HRResource::buttonColor() const {
    ZUN_ASSERT_MAIN_THREAD();
    return AppInfo::share()->isCorvaneGame() ? red(86, 145, 223, 1) : themeColor;
}

std::shared_ptr<UIColor> HRResource::artLabelColor() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (AppInfo::share()->isLockpip() && themeColor) return themeColor;
    return red(219, 78, 72, 1);
}
