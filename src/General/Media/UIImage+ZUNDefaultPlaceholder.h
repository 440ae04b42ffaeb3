#pragma once

#include <cstdint>
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIColor;
class UIImage;

// The default placeholder: the bundle's vector picture "placeholder" drawn in
// the colour of a placeholder type at one of four size classes. Pictures are
// drawn once per colour and size and kept in a process-wide memory cache
// (emptied on a memory warning). Main thread.
using ZUNDefaultPlaceholderType = std::uint8_t;
inline constexpr ZUNDefaultPlaceholderType ZUNDefaultPlaceholderTypeLight = 0;
inline constexpr ZUNDefaultPlaceholderType ZUNDefaultPlaceholderTypeDark = 1;

using ZUNDefaultPlaceholderSize = std::uint8_t;
inline constexpr ZUNDefaultPlaceholderSize ZUNDefaultPlaceholderSizeLarge = 0;   // 200 of 720
inline constexpr ZUNDefaultPlaceholderSize ZUNDefaultPlaceholderSizeMedium = 1;  // 120 of 720
inline constexpr ZUNDefaultPlaceholderSize ZUNDefaultPlaceholderSizeSmall = 2;   // 90 of 720
inline constexpr ZUNDefaultPlaceholderSize ZUNDefaultPlaceholderSizeTiny = 3;    // 45 of 720

// Square: round(screen width / 720 × n) points; zero above Tiny.
CGSize zun_sizeOfDefaultPlaceholderSize(ZUNDefaultPlaceholderSize size);
// The same on a screen of that width (points).
CGSize zun_sizeOfDefaultPlaceholderSizeOnScreenOfWidth(ZUNDefaultPlaceholderSize size, CGFloat screenWidth);
// The bundle's resource the placeholder is drawn from ("placeholder", type "pdf").
extern const char* const ZUNDefaultPlaceholderResourceName;
// The style sheet's foreground colour of the type; null for other types.
std::shared_ptr<UIColor> zun_colorOfDefaultPlaceholderType(ZUNDefaultPlaceholderType type);
// The style sheet's background colour: the dark one for type 1, the light one otherwise.
std::shared_ptr<UIColor> zun_backgroundColorOfDefaultPlaceholderType(ZUNDefaultPlaceholderType type);
std::shared_ptr<UIImage> zun_defaultPlaceholderImage(ZUNDefaultPlaceholderType type, ZUNDefaultPlaceholderSize size);
// From the cache, or drawn and cached. A null colour draws the picture with
// no colour (a transparent picture of the size).
std::shared_ptr<UIImage> zun_defaultPlaceholderImageWithColor(const std::shared_ptr<UIColor>& color, CGSize size);
void zun_clearDefaultPlaceholderCache();
// Whether the image is one of the default placeholder's pictures the cache
// holds now (what a view shows until, or instead of, the picture it loads).
bool zun_isDefaultPlaceholderImage(const UIImage& image);
