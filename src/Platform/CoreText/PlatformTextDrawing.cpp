#include "Platform/CoreText/PlatformTextDrawing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "Platform/CoreGraphics/CGFont.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSShadow.h"
#include "Platform/CoreText/NSTextAttachment.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/PlatformTextShaping.h"
#include "Platform/CoreText/PlatformTextUnicode.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

bool textDrawingUnderCI() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

// The family in the file its package installs, else where fontconfig finds it.
std::shared_ptr<CGFont> textDrawingFont(const char* family, const char* file) {
    if (auto font = CGFont::createWithFontNameInFile(family, file)) return font;
    return CGFont::createWithFontName(family);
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
        face.font = textDrawingFont(PlatformTextDrawing::kFontFamily, PlatformTextDrawing::kFontFile);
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

// A font of the fallback chain: the installed family, or, when it is not
// there, a stop under CI and elsewhere a warning and no font.
PlatformTextDrawing::Face textDrawingFindFallback(const char* family, const char* package, const char* file) {
    PlatformTextDrawing::Face face;
    face.font = textDrawingFont(family, file);
    if (face.font) {
        face.description = face.font->familyName() + " (" + face.font->path() + ")";
        // Colour bitmaps are not emboldened: bold text shows the same emoji.
        face.boldFont = face.font->hasColorBitmaps() ? face.font : face.font->boldVariant();
        return face;
    }
    const std::string missing = std::string("the font ") + family + " (Debian package " + package +
                                ", installed by scripts/setup) is not installed";
    if (textDrawingUnderCI()) {
        std::fprintf(stderr, "text drawing: %s; pictures of text cannot be drawn\n", missing.c_str());
        std::fflush(stderr);
        std::abort();
    }
    face.isFallback = true;
    face.description = std::string("none (") + family + " missing)";
    std::fprintf(stderr, "text drawing: %s; characters only it has are drawn as missing glyphs\n", missing.c_str());
    return face;
}

// The fonts of the chain by number, in the order characters are looked up.
enum TextDrawingFace : std::uint8_t { kTextFace = 0, kScriptsFace = 1, kEmojiFace = 2 };
constexpr std::size_t kTextDrawingFaces = 3;

const PlatformTextDrawing::Face& textDrawingFaceNumbered(std::uint8_t number) {
    switch (number) {
        case kScriptsFace:
            return PlatformTextDrawing::scriptsFace();
        case kEmojiFace:
            return PlatformTextDrawing::emojiFace();
        default:
            return PlatformTextDrawing::face();
    }
}

// A shadow as text casts it: the offset in the y-down user space (UIKit's).
struct TextShadow {
    CGSize offset = CGSizeZero;
    CGFloat blur = 0;
    CGColor color{};
    friend bool operator==(const TextShadow& a, const TextShadow& b) {
        return a.offset.width == b.offset.width && a.offset.height == b.offset.height && a.blur == b.blur &&
               a.color.red == b.color.red && a.color.green == b.color.green && a.color.blue == b.color.blue &&
               a.color.alpha == b.color.alpha;
    }
};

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
    bool hasShadow = false;
    TextShadow shadow;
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
    if (const auto* shadow = NSAttributeValueForName(attributes, NSShadowAttributeName).objectPointer<NSShadow>()) {
        s.shadow.offset = CGSizeMake(textDrawingFinite(shadow->shadowOffset().width),
                                     textDrawingFinite(shadow->shadowOffset().height));
        s.shadow.blur = shadow->shadowBlurRadius();
        s.shadow.color = shadow->drawnColor();
        s.hasShadow = s.shadow.color.alpha > 0 && !s.shadow.color.pattern;
    }
    return s;
}

std::atomic<bool> textDrawingRunsOneByOne{false};

bool textDrawingSameColor(const CGColor& a, const CGColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// What a glyph is drawn with, kept once per text for all its glyphs.
struct TextGlyphStyle {
    bool bold = false;
    std::uint8_t face = kTextFace;  // in the chain
    CGFloat size = 0;
    CGColor color = CGColorBlack;
    bool hasShadow = false;
    TextShadow shadow;
};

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
struct GlyphRun {
    std::uint32_t style = 0;  // in the drawer's styles
    double scale = 1;
    std::vector<CGGlyph> glyphs;
    std::vector<CGPoint> positions;
};

// A thread's drawer buffers between drawers: the collecting run's, the
// waiting runs' and runs drawn, with their room.
struct GlyphRunBuffers {
    GlyphRun run;
    std::vector<GlyphRun> waiting, spare;
};
GlyphRunBuffers& glyphRunBuffers() {
    thread_local GlyphRunBuffers buffers;
    return buffers;
}

class GlyphRunDrawer {
public:
    // styles: what the glyphs added name; glyphCount: how many glyphs may
    // come, the room a run's buffers start with.
    // faces: the chain's faces by number (null where the text uses none).
    GlyphRunDrawer(const CGContextRef& context, const PlatformTextDrawing::Face* const* faces,
                   const std::vector<TextGlyphStyle>& styles, std::size_t glyphCount)
        : context_(context), faces_(faces), styles_(styles), glyphCount_(glyphCount) {
        // The buffers of the thread's last drawer, so that drawing a text
        // allocates nothing (a drawer inside a drawer finds none and makes
        // its own).
        GlyphRunBuffers& kept = glyphRunBuffers();
        run_ = std::move(kept.run);
        waiting_.swap(kept.waiting);
        spare_.swap(kept.spare);
        const CGAffineTransform ctm = CGContextGetCTM(context_);
        // Columns are only worked out for upright contexts (scaled and moved).
        // Nor when the context casts a shadow: a run's shadow may fall on
        // the glyphs of the runs before it, so runs are drawn in order.
        tracked_ = ctm.b == 0 && ctm.c == 0 && ctm.a > 0 && std::isfinite(ctm.a) && std::isfinite(ctm.tx) &&
                   !textDrawingRunsOneByOne.load(std::memory_order_relaxed) && !CGContextCastsShadow(context_);
        deviceScale_ = ctm.a;
        deviceX_ = ctm.tx;
    }
    ~GlyphRunDrawer() {
        flush();
        GlyphRunBuffers& kept = glyphRunBuffers();
        kept.run = std::move(run_);
        kept.waiting.swap(waiting_);
        kept.spare.swap(spare_);
    }

    // A glyph of a style with the outline's box in ems (from the regular
    // face: bold draws the same outline emboldened).
    void add(std::uint32_t style, double scale, CGGlyph glyph, double inkLeft, double inkRight, CGPoint position) {
        if (!run_.glyphs.empty() && !sameStyle(run_.style, run_.scale, style, scale)) endRun();
        if (run_.glyphs.empty()) {
            if (run_.glyphs.capacity() < glyphCount_) {
                run_.glyphs.reserve(glyphCount_);
                run_.positions.reserve(glyphCount_);
            }
            run_.style = style;
            run_.scale = scale;
            runBold_ = styles_[style].bold;
            runSize_ = styles_[style].size;
            runBaseline_ = position.y;
            // A run with its own shadow is drawn in order, as it comes.
            runApart_ = tracked_ && !styles_[style].hasShadow;
        }
        if (runApart_) {
            double left = 0, right = 0;
            columnsOf(inkLeft, inkRight, position.x, runSize_, scale, runBold_, &left, &right);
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
    using Run = GlyphRun;

    // One font, size, colour and scale (styles are kept once per value, but
    // compared as the colours' components, as a run has always compared them).
    bool sameStyle(std::uint32_t a, double scaleA, std::uint32_t b, double scaleB) const {
        if (scaleA != scaleB) return false;
        if (a == b) return true;
        const TextGlyphStyle& x = styles_[a];
        const TextGlyphStyle& y = styles_[b];
        return x.bold == y.bold && x.face == y.face && x.size == y.size && textDrawingSameColor(x.color, y.color) &&
               x.hasShadow == y.hasShadow && (!x.hasShadow || x.shadow == y.shadow);
    }

    // The device columns [left, right) a glyph's pixels can reach.
    void columnsOf(double inkLeft, double inkRight, CGFloat x, CGFloat size, double scale, bool bold, double* left,
                   double* right) const {
        const double em = size * deviceScale_;
        // FreeType's synthetic bold widens an outline by at most 1/24 em.
        const double widening = bold ? em / 24 : 0;
        const double origin = deviceX_ + x * deviceScale_;
        // Origins are rounded to whole pixels (half a pixel either way); the
        // outline's box is widened to whole pixels and kept in 1/64 pixels.
        *left = std::floor(origin + inkLeft * em * scale - widening - 0.5 - 1.0 / 16);
        *right = std::ceil(origin + inkRight * em * scale + widening + 0.5 + 1.0 / 16);
    }

    void endRun() {
        if (run_.glyphs.empty()) return;
        if (runApart_ && !waiting_.empty() && runBaseline_ == waitingBaseline_ && runLeft_ >= waitingRight_) {
            auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                     [&](const Run& r) { return sameStyle(r.style, r.scale, run_.style, run_.scale); });
            if (same == waiting_.end()) {
                waitRun();
            } else {
                same->glyphs.insert(same->glyphs.end(), run_.glyphs.begin(), run_.glyphs.end());
                same->positions.insert(same->positions.end(), run_.positions.begin(), run_.positions.end());
            }
            waitingRight_ = std::max(waitingRight_, runRight_);
        } else {
            drawWaiting();
            if (runApart_) {
                waitRun();
                waitingBaseline_ = runBaseline_;
                waitingRight_ = runRight_;
            } else {
                draw(run_);
            }
        }
        // A run drawn keeps its buffers for the next one (a run moved to the
        // waiting ones took a spare one's).
        run_.glyphs.clear();
        run_.positions.clear();
    }

    // The collected run joins the waiting ones; the next is collected in a
    // spare run's buffers.
    void waitRun() {
        waiting_.push_back(std::move(run_));
        run_ = Run{};
        if (!spare_.empty()) {
            run_ = std::move(spare_.back());
            spare_.pop_back();
        }
    }

    void drawWaiting() {
        for (Run& run : waiting_) {
            draw(run);
            run.glyphs.clear();
            run.positions.clear();
            spare_.push_back(std::move(run));
        }
        waiting_.clear();
    }

    void draw(const Run& run) {
        const TextGlyphStyle& style = styles_[run.style];
        const PlatformTextDrawing::Face* face = faces_[style.face];
        if (!face) return;
        if (!saved_) CGContextSaveGState(context_);  // restored by flush
        saved_ = true;
        CGContextSetFont(context_, style.bold ? face->boldFont : face->font);
        CGContextSetFontSize(context_, style.size);
        CGContextSetTextMatrix(context_, CGAffineTransformMake(run.scale, 0, 0, -1, 0, 0));  // y-down user space
        CGContextSetFillColorWithColor(context_, style.color);
        if (style.hasShadow) {
            CGContextSaveGState(context_);
            PlatformTextDrawing::setTextShadow(context_, style.shadow.offset, style.shadow.blur, style.shadow.color);
        }
        CGContextShowGlyphsAtPositions(context_, run.glyphs.data(), run.positions.data(), run.glyphs.size());
        if (style.hasShadow) CGContextRestoreGState(context_);
    }

    const CGContextRef& context_;
    const PlatformTextDrawing::Face* const* faces_;
    const std::vector<TextGlyphStyle>& styles_;
    std::size_t glyphCount_ = 0;
    bool tracked_ = false;
    bool saved_ = false;  // the context's state is saved until flush
    double deviceScale_ = 1, deviceX_ = 0;
    Run run_;                // the run being collected
    bool runApart_ = false;  // its glyphs keep to their own pixels
    bool runBold_ = false;   // its style's
    CGFloat runSize_ = 0;
    CGFloat runBaseline_ = 0;
    double runLeft_ = 0, runRight_ = 0;
    std::vector<Run> waiting_;  // runs whose glyphs all keep to their own pixels
    std::vector<Run> spare_;    // runs drawn, their buffers for the next ones
    CGFloat waitingBaseline_ = 0;
    double waitingRight_ = 0;
};

void textDrawingFill(const CGContextRef& context, const CGColor& color, CGRect rect, const TextShadow* shadow) {
    CGContextSaveGState(context);
    if (shadow) PlatformTextDrawing::setTextShadow(context, shadow->offset, shadow->blur, shadow->color);
    CGContextSetFillColorWithColor(context, color);
    CGContextFillRect(context, rect);
    CGContextRestoreGState(context);
}

}  // namespace

// The drawing calls of a layout's text, from the layout's top-left corner:
// steps in drawing order, the glyphs' styles and the fills apart (a text has
// a few of them, and a step stays small).
class PlatformTextDrawing::Prepared {
public:
    struct Step {
        enum class Kind : std::uint8_t { Glyph, Fill, Flush };
        Kind kind = Kind::Glyph;
        CGGlyph glyph = 0;
        std::uint32_t index = 0;  // a glyph's style, a fill's fill
        double scale = 1;
        CGPoint position{};                // a glyph's origin on its baseline
        double inkLeft = 0, inkRight = 0;  // the glyph's outline box (CGFont::GlyphMetrics)
    };
    struct Fill {
        CGColor color;
        CGRect rect{};
        bool hasShadow = false;
        TextShadow shadow;
    };

    // The style's number, one for each distinct style.
    std::uint32_t style(const UIFont& font, const CGColor& color, std::uint8_t face, const TextShadow* shadow) {
        const bool bold = font.isBold();
        const CGFloat size = font.pointSize();
        for (std::size_t i = 0; i < styles_.size(); ++i) {
            const TextGlyphStyle& kept = styles_[i];
            if (kept.bold == bold && kept.face == face && kept.size == size && kept.color == color &&
                kept.hasShadow == (shadow != nullptr) && (!shadow || kept.shadow == *shadow))
                return static_cast<std::uint32_t>(i);
        }
        TextGlyphStyle& made = styles_.emplace_back();
        made.bold = bold;
        made.face = face;
        made.size = size;
        made.color = color;
        made.hasShadow = shadow != nullptr;
        if (shadow) made.shadow = *shadow;
        faces_ |= 1U << face;
        return static_cast<std::uint32_t>(styles_.size() - 1);
    }
    void glyph(std::uint32_t style, double scale, CGGlyph glyph, const CGFont::GlyphMetrics& metrics,
               CGPoint position) {
        const TextGlyphStyle& drawn = styles_[style];
        // FreeType's synthetic bold widens an outline by at most 1/24 em
        // (colour bitmaps are not emboldened).
        const double widening = drawn.bold && drawn.face != kEmojiFace ? drawn.size / 24 : 0;
        addInk(position.x + metrics.inkLeft * drawn.size * scale - widening,
               position.x + metrics.inkRight * drawn.size * scale + widening,
               position.y - metrics.inkTop * drawn.size - widening,
               position.y - metrics.inkBottom * drawn.size + widening, drawn.hasShadow ? &drawn.shadow : nullptr);
        Step& step = steps_.emplace_back();
        step.glyph = glyph;
        step.index = style;
        step.scale = scale;
        step.position = position;
        step.inkLeft = metrics.inkLeft;
        step.inkRight = metrics.inkRight;
    }
    void fill(const CGColor& color, CGRect rect, const TextShadow* shadow = nullptr) {
        const CGRect r = CGRectStandardize(rect);
        addInk(r.origin.x, r.origin.x + r.size.width, r.origin.y, r.origin.y + r.size.height, shadow);
        Step& step = steps_.emplace_back();
        step.kind = Step::Kind::Fill;
        step.index = static_cast<std::uint32_t>(fills_.size());
        Fill& made = fills_.emplace_back();
        made.color = color;
        made.rect = rect;
        made.hasShadow = shadow != nullptr;
        if (shadow) made.shadow = *shadow;
    }
    // Whether a glyph of the chain's face of that number is drawn.
    bool usesFace(std::uint8_t face) const { return (faces_ >> face) & 1U; }
    // What waits is drawn before what comes next (a background or a line).
    void flush() {
        if (!steps_.empty() && steps_.back().kind != Step::Kind::Flush) steps_.emplace_back().kind = Step::Kind::Flush;
    }
    const std::vector<Step>& steps() const { return steps_; }
    const std::vector<TextGlyphStyle>& styles() const { return styles_; }
    const std::vector<Fill>& fills() const { return fills_; }
    void reserve(std::size_t steps) { steps_.reserve(steps); }
    CGRect ink() const {
        if (!(inkLeft_ <= inkRight_ && inkTop_ <= inkBottom_)) return CGRectNull;
        return CGRectMake(inkLeft_, inkTop_, inkRight_ - inkLeft_, inkBottom_ - inkTop_);
    }

private:
    void addInk(double left, double right, double top, double bottom, const TextShadow* shadow) {
        // A value that is not a number makes the box unknown (infinite).
        if (!(left <= right && top <= bottom)) left = top = -INFINITY, right = bottom = INFINITY;
        if (shadow && std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom)) {
            const CGRect reach = PlatformTextDrawing::shadowedBounds(CGRectMake(left, top, right - left, bottom - top),
                                                                     shadow->offset, shadow->blur);
            left = CGRectGetMinX(reach), right = CGRectGetMaxX(reach);
            top = CGRectGetMinY(reach), bottom = CGRectGetMaxY(reach);
        }
        inkLeft_ = std::min(inkLeft_, left);
        inkRight_ = std::max(inkRight_, right);
        inkTop_ = std::min(inkTop_, top);
        inkBottom_ = std::max(inkBottom_, bottom);
    }

    double inkLeft_ = INFINITY, inkRight_ = -INFINITY, inkTop_ = INFINITY, inkBottom_ = -INFINITY;
    std::uint32_t faces_ = 0;  // the chain's faces the glyphs use, a bit each
    std::vector<Step> steps_;
    std::vector<TextGlyphStyle> styles_;
    std::vector<Fill> fills_;
};

namespace {

// A run's attributes as drawing reads them, kept for the run's dictionary
// while it lives: texts of one look share their dictionaries (a label's plain
// texts, a list's cells), and reading one takes eight look-ups by name. A
// slot holds its dictionary weakly; while that is alive no other dictionary
// has its address.
struct TextDrawingStyleSlot {
    const NSAttributeDictionary* attributes = nullptr;
    std::weak_ptr<const NSAttributeDictionary> alive;
    TextDrawingStyle style;
};

const TextDrawingStyle& textDrawingStyleOfRun(const std::shared_ptr<const NSAttributeDictionary>& attributes) {
    constexpr std::size_t kSlots = 8;
    thread_local TextDrawingStyleSlot slots[kSlots];
    thread_local std::size_t next = 0;
    for (TextDrawingStyleSlot& slot : slots) {
        if (slot.attributes == attributes.get() && !slot.alive.expired()) return slot.style;
    }
    TextDrawingStyleSlot& slot = slots[next];
    next = (next + 1) % kSlots;
    slot.attributes = attributes.get();
    slot.alive = attributes;
    slot.style = textDrawingStyle(*attributes);
    return slot.style;
}

// Walks the clusters of a segment, with their styles and synthetic boxes.
// Styles are numbered in the order the walk meets them (the number stays
// valid for the walk; a run met again counts again).
class SegmentWalker {
public:
    SegmentWalker(const NSAttributedString& text, PlatformTextDrawing::Prepared* out)
        : text_(text), chars_(text.utf16String()), out_(out) {}

    std::size_t styleAt(NSUInteger index) {
        const auto& runs = text_.attributeRuns();
        if (runIndex_ >= runs.size() || index < runs[runIndex_].location ||
            (runIndex_ + 1 < runs.size() && index >= runs[runIndex_ + 1].location)) {
            auto it = std::upper_bound(runs.begin(), runs.end(), index,
                                       [](NSUInteger i, const NSAttributedString::Run& r) { return i < r.location; });
            runIndex_ = static_cast<size_t>(it - runs.begin()) - 1;
            Met& met = styles_.emplace_back();
            met.style = textDrawingStyleOfRun(runs[runIndex_].attributes);
        }
        return styles_.size() - 1;
    }
    const TextDrawingStyle& style(std::size_t number) const { return styles_[number].style; }
    // The prepared glyph style of a style's glyphs in a face of the chain.
    std::uint32_t glyphStyle(std::size_t number, std::uint8_t face = kTextFace) {
        Met& met = styles_[number];
        std::uint32_t& kept = met.glyphStyle[face];
        if (kept == kNoGlyphStyle)
            kept =
                out_->style(*met.style.font, met.style.color, face, met.style.hasShadow ? &met.style.shadow : nullptr);
        return kept;
    }

    const std::u16string& chars() const { return chars_; }

private:
    static constexpr std::uint32_t kNoGlyphStyle = UINT32_MAX;
    struct Met {
        TextDrawingStyle style;
        std::uint32_t glyphStyle[kTextDrawingFaces] = {kNoGlyphStyle, kNoGlyphStyle, kNoGlyphStyle};
    };
    const NSAttributedString& text_;
    const std::u16string& chars_;
    PlatformTextDrawing::Prepared* out_;
    size_t runIndex_ = static_cast<size_t>(-1);
    std::vector<Met> styles_;
};

constexpr char16_t kEllipsisCharacter = 0x2026;

// Characters a font may lack without a missing glyph drawn: joiners,
// variation selectors and controls.
bool textDrawingIsSilent(char32_t c) {
    return c == 0x200D || c == 0x200C || (c >= 0xFE00 && c <= 0xFE0F) || c < 0x20;
}

// The face of the chain a cluster is drawn with: the first, in the chain's
// order (emoji clusters: the emoji font first), with a glyph for each of its
// characters but the silent ones; else the first with its first character;
// else the face (its missing glyph). The fallbacks are only looked in (and
// found) when the face lacks a character.
std::uint8_t textDrawingFaceOf(std::u16string_view cluster, bool emoji) {
    static constexpr std::uint8_t kOrder[] = {kTextFace, kScriptsFace, kEmojiFace};
    static constexpr std::uint8_t kEmojiOrder[] = {kEmojiFace, kTextFace, kScriptsFace};
    constexpr std::uint8_t kNone = 0xFF;
    std::uint8_t firstHaving = kNone;
    for (std::uint8_t face : emoji ? kEmojiOrder : kOrder) {
        const CGFont* font = textDrawingFaceNumbered(face).font.get();
        if (!font) continue;
        bool any = false, first = false, all = true;
        for (std::size_t i = 0; i < cluster.size() && (all || !any);) {
            std::size_t units = 1;
            const char32_t c = PlatformCodePointAt(cluster, i, &units);
            i += units;
            if (textDrawingIsSilent(c)) continue;
            const bool has = font->glyphForCharacter(c, nullptr) != 0;
            if (!any) first = has;
            any = true;
            all = all && has;
            if (!first) break;
        }
        if (!any) return kTextFace;
        if (all) return face;
        if (first && firstHaving == kNone) firstHaving = face;
    }
    return firstHaving == kNone ? kTextFace : firstHaving;
}

// Scripts whose glyphs come from shaping: joined, reordered, or with marks
// the font places (Hebrew, Arabic, Syriac, Thaana, N'Ko and their
// neighbours; the Indic scripts; Thai, Lao, Tibetan, Myanmar, Khmer,
// Mongolian; the Hebrew and Arabic presentation forms).
bool textDrawingIsShapedScript(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0x0900 && c <= 0x0DFF) || (c >= 0x0E00 && c <= 0x109F) ||
           (c >= 0x1780 && c <= 0x18AF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE);
}

// An emoji sequence (flag, keycap, skin tone, joined emoji): more than one
// character besides the presentation selectors, made one glyph by the font.
bool textDrawingIsEmojiSequence(std::u16string_view cluster) {
    int characters = 0;
    for (std::size_t i = 0; i < cluster.size();) {
        std::size_t units = 1;
        const char32_t c = PlatformCodePointAt(cluster, i, &units);
        i += units;
        if (c != 0xFE0E && c != 0xFE0F) ++characters;
    }
    return characters > 1;
}

// A UTF-16 unit of a right-to-left character or of an explicit
// right-to-left control (the supplementary right-to-left scripts by their
// high surrogates).
bool textDrawingMayBeRightToLeft(char16_t u) {
    return (u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFE) ||
           u == 0x061C || u == 0x200F || u == 0x202B || u == 0x202E || u == 0x2067 || u == 0xD802 || u == 0xD803 ||
           u == 0xD83A || u == 0xD83B;
}

// One cluster in its box [x, x + advance) on the baseline, as the layout
// measured it, after the line's visual ordering.
struct TextPlaced {
    NSUInteger start, end;
    CGFloat x, advance;
    std::size_t style;     // the walker's number
    UBiDiLevel level = 0;  // its bidirectional level (odd: right to left)
};

// The paragraph direction of each line: the first strong character's
// (left to right without one), worked out once a paragraph.
class TextParagraphDirection {
public:
    explicit TextParagraphDirection(std::u16string_view chars) : chars_(chars) {}
    UBiDiLevel levelAt(NSUInteger pos) {
        if (pos >= start_ && pos < end_) return level_;
        NSUInteger start = std::min<NSUInteger>(pos, chars_.size());
        while (start > 0 && !PlatformIsHardBreak(chars_[start - 1])) --start;
        NSUInteger end = start;
        while (end < chars_.size() && !PlatformIsHardBreak(chars_[end])) ++end;
        start_ = start;
        end_ = end + 1;  // its break too
        level_ = ubidi_getBaseDirection(chars_.data() + start, static_cast<int32_t>(end - start)) == UBIDI_RTL ? 1 : 0;
        return level_;
    }

private:
    std::u16string_view chars_;
    NSUInteger start_ = 1, end_ = 0;
    UBiDiLevel level_ = 0;
};

// Puts a segment's clusters (in logical order, boxes left to right from the
// segment's start) in visual order: each keeps its box's width, the levels
// of the Unicode bidirectional algorithm decide the order. Nothing changes
// for a left-to-right paragraph without right-to-left characters.
void textDrawingReorder(std::vector<TextPlaced>& placed, std::u16string_view chars, NSRange range,
                        UBiDiLevel paragraphLevel) {
    if (placed.empty() || range.length == 0) return;
    if (paragraphLevel == 0 && std::none_of(chars.begin() + static_cast<std::ptrdiff_t>(range.location),
                                            chars.begin() + static_cast<std::ptrdiff_t>(range.location + range.length),
                                            textDrawingMayBeRightToLeft))
        return;
    struct Bidi {
        UBiDi* bidi = ubidi_open();
        ~Bidi() { ubidi_close(bidi); }
    };
    thread_local Bidi kept;
    thread_local std::vector<UBiDiLevel> levels;
    thread_local std::vector<std::int32_t> order;
    UErrorCode error = U_ZERO_ERROR;
    ubidi_setPara(kept.bidi, chars.data() + range.location, static_cast<std::int32_t>(range.length), paragraphLevel,
                  nullptr, &error);
    const UBiDiLevel* unitLevels = U_SUCCESS(error) ? ubidi_getLevels(kept.bidi, &error) : nullptr;
    if (U_FAILURE(error) || !unitLevels) return;
    levels.resize(placed.size());
    bool anyRightToLeft = false;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i].level = levels[i] = unitLevels[placed[i].start - range.location];
        anyRightToLeft = anyRightToLeft || levels[i] != 0;
    }
    if (!anyRightToLeft) return;
    order.resize(placed.size());
    ubidi_reorderVisual(levels.data(), static_cast<std::int32_t>(placed.size()), order.data());
    CGFloat x = placed[0].x;
    for (std::int32_t logical : order) {
        TextPlaced& p = placed[static_cast<std::size_t>(logical)];
        p.x = x;
        x += p.advance;
    }
}

// A segment's clusters and their boxes as the layout measured them, in the
// line's visual order: where drawing puts each glyph and each attachment.
class TextSegmentPlaces {
public:
    TextSegmentPlaces(const NSAttributedString& text, SegmentWalker& walker)
        : text_(text),
          walker_(walker),
          chars_(walker.chars()),
          cursor_(chars_),
          // Lines are put in visual order only when some character may be right to left.
          rightToLeftText_(std::any_of(chars_.begin(), chars_.end(), textDrawingMayBeRightToLeft)),
          paragraphs_(chars_) {}

    // Fills placed with the segment's clusters (not the ellipsis'); answers
    // whether some of them has a background, an underline or a strike-through.
    bool place(const PlatformTextLine& line, const PlatformTextSegment& segment, std::vector<TextPlaced>& placed) {
        placed.clear();
        bool decorated = false;
        CGFloat x = line.rect.origin.x + segment.x;
        const NSUInteger end = segment.range.location + segment.range.length;
        for (NSUInteger pos = segment.range.location; pos < end;) {
            const auto clusterEnd = std::min<NSUInteger>(cursor_.clusterEnd(pos), end);
            const std::size_t styleNumber = walker_.styleAt(pos);
            const TextDrawingStyle& style = walker_.style(styleNumber);
            CGFloat advance = style.kern;
            if (isAttachment(style, pos)) {
                advance += std::max<CGFloat>(0, textDrawingFinite(attachmentAt(pos)->bounds.size.width));
            } else {
                const std::u16string_view cluster(chars_.data() + pos, clusterEnd - pos);
                advance += style.font->advanceForGlyphClass(PlatformGlyphClassOfCluster(cluster));
            }
            decorated = decorated || style.hasBackground || style.underline || style.strikethrough;
            placed.push_back({pos, clusterEnd, x, advance, styleNumber});
            x += advance;
            pos = clusterEnd;
        }
        if (rightToLeftText_)
            textDrawingReorder(placed, chars_, segment.range, paragraphs_.levelAt(line.range.location));
        return decorated;
    }

    // Whether the character is an attachment's U+FFFC (a bare one shows nothing).
    bool isAttachment(const TextDrawingStyle& style, NSUInteger pos) const {
        return style.attachment && chars_[pos] == 0xFFFC;
    }
    std::shared_ptr<NSTextAttachment> attachmentAt(NSUInteger pos) const {
        return text_.attribute(NSAttachmentAttributeName, pos).object<NSTextAttachment>();
    }

private:
    const NSAttributedString& text_;
    SegmentWalker& walker_;
    const std::u16string& chars_;
    PlatformTextBreakCursor cursor_;
    const bool rightToLeftText_;
    TextParagraphDirection paragraphs_;
};

// At most a cluster a unit, and a segment is at most a line: usually one
// buffer for every segment, kept by the thread.
std::vector<TextPlaced>& textDrawingPlacedBuffer(std::size_t units) {
    thread_local std::vector<TextPlaced> placed;
    placed.reserve(std::min<std::size_t>(units, 256));
    return placed;
}

// One cluster in its box [x, x + advance) on the baseline, its characters'
// glyphs in the face (mirrored: the mirrored forms, for right-to-left runs).
void drawCluster(PlatformTextDrawing::Prepared* out, SegmentWalker& walker, std::size_t styleNumber,
                 std::u16string_view cluster, std::uint8_t faceNumber, bool mirrored, CGFloat x, CGFloat advance,
                 CGFloat baseline) {
    const PlatformGlyphClass kind = PlatformGlyphClassOfCluster(cluster);
    if (kind == PlatformGlyphClass::Zero || kind == PlatformGlyphClass::Space || kind == PlatformGlyphClass::Tab)
        return;
    const TextDrawingStyle& style = walker.style(styleNumber);
    const CGFloat size = style.font->pointSize();
    const CGFloat y = baseline - style.baselineOffset;
    const CGFont* font = textDrawingFaceNumbered(faceNumber).font.get();
    if (!font) {  // no font at all: a box where the letter goes
        out->fill(style.color,
                  CGRectMake(x + advance * 0.1, y - style.font->xHeight(), advance * 0.8, style.font->xHeight()));
        return;
    }
    const CGFloat box = advance - style.kern;
    if (cluster.size() == 1 && (cluster[0] < 0xD800 || cluster[0] > 0xDFFF)) {
        // One character (most clusters): its glyph, or the missing-glyph box,
        // as the loop below would place it, without its arrays.
        const char32_t c = mirrored ? static_cast<char32_t>(u_charMirror(cluster[0])) : cluster[0];
        CGFont::GlyphMetrics metrics;
        const CGGlyph glyph = font->glyphForCharacter(c, &metrics);
        if (glyph == 0 && textDrawingIsSilent(c)) return;
        const double width = metrics.advance * size;
        const double scale = width > box && width > 0 ? box / width : 1.0;
        const double start = x + (box - width * scale) / 2;
        out->glyph(walker.glyphStyle(styleNumber, faceNumber), scale, glyph, metrics,
                   CGPointMake(start + 0.0 * scale, y));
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
        char32_t c = PlatformCodePointAt(cluster, i, &units);
        i += units;
        if (mirrored) c = static_cast<char32_t>(u_charMirror(static_cast<UChar32>(c)));
        const CGGlyph glyph = font->glyphForCharacter(c, &metrics[count]);
        if (glyph == 0 && textDrawingIsSilent(c)) continue;  // joiners, selectors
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
    const double scale = width > box && width > 0 ? box / width : 1.0;
    const double start = x + (box - width * scale) / 2;
    const std::uint32_t glyphStyle = walker.glyphStyle(styleNumber, faceNumber);
    for (size_t i = 0; i < count; ++i)
        out->glyph(glyphStyle, scale, clusterGlyphs[i], metrics[i], CGPointMake(start + offsets[i] * scale, y));
}

// The ISO 15924 code of a run's script: its first character's that is of a
// script (not common or inherited); null when none is.
const char* textDrawingScriptOf(std::u16string_view chars, NSUInteger start, NSUInteger end) {
    for (NSUInteger i = start; i < end;) {
        std::size_t units = 1;
        const char32_t c = PlatformCodePointAt(chars, i, &units);
        i += units;
        UErrorCode error = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &error);
        if (U_SUCCESS(error) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED && script != USCRIPT_UNKNOWN)
            return uscript_getShortName(script);
    }
    return nullptr;
}

// Clusters shaped together: consecutive ones (in logical order) of one face,
// size, weight and level, whose boxes are therefore side by side. Their
// glyphs, shaped as one run, keep their own shapes and size and are centred
// in the clusters' boxes together (narrowed to fit when wider), so joined
// letters stay joined; each glyph takes the colour of the cluster it stands
// for.
void drawShapedRun(PlatformTextDrawing::Prepared* out, SegmentWalker& walker, std::u16string_view chars,
                   const TextPlaced* run, std::size_t count, std::uint8_t faceNumber, CGFloat baseline) {
    const CGFont* font = textDrawingFaceNumbered(faceNumber).font.get();
    thread_local std::vector<PlatformShapedGlyph> glyphs;
    glyphs.clear();
    const NSUInteger start = run[0].start, end = run[count - 1].end;
    // An emoji sequence is one glyph either way: shaped left to right, as the
    // font's sequences are written.
    const bool rightToLeft = faceNumber != kEmojiFace && (run[0].level & 1) != 0;
    if (font)
        PlatformTextShaping::shape(*font, chars, start, end - start, rightToLeft,
                                   textDrawingScriptOf(chars, start, end), glyphs);
    if (glyphs.empty()) {  // not shaped (no font, or none the shaper reads): character by character
        for (std::size_t i = 0; i < count; ++i)
            drawCluster(out, walker, run[i].style, chars.substr(run[i].start, run[i].end - run[i].start), faceNumber,
                        rightToLeft, run[i].x, run[i].advance, baseline);
        return;
    }
    const CGFloat size = walker.style(run[0].style).font->pointSize();
    CGFloat left = run[0].x, box = 0;
    for (std::size_t i = 0; i < count; ++i) {
        left = std::min(left, run[i].x);
        box += run[i].advance - walker.style(run[i].style).kern;
    }
    double width = 0;
    for (const PlatformShapedGlyph& g : glyphs) width += g.advance * size;
    const double scale = width > box && width > 0 ? box / width : 1.0;
    const double origin = left + (box - width * scale) / 2;
    double pen = 0;
    for (const PlatformShapedGlyph& g : glyphs) {
        // The cluster the glyph stands for (clusters in logical order).
        const TextPlaced* of = std::upper_bound(run, run + count, g.cluster,
                                                [](NSUInteger at, const TextPlaced& p) { return at < p.start; });
        of = of == run ? run : of - 1;
        const TextDrawingStyle& style = walker.style(of->style);
        const CGFont::GlyphMetrics metrics = font->metricsOfGlyph(g.glyph);
        const CGPoint position =
            CGPointMake(origin + (pen + g.xOffset * size) * scale, baseline - style.baselineOffset - g.yOffset * size);
        out->glyph(walker.glyphStyle(of->style, faceNumber), scale, g.glyph, metrics, position);
        pen += g.advance * size;
    }
}

}  // namespace

void PlatformTextDrawing::setDrawsRunsOneByOne(bool oneByOne) {
    textDrawingRunsOneByOne.store(oneByOne, std::memory_order_relaxed);
}

const PlatformTextDrawing::Face& PlatformTextDrawing::face() {
    static const Face found = [] {
        Face made = textDrawingFindFace();
        if (made.font) made.boldFont = made.font->boldVariant();
        return made;
    }();
    return found;
}

const PlatformTextDrawing::Face& PlatformTextDrawing::scriptsFace() {
    static const Face found = textDrawingFindFallback(kScriptsFontFamily, kScriptsFontPackage, kScriptsFontFile);
    return found;
}

const PlatformTextDrawing::Face& PlatformTextDrawing::emojiFace() {
    static const Face found = textDrawingFindFallback(kEmojiFontFamily, kEmojiFontPackage, kEmojiFontFile);
    return found;
}

void PlatformTextDrawing::setTextShadow(const CGContextRef& context, CGSize offset, CGFloat blur, CGColor color) {
    // The context's offsets go up on the screen; UIKit's go down.
    CGContextSetShadowWithColor(context, CGSizeMake(offset.width, -offset.height), blur, color);
}

CGRect PlatformTextDrawing::shadowedBounds(CGRect ink, CGSize offset, CGFloat blur) {
    if (CGRectIsNull(ink)) return ink;
    // Three boxes of a radius of half the blur reach one and a half blurs;
    // a point more for antialiasing.
    const CGFloat reach = std::max<CGFloat>(0, blur) * 1.5 + 1;
    return CGRectUnion(ink, CGRectInset(CGRectOffset(ink, offset.width, offset.height), -reach, -reach));
}

std::shared_ptr<const PlatformTextDrawing::Prepared> PlatformTextDrawing::prepare(const PlatformTextLayout& layout,
                                                                                  const NSAttributedString& text) {
    auto prepared = std::make_shared<Prepared>();
    if (text.length() == 0) return prepared;
    Prepared* out = prepared.get();
    // About a glyph a character: one buffer instead of one per doubling.
    out->reserve(text.length() + 1);
    SegmentWalker walker(text, out);
    const std::u16string& chars = walker.chars();
    TextSegmentPlaces places(text, walker);
    const CGPoint origin = CGPointZero;
    std::vector<TextPlaced>& placed = textDrawingPlacedBuffer(chars.size());
    for (const PlatformTextLine& line : layout.lines()) {
        const CGFloat baseline = origin.y + line.baseline;
        const CGFloat lineX = origin.x + line.rect.origin.x;
        const CGRect lineBox = CGRectMake(lineX, origin.y + line.rect.origin.y, 0, line.rect.size.height);
        for (const PlatformTextSegment& segment : layout.segments(line)) {
            if (segment.isEllipsis) {
                const std::size_t style = walker.styleAt(segment.attributesIndex);
                const char16_t ellipsis[] = {kEllipsisCharacter};
                drawCluster(out, walker, style, std::u16string_view(ellipsis, 1), kTextFace, false, lineX + segment.x,
                            segment.width, baseline);
                continue;
            }
            const bool decorated = places.place(line, segment, placed);
            if (decorated) {
                out->flush();
                for (const auto& p : placed) {
                    const TextDrawingStyle& style = walker.style(p.style);
                    if (style.hasBackground)
                        out->fill(style.background, CGRectMake(p.x, lineBox.origin.y, p.advance, lineBox.size.height));
                }
            }
            for (std::size_t i = 0; i < placed.size();) {
                const TextPlaced& p = placed[i];
                if (places.isAttachment(walker.style(p.style), p.start)) {
                    ++i;
                    continue;
                }
                const std::u16string_view cluster(chars.data() + p.start, p.end - p.start);
                const PlatformGlyphClass kind = PlatformGlyphClassOfCluster(cluster);
                if (kind == PlatformGlyphClass::Zero || kind == PlatformGlyphClass::Space ||
                    kind == PlatformGlyphClass::Tab) {
                    ++i;
                    continue;
                }
                const std::uint8_t face = textDrawingFaceOf(cluster, kind == PlatformGlyphClass::Emoji);
                if (face == kEmojiFace && textDrawingIsEmojiSequence(cluster)) {
                    drawShapedRun(out, walker, chars, &p, 1, face, baseline);
                    ++i;
                    continue;
                }
                if (!textDrawingIsShapedScript(cluster[0])) {
                    drawCluster(out, walker, p.style, cluster, face, (p.level & 1) != 0, p.x, p.advance, baseline);
                    ++i;
                    continue;
                }
                // A run of shaped clusters of one face, size, weight and level.
                const UIFont& font = *walker.style(p.style).font;
                std::size_t j = i + 1;
                for (; j < placed.size(); ++j) {
                    const TextPlaced& q = placed[j];
                    const TextDrawingStyle& next = walker.style(q.style);
                    const std::u16string_view nextCluster(chars.data() + q.start, q.end - q.start);
                    if (q.level != p.level || places.isAttachment(next, q.start) ||
                        !textDrawingIsShapedScript(nextCluster[0]) || next.font->pointSize() != font.pointSize() ||
                        next.font->isBold() != font.isBold() || textDrawingFaceOf(nextCluster, false) != face)
                        break;
                }
                drawShapedRun(out, walker, chars, &p, j - i, face, baseline);
                i = j;
            }
            if (!decorated) continue;
            out->flush();
            for (const auto& p : placed) {
                const TextDrawingStyle& style = walker.style(p.style);
                if (!style.underline && !style.strikethrough) continue;
                const CGFloat size = style.font->pointSize();
                const CGFloat y = baseline - style.baselineOffset;
                const CGFloat thickness = std::max<CGFloat>(size / 16, 0.5);
                const TextShadow* shadow = style.hasShadow ? &style.shadow : nullptr;
                if (style.underline)
                    out->fill(style.color, CGRectMake(p.x, y + size * 0.1, p.advance, thickness), shadow);
                if (style.strikethrough)
                    out->fill(style.color,
                              CGRectMake(p.x, y - style.font->xHeight() / 2 - thickness / 2, p.advance, thickness),
                              shadow);
            }
        }
    }
    return prepared;
}

std::vector<PlatformTextDrawing::AttachmentBox> PlatformTextDrawing::attachmentBoxes(const PlatformTextLayout& layout,
                                                                                     const NSAttributedString& text) {
    std::vector<AttachmentBox> boxes;
    const auto& runs = text.attributeRuns();
    if (std::none_of(runs.begin(), runs.end(), [](const NSAttributedString::Run& run) {
            return NSAttributeValueForName(*run.attributes, NSAttachmentAttributeName).object<NSTextAttachment>();
        }))
        return boxes;
    SegmentWalker walker(text, nullptr);
    TextSegmentPlaces places(text, walker);
    std::vector<TextPlaced>& placed = textDrawingPlacedBuffer(text.length());
    for (const PlatformTextLine& line : layout.lines()) {
        for (const PlatformTextSegment& segment : layout.segments(line)) {
            if (segment.isEllipsis) continue;
            places.place(line, segment, placed);
            for (const TextPlaced& p : placed) {
                const TextDrawingStyle& style = walker.style(p.style);
                if (!places.isAttachment(style, p.start)) continue;
                const CGRect& b = places.attachmentAt(p.start)->bounds;
                const CGFloat width = std::max<CGFloat>(0, textDrawingFinite(b.size.width));
                const CGFloat height = std::max<CGFloat>(0, textDrawingFinite(b.size.height));
                const CGFloat top = line.baseline - style.baselineOffset - textDrawingFinite(b.origin.y) - height;
                boxes.push_back({p.start, CGRectMake(p.x, top, width, height)});
            }
        }
    }
    return boxes;
}

void PlatformTextDrawing::drawPrepared(const CGContextRef& context, const Prepared& prepared, CGPoint origin) {
    if (!context || prepared.steps().empty()) return;
    // The chain's faces the text uses (the fallbacks were found when it was prepared).
    const Face* faces[kTextDrawingFaces] = {};
    for (std::uint8_t number = 0; number < kTextDrawingFaces; ++number)
        if (number == kTextFace || prepared.usesFace(number)) faces[number] = &textDrawingFaceNumbered(number);
    GlyphRunDrawer glyphs(context, faces, prepared.styles(), prepared.steps().size());
    for (const auto& step : prepared.steps()) {
        switch (step.kind) {
            case Prepared::Step::Kind::Glyph:
                glyphs.add(step.index, step.scale, step.glyph, step.inkLeft, step.inkRight,
                           CGPointMake(origin.x + step.position.x, origin.y + step.position.y));
                break;
            case Prepared::Step::Kind::Fill: {
                const Prepared::Fill& fill = prepared.fills()[step.index];
                textDrawingFill(context, fill.color, CGRectOffset(fill.rect, origin.x, origin.y),
                                fill.hasShadow ? &fill.shadow : nullptr);
                break;
            }
            case Prepared::Step::Kind::Flush:
                glyphs.flush();
                break;
        }
    }
}

CGRect PlatformTextDrawing::inkBounds(const Prepared& prepared) {
    return prepared.ink();
}

void PlatformTextDrawing::drawLayout(const CGContextRef& context, const PlatformTextLayout& layout,
                                     const NSAttributedString& text, CGPoint origin) {
    if (!context || text.length() == 0) return;
    drawPrepared(context, *prepare(layout, text), origin);
}
