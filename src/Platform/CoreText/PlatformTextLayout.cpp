#include "Platform/CoreText/PlatformTextLayout.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSTextAttachment.h"
#include "Platform/CoreText/PlatformTextUnicode.h"
#include "Platform/CoreText/UIFont.h"

namespace {

constexpr char16_t kAttachmentCharacter = 0xFFFC;
constexpr char16_t kEllipsis[] = u"\u2026";
// Widths are sums of 1/64-point advances (exact); the slack only absorbs
// rounding in widths that callers computed themselves.
constexpr CGFloat kSlack = 1e-9;

std::atomic<bool> textLayoutLongWay{false};

// PlatformGlyphClassOfStandaloneUnit of the Latin-1 characters, then of the
// wider ones (full width), then a bare U+FFFC's (nothing): what the one-style
// paragraphs' UnitAdvances are indexed by.
const std::array<PlatformGlyphClass, 258> kStandaloneGlyphClasses = [] {
    std::array<PlatformGlyphClass, 258> classes{};
    for (char16_t c = 0; c < 0x100; ++c) classes[c] = PlatformGlyphClassOfStandaloneUnit(c);
    classes[0x100] = PlatformGlyphClass::FullWidth;
    classes[0x101] = PlatformGlyphClass::Zero;
    return classes;
}();

struct Style {
    const UIFont* font = nullptr;
    const NSParagraphStyle* paragraph = nullptr;
    const NSTextAttachment* attachment = nullptr;
    CGFloat kern = 0;
    CGFloat baselineOffset = 0;
};

struct StyleRun {
    uint32_t start, end, style;
};

struct Cluster {
    uint32_t start;  // UTF-16 offset in the text
    uint32_t style;
    CGFloat x;         // advance of the paragraph's clusters before this one
    CGFloat advance;   // kerning included
    bool hangs;        // white space that may stand past the line's end
    bool breakBefore;  // a line may start here (character wrapping, and every wrap on the long way)
    bool attachment;
};

struct Metrics {
    CGFloat ascent = 0, descent = 0, leading = 0;
    void add(CGFloat a, CGFloat d, CGFloat l) {
        ascent = std::max(ascent, a);
        descent = std::max(descent, d);
        leading = std::max(leading, l);
    }
};

enum class Wrap { Words, Characters, None };

bool isTruncating(NSLineBreakMode mode) {
    return mode == NSLineBreakByTruncatingHead || mode == NSLineBreakByTruncatingTail ||
           mode == NSLineBreakByTruncatingMiddle;
}

CGFloat sanitizeExtent(CGFloat v) {
    if (std::isnan(v)) return std::numeric_limits<CGFloat>::max();
    return std::max<CGFloat>(v, 0);
}

// What placing a line and truncating it need besides the line itself.
struct Placement {
    CGFloat height = 0, top = 0;        // the line box; spacing is added below it
    CGFloat indent = 0, available = 0;  // start of the line and room for its text
    const NSParagraphStyle* paragraph = nullptr;
    uint32_t contentEnd = 0;    // end of the paragraph's text, before its hard break
    uint32_t paragraphEnd = 0;  // after its hard break
    uint32_t startStyle = 0;    // style of the line's first character
    NSLineBreakMode mode = NSLineBreakByWordWrapping;
    bool startsParagraph = false;
};

// What a measure reads of a text's lines, kept instead of them
// (PlatformTextLayoutBuilder::measureOnlyWithLineLimit).
struct Summary {
    size_t lines = 0, limit = 0;
    CGFloat width = 0;  // placedWidth of the lines so far
    CGFloat firstHeight = 0, firstBaseline = 0, lastTop = 0, lastHeight = 0, lineSpacing = 0;
    CGFloat limitedWidth = 0, limitedTop = 0, limitedHeight = 0;  // of the first `limit` lines
};

struct PendingLine {
    PlatformTextLine line;
    Placement place;
};

// The clusters made and not yet dropped: a plain array that the cluster
// loop writes without a check per cluster (it makes room for a batch first).
class ClusterBuffer {
public:
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    const Cluster& operator[](size_t i) const { return data_[i]; }
    void clear() { size_ = 0; }
    void reserveMore(size_t count) {
        if (size_ + count > capacity_) grow(size_ + count);
    }
    // The free room after the clusters, made by reserveMore, and the end of
    // what was written into it.
    Cluster* room() { return data_.get() + size_; }
    void grewTo(const Cluster* end) { size_ = static_cast<size_t>(end - data_.get()); }
    Cluster& push(const Cluster& cluster) {
        reserveMore(1);
        data_[size_] = cluster;
        return data_[size_++];
    }
    void eraseFront(size_t count) {
        std::copy(data_.get() + count, data_.get() + size_, data_.get());
        size_ -= count;
    }
    void swap(ClusterBuffer& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    void grow(size_t needed) {
        const size_t capacity = std::max({needed, 2 * capacity_, size_t{256}});
        auto data = std::make_unique_for_overwrite<Cluster[]>(capacity);
        std::copy(data_.get(), data_.get() + size_, data.get());
        data_ = std::move(data);
        capacity_ = capacity;
    }
    std::unique_ptr<Cluster[]> data_;
    size_t size_ = 0, capacity_ = 0;
};

// The builder's working arrays. Each thread keeps one set between layouts
// (a short text's layout otherwise spent as long allocating and freeing them
// as laying out); a builder works in them for its life, and a layout made
// while another is under way on the same thread starts with empty ones of
// its own.
struct LayoutArrays {
    std::vector<Style> styles;
    std::vector<StyleRun> styleRuns;
    std::vector<Placement> placements;
    std::vector<PlatformTextSegment> segments;
    ClusterBuffer clusters;
    std::vector<PlatformTextLine> resultLines;
    std::vector<PlatformTextSegment> resultSegments;
};

// Arrays up to this size are kept for the thread's next layout.
constexpr size_t kKeptLayoutBytes = 64 * 1024;

// The thread's arrays for one builder, emptied when it is done (the builder
// reads and writes them in place: swapping seven arrays in and out again took
// as long as a short text's paragraph scan).
class LayoutArraysLoan {
public:
    LayoutArraysLoan() {
        thread_local Kept kept;
        if (kept.lent) {
            own_ = std::make_unique<LayoutArrays>();
            arrays_ = own_.get();
            return;
        }
        kept.lent = true;
        kept_ = &kept;
        arrays_ = &kept.arrays;
    }
    ~LayoutArraysLoan() {
        if (!kept_) return;
        // Kept for the next layout, unless a long text made them large.
        const auto reset = [](auto& v) {
            if (v.capacity() * sizeof(v[0]) > kKeptLayoutBytes) {
                std::remove_reference_t<decltype(v)>().swap(v);
            } else {
                v.clear();
            }
        };
        reset(arrays_->styles);
        reset(arrays_->styleRuns);
        reset(arrays_->placements);
        reset(arrays_->segments);
        reset(arrays_->clusters);
        reset(arrays_->resultLines);
        reset(arrays_->resultSegments);
        kept_->lent = false;
    }
    LayoutArraysLoan(const LayoutArraysLoan&) = delete;
    LayoutArraysLoan& operator=(const LayoutArraysLoan&) = delete;

    LayoutArrays& arrays() const { return *arrays_; }

private:
    struct Kept {
        LayoutArrays arrays;
        bool lent = false;
    };
    LayoutArrays* arrays_ = nullptr;
    Kept* kept_ = nullptr;
    std::unique_ptr<LayoutArrays> own_;
};

}  // namespace

class PlatformTextLayoutBuilder {
public:
    PlatformTextLayoutBuilder(const NSAttributedString& text, const PlatformTextContainer& container,
                              PlatformTextLayout& out)
        : chars_(text.utf16String()), container_(container), out_(out) {
        container_.size.width = sanitizeExtent(container.size.width);
        container_.size.height = sanitizeExtent(container.size.height);
        collectStyles(text);
    }

    // Lays the text out. With copyOut false a short text's lines stay in
    // the thread's kept arrays (out_ reads them) until handBackKeptLines.
    void run(bool copyOut = true) {
        reserveLines();
        const auto n = static_cast<uint32_t>(chars_.size());
        uint32_t pos = 0;
        while (pos < n && !stopped_) {
            // The paragraph's end, and whether its line breaks need ICU.
            // Whether every character stands alone too (the simple ones all do).
            // In vector registers while they are common ones, then unit by
            // unit for eight.
            uint32_t contentEnd = pos;
            bool simple = true, standalone = true, hardBreak = false;
            while (contentEnd < n && !hardBreak) {
                contentEnd += static_cast<uint32_t>(
                    PlatformCommonSimpleLineBreakUnitsAt(chars_.data() + contentEnd, n - contentEnd));
                for (const uint32_t eight = std::min(n, contentEnd + 8); contentEnd < eight; ++contentEnd) {
                    const char16_t c = chars_[contentEnd];
                    if (PlatformIsSimpleLineBreakUnit(c)) continue;  // no hard break among them
                    hardBreak = PlatformIsHardBreak(c);
                    if (hardBreak) break;
                    simple = false;
                    standalone = standalone && PlatformIsStandaloneUnit(c);
                }
            }
            const uint32_t end = afterHardBreak(contentEnd);
            layoutParagraph(pos, contentEnd, end, simple, standalone);
            pos = end;
        }
        bool extra = false;
        if (!stopped_ && n > 0 && PlatformIsHardBreak(chars_[n - 1])) {
            const size_t before = lines().size();
            layoutParagraph(n, n, n, true, true);
            extra = lines().size() > before;
        }
        out_.extraLine_ = extra;
        if (stopped_) truncateLastLine();
        finish(extra);
        if (linesKept_ && copyOut) {
            // Copied out at their size: a short text's arrays then come from
            // the allocator's fast bins, not from the arrays reserved ahead.
            handBackKeptLines();
            out_.lines_.assign(keptLines_.begin(), keptLines_.end());
            out_.segments_.assign(keptSegments_.begin(), keptSegments_.end());
        }
    }

    // The kept arrays that run(false) left in out_ go back to the thread
    // (out_ is left with the empty ones it had).
    void handBackKeptLines() {
        if (!linesKept_) return;
        linesKept_ = false;
        keptLines_.swap(out_.lines_);
        keptSegments_.swap(out_.segments_);
    }

    // What run() makes with the container's line limit, from the layout of
    // the same text and container without one. A limit only stops the
    // layout: the lines before it are that layout's, then the last one shown
    // is truncated as its mode asks, as run() does.
    void runLimited(const PlatformTextLayout& unlimited) {
        const auto limit = static_cast<size_t>(container_.maximumNumberOfLines);
        const auto& all = unlimited.lines_;
        if (all.size() + (unlimited.extraLine_ ? 1 : 0) <= limit) {
            out_.lines_ = all;
            out_.segments_ = unlimited.segments_;
            out_.usedSize_ = unlimited.usedSize_;
            out_.extraLineFragment_ = unlimited.extraLineFragment_;
            out_.truncated_ = unlimited.truncated_;
            out_.extraLine_ = unlimited.extraLine_;
            out_.firstCutLine_ = unlimited.firstCutLine_;
            return;
        }
        out_.lines_.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(limit));
        const PlatformTextLine& kept = out_.lines_.back();
        out_.segments_.assign(unlimited.segments_.begin(),
                              unlimited.segments_.begin() + kept.firstSegment + kept.segmentCount);
        if (unlimited.firstCutLine_ < limit) {
            out_.firstCutLine_ = unlimited.firstCutLine_;
            out_.truncated_ = true;
        }
        placeKeptLines(all);
        stopped_ = true;
        truncateLastLine();
        finish(false);
    }

private:
    // The end of a paragraph whose text ends at contentEnd: past its hard
    // break (CR LF is one), or the text's end.
    uint32_t afterHardBreak(uint32_t contentEnd) const {
        const auto n = static_cast<uint32_t>(chars_.size());
        if (contentEnd >= n) return contentEnd;
        return contentEnd +
               ((chars_[contentEnd] == u'\r' && contentEnd + 1 < n && chars_[contentEnd + 1] == u'\n') ? 2 : 1);
    }

    // ---- attributes -------------------------------------------------------

    void collectStyles(const NSAttributedString& text) {
        const auto& runs = text.attributeRuns();
        styleRuns_.reserve(runs.size());
        styles_.reserve(runs.size());
        const NSAttributeDictionary* previous = nullptr;
        for (size_t i = 0; i < runs.size(); ++i) {
            const NSAttributeDictionary* attributes = runs[i].attributes.get();
            // Runs that share one dictionary share its style.
            if (!previous || attributes != previous) {
                styles_.push_back(styleOfShared(runs[i].attributes));
                previous = attributes;
            }
            const auto end = static_cast<uint32_t>(i + 1 < runs.size() ? runs[i + 1].location : chars_.size());
            styleRuns_.push_back(
                {static_cast<uint32_t>(runs[i].location), end, static_cast<uint32_t>(styles_.size() - 1)});
        }
        for (const Style& style : styles_) negativeKern_ = negativeKern_ || style.kern < 0;
    }

    // One pass over the dictionary: a text's runs carry a handful of
    // attributes, and looking each name up in turn cost more than the rest
    // of a short label's layout.
    static Style styleOf(const NSAttributeDictionary& attributes) {
        static constexpr std::string_view font = NSFontAttributeName, paragraph = NSParagraphStyleAttributeName,
                                          attachment = NSAttachmentAttributeName, kern = NSKernAttributeName,
                                          baseline = NSBaselineOffsetAttributeName;
        Style style;
        // The attributes own the objects; the text outlives the layout run.
        for (const auto& [name, value] : attributes) {
            const std::string_view key = name;
            if (key == font) {
                style.font = value.objectPointer<UIFont>();
            } else if (key == paragraph) {
                style.paragraph = value.objectPointer<NSParagraphStyle>();
            } else if (key == attachment) {
                style.attachment = value.objectPointer<NSTextAttachment>();
            } else if (key == kern) {
                style.kern = finiteOrZero(value.doubleValue());
            } else if (key == baseline) {
                style.baselineOffset = finiteOrZero(value.doubleValue());
            }
        }
        if (!style.font) style.font = UIFont::defaultFont().get();
        if (!style.paragraph) style.paragraph = NSParagraphStyle::defaultParagraphStyle().get();
        return style;
    }

    // styleOf, remembered per thread for the last dictionaries seen while
    // they live: the rows of a list share a few dictionaries.
    static Style styleOfShared(const std::shared_ptr<const NSAttributeDictionary>& attributes) {
        struct Seen {
            // Alive while not expired; a freed dictionary's address may come back.
            std::weak_ptr<const NSAttributeDictionary> dictionary;
            const NSAttributeDictionary* address = nullptr;
            Style style;
        };
        constexpr size_t kSeen = 8;
        thread_local std::array<Seen, kSeen> seen;
        thread_local size_t next = 0;
        for (const Seen& s : seen) {
            if (s.address == attributes.get() && !s.dictionary.expired()) return s.style;
        }
        Seen& slot = seen[next];
        next = (next + 1) % kSeen;
        slot = {attributes, attributes.get(), styleOf(*attributes)};
        return slot.style;
    }

    static CGFloat finiteOrZero(CGFloat v) { return std::isfinite(v) ? v : 0; }

    std::vector<PlatformTextLine>& lines() { return out_.lines_; }

    // On long texts, growing the line arrays one reallocation at a time (each
    // touching fresh pages) costs more than the layout itself. Reserve for one
    // em per UTF-16 unit in the first font (CJK; Latin needs about half),
    // capped by the line limit; untouched reserve costs no resident memory.
    // A short text's lines are made in the thread's kept arrays instead and
    // copied out at their size when done.
    void reserveLines() {
        const CGFloat width = container_.size.width;
        size_t estimate = 1;
        if (width < kPlatformTextUnboundedExtent && width > 0) {
            const CGFloat em = std::max<CGFloat>(styles_.front().font->pointSize(), 1);
            estimate = static_cast<size_t>(static_cast<CGFloat>(chars_.size()) * em / width) + 2;
            if (container_.maximumNumberOfLines > 0) {
                estimate = std::min(estimate, static_cast<size_t>(container_.maximumNumberOfLines) + 1);
            }
            estimate = std::min(estimate, chars_.size() + 2);
        }
        if (estimate * sizeof(PlatformTextLine) <= kKeptLayoutBytes) {
            linesKept_ = true;
            out_.lines_.swap(keptLines_);
            out_.segments_.swap(keptSegments_);
        }
        lines().reserve(estimate);
        placements_.reserve(estimate);
        out_.segments_.reserve(estimate);
    }

    uint32_t styleAt(uint32_t pos) const { return styleRuns_[runAt(pos)].style; }
    // The style run of the character at pos (the last one past the text).
    size_t runAt(uint32_t pos) const {
        if (pos >= chars_.size()) pos = static_cast<uint32_t>(chars_.size()) - 1;
        auto it = std::upper_bound(styleRuns_.begin(), styleRuns_.end(), pos,
                                   [](uint32_t p, const StyleRun& r) { return p < r.start; });
        return static_cast<size_t>(it - styleRuns_.begin()) - 1;
    }

    CGFloat ellipsisWidth(uint32_t style) const {
        static const PlatformGlyphClass ellipsisClass = PlatformGlyphClassOfCluster(kEllipsis);
        const Style& s = styles_[style];
        return s.font->advanceForGlyphClass(ellipsisClass) + s.kern;
    }

    void addStyleMetrics(Metrics& m, uint32_t style) const {
        const Style& s = styles_[style];
        m.add(s.font->ascender() + s.baselineOffset, -s.font->descender() - s.baselineOffset, s.font->leading());
    }

    void addClusterMetrics(Metrics& m, const Cluster& c) const {
        if (c.attachment) {
            const Style& s = styles_[c.style];
            const CGRect& b = s.attachment->bounds;
            m.add(b.origin.y + b.size.height + s.baselineOffset, -b.origin.y - s.baselineOffset, 0);
        } else {
            addStyleMetrics(m, c.style);
        }
    }

    // ---- clusters ---------------------------------------------------------
    // The clusters of one paragraph's text are made as the line breaker walks
    // forward and dropped behind it, so memory follows the line, not the text.
    // Indices count from the start of the analysed text.

    // simple: whether the text is all PlatformIsSimpleLineBreakUnit, when
    // known.
    void analyse(uint32_t a, uint32_t b, Wrap wrap, std::optional<bool> simple = std::nullopt) {
        wrap_ = wrap;
        analysedEnd_ = b;
        nextPos_ = a;
        x_ = 0;
        base_ = 0;
        clusters_.clear();
        cursor_.reset();
        oneStyle_ = false;
        multiUnitClusters_ = false;
        if (a >= b) return;
        analysedStart_ = a;
        cursor_.emplace(std::u16string_view(chars_.data() + a, b - a));
        if (simple) cursor_->setAllSimpleLineBreakUnits(*simple);
        run_ = static_cast<size_t>(std::upper_bound(styleRuns_.begin(), styleRuns_.end(), a,
                                                    [](uint32_t p, const StyleRun& r) { return p < r.start; }) -
                                   styleRuns_.begin() - 1);
        oneStyle_ = styleRuns_[run_].end >= b && !styles_[styleRuns_[run_].style].attachment;
    }

    bool produce() {
        if (nextPos_ >= analysedEnd_) return false;
        const uint32_t start = nextPos_;
        const uint32_t rel = start - analysedStart_;
        const auto relEnd = static_cast<uint32_t>(cursor_->clusterEnd(rel));
        multiUnitClusters_ = multiUnitClusters_ || relEnd - rel > 1;
        while (styleRuns_[run_].end <= start) ++run_;
        const uint32_t styleIndex = styleRuns_[run_].style;
        const Style& style = styles_[styleIndex];
        // Filled in place: a cluster built aside and copied in costs a stalled
        // store-to-load forward per cluster.
        Cluster& c = clusters_.push(Cluster{start, styleIndex, x_, 0, false, false, false});
        if (chars_[start] == kAttachmentCharacter) {
            // An attachment takes its bounds; a bare U+FFFC shows nothing.
            c.attachment = style.attachment != nullptr;
            c.advance = c.attachment ? std::max<CGFloat>(0, finiteOrZero(style.attachment->bounds.size.width)) : 0;
        } else {
            const std::u16string_view cluster(chars_.data() + start, relEnd - rel);
            c.advance = style.font->advanceForGlyphClass(PlatformGlyphClassOfCluster(cluster));
            c.hangs = PlatformIsHangingSpace(chars_[start]);
        }
        c.advance += style.kern;
        if (wrap_ == Wrap::Characters) {
            c.breakBefore = true;
        } else if (longWay_ && wrap_ == Wrap::Words && rel > 0) {
            c.breakBefore = cursor_->lineBreakAtOrAfter(rel) == rel;
        }
        x_ += c.advance;
        nextPos_ = analysedStart_ + relEnd;
        return true;
    }

    // Makes the next clusters, a batch at a time: characters that stand
    // alone (most Latin and CJK text) in a tight loop over each style run,
    // any other cluster through produce(). False at the end of the analysed
    // text.
    bool produceSome() {
        if (nextPos_ >= analysedEnd_) return false;
        if (longWay_) return produce();
        constexpr uint32_t kBatch = 64;
        const char16_t* text = chars_.data();
        const uint32_t end = analysedEnd_;
        const bool breakEach = wrap_ == Wrap::Characters;
        const uint32_t batchEnd = std::min(end, nextPos_ + kBatch);
        clusters_.reserveMore(kBatch);
        uint32_t pos = nextPos_;
        CGFloat x = x_;
        while (pos < batchEnd) {
            Cluster* out = clusters_.room();
            while (styleRuns_[run_].end <= pos) ++run_;
            const uint32_t styleIndex = styleRuns_[run_].style;
            const Style& style = styles_[styleIndex];
            const UIFont& font = *style.font;
            const CGFloat kern = style.kern;
            const uint32_t stop = std::min(batchEnd, styleRuns_[run_].end);
            // Whether text[pos] stands alone, carried from one character to the next.
            bool standalone = PlatformIsStandaloneUnit(text[pos]);
            for (; pos < stop; ++pos) {
                const char16_t c = text[pos];
                const bool nextStandalone = pos + 1 == end || PlatformIsStandaloneUnit(text[pos + 1]);
                if (!standalone || !nextStandalone || c == kAttachmentCharacter) break;
                standalone = nextStandalone;
                // Of the characters that stand alone only the space hangs.
                const CGFloat advance = font.advanceForGlyphClass(PlatformGlyphClassOfStandaloneUnit(c)) + kern;
                *out++ = Cluster{pos, styleIndex, x, advance, c == u' ', breakEach, false};
                x += advance;
            }
            clusters_.grewTo(out);
            if (pos < stop) {
                // Joined to its neighbour, or an attachment.
                nextPos_ = pos;
                x_ = x;
                produce();
                pos = nextPos_;
                x = x_;
            }
        }
        nextPos_ = pos;
        x_ = x;
        return true;
    }

    // Whether cluster i exists, making clusters up to it.
    bool has(size_t i) {
        while (produced() <= i) {
            if (!produceSome()) return false;
        }
        return true;
    }
    size_t produced() const { return base_ + clusters_.size(); }
    size_t produceAll() {
        while (produceSome()) {
        }
        return produced();
    }
    // Clusters up to the first that ends past width and is no white space
    // (or all of them). Used only without negative kerning, where the widths
    // before a cluster never shrink.
    size_t producePast(CGFloat width) {
        while ((produced() == 0 || at(produced() - 1).hangs || x_ <= width) && produce()) {
        }
        return produced();
    }
    // Tail truncation needs no cluster past the first one that overflows:
    // whatever comes after it is hidden.
    bool truncatesTailEarly(const Placement& place) const {
        return !longWay_ && !negativeKern_ && place.mode == NSLineBreakByTruncatingTail;
    }
    const Cluster& at(size_t i) const { return clusters_[i - base_]; }
    // Advance before cluster i (i up to the number made).
    CGFloat prefix(size_t i) const { return i < produced() ? at(i).x : x_; }
    // UTF-16 offset of cluster i, or where the next one to be made starts.
    uint32_t pos(size_t i) const { return i < produced() ? at(i).start : nextPos_; }
    void discardBefore(size_t i) {
        const size_t dead = i - base_;
        if (dead >= 4096 && dead * 2 >= clusters_.size()) {
            clusters_.eraseFront(dead);
            base_ = i;
        }
    }

    // End of [from, to) without its trailing hanging white space.
    size_t trimTrailing(size_t from, size_t to) const {
        while (to > from && at(to - 1).hangs) --to;
        return to;
    }
    size_t skipLeading(size_t from, size_t to) const {
        while (from < to && at(from).hangs) ++from;
        return from;
    }

    // ---- lines ------------------------------------------------------------

    CGFloat lineHeight(const Metrics& m, const NSParagraphStyle& p) const {
        CGFloat h = m.ascent + m.descent + (container_.usesFontLeading ? m.leading : 0);
        if (p.lineHeightMultiple() > 0) h *= p.lineHeightMultiple();
        if (p.minimumLineHeight() > 0) h = std::max(h, p.minimumLineHeight());
        if (p.maximumLineHeight() > 0) h = std::min(h, p.maximumLineHeight());
        return h;
    }

    void setMetrics(PendingLine& pl, Metrics m) const {
        m.ascent = std::max<CGFloat>(m.ascent, 0);
        m.descent = std::max<CGFloat>(m.descent, 0);
        pl.line.ascent = m.ascent;
        pl.line.descent = m.descent;
        pl.line.leading = m.leading;
        pl.place.height = lineHeight(m, *pl.place.paragraph);
    }

    // Whether one more line fits the line limit and the height; sets its top.
    bool atLineLimit() const {
        return container_.maximumNumberOfLines > 0 &&
               placements_.size() >= static_cast<size_t>(container_.maximumNumberOfLines);
    }

    bool admit(Placement& place) {
        if (atLineLimit()) {
            stopped_ = true;
            return false;
        }
        if (!placements_.empty()) {
            place.top = placements_.back().top + spacingAfter(placements_.back(), place);
            if (place.top + place.height > container_.size.height + kSlack) {
                stopped_ = true;
                return false;
            }
        }
        return true;
    }

    // From the top of one line to the top of the next.
    static CGFloat spacingAfter(const Placement& line, const Placement& next) {
        return spacingAfter(line, next.startsParagraph);
    }
    static CGFloat spacingAfter(const Placement& line, bool nextStartsParagraph) {
        return line.height + line.paragraph->lineSpacing() +
               (nextStartsParagraph ? line.paragraph->paragraphSpacing() : 0);
    }

    // Adds the line with the pieces in segments_.
    void commit(PendingLine& pl) {
        pl.line.firstSegment = static_cast<uint32_t>(out_.segments_.size());
        pl.line.segmentCount = static_cast<uint32_t>(segments_.size());
        out_.segments_.insert(out_.segments_.end(), segments_.begin(), segments_.end());
        lines().push_back(pl.line);
        placements_.push_back(pl.place);
    }

    // line = PlatformTextLine{}, one field at a time.
    static_assert(sizeof(PlatformTextLine) == 96, "a field added to PlatformTextLine is reset in resetLine too");
    static void resetLine(PlatformTextLine& line) {
        line.range = {0, 0};
        line.rect = CGRect{};
        line.baseline = 0;
        line.ascent = 0;
        line.descent = 0;
        line.leading = 0;
        line.firstSegment = 0;
        line.segmentCount = 0;
        line.isTruncated = false;
    }

    // A paragraph's line break mode: the container's, else the paragraph's.
    NSLineBreakMode lineBreakModeOf(const NSParagraphStyle& para) const {
        return container_.lineBreakMode.value_or(para.lineBreakMode());
    }
    // Where a paragraph's lines end: a positive tail indent counts from the
    // leading edge, any other from the container's width.
    CGFloat rightEdgeOf(const NSParagraphStyle& para) const {
        return para.tailIndent() > 0 ? para.tailIndent() : container_.size.width + para.tailIndent();
    }

    // standalone: whether every character of the paragraph stands alone
    // (PlatformIsStandaloneUnit).
    void layoutParagraph(uint32_t start, uint32_t contentEnd, uint32_t end, bool simple, bool standalone) {
        const uint32_t startStyle = styleAt(start);
        const NSParagraphStyle& para = *styles_[startStyle].paragraph;
        const NSLineBreakMode mode = lineBreakModeOf(para);
        Wrap wrap = Wrap::Words;
        if (mode == NSLineBreakByCharWrapping) {
            wrap = Wrap::Characters;
        } else if (!container_.lineBreakMode && mode != NSLineBreakByWordWrapping) {
            wrap = Wrap::None;
        }
        analyse(start, contentEnd, wrap, simple);
        if (UnitParagraph unit; standalone && wrap != Wrap::None && measuresByUnits(start, contentEnd, unit)) {
            layoutParagraphByUnits(start, contentEnd, end, para, mode, wrap, unit, simple);
            return;
        }

        const CGFloat rightEdge = rightEdgeOf(para);
        size_t i = 0;
        // One for the paragraph, its parts set afresh per line field by field
        // (made anew per line, or copied from a prototype, it was filled as one
        // block read back from narrower stores just made, which stalls a short
        // line).
        PendingLine pl;
        do {
            // A line past the limit is not admitted whatever it holds: stop
            // before breaking it (admit would refuse it after).
            if (atLineLimit()) {
                stopped_ = true;
                return;
            }
            const bool first = i == 0;
            resetLine(pl.line);
            Placement& place = pl.place;
            place.height = 0;
            place.top = 0;
            place.indent = first ? para.firstLineHeadIndent() : para.headIndent();
            place.available = std::max<CGFloat>(0, rightEdge - place.indent);
            place.paragraph = &para;
            place.contentEnd = contentEnd;
            place.paragraphEnd = end;
            place.startStyle = 0;
            place.mode = mode;
            place.startsParagraph = first;
            const size_t lineStart = i;
            const size_t lineEnd = wrap == Wrap::None ? produceAll() : breakLine(lineStart, pl.place.available, wrap);
            const bool endsParagraph = !has(lineEnd);
            const uint32_t from = pos(lineStart);
            pl.place.startStyle = has(lineStart) ? at(lineStart).style : startStyle;
            pl.line.range = {from, (endsParagraph ? end : pos(lineEnd)) - from};
            fillLine(pl, lineStart, lineEnd, endsParagraph);
            if (!admit(pl.place)) return;
            if (wrap == Wrap::None && pl.line.rect.size.width > pl.place.available + kSlack) {
                if (isTruncating(mode)) {
                    truncate(pl, false, contentEnd);
                } else {
                    pl.line.rect.size.width = pl.place.available;  // clipped
                }
                if (!out_.truncated_) out_.firstCutLine_ = static_cast<uint32_t>(lines().size());
                out_.truncated_ = true;
            }
            commit(pl);
            i = lineEnd;
            discardBefore(i);
        } while (has(i));
    }

    // ---- paragraphs of standalone characters in one text style -----------
    // Most text (Latin, CJK, their punctuation) is one cluster per UTF-16
    // unit in one text style, now and then with inline attachments (emoji)
    // among it: its lines are broken straight from the characters, without
    // making clusters. The advances are multiples of 1/64 point, so they are
    // summed as whole 1/64 points (no chain of floating-point adds, each
    // waiting for the one before); the sums stay far below 2^53, so they are
    // the exact sums the cluster walk makes (it adds the same advances as
    // doubles in another order) and the lines are the same.

    // The advances of a font's characters that stand alone, in 1/64 point,
    // by unitIndex: the Latin-1 characters, then the wider ones (full width),
    // then a bare U+FFFC (nothing). One load a character, no glyph class in
    // between.
    using UnitAdvances = std::array<int32_t, 0x102>;
    static constexpr size_t unitIndex(char16_t c) { return c <= 0xFF ? c : 0x100u + (c == kAttachmentCharacter); }
    // What layoutParagraphByUnits needs of its paragraph's styles.
    struct UnitParagraph {
        const UIFont* font = nullptr;  // of the text runs (null: attachments only)
        CGFloat baselineOffset = 0;    // of the text runs
        bool attachments = false;      // some run is an attachment's
        // The font's (all zero without one): the thread's, kept until its
        // next paragraph asks unitAdvancesOf.
        const UnitAdvances* advances = &kNoUnitAdvances;
        // The same as 16-bit numbers, when each fits one (else null).
        const int16_t* advances16 = nullptr;
    };
    static constexpr UnitAdvances kNoUnitAdvances{};

    // An attachment's advance in 1/64 point, when it is a whole number of
    // them and the path may take it; else -1.
    static int64_t unitAttachmentAdvance(const Style& style) {
        const CGRect& b = style.attachment->bounds;
        if (style.kern != 0 || !std::isfinite(b.origin.y) || !std::isfinite(b.size.height)) return -1;
        const CGFloat advance = std::max<CGFloat>(0, finiteOrZero(b.size.width)) * 64;
        if (!(advance <= 0x1p22) || advance != std::floor(advance)) return -1;
        return static_cast<int64_t>(advance);
    }

    // Whether the analysed paragraph [start, contentEnd), all of whose
    // characters stand alone, can be laid out by layoutParagraphByUnits: its
    // text runs have one font and baseline offset and no kerning, each of its
    // attachment runs holds U+FFFCs only, of a whole number of 1/64 points,
    // without kerning.
    bool measuresByUnits(uint32_t start, uint32_t contentEnd, UnitParagraph& unit) const {
        if (longWay_ || start >= contentEnd || contentEnd - start > (1u << 26)) return false;
        for (size_t r = run_; r < styleRuns_.size() && styleRuns_[r].start < contentEnd; ++r) {
            const Style& style = styles_[styleRuns_[r].style];
            if (style.attachment) {
                if (unitAttachmentAdvance(style) < 0) return false;
                const uint32_t to = std::min(styleRuns_[r].end, contentEnd);
                for (uint32_t k = std::max(styleRuns_[r].start, start); k < to; ++k) {
                    if (chars_[k] != kAttachmentCharacter) return false;
                }
                unit.attachments = true;
            } else if (!unit.font) {
                if (style.kern != 0 || !(style.font->pointSize() <= 4096)) return false;
                unit.font = style.font;
                unit.baselineOffset = style.baselineOffset;
            } else if (style.font != unit.font || style.kern != 0 || style.baselineOffset != unit.baselineOffset) {
                return false;
            }
        }
        if (!unit.font) return true;
        const FontUnitAdvances* font = unitAdvancesOf(*unit.font);
        if (!font) return false;
        unit.advances = &font->units;
        if (font->fits16) unit.advances16 = font->units16.data();
        return true;
    }

    struct FontUnitAdvances {
        UnitAdvances units;
        std::array<int16_t, 0x102> units16;  // the same, when fits16
        bool fits16 = false;
    };
    // The advances of a font in 1/64 point (UnitAdvances), when each of its
    // glyph classes' is a whole number of them, not negative (null
    // otherwise). The answers for the last few fonts' advances are kept per
    // thread: most paragraphs are in the font of one just before, and
    // comparing the advances costs less than converting them.
    static const FontUnitAdvances* unitAdvancesOf(const UIFont& font) {
        using Advances = std::array<CGFloat, kPlatformGlyphClassCount>;
        struct Seen {
            Advances advances;
            FontUnitAdvances units;
            bool whole = false;
        };
        constexpr size_t kSeen = 4;
        struct Kept {
            // A NaN matches nothing.
            std::array<Seen, kSeen> seen = [] {
                std::array<Seen, kSeen> seen{};
                for (Seen& s : seen) s.advances.fill(std::numeric_limits<CGFloat>::quiet_NaN());
                return seen;
            }();
            size_t next = 0;
        };
        thread_local Kept kept;
        Advances current;
        for (int k = 0; k < kPlatformGlyphClassCount; ++k) {
            current[k] = font.advanceForGlyphClass(static_cast<PlatformGlyphClass>(k));
        }
        for (const Seen& s : kept.seen) {
            if (s.advances == current) return s.whole ? &s.units : nullptr;
        }
        Seen& slot = kept.seen[kept.next];
        kept.next = (kept.next + 1) % kSeen;
        std::array<int32_t, kPlatformGlyphClassCount> byClass{};
        bool whole = true;
        for (int k = 0; k < kPlatformGlyphClassCount; ++k) {
            const CGFloat advance = current[k] * 64;
            // Ordered: a NaN fails the first test, and nothing converts out of range.
            whole = whole && advance >= 0 && advance < 0x1p31;
            const auto units = static_cast<int32_t>(whole ? advance : 0);
            whole = whole && static_cast<CGFloat>(units) == advance;
            byClass[static_cast<size_t>(k)] = units;
        }
        slot.units.fits16 = true;
        for (size_t i = 0; i < slot.units.units.size(); ++i) {
            const int32_t advance = byClass[static_cast<size_t>(kStandaloneGlyphClasses[i])];
            slot.units.units[i] = advance;
            slot.units.units16[i] = static_cast<int16_t>(advance);
            slot.units.fits16 = slot.units.fits16 && advance <= INT16_MAX;
        }
        slot.advances = current;
        slot.whole = whole;
        return whole ? &slot.units : nullptr;
    }
    // The advance of a character that stands alone in a style without
    // kerning or attachment (a bare U+FFFC shows nothing), in 1/64 point.
    static int64_t unitAdvance(const UnitAdvances& advances, char16_t c) { return advances[unitIndex(c)]; }
    // The advance of the character at k of a paragraph that measuresByUnits.
    int64_t unitAdvanceAt(const UnitAdvances& advances, const UnitParagraph& unit, uint32_t k) const {
        if (!unit.attachments || chars_[k] != kAttachmentCharacter) return unitAdvance(advances, chars_[k]);
        const Style& style = styles_[styleAt(k)];
        return style.attachment ? unitAttachmentAdvance(style) : 0;
    }

    // Adds the characters of [q, end) to width while they fit in room; spaces
    // never overflow. Returns the end of those taken. Kept out of line, its
    // loop keeps everything in registers. Four characters at a time are
    // taken whole while all four fit (no advance is negative, so then each
    // fits after the one before, spaces or not); the four that overflow go
    // one by one. (Counting those that fit without a branch each was slower:
    // the loop's exit mispredicts on most lines either way.)
    [[gnu::noinline]] static uint32_t fitMoreUnits(const char16_t* text, uint32_t q, uint32_t end,
                                                   const UnitAdvances& advances, int64_t room, int64_t& width) {
        int64_t w = width;
        while (end - q >= 4) {
            const int64_t four = unitAdvance(advances, text[q]) + unitAdvance(advances, text[q + 1]) +
                                 unitAdvance(advances, text[q + 2]) + unitAdvance(advances, text[q + 3]);
            if (w + four > room) break;
            w += four;
            q += 4;
        }
        for (; q < end; ++q) {
            const char16_t c = text[q];
            const int64_t advance = unitAdvance(advances, c);
            if (c != u' ' && w + advance > room) break;
            w += advance;
        }
        width = w;
        return q;
    }

    // The end of the characters of [from, contentEnd) that fit in room, at
    // least one; width: their advance. run: the style run holding from.
    // Attachments never hang; text runs between them are one stretch.
    uint32_t fitUnits(uint32_t from, uint32_t contentEnd, size_t run, const UnitAdvances& advances,
                      const UnitParagraph& unit, int64_t room, int64_t& width) const {
        const char16_t* text = chars_.data();
        if (!unit.attachments) {
            width = unitAdvance(advances, text[from]);
            return fitMoreUnits(text, from + 1, contentEnd, advances, room, width);
        }
        int64_t w = 0;
        uint32_t q = from;
        for (size_t r = run; q < contentEnd; ++r) {
            const Style& style = styles_[styleRuns_[r].style];
            uint32_t runEnd = std::min(styleRuns_[r].end, contentEnd);
            if (style.attachment) {
                const int64_t advance = unitAttachmentAdvance(style);
                for (; q < runEnd; ++q) {
                    if (q > from && w + advance > room) {
                        width = w;
                        return q;
                    }
                    w += advance;
                }
                continue;
            }
            while (r + 1 < styleRuns_.size() && runEnd < contentEnd && !styles_[styleRuns_[r + 1].style].attachment) {
                runEnd = std::min(styleRuns_[++r].end, contentEnd);
            }
            if (q == from) w = unitAdvance(advances, text[q++]);  // the first always fits
            q = fitMoreUnits(text, q, runEnd, advances, room, w);
            if (q < runEnd) break;
        }
        width = w;
        return q;
    }

    // The longest paragraph whose lines are found by running sums.
    static constexpr uint32_t kSummedUnits = 4096;

    // The metrics of a line of a paragraph that measuresByUnits, from the
    // character in style run `run` where it starts to `to`: the text's when
    // it holds text, and each of its attachments', as fillLine adds them.
    Metrics unitLineMetrics(uint32_t to, size_t run, const Metrics& text) const {
        Metrics m;
        bool hasText = false;
        for (size_t r = run; r < styleRuns_.size() && styleRuns_[r].start < to; ++r) {
            const Style& style = styles_[styleRuns_[r].style];
            if (!style.attachment) {
                hasText = true;
                continue;
            }
            const CGRect& b = style.attachment->bounds;
            m.add(b.origin.y + b.size.height + style.baselineOffset, -b.origin.y - style.baselineOffset, 0);
        }
        if (hasText) m.add(text.ascent, text.descent, text.leading);
        return m;
    }

    // layoutParagraph for a paragraph that measuresByUnits; the same lines.
    // simple: whether its characters are all PlatformIsSimpleLineBreakUnit.
    void layoutParagraphByUnits(uint32_t start, uint32_t contentEnd, uint32_t end, const NSParagraphStyle& para,
                                NSLineBreakMode mode, Wrap wrap, const UnitParagraph& unit, bool simple) {
        const UnitAdvances& advances = *unit.advances;
        const char16_t* text = chars_.data();
        const CGFloat rightEdge = rightEdgeOf(para);
        // The text's metrics, the same on every line that holds text.
        Metrics textMetrics;
        if (unit.font) {
            textMetrics.add(unit.font->ascender() + unit.baselineOffset, -unit.font->descender() - unit.baselineOffset,
                            unit.font->leading());
        }
        const auto clamp = [](Metrics m) {
            m.ascent = std::max<CGFloat>(m.ascent, 0);
            m.descent = std::max<CGFloat>(m.descent, 0);
            return m;
        };
        const Metrics textLine = clamp(textMetrics);
        const CGFloat textHeight = lineHeight(textLine, para);
        // The room of the first line and of the others. A whole number of
        // 1/64 points exceeds the room exactly when it exceeds the room's
        // whole part (times 64 is exact).
        const auto roomOf = [](CGFloat available) {
            const CGFloat room64 = std::floor((available + kSlack) * 64);
            return room64 < 0x1p62 ? static_cast<int64_t>(room64) : INT64_MAX / 2;
        };
        const CGFloat firstIndent = para.firstLineHeadIndent(), otherIndent = para.headIndent();
        const CGFloat firstAvailable = std::max<CGFloat>(0, rightEdge - firstIndent),
                      otherAvailable = std::max<CGFloat>(0, rightEdge - otherIndent);
        const int64_t firstRoom = roomOf(firstAvailable), otherRoom = roomOf(otherAvailable);
        const CGFloat lineSpacing = para.lineSpacing();
        // A measure of a text that is this paragraph alone, in lines of the
        // text's height that never reach the container's height, reads only
        // sums of its lines: they are kept instead of the lines.
        Summary* summary = nullptr;
        if (summaryLimit_ && start == 0 && contentEnd == chars_.size() && !unit.attachments &&
            container_.maximumNumberOfLines == 0 && !(*summaryLimit_ > 0 && isTruncating(mode)) &&
            2 * (static_cast<CGFloat>(contentEnd) + 1) * (textHeight + std::max<CGFloat>(0, lineSpacing)) <
                container_.size.height) {
            summary_.emplace();
            summary_->limit = *summaryLimit_ > 0 ? static_cast<size_t>(*summaryLimit_) : 0;
            summary_->lineSpacing = lineSpacing;
            summary = &*summary_;
        }
        CGFloat lastTop = 0, lastHeight = 0;  // the line before's
        size_t run = run_;                    // the style run of the line's start
        uint32_t lineStart = start;
        // Without attachments, in a font whose advances fit 16 bits: the
        // running sums of the advances from the paragraph's start (sums[k]:
        // of its first k characters), made 512 or more at a time as the lines
        // need them, with wide vectors. A line's end is then the first sum
        // past its room, found by comparisons alone, and its widths are
        // differences of sums.
        const uint32_t length = contentEnd - start;
        thread_local std::array<int32_t, kSummedUnits + 1> sumsBuffer;
        int32_t* const sums = sumsBuffer.data();
        uint32_t summed = 0;  // sums[0…summed] are made
        const auto sumUpTo = [&](uint32_t upto) {
            const uint32_t to = std::min(length, std::max(upto, summed + 512));
            const bool made = PlatformRunningAdvanceSums(text + start + summed, to - summed, unit.advances16,
                                                         sums[summed], sums + summed + 1);
            if (made) summed = to;
            return made;
        };
        sums[0] = 0;
        const bool bySums = !unit.attachments && unit.advances16 && length <= kSummedUnits && sumUpTo(1);
        do {
            if (atLineLimit()) {
                stopped_ = true;
                return;
            }
            while (styleRuns_[run].end <= lineStart) ++run;
            const bool first = lineStart == start;
            const CGFloat indent = first ? firstIndent : otherIndent;
            const CGFloat available = first ? firstAvailable : otherAvailable;
            // As many characters as fit (the first always does); spaces
            // never overflow.
            const int64_t room = first ? firstRoom : otherRoom;
            int64_t width = 0;
            uint32_t q;
            if (bySums) {
                // The first character past the room but the first, and the
                // spaces after it (they hang).
                const uint32_t from = lineStart - start;
                const int64_t most = int64_t{sums[from]} + room;
                uint32_t m = from + 2;  // the first sums[m] past most: character m - 1 does not fit
                for (;;) {
                    if (m <= summed) {
                        m += static_cast<uint32_t>(PlatformFirstSumAbove(sums + m, summed + 1 - m, most));
                    }
                    if (m <= summed || summed == length) break;
                    sumUpTo(summed + 1);
                }
                uint32_t end = length;
                if (m <= length) {
                    end = m - 1;
                    while (end < length && text[start + end] == u' ') ++end;
                    if (end > summed) sumUpTo(end);
                }
                q = start + end;
                width = int64_t{sums[end]} - sums[from];
            } else {
                q = fitUnits(lineStart, contentEnd, run, advances, unit, room, width);
            }
            uint32_t lineEnd = q;
            if (q < contentEnd && wrap == Wrap::Words) {
                // In simple text, looked up in line: the cursor's call out of
                // line had the line's numbers stored and loaded around it.
                const size_t opportunity = simple
                                               ? PlatformSimpleLineBreakAtOrBefore(
                                                     std::u16string_view(text + start, contentEnd - start), q - start)
                                               : cursor_->lineBreakAtOrBefore(q - start);
                if (opportunity > lineStart - start) lineEnd = start + static_cast<uint32_t>(opportunity);
            }
            const bool endsParagraph = lineEnd >= contentEnd;
            // Widths from the end of the measured characters back.
            int64_t fullWidth = width;
            if (bySums) {
                fullWidth = int64_t{sums[lineEnd - start]} - sums[lineStart - start];
            } else {
                for (uint32_t k = lineEnd; k < q; ++k) fullWidth -= unitAdvanceAt(advances, unit, k);
            }
            uint32_t trimmedEnd = lineEnd;
            int64_t trimmedWidth = fullWidth;
            while (trimmedEnd > lineStart && text[trimmedEnd - 1] == u' ') {
                --trimmedEnd;
                trimmedWidth -= unitAdvance(advances, u' ');
            }
            const CGFloat full = static_cast<CGFloat>(fullWidth) / 64,
                          trimmed = static_cast<CGFloat>(trimmedWidth) / 64;
            const Metrics metrics = unit.attachments ? clamp(unitLineMetrics(lineEnd, run, textMetrics)) : textLine;
            const CGFloat height = unit.attachments ? lineHeight(metrics, para) : textHeight;
            // The line's top, as admit finds it (after the paragraph's first
            // line from the line before, kept here rather than read back).
            CGFloat top = 0;
            if (!first || !placements_.empty()) {
                top = first ? placements_.back().top + spacingAfter(placements_.back(), true)
                            : lastTop + (lastHeight + lineSpacing + CGFloat{0});
                if (top + height > container_.size.height + kSlack) {
                    stopped_ = true;
                    return;
                }
            }
            lastTop = top;
            lastHeight = height;
            if (summary) {
                // What finish and usedSizeCutAt would read of the line.
                const CGFloat lineWidth = endsParagraph ? std::min(full, std::max(available, trimmed)) : trimmed;
                summary->width = std::max(summary->width, indent + lineWidth);
                if (++summary->lines == 1) {
                    summary->firstHeight = height;
                    summary->firstBaseline = CGFloat{0} + height - metrics.descent -
                                             (container_.usesFontLeading ? metrics.leading : 0) - CGFloat{0};
                }
                if (summary->lines == summary->limit) {
                    summary->limitedWidth = summary->width;
                    summary->limitedTop = top;
                    summary->limitedHeight = height;
                }
                summary->lastTop = top;
                summary->lastHeight = height;
                lineStart = lineEnd;
                continue;
            }
            // Set in place, field by field, as commit would add it.
            Placement& place = placements_.emplace_back();
            place.height = height;
            place.top = top;
            place.indent = indent;
            place.available = available;
            place.paragraph = &para;
            place.contentEnd = contentEnd;
            place.paragraphEnd = end;
            place.startStyle = styleRuns_[run].style;
            place.mode = mode;
            place.startsParagraph = first;
            const uint32_t drawnEnd = endsParagraph ? lineEnd : trimmedEnd;
            // Every field given: a line made empty first was cleared with a
            // string store, slower than the line's own stores.
            static_assert(sizeof(PlatformTextLine) == 96, "a field added to PlatformTextLine is set here too");
            lines().push_back(PlatformTextLine{
                NSRange{lineStart, (endsParagraph ? end : lineEnd) - lineStart},
                CGRect{CGPointZero, CGSize{endsParagraph ? std::min(full, std::max(available, trimmed)) : trimmed, 0}},
                0, metrics.ascent, metrics.descent, metrics.leading, static_cast<uint32_t>(out_.segments_.size()),
                uint32_t{lineStart < drawnEnd}, false});
            if (lineStart < drawnEnd) {
                // Set in place: a piece made aside was copied in as one block
                // read back from the narrower stores just made.
                PlatformTextSegment& segment = out_.segments_.emplace_back();
                segment.range = {lineStart, drawnEnd - lineStart};
                segment.width = endsParagraph ? full : trimmed;
                segment.attributesIndex = lineStart;
            }
            lineStart = lineEnd;
        } while (lineStart < contentEnd);
    }

    // Greedy: as many clusters as fit, ending at the last break opportunity;
    // a word longer than the line breaks between clusters.
    size_t breakLine(size_t lineStart, CGFloat available, Wrap wrap) {
        // The first cluster always takes the line.
        if (!has(lineStart)) return lineStart;
        CGFloat width = at(lineStart).advance;
        const CGFloat room = available + kSlack;
        size_t j = lineStart + 1;
        while (has(j)) {
            for (const size_t made = produced(); j < made; ++j) {
                const Cluster& c = at(j);
                if (!c.hangs && width + c.advance > room) {
                    if (wrap != Wrap::Words) return j;
                    const size_t opportunity = lastBreakOpportunity(lineStart, j);
                    return opportunity > lineStart ? opportunity : j;
                }
                width += c.advance;
            }
        }
        return j;
    }

    // The last cluster of (lineStart, j] that a line may start with, or
    // lineStart when none may. Only lines that overflow ask, so a text that
    // fits its lines never runs the line rules, and a long one runs them near
    // its lines' ends only.
    size_t lastBreakOpportunity(size_t lineStart, size_t j) {
        if (longWay_) {
            for (size_t k = j; k > lineStart; --k) {
                if (at(k).breakBefore) return k;
            }
            return lineStart;
        }
        const auto rel = [&](size_t k) -> size_t { return at(k).start - analysedStart_; };
        const size_t from = rel(lineStart);
        size_t k = j;
        // An opportunity inside a grapheme cluster does not count: look further back.
        for (size_t b = cursor_->lineBreakAtOrBefore(rel(j)); b > from; b = cursor_->lineBreakAtOrBefore(b - 1)) {
            while (rel(k) > b) --k;
            if (rel(k) == b) return k;
        }
        return lineStart;
    }

    // Metrics, width and the one segment of clusters [a, b).
    void fillLine(PendingLine& pl, size_t a, size_t b, bool endsParagraph) {
        Metrics m;
        if (a == b) {
            addStyleMetrics(m, pl.place.startStyle);
        } else if (oneStyle_) {
            addStyleMetrics(m, at(a).style);
        } else if (!multiUnitClusters_ && !longWay_) {
            // Clusters of one unit each: every style run the line touches
            // starts some cluster of it. Attachments still count one by one.
            const uint32_t from = pos(a), to = pos(b);
            for (size_t r = runAt(from); r < styleRuns_.size() && styleRuns_[r].start < to; ++r) {
                const uint32_t style = styleRuns_[r].style;
                if (!styles_[style].attachment) {
                    addStyleMetrics(m, style);
                    continue;
                }
                const uint32_t runFrom = std::max(from, styleRuns_[r].start), runTo = std::min(to, styleRuns_[r].end);
                for (uint32_t p = runFrom; p < runTo; ++p) {
                    const Cluster& c = at(a + (p - from));
                    if (c.attachment) {
                        addClusterMetrics(m, c);
                    } else {
                        addStyleMetrics(m, c.style);
                    }
                }
            }
        } else {
            uint32_t lastStyle = UINT32_MAX;
            for (size_t k = a; k < b; ++k) {
                const Cluster& c = at(k);
                if (c.attachment) {
                    addClusterMetrics(m, c);
                } else if (c.style != lastStyle) {
                    addStyleMetrics(m, c.style);
                    lastStyle = c.style;
                }
            }
        }
        setMetrics(pl, m);
        const CGFloat trimmed = prefix(trimTrailing(a, b)) - prefix(a);
        const CGFloat full = prefix(b) - prefix(a);
        // Hanging space at a wrap does not count; at the paragraph's end it
        // counts up to the line's width.
        pl.line.rect.size.width = endsParagraph ? std::min(full, std::max(pl.place.available, trimmed)) : trimmed;
        segments_.clear();
        // White space hanging at a wrap is not drawn.
        const size_t drawnEnd = endsParagraph ? b : trimTrailing(a, b);
        if (a < drawnEnd) {
            const uint32_t from = pos(a), to = pos(drawnEnd);
            segments_.push_back({{from, to - from}, 0, prefix(drawnEnd) - prefix(a), false, from});
        }
    }

    // Replaces part of the line by an ellipsis so that it fits. The analysed
    // text is the line's up to its paragraph's end; textFollows says that text
    // after the paragraph is hidden as well (tail mode shows it).
    void truncate(PendingLine& pl, bool textFollows, uint32_t contentEnd) {
        const CGFloat avail = pl.place.available + kSlack;
        // When the clusters made end past the room, the text does not fit and
        // the cut lies before their end.
        const size_t n = truncatesTailEarly(pl.place) ? producePast(avail) : produceAll();
        const size_t end = trimTrailing(0, n);
        const CGFloat content = prefix(end);
        if (content <= avail && (!textFollows || pl.place.mode != NSLineBreakByTruncatingTail)) return;
        const uint32_t hiddenEnd = textFollows ? static_cast<uint32_t>(chars_.size()) : contentEnd;
        const uint32_t lineStyle = n ? at(0).style : pl.place.startStyle;
        std::vector<PlatformTextSegment>& segments = segments_;
        segments.clear();
        const auto addText = [&](size_t a, size_t b, CGFloat x) {
            if (a < b) segments.push_back({{pos(a), pos(b) - pos(a)}, x, prefix(b) - prefix(a), false, pos(a)});
        };
        Metrics m;
        const auto addMetrics = [&](size_t a, size_t b) {
            for (size_t k = a; k < b; ++k) addClusterMetrics(m, at(k));
        };
        CGFloat width = 0;
        switch (pl.place.mode) {
            case NSLineBreakByTruncatingHead: {
                const CGFloat e = ellipsisWidth(lineStyle);
                size_t s = end;
                for (size_t c = 0; c <= end; ++c) {
                    const size_t k = skipLeading(c, end);
                    if (e + content - prefix(k) <= avail) {
                        s = k;
                        break;
                    }
                }
                segments.push_back(
                    {{pl.line.range.location, pos(s) - pl.line.range.location}, 0, e, true, pl.line.range.location});
                addText(s, n, e);
                addMetrics(s, n);
                addStyleMetrics(m, lineStyle);
                width = e + prefix(end) - prefix(s);
                break;
            }
            case NSLineBreakByTruncatingMiddle: {
                // The ellipsis takes the attributes of the first character it
                // hides: measure, place, and measure again with those.
                CGFloat e = ellipsisWidth(lineStyle);
                size_t a = 0;
                uint32_t ellipsisStyle = lineStyle;
                for (int pass = 0; pass < 2; ++pass) {
                    a = 0;
                    while (a < end && prefix(a + 1) <= (avail - e) / 2) ++a;
                    a = trimTrailing(0, a);
                    ellipsisStyle = a < n ? at(a).style : lineStyle;
                    e = ellipsisWidth(ellipsisStyle);
                }
                size_t s = end;
                for (size_t c = a; c <= end; ++c) {
                    const size_t k = skipLeading(c, end);
                    if (prefix(a) + e + content - prefix(k) <= avail) {
                        s = k;
                        break;
                    }
                }
                addText(0, a, 0);
                segments.push_back(
                    {{pos(a), pos(s) - pos(a)}, prefix(a), e, true, a < n ? pos(a) : pl.line.range.location});
                addText(s, n, prefix(a) + e);
                addMetrics(0, a);
                addMetrics(s, n);
                addStyleMetrics(m, ellipsisStyle);
                width = prefix(a) + e + prefix(end) - prefix(s);
                break;
            }
            default: {  // tail
                // Cut before cluster c (c == n: only the text after the
                // paragraph is hidden), dropping the spaces before the cut; the
                // ellipsis takes the attributes of the first cluster it hides,
                // or of the last one shown when it hides none of them.
                size_t kept = 0;
                uint32_t style = lineStyle, attributesAt = static_cast<uint32_t>(pl.line.range.location);
                CGFloat e = ellipsisWidth(style);
                const size_t firstCut = textFollows ? n : (n ? n - 1 : 0);
                for (size_t c = firstTailCut(firstCut, avail) + 1; c-- > 0;) {
                    const size_t t = trimTrailing(0, c);
                    const size_t source = t < n ? t : n - 1;
                    const uint32_t cs = n ? at(source).style : lineStyle;
                    const CGFloat ce = ellipsisWidth(cs);
                    if (prefix(t) + ce <= avail || t == 0) {
                        kept = t;
                        style = cs;
                        e = ce;
                        if (n) attributesAt = at(source).start;
                        break;
                    }
                }
                addText(0, kept, 0);
                segments.push_back({{pos(kept), hiddenEnd - pos(kept)}, prefix(kept), e, true, attributesAt});
                addMetrics(0, kept);
                addStyleMetrics(m, style);
                width = prefix(kept) + e;
                break;
            }
        }
        pl.line.rect.size.width = width;
        pl.line.isTruncated = true;
        setMetrics(pl, m);
    }

    // The last cut of 0 … firstCut the tail loop can take. Without negative
    // kerning advances and ellipses are never negative, so the kept width
    // grows with the cut and no cut that keeps more than the room is worth
    // trying: the search starts at the last one that keeps no more.
    size_t firstTailCut(size_t firstCut, CGFloat avail) const {
        if (longWay_ || negativeKern_) return firstCut;
        const auto fits = [&](size_t c) {
            const size_t t = trimTrailing(0, c);
            return t == 0 || prefix(t) <= avail;
        };
        size_t lo = 0, hi = firstCut + 1;  // fits(lo); hi is past the last candidate or does not fit
        while (lo + 1 < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        return lo;
    }

    // After the line limit or the height stopped the layout: when text is
    // hidden, the last line shows the ellipsis its mode asks for.
    void truncateLastLine() {
        if (placements_.empty()) return;
        const NSUInteger shownEnd = NSMaxRange(lines().back().range);
        bool hidden = false;
        for (size_t k = shownEnd; k < chars_.size() && !hidden; ++k) hidden = !PlatformIsHardBreak(chars_[k]);
        if (!hidden) return;
        out_.truncated_ = true;
        if (!isTruncating(placements_.back().mode)) return;
        PendingLine last{lines().back(), placements_.back()};
        const auto start = static_cast<uint32_t>(last.line.range.location);
        analyse(start, last.place.contentEnd, Wrap::None);
        const bool textFollows = shownEnd < chars_.size();
        // The whole rest of its paragraph competes for the last line. (As
        // much of it as overflows the line, when the tail is cut: then the
        // truncation replaces the width, metrics and pieces found here.)
        fillLine(last, 0, truncatesTailEarly(last.place) ? producePast(last.place.available + kSlack) : produceAll(),
                 true);
        last.line.range = {start, last.place.paragraphEnd - start};
        truncate(last, textFollows && hasTextAfter(last.place.contentEnd), last.place.contentEnd);
        if (!last.line.isTruncated && textFollows) {
            // The rest of the paragraph fit; the hidden text lies beyond it.
            last.line.range = {start, shownEnd - start};
        }
        // The line keeps its place; its height follows what it now shows.
        last.place.top = placements_.back().top;
        lines().pop_back();
        placements_.pop_back();
        out_.segments_.resize(last.line.firstSegment);  // the last line's pieces end the array
        commit(last);
    }

    // The placements of the first lines of a finished layout (all its
    // lines), as layoutParagraph made them.
    void placeKeptLines(const std::vector<PlatformTextLine>& all) {
        const auto n = static_cast<uint32_t>(chars_.size());
        // The paragraph's part of each placement, in plain variables: a
        // placement copied from one just made is read back from narrower
        // stores, a stall on every line.
        const NSParagraphStyle* para = nullptr;
        NSLineBreakMode mode = NSLineBreakByWordWrapping;
        uint32_t contentEnd = 0, end = 0;
        CGFloat rightEdge = 0;
        placements_.reserve(lines().size() + 1);
        for (size_t i = 0; i < lines().size(); ++i) {
            const PlatformTextLine& line = lines()[i];
            const auto start = static_cast<uint32_t>(line.range.location);
            const bool startsParagraph = start == 0 || PlatformIsHardBreak(chars_[start - 1]);
            if (startsParagraph) {
                // The paragraph ends with the first of its lines that ends
                // with a hard break or the text (the layout may have stopped
                // before: then the text tells).
                end = 0;
                for (size_t j = i; j < all.size() && end == 0; ++j) {
                    const auto lineEnd = static_cast<uint32_t>(NSMaxRange(all[j].range));
                    if (lineEnd > start && (lineEnd == n || PlatformIsHardBreak(chars_[lineEnd - 1]))) end = lineEnd;
                }
                contentEnd = end;
                if (end == 0) {
                    contentEnd = start;
                    while (contentEnd < n && !PlatformIsHardBreak(chars_[contentEnd])) ++contentEnd;
                    end = afterHardBreak(contentEnd);
                } else if (PlatformIsHardBreak(chars_[end - 1])) {
                    contentEnd =
                        end - (end - start >= 2 && chars_[end - 2] == u'\r' && chars_[end - 1] == u'\n' ? 2 : 1);
                }
                para = styles_[styleAt(start)].paragraph;
                mode = lineBreakModeOf(*para);
                rightEdge = rightEdgeOf(*para);
            }
            Placement& place = placements_.emplace_back();
            place.mode = mode;
            place.contentEnd = contentEnd;
            place.paragraphEnd = end;
            place.paragraph = para;
            place.startsParagraph = startsParagraph;
            place.indent = startsParagraph ? para->firstLineHeadIndent() : para->headIndent();
            place.available = std::max<CGFloat>(0, rightEdge - place.indent);
            place.startStyle = styleAt(start);
            place.height = line.rect.size.height;
            place.top = line.rect.origin.y;
        }
    }

    bool hasTextAfter(NSUInteger from) const {
        for (size_t k = from; k < chars_.size(); ++k) {
            if (!PlatformIsHardBreak(chars_[k])) return true;
        }
        return false;
    }

    // ---- placement --------------------------------------------------------

    void finish(bool extra) {
        auto& lines = this->lines();
        CGFloat y = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            const Placement& place = placements_[k];
            if (k > 0) y += spacingAfter(placements_[k - 1], place);
            PlatformTextLine& line = lines[k];
            CGFloat offset = 0;
            if (place.available < kPlatformTextUnboundedExtent) {
                const CGFloat room = std::max<CGFloat>(0, place.available - line.rect.size.width);
                const NSTextAlignment alignment = place.paragraph->alignment();
                if (alignment == NSTextAlignmentCenter) offset = room / 2;
                if (alignment == NSTextAlignmentRight) offset = room;
            }
            line.rect.origin = {place.indent + offset, y};
            line.rect.size.height = place.height;
            line.baseline = y + place.height - line.descent - (container_.usesFontLeading ? line.leading : 0);
        }
        // The extra line fragment takes height, not width.
        out_.usedSize_ = {placedWidth(extra ? lines.size() - 1 : lines.size()), placedHeight(lines.size())};
        if (extra) {
            out_.extraLineFragment_ = lines.back().rect;
            lines.pop_back();
        }
    }

    // The widest of the first count placed lines from the leading edge
    // (indents included, alignment not).
    CGFloat placedWidth(size_t count) const {
        CGFloat width = 0;
        for (size_t k = 0; k < count; ++k)
            width = std::max(width, placements_[k].indent + placedLines()[k].rect.size.width);
        return width;
    }
    // The height the first count placed lines take: down to the last one's
    // bottom, with its spacing when there are more than one, at most the
    // container's height unless the first line alone is taller.
    CGFloat placedHeight(size_t count) const {
        if (count == 0) return 0;
        const Placement& last = placements_[count - 1];
        return placedHeightOf(count, placedLines()[count - 1].rect.origin.y, last.height, last.paragraph->lineSpacing(),
                              placements_.front().height);
    }
    // The same from the last counted line's top, height and line spacing and
    // the first line's height (count > 0).
    CGFloat placedHeightOf(size_t count, CGFloat lastTop, CGFloat lastHeight, CGFloat lastSpacing,
                           CGFloat firstHeight) const {
        const CGFloat height = lastTop + lastHeight + (count > 1 ? lastSpacing : 0);
        return std::min(height, std::max(container_.size.height, firstHeight));
    }

public:
    // After run(false): the used size of withLineLimit(text, limit) when the
    // limit only cuts the layout short (the layout has more lines than limit,
    // no limit of its own, and the last line kept does not truncate), else
    // nothing: the first limit lines as placed.
    std::optional<CGSize> usedSizeCutAt(size_t limit) const {
        if (limit == 0 || limit >= placedLines().size() || container_.maximumNumberOfLines != 0 || longWay_ ||
            isTruncating(placements_[limit - 1].mode))
            return std::nullopt;
        return CGSize{placedWidth(limit), placedHeight(limit)};
    }

    // Before run(false) for measure(text, container, lineLimit): a text that
    // is one paragraph laid out straight from its characters may keep only
    // what that measure reads (measurement() then answers it, and the
    // layout has no lines).
    void measureOnlyWithLineLimit(NSInteger lineLimit) { summaryLimit_ = lineLimit; }
    // After run(false): the measurement, when the lines were not kept.
    std::optional<PlatformTextMeasurement> measurement() const {
        if (!summary_) return std::nullopt;
        const Summary& s = *summary_;
        PlatformTextMeasurement m;
        m.lineCount = s.lines;
        if (s.lines == 0) return m;
        m.usedSize = {s.width, placedHeightOf(s.lines, s.lastTop, s.lastHeight, s.lineSpacing, s.firstHeight)};
        m.firstBaseline = s.firstBaseline;
        m.limitedUsedSize = m.usedSize;
        // As usedSizeCutAt finds it: the paragraph's mode does not truncate
        // when a limit is asked.
        if (s.limit > 0 && s.lines > s.limit) {
            m.limitedUsedSize = {s.limitedWidth,
                                 placedHeightOf(s.limit, s.limitedTop, s.limitedHeight, s.lineSpacing, s.firstHeight)};
        }
        return m;
    }

private:
    std::optional<NSInteger> summaryLimit_;
    std::optional<Summary> summary_;

    const std::vector<PlatformTextLine>& placedLines() const { return out_.lines_; }

    const std::u16string& chars_;
    PlatformTextContainer container_;
    PlatformTextLayout& out_;
    const bool longWay_ = textLayoutLongWay.load(std::memory_order_relaxed);
    bool negativeKern_ = false;
    // The thread's kept arrays, lent for the builder's life (made before the
    // names for them below).
    LayoutArraysLoan loan_;
    std::vector<Style>& styles_ = loan_.arrays().styles;
    std::vector<StyleRun>& styleRuns_ = loan_.arrays().styleRuns;
    std::vector<Placement>& placements_ = loan_.arrays().placements;        // one per line of out_.lines_
    std::vector<PlatformTextSegment>& segments_ = loan_.arrays().segments;  // pieces of the line being made
    bool stopped_ = false;
    // Whether out_'s line arrays are the thread's kept ones while the layout is made.
    bool linesKept_ = false;
    std::vector<PlatformTextLine>& keptLines_ = loan_.arrays().resultLines;
    std::vector<PlatformTextSegment>& keptSegments_ = loan_.arrays().resultSegments;
    // The text being analysed: clusters base_ … base_ + clusters_.size() − 1.
    Wrap wrap_ = Wrap::Words;
    uint32_t analysedStart_ = 0, analysedEnd_ = 0, nextPos_ = 0;
    bool oneStyle_ = false;           // the text is of one style run, without attachments
    bool multiUnitClusters_ = false;  // a cluster made so far takes more than one unit
    std::optional<PlatformTextBreakCursor> cursor_;
    ClusterBuffer& clusters_ = loan_.arrays().clusters;
    size_t base_ = 0;
    size_t run_ = 0;  // style run of the last cluster made
    CGFloat x_ = 0;   // advance of the clusters made
};

PlatformTextLayout::PlatformTextLayout(const NSAttributedString& text, const PlatformTextContainer& container) {
    container_ = container;
    if (text.length() == 0) return;
    PlatformTextLayoutBuilder(text, container, *this).run();
}

PlatformTextLayout PlatformTextLayout::withLineLimit(const NSAttributedString& text,
                                                     NSInteger maximumNumberOfLines) const {
    PlatformTextContainer limited = container_;
    limited.maximumNumberOfLines = maximumNumberOfLines;
    if (container_.maximumNumberOfLines != 0 || maximumNumberOfLines <= 0 || longWay() || text.length() == 0)
        return PlatformTextLayout(text, limited);
    PlatformTextLayout out(limited);
    PlatformTextLayoutBuilder(text, limited, out).runLimited(*this);
    return out;
}

PlatformTextMeasurement PlatformTextLayout::measure(const NSAttributedString& text,
                                                    const PlatformTextContainer& container, NSInteger lineLimit) {
    PlatformTextMeasurement m;
    if (text.length() == 0) return m;
    PlatformTextLayout layout(container);
    PlatformTextLayoutBuilder builder(text, container, layout);
    builder.measureOnlyWithLineLimit(lineLimit);
    builder.run(false);
    if (auto measured = builder.measurement()) {
        builder.handBackKeptLines();
        return *measured;
    }
    m.lineCount = layout.lines_.size();
    m.usedSize = layout.usedSize_;
    m.isTruncated = layout.truncated_;
    if (!layout.lines_.empty()) m.firstBaseline = layout.lines_.front().baseline - layout.lines_.front().rect.origin.y;
    m.limitedUsedSize = m.usedSize;
    // Without a limit of its own, a layout that ends within lineLimit is
    // what withLineLimit gives (it copies it); one cut short without
    // truncation measures from its lines as placed.
    if (lineLimit > 0 && (container.maximumNumberOfLines != 0 ||
                          layout.lines_.size() + (layout.extraLine_ ? 1 : 0) > static_cast<size_t>(lineLimit))) {
        const auto cut = builder.usedSizeCutAt(static_cast<size_t>(lineLimit));
        m.limitedUsedSize = cut ? *cut : layout.withLineLimit(text, lineLimit).usedSize_;
    }
    builder.handBackKeptLines();
    return m;
}

std::string PlatformTextLayout::lineText(size_t index, const NSAttributedString& text) const {
    std::string out;
    if (index >= lines_.size()) return out;
    const std::u16string& chars = text.utf16String();
    for (const auto& segment : segments(lines_[index])) {
        if (segment.isEllipsis) {
            out += "\u2026";
        } else if (NSMaxRange(segment.range) <= chars.size()) {
            out += utf8FromUTF16(std::u16string_view(chars).substr(segment.range.location, segment.range.length));
        }
    }
    return out;
}

void PlatformTextLayout::setTakesTheLongWay(bool longWay) {
    textLayoutLongWay.store(longWay, std::memory_order_relaxed);
}

bool PlatformTextLayout::longWay() {
    return textLayoutLongWay.load(std::memory_order_relaxed);
}

CGRect PlatformTextLayout::boundingRect(const NSAttributedString& text, CGSize size, NSStringDrawingOptions options) {
    const auto limit = [](CGFloat v) { return std::isfinite(v) && v > 0 ? v : std::numeric_limits<CGFloat>::max(); };
    PlatformTextContainer container;
    container.usesFontLeading = options & NSStringDrawingUsesFontLeading;
    const bool lineFragments = options & NSStringDrawingUsesLineFragmentOrigin;
    if (lineFragments) {
        container.size = {limit(size.width), limit(size.height)};
    } else {
        container.maximumNumberOfLines = 1;
    }
    const PlatformTextMeasurement m = measure(text, container);
    CGRect rect{CGPointZero, m.usedSize};
    if (!lineFragments && m.lineCount > 0) rect.origin.y = -m.firstBaseline;
    return rect;
}
