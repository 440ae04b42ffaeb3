#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/CGPath.h"

// A drawing context over a bitmap (drawn with cairo), with the device's
// conventions:
// - Bitmap contexts (CGBitmapContextCreate) put the origin at the bottom-left
//   corner, y growing upwards; UIKit's image contexts (UIGraphics…) start with
//   a transform that puts it at the top-left, y down, scaled by the scale.
// - CGContextDrawImage draws an image upright in a y-up system: its first row
//   lands at the rectangle's maximum y. In a UIKit context that is upside
//   down; UIImage's drawing calls flip it back.
// - Paths are built in user space, fixed by the transform at the moment each
//   point is added, and used up by fill, stroke and clip.
// - Blend modes composite only inside what is drawn (the shape, the image's
//   rectangle, the clip for gradients): pixels outside keep their value, also
//   for the source-in and destination-in kinds.
// - Global alpha multiplies everything drawn; a transparency layer collects
//   drawing and composites it once, with the alpha and blend mode that were
//   set when it began (inside, both start at their defaults).
// One context is used by one thread at a time.

enum CGBlendMode : int {
    kCGBlendModeNormal = 0,
    kCGBlendModeMultiply,
    kCGBlendModeScreen,
    kCGBlendModeOverlay,
    kCGBlendModeDarken,
    kCGBlendModeLighten,
    kCGBlendModeColorDodge,
    kCGBlendModeColorBurn,
    kCGBlendModeSoftLight,
    kCGBlendModeHardLight,
    kCGBlendModeDifference,
    kCGBlendModeExclusion,
    kCGBlendModeHue,
    kCGBlendModeSaturation,
    kCGBlendModeColor,
    kCGBlendModeLuminosity,
    kCGBlendModeClear,
    kCGBlendModeCopy,
    kCGBlendModeSourceIn,
    kCGBlendModeSourceOut,
    kCGBlendModeSourceAtop,
    kCGBlendModeDestinationOver,
    kCGBlendModeDestinationIn,
    kCGBlendModeDestinationOut,
    kCGBlendModeDestinationAtop,
    kCGBlendModeXOR,
    kCGBlendModePlusDarker,
    kCGBlendModePlusLighter,
};

enum CGLineCap : int { kCGLineCapButt = 0, kCGLineCapRound, kCGLineCapSquare };
enum CGLineJoin : int { kCGLineJoinMiter = 0, kCGLineJoinRound, kCGLineJoinBevel };
enum CGPathDrawingMode : int { kCGPathFill = 0, kCGPathEOFill, kCGPathStroke, kCGPathFillStroke, kCGPathEOFillStroke };
using CGGradientDrawingOptions = unsigned;
inline constexpr CGGradientDrawingOptions kCGGradientDrawsBeforeStartLocation = 1;
inline constexpr CGGradientDrawingOptions kCGGradientDrawsAfterEndLocation = 2;

// Colours at locations 0…1 (evenly spread when no locations are given).
struct CGGradient {
    std::vector<CGColor> colors;
    std::vector<CGFloat> locations;
};
using CGGradientRef = std::shared_ptr<const CGGradient>;
// Null when there are no colours or the counts differ.
CGGradientRef CGGradientCreateWithColors(std::vector<CGColor> colors, std::vector<CGFloat> locations = {});

class CGContext {
public:
    // A transparent bitmap of width × height pixels (null when a side is 0
    // or it exceeds kMaximumPixels), origin at the bottom-left.
    static std::shared_ptr<CGContext> createBitmap(std::size_t width, std::size_t height);
    // UIKit's image context: pixels of size × scale (rounded up), origin at
    // the top-left, user space in points. Opaque ones start black.
    static std::shared_ptr<CGContext> createImageContext(CGSize size, CGFloat scale, bool opaque);

    static constexpr double kMaximumPixels = 64.0 * 1024 * 1024;

    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    bool isOpaque() const { return opaque_; }

    // A copy of the bitmap as it is now.
    CGImageRef makeImage() const;
    // The premultiplied pixel at (x, y) of the bitmap (row 0 at the top) as
    // straight RGBA bytes; {0, 0, 0, 0} outside.
    std::vector<std::uint8_t> pixelAt(std::size_t x, std::size_t y) const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    CGContext(std::size_t width, std::size_t height, bool opaque);
    std::unique_ptr<Impl> impl_;
    std::size_t width_ = 0;
    std::size_t height_ = 0;
    bool opaque_ = false;
};
using CGContextRef = std::shared_ptr<CGContext>;

CGContextRef CGBitmapContextCreate(std::size_t width, std::size_t height);
CGImageRef CGBitmapContextCreateImage(const CGContextRef& c);
std::size_t CGBitmapContextGetWidth(const CGContextRef& c);
std::size_t CGBitmapContextGetHeight(const CGContextRef& c);

// Graphics state. Every function does nothing for a null context.
void CGContextSaveGState(const CGContextRef& c);
void CGContextRestoreGState(const CGContextRef& c);
void CGContextTranslateCTM(const CGContextRef& c, CGFloat tx, CGFloat ty);
void CGContextScaleCTM(const CGContextRef& c, CGFloat sx, CGFloat sy);
void CGContextRotateCTM(const CGContextRef& c, CGFloat angle);
void CGContextConcatCTM(const CGContextRef& c, CGAffineTransform transform);
// User space to pixels (the device's convention: y up from the bottom row).
CGAffineTransform CGContextGetCTM(const CGContextRef& c);
void CGContextSetFillColorWithColor(const CGContextRef& c, CGColor color);
void CGContextSetStrokeColorWithColor(const CGContextRef& c, CGColor color);
void CGContextSetRGBFillColor(const CGContextRef& c, CGFloat r, CGFloat g, CGFloat b, CGFloat a);
void CGContextSetRGBStrokeColor(const CGContextRef& c, CGFloat r, CGFloat g, CGFloat b, CGFloat a);
void CGContextSetLineWidth(const CGContextRef& c, CGFloat width);
void CGContextSetLineCap(const CGContextRef& c, CGLineCap cap);
void CGContextSetLineJoin(const CGContextRef& c, CGLineJoin join);
void CGContextSetLineDash(const CGContextRef& c, CGFloat phase, const std::vector<CGFloat>& lengths);
void CGContextSetAlpha(const CGContextRef& c, CGFloat alpha);
void CGContextSetBlendMode(const CGContextRef& c, CGBlendMode mode);
void CGContextSetShouldAntialias(const CGContextRef& c, bool antialias);
// The shadow that path fills cast from now on (part of the graphics state):
// the shape in the colour, moved by offset in the device's space (a positive
// height moves it up on the device's screen, whatever the transform; offset
// and blur in the context's units, so points at a screen scale) and blurred
// over about blur units (a Gaussian of deviation blur / 2). A transparent
// colour casts none. Glyphs cast the shadow of their shape (colour glyphs
// of their alpha); strokes and images cast none here.
// CGContextSetShadow uses black at a third of full alpha.
void CGContextSetShadowWithColor(const CGContextRef& c, CGSize offset, CGFloat blur, CGColor color);
void CGContextSetShadow(const CGContextRef& c, CGSize offset, CGFloat blur);
// Whether fills and glyphs drawn now cast a shadow.
bool CGContextCastsShadow(const CGContextRef& c);
// Whether painting a transparent source now would change no pixel: the blend
// mode mixes the source into what is there (normal, the separable and
// non-separable modes, source-atop, destination-over and -out, XOR, plus
// lighter and darker), unlike copy, clear and the source-in kinds.
bool CGContextTransparentPaintsNothing(const CGContextRef& c);

// Paths.
void CGContextBeginPath(const CGContextRef& c);
void CGContextAddPath(const CGContextRef& c, const CGPath& path);
void CGContextMoveToPoint(const CGContextRef& c, CGFloat x, CGFloat y);
void CGContextAddLineToPoint(const CGContextRef& c, CGFloat x, CGFloat y);
void CGContextAddCurveToPoint(const CGContextRef& c, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x,
                              CGFloat y);
void CGContextAddRect(const CGContextRef& c, CGRect rect);
void CGContextAddEllipseInRect(const CGContextRef& c, CGRect rect);
void CGContextClosePath(const CGContextRef& c);
bool CGContextIsPathEmpty(const CGContextRef& c);

// Painting.
void CGContextFillPath(const CGContextRef& c);
void CGContextEOFillPath(const CGContextRef& c);
void CGContextStrokePath(const CGContextRef& c);
void CGContextDrawPath(const CGContextRef& c, CGPathDrawingMode mode);
void CGContextFillRect(const CGContextRef& c, CGRect rect);
void CGContextStrokeRect(const CGContextRef& c, CGRect rect);
void CGContextFillEllipseInRect(const CGContextRef& c, CGRect rect);
// Makes the rectangle transparent (whatever the blend mode and alpha).
void CGContextClearRect(const CGContextRef& c, CGRect rect);
void CGContextDrawImage(const CGContextRef& c, CGRect rect, const CGImageRef& image);
// The image upright in the rectangle of a y-down user space (UIKit's): its
// first row at the rectangle's top.
void CGContextDrawImageUpright(const CGContextRef& c, CGRect rect, const CGImageRef& image);
void CGContextDrawLinearGradient(const CGContextRef& c, const CGGradientRef& gradient, CGPoint start, CGPoint end,
                                 CGGradientDrawingOptions options);

// Clipping: intersect the clip with the current path (non-zero or even-odd
// winding) and use the path up.
void CGContextClip(const CGContextRef& c);
void CGContextEOClip(const CGContextRef& c);
void CGContextClipToRect(const CGContextRef& c, CGRect rect);
CGRect CGContextGetClipBoundingBox(const CGContextRef& c);
// Whether clipping to clip (user space) would change nothing of a drawing
// whose outlines lie within extent (user space; glyph outlines at their
// origins, which drawing rounds to whole pixels): the context is upright
// (scaled and moved), draws with a bounded blend mode and no shadow, and
// every pixel the drawing can reach lies wholly inside clip. A null extent
// (nothing drawn) always is.
bool CGContextClipKeepsAllOf(const CGContextRef& c, CGRect clip, CGRect extent);
// Whether a drawing whose outlines lie within extent (user space) would change
// no pixel: the context draws with a bounded blend mode and no shadow, and
// every pixel the drawing can reach lies outside the clip or the bitmap. A
// null extent (nothing drawn) always does.
bool CGContextClipHidesAllOf(const CGContextRef& c, CGRect extent);

void CGContextBeginTransparencyLayer(const CGContextRef& c);
void CGContextEndTransparencyLayer(const CGContextRef& c);
