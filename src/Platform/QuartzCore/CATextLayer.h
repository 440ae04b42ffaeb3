#pragma once
#include "Platform/QuartzCore/CALayer.h"

inline constexpr const char* kCAAlignmentNatural = "natural";
inline constexpr const char* kCAAlignmentLeft = "left";
inline constexpr const char* kCAAlignmentRight = "right";
inline constexpr const char* kCAAlignmentCenter = "center";
inline constexpr const char* kCAAlignmentJustified = "justified";
inline constexpr const char* kCATruncationNone = "none";
inline constexpr const char* kCATruncationStart = "start";
inline constexpr const char* kCATruncationEnd = "end";
inline constexpr const char* kCATruncationMiddle = "middle";

// A layer showing a string (as data). Animatable: "fontSize",
// "foregroundColor".
class CATextLayer : public CALayer {
public:
    static std::shared_ptr<CATextLayer> layer();

    const std::string& string() const { return string_; }
    void setString(const std::string& string);
    // The font's name; empty: the default font.
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& name) { fontName_ = name; }
    CGFloat fontSize() const { return fontSize_; }
    void setFontSize(CGFloat size);
    // Default opaque white.
    std::optional<CGColor> foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(std::optional<CGColor> color);
    const std::string& alignmentMode() const { return alignmentMode_; }
    void setAlignmentMode(const std::string& mode) { alignmentMode_ = mode; }
    bool isWrapped() const { return wrapped_; }
    void setWrapped(bool wrapped) { wrapped_ = wrapped; }
    const std::string& truncationMode() const { return truncationMode_; }
    void setTruncationMode(const std::string& mode) { truncationMode_ = mode; }

protected:
    std::shared_ptr<CALayer> makeLayerOfSameKind() const override;
    void copyModelState(const CALayer& model) override;
    PlatformAnimationValue valueForKey(const std::string& key) const override;
    bool setValueForKey(const std::string& key, const PlatformAnimationValue& value) override;

private:
    std::string string_;
    std::string fontName_;
    CGFloat fontSize_ = 36;
    std::optional<CGColor> foregroundColor_ = CGColorWhite;
    std::string alignmentMode_ = kCAAlignmentNatural;
    bool wrapped_ = false;
    std::string truncationMode_ = kCATruncationNone;
};
