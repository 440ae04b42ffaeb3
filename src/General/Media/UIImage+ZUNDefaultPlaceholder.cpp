#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

// A colour (none: all zero and absent) and a size, as given.
using DefaultPlaceholderExactKey = std::tuple<bool, CGFloat, CGFloat, CGFloat, CGFloat, CGFloat, CGFloat>;

struct DefaultPlaceholderCache {
    // Keyed by the colour's text: colours that read the same share a picture.
    std::unordered_map<std::string, std::shared_ptr<UIImage>> pictures;
    // What the text's entry answered for colours and sizes given before, so
    // that a list asking at every picture skips formatting the text.
    std::map<DefaultPlaceholderExactKey, std::shared_ptr<UIImage>> answered;
    std::shared_ptr<NSObject> observer;
    void clear() {
        pictures.clear();
        answered.clear();
    }
};

DefaultPlaceholderCache& defaultPlaceholderCache() {
    static DefaultPlaceholderCache* cache = [] {
        auto* made = new DefaultPlaceholderCache;
        made->observer = NSNotificationCenter::defaultCenter()->addObserverForName(
            UIApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr,
            [made](const NSNotification&) { made->clear(); });
        return made;
    }();
    return *cache;
}

std::string defaultPlaceholderColorText(const std::shared_ptr<UIColor>& color) {
    if (!color) return "(null)";
    char text[96];
    std::snprintf(text, sizeof text, "UIColor %g %g %g %g", color->red(), color->green(), color->blue(),
                  color->alpha());
    return text;
}

}  // namespace

const char* const ZUNDefaultPlaceholderResourceName = "placeholder";

CGSize zun_sizeOfDefaultPlaceholderSize(ZUNDefaultPlaceholderSize size) {
    return zun_sizeOfDefaultPlaceholderSizeOnScreenOfWidth(size, UIScreen::mainScreen()->bounds().size.width);
}

CGSize zun_sizeOfDefaultPlaceholderSizeOnScreenOfWidth(ZUNDefaultPlaceholderSize size, CGFloat screenWidth) {
    static constexpr double kSides[] = {200, 120, 90, 45};
    if (size > ZUNDefaultPlaceholderSizeTiny) return CGSizeZero;
    double side = std::round(screenWidth / 720.0 * kSides[size]);
    return CGSizeMake(side, side);
}

std::shared_ptr<UIColor> zun_colorOfDefaultPlaceholderType(ZUNDefaultPlaceholderType type) {
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    if (type == ZUNDefaultPlaceholderTypeLight) return sheet->defaultPlaceholderLightForegroundColor();
    if (type == ZUNDefaultPlaceholderTypeDark) return sheet->defaultPlaceholderBlackForegroundColor();
    return nullptr;
}

std::shared_ptr<UIColor> zun_backgroundColorOfDefaultPlaceholderType(ZUNDefaultPlaceholderType type) {
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    return type == ZUNDefaultPlaceholderTypeDark ? sheet->defaultPlaceholderBlackBackgroundColor()
                                                 : sheet->defaultPlaceholderLightBackgroundColor();
}

std::shared_ptr<UIImage> zun_defaultPlaceholderImage(ZUNDefaultPlaceholderType type, ZUNDefaultPlaceholderSize size) {
    return zun_defaultPlaceholderImageWithColor(zun_colorOfDefaultPlaceholderType(type),
                                                zun_sizeOfDefaultPlaceholderSize(size));
}

std::shared_ptr<UIImage> zun_defaultPlaceholderImageWithColor(const std::shared_ptr<UIColor>& color, CGSize size) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& cache = defaultPlaceholderCache();
    const DefaultPlaceholderExactKey exact =
        color ? DefaultPlaceholderExactKey{true,           color->red(), color->green(), color->blue(),
                                           color->alpha(), size.width,   size.height}
              : DefaultPlaceholderExactKey{false, 0, 0, 0, 0, size.width, size.height};
    if (auto answered = cache.answered.find(exact); answered != cache.answered.end()) return answered->second;
    std::string key = defaultPlaceholderColorText(color) + NSStringFromCGSize(size);
    auto found = cache.pictures.find(key);
    if (found == cache.pictures.end()) {
        std::shared_ptr<UIImage> picture = imageFromPDF(ZUNDefaultPlaceholderResourceName, size);
        if (picture) picture = imageMaskedWithColor(*picture, color ? *color : *UIColor::clearColor());
        found = cache.pictures.emplace(std::move(key), std::move(picture)).first;
    }
    cache.answered.emplace(exact, found->second);
    return found->second;
}

void zun_clearDefaultPlaceholderCache() {
    ZUN_ASSERT_MAIN_THREAD();
    defaultPlaceholderCache().clear();
}

bool zun_isDefaultPlaceholderImage(const UIImage& image) {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& [key, picture] : defaultPlaceholderCache().pictures)
        if (picture.get() == &image) return true;
    return false;
}
