#pragma once
// Fonts with synthetic metrics: every value is a fixed factor of the point
// size, rounded to 1/64 point, so layouts are identical on every machine and
// sums of advances are exact. docs/platform-text.md lists the factors.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/PlatformGlyphClass.h"
#include "Platform/Foundation/NSObject.h"

using UIFontWeight = CGFloat;
inline constexpr UIFontWeight UIFontWeightUltraLight = -0.8;
inline constexpr UIFontWeight UIFontWeightThin = -0.6;
inline constexpr UIFontWeight UIFontWeightLight = -0.4;
inline constexpr UIFontWeight UIFontWeightRegular = 0.0;
inline constexpr UIFontWeight UIFontWeightMedium = 0.23;
inline constexpr UIFontWeight UIFontWeightSemibold = 0.3;
inline constexpr UIFontWeight UIFontWeightBold = 0.4;
inline constexpr UIFontWeight UIFontWeightHeavy = 0.56;
inline constexpr UIFontWeight UIFontWeightBlack = 0.62;

class UIFont : public NSObject {
public:
    // What shapes the synthetic metrics of a face.
    struct Face {
        std::string name;
        bool bold = false;              // wider Latin advances
        bool monospaced = false;        // every non-wide character 0.6 em
        bool monospacedDigits = false;  // "1" as wide as the other digits
        bool hasLeading = false;        // named fonts carry a line gap; system fonts do not
    };

    UIFont(Face face, CGFloat pointSize);

    static std::shared_ptr<UIFont> systemFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> systemFontOfSize(CGFloat size, UIFontWeight weight);
    static std::shared_ptr<UIFont> boldSystemFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> monospacedDigitSystemFontOfSize(CGFloat size, UIFontWeight weight);
    // A font installed on the device by its PostScript or family name, or null
    // when no such font exists (callers fall back, as on the device).
    static std::shared_ptr<UIFont> fontWithName(std::string_view name, CGFloat size);
    // The font of attributed text that names none (Helvetica 12).
    static std::shared_ptr<UIFont> defaultFont();

    std::shared_ptr<UIFont> fontWithSize(CGFloat size) const;

    const std::string& fontName() const { return face_.name; }
    CGFloat pointSize() const { return pointSize_; }
    CGFloat ascender() const { return ascender_; }
    CGFloat descender() const { return descender_; }  // negative: below the baseline
    CGFloat leading() const { return leading_; }
    CGFloat capHeight() const { return capHeight_; }
    CGFloat xHeight() const { return xHeight_; }
    CGFloat lineHeight() const { return ascender_ - descender_ + leading_; }
    bool isBold() const { return face_.bold; }

    CGFloat advanceForGlyphClass(PlatformGlyphClass glyphClass) const {
        return advances_[static_cast<size_t>(glyphClass)];
    }

    // Same face and size.
    bool isEqual(const UIFont& other) const;
    friend bool operator==(const UIFont& a, const UIFont& b) { return a.isEqual(b); }

private:
    Face face_;
    CGFloat pointSize_;
    CGFloat ascender_, descender_, leading_, capHeight_, xHeight_;
    std::array<CGFloat, kPlatformGlyphClassCount> advances_{};
};
