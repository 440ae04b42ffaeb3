#pragma once
// The nine parts of a resizable image (UIImage::resizableImageWithCapInsets)
// and how they are drawn into a rectangle of another size: the corners keep
// their size, the sides and the middle span what the caps leave between them,
// tiled (at the image's size, from each part's top-left) or stretched; caps
// that do not fit share the rectangle in their proportion; parts meet on
// whole device pixels. Every bubble, card and button background of the app
// is drawn here, at every drawn frame of a list.
//
// Two drawings of the same cut:
// - drawReference, the plain one: every part painted as an image (a scaled
//   bitmap, or a pattern fill of it), filtered where it is scaled; a tint (a
//   template image) through a transparency layer of the rectangle painted
//   with the tint source-in, then composited.
// - draw, the one the platform uses: what each part holds, found once when
//   the parts are cut, decides how it is painted. A part of one colour is a
//   rectangle filled with that colour; a transparent part paints nothing (in
//   the blend modes where a transparent source changes no pixel); other parts
//   are painted as in the reference (a part whose pixels land one to one on
//   whole device pixels, an @2x picture on a 2× screen, is then copied by the
//   drawing library without filtering). A tint is applied to the parts, once
//   per tint colour (the last four tints kept with the image), so a tinted
//   image is painted part by part as an untinted one, without a layer. Where
//   its assumptions do not hold (a rotated or skewed context, a shadow, a
//   pattern tint) draw paints the reference.
// tests/Platform/UIKit/NinePartImageTests.cpp compares the two, pixel by
// pixel, over a table of images, modes, scales and tints.
//
// Safe from any thread (the parts are cut once; the tinted parts are kept
// under a lock); a context is used by one thread at a time.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/UIGeometry.h"

enum class UIImageResizingMode : long;

class PlatformNinePartImage {
public:
    // The parts of upright (the bitmap as shown, scale pixels a point) cut by
    // the caps (points), on whole pixels.
    PlatformNinePartImage(const CGImageRef& upright, CGFloat scale, UIEdgeInsets caps, UIImageResizingMode mode);

    // Into rect (user space) of the context, in its alpha and blend mode;
    // with a tint, as a template: the tint where the image has ink, its alpha
    // times the image's.
    void draw(const CGContextRef& context, CGRect rect, const std::optional<CGColor>& tint = std::nullopt) const;
    void drawReference(const CGContextRef& context, CGRect rect,
                       const std::optional<CGColor>& tint = std::nullopt) const;

    // Which drawing draw uses, for the whole process (a benchmark pairs the
    // two in one process); Fast unless set.
    enum class Drawing { Fast, Reference };
    static void setDrawing(Drawing drawing);
    static Drawing drawing();

    // What a part holds, found when it is cut.
    enum class Content { None, Pixels, OneColour, Transparent };
    // Row by row from the top-left (corners, sides, middle).
    Content contentOfPart(std::size_t index) const { return parts_[index].content; }

    // The tints whose parts are kept (the latest used), at most kKeptTints.
    static constexpr std::size_t kKeptTints = 4;
    std::size_t keptTints() const;

private:
    struct Part {
        CGImageRef image;  // null where the part is empty; a tiled side with its edges repeated
        Content content = Content::None;
        CGColor colour;  // a part of one colour: that colour
    };
    using Parts = std::array<Part, 9>;

    struct Tinted {
        CGColor tint;
        Parts parts;
    };
    std::shared_ptr<const Tinted> tintedParts(const CGColor& tint) const;
    // Where the parts go in rect: the column and row edges, on whole device
    // pixels where the context neither rotates nor skews.
    void partEdges(const CGContextRef& context, CGRect rect, std::array<CGFloat, 4>& columns,
                   std::array<CGFloat, 4>& rows) const;
    void paintPixels(const CGContextRef& context, const Part& part, std::size_t index, CGRect to) const;
    void drawParts(const CGContextRef& context, CGRect rect, const Parts& parts, bool fast) const;

    CGSize size_;  // points
    CGFloat scale_;
    UIEdgeInsets caps_;
    bool tiled_;
    Parts parts_;

    mutable std::mutex tintedMutex_;
    mutable std::vector<std::shared_ptr<const Tinted>> tinted_;  // the latest used first
};

// A template's plain tinting: what draw paints (an image into rect) drawn
// alone into a transparency layer of the device pixels rect touches (rect
// itself where the context rotates or skews), the tint painted over it
// source-in, the layer composited in the context's alpha and blend mode. The
// layer's bounds are whole pixels and the tint fills all of them, so a pixel
// the image's edge covers in part keeps that coverage once, neither faded by
// a clip again nor left in the image's own colour beside the tint.
void PlatformDrawTintedInLayer(const CGContextRef& context, CGRect rect, const CGColor& tint,
                               const std::function<void()>& draw);
