#include "Platform/CoreText/PlatformTextDrawing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/CoreGraphics/CGFont.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSTextAttachment.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/PlatformTextUnicode.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

bool textDrawingUnderCI() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

PlatformTextDrawing::Face textDrawingFindFace() {
    PlatformTextDrawing::Face face;
    std::string missing;
    if (const char* path = std::getenv("ZUN_TEXT_FONT"); path && *path) {
        face.font = CGFont::createWithPath(path);
        if (face.font) {
            face.description = std::string(path) + " (ZUN_TEXT_FONT)";
            return face;
        }
        missing = std::string("the font file ") + path + " named by ZUN_TEXT_FONT cannot be read";
    } else {
        face.font = CGFont::createWithFontName(PlatformTextDrawing::kFontFamily);
        if (face.font) {
            face.description = face.font->familyName() + " (" + face.font->path() + ")";
            return face;
        }
        missing = std::string("the font ") + PlatformTextDrawing::kFontFamily + " (Debian package " +
                  PlatformTextDrawing::kFontPackage + ", installed by scripts/setup) is not installed";
    }
    if (textDrawingUnderCI()) {
        std::fprintf(stderr, "text drawing: %s; pictures of text cannot be drawn\n", missing.c_str());
        std::fflush(stderr);
        std::abort();
    }
    face.isFallback = true;
    face.font = CGFont::createWithGenericFamily("sans-serif");
    face.description = face.font ? "fallback " + face.font->familyName() + " (" + face.font->path() + ")"
                                 : std::string("fallback: boxes (no font at all)");
    std::fprintf(stderr, "text drawing: %s; drawing text with %s\n", missing.c_str(), face.description.c_str());
    return face;
}

// What a stretch of text draws with.
struct TextDrawingStyle {
    const UIFont* font = nullptr;
    CGColor color = CGColorBlack;
    CGColor background{};
    bool hasBackground = false;
    CGFloat kern = 0;
    CGFloat baselineOffset = 0;
    long underline = 0;
    long strikethrough = 0;
    bool attachment = false;
};

CGFloat textDrawingFinite(double v) {
    return std::isfinite(v) ? static_cast<CGFloat>(v) : 0;
}

TextDrawingStyle textDrawingStyle(const NSAttributeDictionary& attributes) {
    TextDrawingStyle s;
    auto font = NSAttributeValueForName(attributes, NSFontAttributeName).object<UIFont>();
    s.font = font ? font.get() : UIFont::defaultFont().get();  // attributes and the default font outlive the draw
    if (auto color = NSAttributeValueForName(attributes, NSForegroundColorAttributeName).object<UIColor>())
        s.color = color->CGColor();
    if (auto background = NSAttributeValueForName(attributes, NSBackgroundColorAttributeName).object<UIColor>()) {
        s.background = background->CGColor();
        s.hasBackground = s.background.alpha > 0;
    }
    s.kern = textDrawingFinite(NSAttributeValueForName(attributes, NSKernAttributeName).doubleValue());
    s.baselineOffset =
        textDrawingFinite(NSAttributeValueForName(attributes, NSBaselineOffsetAttributeName).doubleValue());
    s.underline = NSAttributeValueForName(attributes, NSUnderlineStyleAttributeName).integerValue();
    s.strikethrough = NSAttributeValueForName(attributes, NSStrikethroughStyleAttributeName).integerValue();
    s.attachment = NSAttributeValueForName(attributes, NSAttachmentAttributeName).object<NSTextAttachment>() != nullptr;
    return s;
}

std::atomic<bool> textDrawingRunsOneByOne{false};

bool textDrawingSameColor(const CGColor& a, const CGColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Glyphs go to cairo in runs of one font, size, colour and horizontal scale,
// one call a run. The layout narrows each glyph wider than its box on its
// own, so a line mixes several scales; consecutive glyphs of one style make a
// run as they come, and runs whose glyphs cannot share a pixel with any glyph
// drawn since are drawn together with earlier runs of their style.
//
// A run is composited glyph by glyph, or, where cairo finds glyph boxes of
// one call overlapping, through one mask that adds their coverage. Either way
// a pixel that only one glyph reaches gets exactly that glyph's coverage
// over it, whichever call draws it and in whatever order. So runs are only
// put together while every glyph waiting to be drawn keeps to its own pixels
// (same baseline, device columns apart, counting the rounding of glyph
// positions to whole pixels, the outline's control box and synthetic bold);
// a run whose glyphs reach each other's pixels, or that touches the waiting
// ones, is drawn on its own, in order, exactly as it came. The picture is
// the same pixel for pixel as drawing every run in turn, with fewer calls.
class GlyphRunDrawer {
public:
    // glyphCount: how many glyphs may come, the room a run's buffers start with.
    GlyphRunDrawer(const CGContextRef& context, std::shared_ptr<CGFont> regular, std::size_t glyphCount)
        : context_(context), regular_(std::move(regular)), glyphCount_(glyphCount) {
        const CGAffineTransform ctm = CGContextGetCTM(context_);
        // Columns are only worked out for upright contexts (scaled and moved).
        tracked_ = ctm.b == 0 && ctm.c == 0 && ctm.a > 0 && std::isfinite(ctm.a) && std::isfinite(ctm.tx) &&
                   !textDrawingRunsOneByOne.load(std::memory_order_relaxed);
        deviceScale_ = ctm.a;
        deviceX_ = ctm.tx;
    }
    ~GlyphRunDrawer() { flush(); }

    // A glyph with its metrics (from the regular face: bold draws the same
    // outline emboldened).
    void add(bool bold, CGFloat size, const CGColor& color, double scale, CGGlyph glyph,
             const CGFont::GlyphMetrics& metrics, CGPoint position) {
        if (!run_.glyphs.empty() && !run_.sameStyle(bold, size, scale, color)) endRun();
        if (run_.glyphs.empty()) {
            if (run_.glyphs.capacity() == 0) {
                run_.glyphs.reserve(glyphCount_);
                run_.positions.reserve(glyphCount_);
            }
            run_.bold = bold;
            run_.size = size;
            run_.scale = scale;
            run_.color = color;
            runBaseline_ = position.y;
            runApart_ = tracked_;
        }
        if (runApart_) {
            double left = 0, right = 0;
            columnsOf(metrics, position.x, size, scale, bold, &left, &right);
            if (position.y != runBaseline_ || !std::isfinite(left) || !std::isfinite(right) ||
                (!run_.glyphs.empty() && left < runRight_)) {
                runApart_ = false;
            } else {
                if (run_.glyphs.empty()) runLeft_ = left;
                runRight_ = run_.glyphs.empty() ? right : std::max(runRight_, right);
            }
        }
        run_.glyphs.push_back(glyph);
        run_.positions.push_back(position);
    }

    // Draws everything added so far (before backgrounds or lines go over or
    // under it).
    void flush() {
        endRun();
        drawWaiting();
        if (saved_) CGContextRestoreGState(context_);
        saved_ = false;
    }

private:
    struct Run {
        bool bold = false;
        CGFloat size = 0;
        double scale = 1;
        CGColor color = CGColorBlack;
        std::vector<CGGlyph> glyphs;
        std::vector<CGPoint> positions;
        bool sameStyle(bool b, CGFloat s, double k, const CGColor& c) const {
            return b == bold && s == size && k == scale && textDrawingSameColor(c, color);
        }
    };

    // The device columns [left, right) a glyph's pixels can reach.
    void columnsOf(const CGFont::GlyphMetrics& ink, CGFloat x, CGFloat size, double scale, bool bold, double* left,
                   double* right) const {
        const double em = size * deviceScale_;
        // FreeType's synthetic bold widens an outline by at most 1/24 em.
        const double widening = bold ? em / 24 : 0;
        const double origin = deviceX_ + x * deviceScale_;
        // Origins are rounded to whole pixels (half a pixel either way); the
        // outline's box is widened to whole pixels and kept in 1/64 pixels.
        *left = std::floor(origin + ink.inkLeft * em * scale - widening - 0.5 - 1.0 / 16);
        *right = std::ceil(origin + ink.inkRight * em * scale + widening + 0.5 + 1.0 / 16);
    }

    void endRun() {
        if (run_.glyphs.empty()) return;
        if (runApart_ && !waiting_.empty() && runBaseline_ == waitingBaseline_ && runLeft_ >= waitingRight_) {
            auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const Run& r) {
                return r.sameStyle(run_.bold, run_.size, run_.scale, run_.color);
            });
            if (same == waiting_.end()) {
                waiting_.push_back(std::move(run_));
            } else {
                same->glyphs.insert(same->glyphs.end(), run_.glyphs.begin(), run_.glyphs.end());
                same->positions.insert(same->positions.end(), run_.positions.begin(), run_.positions.end());
            }
            waitingRight_ = std::max(waitingRight_, runRight_);
        } else {
            drawWaiting();
            if (runApart_) {
                waiting_.push_back(std::move(run_));
                waitingBaseline_ = runBaseline_;
                waitingRight_ = runRight_;
            } else {
                draw(run_);
            }
        }
        // A run drawn keeps its buffers for the next one (a run moved to the
        // waiting ones left none).
        run_.glyphs.clear();
        run_.positions.clear();
    }

    void drawWaiting() {
        for (const Run& run : waiting_) draw(run);
        waiting_.clear();
    }

    void draw(const Run& run) {
        if (run.bold && !boldFont_) boldFont_ = regular_->boldVariant();
        if (!saved_) CGContextSaveGState(context_);  // restored by flush
        saved_ = true;
        CGContextSetFont(context_, run.bold ? boldFont_ : regular_);
        CGContextSetFontSize(context_, run.size);
        CGContextSetTextMatrix(context_, CGAffineTransformMake(run.scale, 0, 0, -1, 0, 0));  // y-down user space
        CGContextSetFillColorWithColor(context_, run.color);
        CGContextShowGlyphsAtPositions(context_, run.glyphs.data(), run.positions.data(), run.glyphs.size());
    }

    const CGContextRef& context_;
    std::shared_ptr<CGFont> regular_, boldFont_;
    std::size_t glyphCount_ = 0;
    bool tracked_ = false;
    bool saved_ = false;  // the context's state is saved until flush
    double deviceScale_ = 1, deviceX_ = 0;
    Run run_;                // the run being collected
    bool runApart_ = false;  // its glyphs keep to their own pixels
    CGFloat runBaseline_ = 0;
    double runLeft_ = 0, runRight_ = 0;
    std::vector<Run> waiting_;  // runs whose glyphs all keep to their own pixels
    CGFloat waitingBaseline_ = 0;
    double waitingRight_ = 0;
};

void textDrawingFill(const CGContextRef& context, CGColor color, CGRect rect) {
    CGContextSaveGState(context);
    CGContextSetFillColorWithColor(context, color);
    CGContextFillRect(context, rect);
    CGContextRestoreGState(context);
}

}  // namespace

// The drawing calls of a layout's text, from the layout's top-left corner.
class PlatformTextDrawing::Prepared {
public:
    struct Step {
        enum class Kind : std::uint8_t { Glyph, Fill, Flush };
        Kind kind = Kind::Glyph;
        bool bold = false;
        CGGlyph glyph = 0;
        CGFloat size = 0;
        double scale = 1;
        CGColor color = CGColorBlack;
        CGPoint position{};  // a glyph's origin on its baseline
        CGRect rect{};       // a fill
        CGFont::GlyphMetrics metrics{};
    };

    void glyph(const TextDrawingStyle& style, double scale, CGGlyph glyph, const CGFont::GlyphMetrics& metrics,
               CGPoint position) {
        Step step;
        step.bold = style.font->isBold();
        step.size = style.font->pointSize();
        step.color = style.color;
        step.scale = scale;
        step.glyph = glyph;
        step.metrics = metrics;
        step.position = position;
        steps_.push_back(step);
    }
    void fill(const CGColor& color, CGRect rect) {
        Step step;
        step.kind = Step::Kind::Fill;
        step.color = color;
        step.rect = rect;
        steps_.push_back(step);
    }
    // What waits is drawn before what comes next (a background or a line).
    void flush() {
        if (!steps_.empty() && steps_.back().kind != Step::Kind::Flush) steps_.push_back(Step{Step::Kind::Flush});
    }
    const std::vector<Step>& steps() const { return steps_; }
    void reserve(std::size_t steps) { steps_.reserve(steps); }

private:
    std::vector<Step> steps_;
};

namespace {

// Walks the clusters of a segment, with their styles and synthetic boxes.
class SegmentWalker {
public:
    SegmentWalker(const NSAttributedString& text) : text_(text), chars_(text.utf16String()) {}

    const TextDrawingStyle& styleAt(NSUInteger index) {
        const auto& runs = text_.attributeRuns();
        if (runIndex_ >= runs.size() || index < runs[runIndex_].location ||
            (runIndex_ + 1 < runs.size() && index >= runs[runIndex_ + 1].location)) {
            auto it = std::upper_bound(runs.begin(), runs.end(), index,
                                       [](NSUInteger i, const NSAttributedString::Run& r) { return i < r.location; });
            runIndex_ = static_cast<size_t>(it - runs.begin()) - 1;
            style_ = textDrawingStyle(*runs[runIndex_].attributes);
        }
        return style_;
    }

    const std::u16string& chars() const { return chars_; }

private:
    const NSAttributedString& text_;
    const std::u16string& chars_;
    size_t runIndex_ = static_cast<size_t>(-1);
    TextDrawingStyle style_;
};

constexpr char16_t kEllipsisCharacter = 0x2026;

// One cluster in its box [x, x + advance) on the baseline.
void drawCluster(PlatformTextDrawing::Prepared* out, const CGFont* font, const TextDrawingStyle& style,
                 std::u16string_view cluster, CGFloat x, CGFloat advance, CGFloat baseline) {
    const PlatformGlyphClass kind = PlatformGlyphClassOfCluster(cluster);
    if (kind == PlatformGlyphClass::Zero || kind == PlatformGlyphClass::Space || kind == PlatformGlyphClass::Tab)
        return;
    const CGFloat size = style.font->pointSize();
    const CGFloat y = baseline - style.baselineOffset;
    if (!font) {  // no font at all: a box where the letter goes
        out->fill(style.color,
                  CGRectMake(x + advance * 0.1, y - style.font->xHeight(), advance * 0.8, style.font->xHeight()));
        return;
    }
    CGGlyph clusterGlyphs[8];
    CGFont::GlyphMetrics metrics[8];
    double offsets[8];
    size_t count = 0;
    double width = 0;
    bool anyFound = false;
    for (size_t i = 0; i < cluster.size() && count < 8;) {
        size_t units = 1;
        const char32_t c = PlatformCodePointAt(cluster, i, &units);
        i += units;
        const CGGlyph glyph = font->glyphForCharacter(c, &metrics[count]);
        if (glyph == 0 && (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || c < 0x20)) continue;  // joiners, selectors
        anyFound = anyFound || glyph != 0;
        offsets[count] = width;
        width += metrics[count].advance * size;
        clusterGlyphs[count++] = glyph;
    }
    if (count == 0) return;
    if (!anyFound) {  // none of it in the font: one missing-glyph box
        count = 1;
        width = metrics[0].advance * size;
    }
    const CGFloat box = advance - style.kern;
    const double scale = width > box && width > 0 ? box / width : 1.0;
    const double start = x + (box - width * scale) / 2;
    for (size_t i = 0; i < count; ++i)
        out->glyph(style, scale, clusterGlyphs[i], metrics[i], CGPointMake(start + offsets[i] * scale, y));
}

}  // namespace

void PlatformTextDrawing::setDrawsRunsOneByOne(bool oneByOne) {
    textDrawingRunsOneByOne.store(oneByOne, std::memory_order_relaxed);
}

const PlatformTextDrawing::Face& PlatformTextDrawing::face() {
    static const Face found = textDrawingFindFace();
    return found;
}

std::shared_ptr<const PlatformTextDrawing::Prepared> PlatformTextDrawing::prepare(const PlatformTextLayout& layout,
                                                                                  const NSAttributedString& text) {
    auto prepared = std::make_shared<Prepared>();
    if (text.length() == 0) return prepared;
    Prepared* out = prepared.get();
    // About a glyph a character: one buffer instead of one per doubling.
    out->reserve(text.length() + 1);
    const Face& chosen = face();
    SegmentWalker walker(text);
    const std::u16string& chars = walker.chars();
    PlatformTextBreakCursor cursor(chars);
    const CGPoint origin = CGPointZero;

    struct Placed {
        NSUInteger start, end;
        CGFloat x, advance;
        TextDrawingStyle style;
    };
    std::vector<Placed> placed;
    // At most a cluster a unit, and a segment is at most a line: usually one
    // buffer for every segment.
    placed.reserve(std::min<std::size_t>(chars.size(), 256));
    for (const PlatformTextLine& line : layout.lines()) {
        const CGFloat baseline = origin.y + line.baseline;
        const CGFloat lineX = origin.x + line.rect.origin.x;
        const CGRect lineBox = CGRectMake(lineX, origin.y + line.rect.origin.y, 0, line.rect.size.height);
        for (const PlatformTextSegment& segment : layout.segments(line)) {
            if (segment.isEllipsis) {
                const TextDrawingStyle& style = walker.styleAt(segment.attributesIndex);
                const char16_t ellipsis[] = {kEllipsisCharacter};
                drawCluster(out, chosen.font.get(), style, std::u16string_view(ellipsis, 1), lineX + segment.x,
                            segment.width, baseline);
                continue;
            }
            // The clusters and their boxes, as the layout measured them.
            placed.clear();
            bool decorated = false;
            CGFloat x = lineX + segment.x;
            const NSUInteger end = segment.range.location + segment.range.length;
            for (NSUInteger pos = segment.range.location; pos < end;) {
                const auto clusterEnd = std::min<NSUInteger>(cursor.clusterEnd(pos), end);
                const TextDrawingStyle& style = walker.styleAt(pos);
                CGFloat advance = style.kern;
                if (style.attachment && chars[pos] == 0xFFFC) {
                    auto attachment = text.attribute(NSAttachmentAttributeName, pos).object<NSTextAttachment>();
                    advance += std::max<CGFloat>(0, textDrawingFinite(attachment->bounds.size.width));
                } else {
                    const std::u16string_view cluster(chars.data() + pos, clusterEnd - pos);
                    advance += style.font->advanceForGlyphClass(PlatformGlyphClassOfCluster(cluster));
                }
                decorated = decorated || style.hasBackground || style.underline || style.strikethrough;
                placed.push_back({pos, clusterEnd, x, advance, style});
                x += advance;
                pos = clusterEnd;
            }
            if (decorated) {
                out->flush();
                for (const auto& p : placed) {
                    if (p.style.hasBackground)
                        out->fill(p.style.background,
                                  CGRectMake(p.x, lineBox.origin.y, p.advance, lineBox.size.height));
                }
            }
            for (const auto& p : placed) {
                if (p.style.attachment && chars[p.start] == 0xFFFC) continue;
                drawCluster(out, chosen.font.get(), p.style,
                            std::u16string_view(chars.data() + p.start, p.end - p.start), p.x, p.advance, baseline);
            }
            if (!decorated) continue;
            out->flush();
            for (const auto& p : placed) {
                if (!p.style.underline && !p.style.strikethrough) continue;
                const CGFloat size = p.style.font->pointSize();
                const CGFloat y = baseline - p.style.baselineOffset;
                const CGFloat thickness = std::max<CGFloat>(size / 16, 0.5);
                if (p.style.underline) out->fill(p.style.color, CGRectMake(p.x, y + size * 0.1, p.advance, thickness));
                if (p.style.strikethrough)
                    out->fill(p.style.color,
                              CGRectMake(p.x, y - p.style.font->xHeight() / 2 - thickness / 2, p.advance, thickness));
            }
        }
    }
    return prepared;
}

void PlatformTextDrawing::drawPrepared(const CGContextRef& context, const Prepared& prepared, CGPoint origin) {
    if (!context || prepared.steps().empty()) return;
    GlyphRunDrawer glyphs(context, face().font, prepared.steps().size());
    for (const auto& step : prepared.steps()) {
        switch (step.kind) {
            case Prepared::Step::Kind::Glyph:
                glyphs.add(step.bold, step.size, step.color, step.scale, step.glyph, step.metrics,
                           CGPointMake(origin.x + step.position.x, origin.y + step.position.y));
                break;
            case Prepared::Step::Kind::Fill:
                textDrawingFill(context, step.color, CGRectOffset(step.rect, origin.x, origin.y));
                break;
            case Prepared::Step::Kind::Flush:
                glyphs.flush();
                break;
        }
    }
}

void PlatformTextDrawing::drawLayout(const CGContextRef& context, const PlatformTextLayout& layout,
                                     const NSAttributedString& text, CGPoint origin) {
    if (!context || text.length() == 0) return;
    drawPrepared(context, *prepare(layout, text), origin);
}
