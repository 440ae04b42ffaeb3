#pragma once
#include <memory>

#include "Platform/QuartzCore/CALayer.h"

class NSAttributedString;

inline constexpr const char* kCAAlignmentNatural = "natural";
inline constexpr const char* kCAAlignmentLeft = "left";
inline constexpr const char* kCAAlignmentRight = "right";
inline constexpr const char* kCAAlignmentCenter = "center";
inline constexpr const char* kCAAlignmentJustified = "justified";
inline constexpr const char* kCATruncationNone = "none";
inline constexpr const char* kCATruncationStart = "start";
inline constexpr const char* kCATruncationEnd = "end";
inline constexpr const char* kCATruncationMiddle = "middle";

// A layer that draws a string or an attributed string. Animatable:
// "fontSize", "foregroundColor".
//
// Drawing (drawInContext, so renderInContext and every picture): the text
// from the top of the bounds, in the bounds' width. A plain string takes the
// layer's font (fontName, else Helvetica; a name no font has: the system
// font) at fontSize, its foreground colour and alignmentMode; an attributed
// string keeps its own attributes, the layer's font, colour and alignment
// filling in what it leaves out. Wrapped text breaks at words within the
// width, lines past the bounds' height left out, and a truncation mode other
// than none shortens the last line shown; unwrapped text keeps each
// paragraph on one line, clipped at the width, or truncated at the start, the
// middle or the end by the truncation mode. The text is drawn into a bitmap of
// the bounds at contentsScale pixels a point (1 unless set, as on the device:
// a layer left at 1 is blurred on a 2× screen) and that bitmap into the
// bounds. The text goes through the platform's text layout and drawing
// (PlatformTextLayout, PlatformTextDrawing).
class CATextLayer : public CALayer {
public:
    static std::shared_ptr<CATextLayer> layer();

    // The plain string, or the attributed string's characters.
    const std::string& string() const { return string_; }
    // Replaces an attributed string.
    void setString(const std::string& string);
    // Null unless set; setting one sets string() to its characters.
    const std::shared_ptr<NSAttributedString>& attributedString() const { return attributedString_; }
    void setAttributedString(std::shared_ptr<NSAttributedString> string);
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

    void drawInContext(const CGContextRef& context) const override;

protected:
    std::shared_ptr<CALayer> makeLayerOfSameKind() const override;
    void copyModelState(const CALayer& model) override;
    PlatformAnimationValue valueForKey(const std::string& key) const override;
    bool setValueForKey(const std::string& key, const PlatformAnimationValue& value) override;

private:
    std::string string_;
    std::shared_ptr<NSAttributedString> attributedString_;
    std::string fontName_;
    CGFloat fontSize_ = 36;
    std::optional<CGColor> foregroundColor_ = CGColorWhite;
    std::string alignmentMode_ = kCAAlignmentNatural;
    bool wrapped_ = false;
    std::string truncationMode_ = kCATruncationNone;
};
