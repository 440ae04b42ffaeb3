#pragma once
// Colours as plain component values. A colour made from a white level stays
// in the grey space (as the platform keeps it): it equals only grey colours,
// yet still answers getRed() with its RGB equivalent. A pattern colour
// (colorWithPatternImage, made by UIKit's side) tiles its image wherever it
// fills: it has no components (getRed and getWhite fail), and equals only a
// pattern colour of the same image object and alpha.

#include <memory>

#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class CGImage;
class UIImage;

class UIColor : public NSObject {
public:
    enum class Space { White, RGB, Pattern };

    UIColor(Space space, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);

    static std::shared_ptr<UIColor> colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static std::shared_ptr<UIColor> colorWithWhite(CGFloat white, CGFloat alpha);
    static std::shared_ptr<UIColor> colorWithHue(CGFloat hue, CGFloat saturation, CGFloat brightness, CGFloat alpha);
    // The image tiled, upright, from the origin of whatever it fills, at the
    // image's scale; alpha 1. Null for a null image or one without pixels.
    // Defined by the platform's UIKit (link PlatformUIKit to call it).
    static std::shared_ptr<UIColor> colorWithPatternImage(const std::shared_ptr<UIImage>& image);
    // For UIKit's side: a pattern colour of the image whose pixels and scale
    // are given.
    static std::shared_ptr<UIColor> platformPatternColor(std::shared_ptr<UIImage> image,
                                                         std::shared_ptr<const CGImage> pixels, CGFloat scale,
                                                         CGFloat alpha);

    static std::shared_ptr<UIColor> clearColor();      // white 0, alpha 0
    static std::shared_ptr<UIColor> blackColor();      // white 0
    static std::shared_ptr<UIColor> darkGrayColor();   // white 1/3
    static std::shared_ptr<UIColor> grayColor();       // white 0.5
    static std::shared_ptr<UIColor> lightGrayColor();  // white 2/3
    static std::shared_ptr<UIColor> whiteColor();      // white 1
    static std::shared_ptr<UIColor> redColor();
    static std::shared_ptr<UIColor> greenColor();
    static std::shared_ptr<UIColor> blueColor();
    static std::shared_ptr<UIColor> cyanColor();
    static std::shared_ptr<UIColor> yellowColor();
    static std::shared_ptr<UIColor> magentaColor();
    static std::shared_ptr<UIColor> orangeColor();  // 1, 0.5, 0
    static std::shared_ptr<UIColor> purpleColor();  // 0.5, 0, 0.5
    static std::shared_ptr<UIColor> brownColor();   // 0.6, 0.4, 0.2

    // The same colour with another alpha, in the same space.
    std::shared_ptr<UIColor> colorWithAlphaComponent(CGFloat alpha) const;

    // Succeeds for grey and RGB colours (grey colours give equal components),
    // fails for pattern colours (whose components read 0). Null pointers are
    // skipped.
    bool getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const;
    // Succeeds only for grey colours.
    bool getWhite(CGFloat* white, CGFloat* alpha) const;

    Space space() const { return space_; }
    CGFloat red() const { return red_; }
    CGFloat green() const { return green_; }
    CGFloat blue() const { return blue_; }
    CGFloat alpha() const { return alpha_; }
    // The pattern colour's image; null for other colours.
    const std::shared_ptr<UIImage>& patternImage() const { return patternImage_; }

    // The colour as layers keep it: its RGB components and alpha (a pattern
    // colour: its pixels, scale and alpha).
    ::CGColor CGColor() const;
    // Make this the current context's fill colour, stroke colour, or both
    // (nothing without a current context).
    void setFill() const;
    void setStroke() const;
    void set() const;
    // An RGB colour with the components of color.
    static std::shared_ptr<UIColor> colorWithCGColor(const ::CGColor& color);

    // Same space and same components.
    bool isEqual(const UIColor& other) const;
    friend bool operator==(const UIColor& a, const UIColor& b) { return a.isEqual(b); }

private:
    Space space_;
    CGFloat red_, green_, blue_, alpha_;
    std::shared_ptr<UIImage> patternImage_;
    std::shared_ptr<const CGImage> patternPixels_;
    CGFloat patternScale_ = 1;
};
