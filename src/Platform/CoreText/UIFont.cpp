#include "Platform/CoreText/UIFont.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Every metric is rounded to 1/64 point: sums of advances stay exact.
CGFloat quantize(CGFloat value) {
    return std::round(value * 64.0) / 64.0;
}

CGFloat sanitizeSize(CGFloat size) {
    return std::isfinite(size) && size > 0 ? size : 0;
}

struct NamedFace {
    std::string_view name;       // as asked for
    std::string_view canonical;  // the PostScript name the font reports
    bool bold, monospaced, hasLeading;
};

// The fonts a device has besides the system font. Family names resolve to
// their regular face.
constexpr NamedFace kNamedFaces[] = {
    {"Helvetica", "Helvetica", false, false, true},
    {"Helvetica-Bold", "Helvetica-Bold", true, false, true},
    {"HelveticaNeue", "HelveticaNeue", false, false, true},
    {"Helvetica Neue", "HelveticaNeue", false, false, true},
    {"HelveticaNeue-Light", "HelveticaNeue-Light", false, false, true},
    {"HelveticaNeue-Medium", "HelveticaNeue-Medium", false, false, true},
    {"HelveticaNeue-Bold", "HelveticaNeue-Bold", true, false, true},
    {"Arial", "ArialMT", false, false, true},
    {"ArialMT", "ArialMT", false, false, true},
    {"Arial-BoldMT", "Arial-BoldMT", true, false, true},
    {"Courier", "Courier", false, true, true},
    {"Courier-Bold", "Courier-Bold", true, true, true},
    {"Courier New", "CourierNewPSMT", false, true, true},
    {"CourierNewPSMT", "CourierNewPSMT", false, true, true},
    {"CourierNewPS-BoldMT", "CourierNewPS-BoldMT", true, true, true},
    {"Menlo", "Menlo-Regular", false, true, true},
    {"Menlo-Regular", "Menlo-Regular", false, true, true},
    {"Menlo-Bold", "Menlo-Bold", true, true, true},
    {"PingFang SC", "PingFangSC-Regular", false, false, false},
    {"PingFangSC-Light", "PingFangSC-Light", false, false, false},
    {"PingFangSC-Regular", "PingFangSC-Regular", false, false, false},
    {"PingFangSC-Medium", "PingFangSC-Medium", false, false, false},
    {"PingFangSC-Semibold", "PingFangSC-Semibold", true, false, false},
};

constexpr std::string_view kSystemFamily = ".SFUIText";
constexpr std::string_view kMonospacedDigitSuffix = "-MonospacedDigit";

struct SystemWeight {
    std::string_view suffix;
    UIFontWeight from;  // lowest weight of this face
    bool bold;
};
// Heaviest first: a weight takes the first face it reaches.
constexpr SystemWeight kSystemWeights[] = {
    {"-Bold", UIFontWeightBold, true},
    {"-Semibold", UIFontWeightSemibold, true},
    {"-Medium", UIFontWeightMedium, false},
    {"", UIFontWeightRegular, false},
    {"-Light", -std::numeric_limits<double>::infinity(), false},
};

UIFont::Face systemFace(UIFontWeight weight, bool monospacedDigits) {
    if (std::isnan(weight)) weight = UIFontWeightRegular;
    for (const auto& w : kSystemWeights) {
        if (weight >= w.from) {
            UIFont::Face face;
            face.name = std::string(kSystemFamily) + std::string(w.suffix);
            if (monospacedDigits) face.name += kMonospacedDigitSuffix;
            face.bold = w.bold;
            face.monospacedDigits = monospacedDigits;
            return face;
        }
    }
    return {};
}

// System faces by name, so that fontWithName(font->fontName()) gives the font back.
bool systemFaceNamed(std::string_view name, UIFont::Face& face) {
    if (name.substr(0, kSystemFamily.size()) != kSystemFamily) return false;
    std::string_view rest = name.substr(kSystemFamily.size());
    bool digits = false;
    if (rest.size() >= kMonospacedDigitSuffix.size() &&
        rest.substr(rest.size() - kMonospacedDigitSuffix.size()) == kMonospacedDigitSuffix) {
        digits = true;
        rest.remove_suffix(kMonospacedDigitSuffix.size());
    }
    for (const auto& w : kSystemWeights) {
        if (rest == w.suffix) {
            face = systemFace(w.from, digits);
            return true;
        }
    }
    return false;
}

// Advance factors (em) of the regular Latin faces; bold faces add 0.05 to the
// Latin classes. docs/platform-text.md mirrors this table.
constexpr CGFloat kRegularAdvance[kPlatformGlyphClassCount] = {
    0.0,   // Zero
    0.25,  // Space
    1.0,   // Tab (four spaces)
    0.28,  // Narrow
    0.45,  // DigitOne
    0.55,  // Digit
    0.55,  // Lower
    0.65,  // Upper
    0.85,  // WideLatin
    0.45,  // Symbol
    0.55,  // Other
    1.0,   // FullWidth
    1.2,   // Emoji
};
constexpr CGFloat kBoldExtra = 0.05;
constexpr CGFloat kMonospacedAdvance = 0.6;

bool isLatinClass(PlatformGlyphClass c) {
    return c >= PlatformGlyphClass::Narrow && c <= PlatformGlyphClass::Other;
}

}  // namespace

UIFont::UIFont(Face face, CGFloat pointSize) : face_(std::move(face)), pointSize_(sanitizeSize(pointSize)) {
    const CGFloat s = pointSize_;
    ascender_ = quantize(0.95 * s);
    descender_ = -quantize(0.25 * s);
    leading_ = face_.hasLeading ? quantize(0.05 * s) : 0.0;
    capHeight_ = quantize(0.7 * s);
    xHeight_ = quantize(0.5 * s);
    for (int i = 0; i < kPlatformGlyphClassCount; ++i) {
        const auto c = static_cast<PlatformGlyphClass>(i);
        CGFloat factor = kRegularAdvance[i];
        if (face_.monospaced) {
            if (c == PlatformGlyphClass::Tab) {
                factor = 4 * kMonospacedAdvance;
            } else if (c == PlatformGlyphClass::Space || isLatinClass(c)) {
                factor = kMonospacedAdvance;
            }
        } else {
            if (c == PlatformGlyphClass::DigitOne && face_.monospacedDigits) {
                factor = kRegularAdvance[static_cast<int>(PlatformGlyphClass::Digit)];
            }
            if (face_.bold && isLatinClass(c)) factor += kBoldExtra;
        }
        advances_[i] = quantize(factor * s);
    }
}

std::shared_ptr<UIFont> UIFont::systemFontOfSize(CGFloat size) {
    return systemFontOfSize(size, UIFontWeightRegular);
}

std::shared_ptr<UIFont> UIFont::systemFontOfSize(CGFloat size, UIFontWeight weight) {
    return std::make_shared<UIFont>(systemFace(weight, false), size);
}

std::shared_ptr<UIFont> UIFont::boldSystemFontOfSize(CGFloat size) {
    return systemFontOfSize(size, UIFontWeightBold);
}

std::shared_ptr<UIFont> UIFont::monospacedDigitSystemFontOfSize(CGFloat size, UIFontWeight weight) {
    return std::make_shared<UIFont>(systemFace(weight, true), size);
}

std::shared_ptr<UIFont> UIFont::fontWithName(std::string_view name, CGFloat size) {
    Face face;
    if (systemFaceNamed(name, face)) return std::make_shared<UIFont>(std::move(face), size);
    for (const auto& named : kNamedFaces) {
        if (named.name == name) {
            face.name = std::string(named.canonical);
            face.bold = named.bold;
            face.monospaced = named.monospaced;
            face.hasLeading = named.hasLeading;
            return std::make_shared<UIFont>(std::move(face), size);
        }
    }
    return nullptr;
}

std::shared_ptr<UIFont> UIFont::defaultFont() {
    static const std::shared_ptr<UIFont> font = fontWithName("Helvetica", 12);
    return font;
}

std::shared_ptr<UIFont> UIFont::fontWithSize(CGFloat size) const {
    return std::make_shared<UIFont>(face_, size);
}

bool UIFont::isEqual(const UIFont& other) const {
    return face_.name == other.face_.name && pointSize_ == other.pointSize_;
}
