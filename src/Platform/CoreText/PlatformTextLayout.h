#pragma once
// The one text layout engine: attributed text in a container becomes lines
// with UTF-16 ranges, positions, metrics and truncation. Labels, text views,
// bounding rectangles and line counts all measure through it.
// docs/platform-text.md describes the rules.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/Foundation/NSRange.h"

class NSAttributedString;

// Widths from this size on count as unlimited: lines are not aligned in them.
inline constexpr CGFloat kPlatformTextUnboundedExtent = 1e7;

struct PlatformTextContainer {
    CGSize size{std::numeric_limits<CGFloat>::max(), std::numeric_limits<CGFloat>::max()};
    NSInteger maximumNumberOfLines = 0;  // 0: no limit
    // A label's mode: when set, every paragraph wraps (by characters for char
    // wrapping, else by words) and the mode applies to the last line shown.
    // When unset, each paragraph follows its own style: wrapping modes wrap,
    // clipping and truncating modes keep the paragraph on one line.
    std::optional<NSLineBreakMode> lineBreakMode;
    bool usesFontLeading = true;
};

// A piece of a line as drawn, left to right.
struct PlatformTextSegment {
    NSRange range;  // characters drawn; for the ellipsis, the characters it hides
    CGFloat x = 0;  // from the line's origin
    CGFloat width = 0;
    bool isEllipsis = false;         // draws "…"
    NSUInteger attributesIndex = 0;  // the character whose attributes the segment takes
};

struct PlatformTextLine {
    NSRange range;         // characters the line stands for, its hard break included
    CGRect rect;           // origin: where the text starts (indent and alignment), top of the line box;
                           // width: advance of the text without hanging white space; height: the line box
    CGFloat baseline = 0;  // y of the baseline
    CGFloat ascent = 0, descent = 0, leading = 0;
    uint32_t firstSegment = 0, segmentCount = 0;  // its pieces in PlatformTextLayout::segments()
    bool isTruncated = false;                     // an ellipsis replaces part of it
};

// What measuring a text needs of its layout: see PlatformTextLayout::measure.
struct PlatformTextMeasurement {
    size_t lineCount = 0;                 // lines().size()
    CGSize usedSize = CGSizeZero;         // usedSize()
    bool isTruncated = false;             // isTruncated()
    CGFloat firstBaseline = 0;            // the first line's baseline below its top (0 without lines)
    CGSize limitedUsedSize = CGSizeZero;  // usedSize() of withLineLimit(text, lineLimit)
};

class PlatformTextLayout {
public:
    PlatformTextLayout() = default;
    PlatformTextLayout(const NSAttributedString& text, const PlatformTextContainer& container);

    const std::vector<PlatformTextLine>& lines() const { return lines_; }
    // The pieces of every line, line after line.
    const std::vector<PlatformTextSegment>& segments() const { return segments_; }
    std::span<const PlatformTextSegment> segments(const PlatformTextLine& line) const {
        return std::span<const PlatformTextSegment>(segments_).subspan(line.firstSegment, line.segmentCount);
    }
    // Width: the widest line measured from the container's leading edge
    // (indents included, alignment not); height: every line fragment with its
    // spacing, at most the container's height unless the first line is taller.
    CGSize usedSize() const { return usedSize_; }
    // The empty line after a final hard break, or a zero rectangle.
    CGRect extraLineFragmentRect() const { return extraLineFragment_; }
    // Whether some text is not shown (line limit or height).
    bool isTruncated() const { return truncated_; }

    // What a line shows, as UTF-8 ("…" for the ellipsis).
    std::string lineText(size_t index, const NSAttributedString& text) const;

    // The container the layout was made in.
    const PlatformTextContainer& container() const { return container_; }
    // The layout of the same text in the same container, at most
    // maximumNumberOfLines lines (0: any): the layout made anew with that
    // limit, reusing this one's lines when it has no limit itself. text must
    // be the text this layout was made from.
    PlatformTextLayout withLineLimit(const NSAttributedString& text, NSInteger maximumNumberOfLines) const;

    // The layout of text in container, measured without keeping it: its
    // line records stay in the thread's working arrays instead of being
    // copied out and freed again. limitedUsedSize is the used size of the
    // layout's withLineLimit(text, lineLimit) (its own used size when lineLimit
    // is 0 or the layout has no more lines). The same numbers as a layout's.
    static PlatformTextMeasurement measure(const NSAttributedString& text, const PlatformTextContainer& container,
                                           NSInteger lineLimit = 0);

    // The measure behind boundingRectWithSize: see NSStringDrawing.h.
    static CGRect boundingRect(const NSAttributedString& text, CGSize size, NSStringDrawingOptions options);

    // The engine asks for line-break opportunities only where a line must
    // break, makes no more of a truncated line than its truncation can show,
    // and withLineLimit reuses lines. With this set it takes the long way:
    // every opportunity found walking forward, every cluster of the rest of
    // the paragraph made, every layout made anew. The layouts are the same
    // either way (tests compare the two).
    // Process-wide; set it while nothing lays text out.
    static void setTakesTheLongWay(bool longWay);

private:
    friend class PlatformTextLayoutBuilder;
    // An empty layout in container, for a builder to fill (its fields set
    // one by one: zeroing the layout first and copying the container over
    // took a string store).
    explicit PlatformTextLayout(const PlatformTextContainer& container) : container_(container) {}
    static bool longWay();
    std::vector<PlatformTextLine> lines_;
    std::vector<PlatformTextSegment> segments_;
    CGSize usedSize_ = CGSizeZero;
    CGRect extraLineFragment_ = CGRectZero;
    PlatformTextContainer container_;
    uint32_t firstCutLine_ = UINT32_MAX;  // the first line clipped or truncated on its own, when any
    bool truncated_ = false;
    bool extraLine_ = false;  // an empty line after a final hard break (extraLineFragment_)
};
