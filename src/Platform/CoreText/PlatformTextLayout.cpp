#include "Platform/CoreText/PlatformTextLayout.h"

#include <algorithm>
#include <cmath>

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
    CGFloat advance;  // kerning included
    bool hangs;       // white space that may stand past the line's end
    bool breakBefore; // a line may start here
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

struct PendingLine {
    PlatformTextLine line;
    CGFloat height = 0, top = 0;
    CGFloat lineSpacing = 0, paragraphSpacing = 0;
    CGFloat indent = 0, available = 0;
    NSTextAlignment alignment = NSTextAlignmentNatural;
    NSLineBreakMode mode = NSLineBreakByWordWrapping;
    bool startsParagraph = false;
    uint32_t contentEnd = 0;    // end of the paragraph's text, before its hard break
    uint32_t paragraphEnd = 0;  // after its hard break
    uint32_t startStyle = 0;    // style of the line's first character
    const NSParagraphStyle* paragraph = nullptr;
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

    void run() {
        const auto n = static_cast<uint32_t>(chars_.size());
        uint32_t pos = 0;
        while (pos < n && !stopped_) {
            uint32_t contentEnd = pos;
            while (contentEnd < n && !PlatformIsHardBreak(chars_[contentEnd])) ++contentEnd;
            uint32_t end = contentEnd;
            if (end < n) end += (chars_[end] == u'\r' && end + 1 < n && chars_[end + 1] == u'\n') ? 2 : 1;
            layoutParagraph(pos, contentEnd, end);
            pos = end;
        }
        bool extra = false;
        if (!stopped_ && n > 0 && PlatformIsHardBreak(chars_[n - 1])) {
            const size_t before = lines_.size();
            layoutParagraph(n, n, n);
            extra = lines_.size() > before;
        }
        if (stopped_) truncateLastLine();
        finish(extra);
    }

private:
    // ---- attributes -------------------------------------------------------

    void collectStyles(const NSAttributedString& text) {
        const auto& runs = text.attributeRuns();
        for (size_t i = 0; i < runs.size(); ++i) {
            const auto& attributes = *runs[i].attributes;
            Style style;
            // The attributes own the objects; the text outlives the layout run.
            style.font = NSAttributeValueForName(attributes, NSFontAttributeName).object<UIFont>().get();
            if (!style.font) style.font = UIFont::defaultFont().get();
            style.paragraph =
                NSAttributeValueForName(attributes, NSParagraphStyleAttributeName).object<NSParagraphStyle>().get();
            if (!style.paragraph) style.paragraph = NSParagraphStyle::defaultParagraphStyle().get();
            style.attachment =
                NSAttributeValueForName(attributes, NSAttachmentAttributeName).object<NSTextAttachment>().get();
            style.kern = finiteOrZero(NSAttributeValueForName(attributes, NSKernAttributeName).doubleValue());
            style.baselineOffset =
                finiteOrZero(NSAttributeValueForName(attributes, NSBaselineOffsetAttributeName).doubleValue());
            const auto end = static_cast<uint32_t>(i + 1 < runs.size() ? runs[i + 1].location : chars_.size());
            styleRuns_.push_back({static_cast<uint32_t>(runs[i].location), end, static_cast<uint32_t>(styles_.size())});
            styles_.push_back(style);
        }
    }

    static CGFloat finiteOrZero(CGFloat v) { return std::isfinite(v) ? v : 0; }

    uint32_t styleAt(uint32_t pos) const {
        if (pos >= chars_.size()) pos = static_cast<uint32_t>(chars_.size()) - 1;
        auto it = std::upper_bound(styleRuns_.begin(), styleRuns_.end(), pos,
                                   [](uint32_t p, const StyleRun& r) { return p < r.start; });
        return (it - 1)->style;
    }

    CGFloat ellipsisWidth(uint32_t style) const {
        const Style& s = styles_[style];
        return s.font->advanceForGlyphClass(PlatformGlyphClassOfCluster(kEllipsis)) + s.kern;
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

    // Splits [a, b) into grapheme clusters with their advances and, for
    // wrapping, where lines may break.
    void analyse(uint32_t a, uint32_t b, Wrap wrap) {
        clusters_.clear();
        starts_.clear();
        breaks_.clear();
        prefix_.assign(1, 0);
        if (a >= b) return;
        const std::u16string_view text(chars_.data() + a, b - a);
        PlatformGraphemeClusterStarts(text, starts_);
        if (wrap == Wrap::Words) PlatformLineBreakOpportunities(text, breaks_);
        size_t run = static_cast<size_t>(
            std::upper_bound(styleRuns_.begin(), styleRuns_.end(), a,
                             [](uint32_t p, const StyleRun& r) { return p < r.start; }) -
            styleRuns_.begin() - 1);
        size_t nextBreak = 0;
        clusters_.reserve(starts_.size());
        prefix_.reserve(starts_.size() + 1);
        for (size_t i = 0; i < starts_.size(); ++i) {
            const uint32_t rel = starts_[i];
            const uint32_t relEnd = i + 1 < starts_.size() ? starts_[i + 1] : b - a;
            const uint32_t start = a + rel;
            while (styleRuns_[run].end <= start) ++run;
            const uint32_t styleIndex = styleRuns_[run].style;
            const Style& style = styles_[styleIndex];
            Cluster c{start, styleIndex, 0, false, false, false};
            if (chars_[start] == kAttachmentCharacter) {
                // An attachment takes its bounds; a bare U+FFFC shows nothing.
                c.attachment = style.attachment != nullptr;
                c.advance = c.attachment ? std::max<CGFloat>(0, finiteOrZero(style.attachment->bounds.size.width)) : 0;
            } else {
                c.advance = style.font->advanceForGlyphClass(PlatformGlyphClassOfCluster(text.substr(rel, relEnd - rel)));
                c.hangs = PlatformIsHangingSpace(chars_[start]);
            }
            c.advance += style.kern;
            if (wrap == Wrap::Characters) {
                c.breakBefore = true;
            } else if (wrap == Wrap::Words) {
                while (nextBreak < breaks_.size() && breaks_[nextBreak] < rel) ++nextBreak;
                c.breakBefore = nextBreak < breaks_.size() && breaks_[nextBreak] == rel;
            }
            clusters_.push_back(c);
            prefix_.push_back(prefix_.back() + c.advance);
        }
    }

    uint32_t clusterPos(size_t i, uint32_t end) const {
        return i < clusters_.size() ? clusters_[i].start : end;
    }
    // End of [from, to) without its trailing hanging white space.
    size_t trimTrailing(size_t from, size_t to) const {
        while (to > from && clusters_[to - 1].hangs) --to;
        return to;
    }
    size_t skipLeading(size_t from, size_t to) const {
        while (from < to && clusters_[from].hangs) ++from;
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
        pl.height = lineHeight(m, *pl.paragraph);
    }

    // Whether one more line fits the line limit and the height; sets its top.
    bool admit(PendingLine& pl) {
        if (container_.maximumNumberOfLines > 0 &&
            lines_.size() >= static_cast<size_t>(container_.maximumNumberOfLines)) {
            stopped_ = true;
            return false;
        }
        if (!lines_.empty()) {
            const PendingLine& last = lines_.back();
            pl.top = last.top + last.height + last.lineSpacing + (pl.startsParagraph ? last.paragraphSpacing : 0);
            if (pl.top + pl.height > container_.size.height + kSlack) {
                stopped_ = true;
                return false;
            }
        }
        return true;
    }

    void layoutParagraph(uint32_t start, uint32_t contentEnd, uint32_t end) {
        const uint32_t startStyle = styleAt(start);
        const NSParagraphStyle& para = *styles_[startStyle].paragraph;
        const NSLineBreakMode mode = container_.lineBreakMode.value_or(para.lineBreakMode());
        Wrap wrap = Wrap::Words;
        if (mode == NSLineBreakByCharWrapping) {
            wrap = Wrap::Characters;
        } else if (!container_.lineBreakMode && mode != NSLineBreakByWordWrapping) {
            wrap = Wrap::None;
        }
        analyse(start, contentEnd, wrap);

        const CGFloat width = container_.size.width;
        const CGFloat rightEdge = para.tailIndent() > 0 ? para.tailIndent() : width + para.tailIndent();
        PendingLine proto;
        proto.lineSpacing = para.lineSpacing();
        proto.paragraphSpacing = para.paragraphSpacing();
        proto.alignment = para.alignment();
        proto.mode = mode;
        proto.contentEnd = contentEnd;
        proto.paragraphEnd = end;
        proto.paragraph = &para;

        const size_t n = clusters_.size();
        size_t i = 0;
        do {
            const bool first = i == 0;
            PendingLine pl = proto;
            pl.startsParagraph = first;
            pl.indent = first ? para.firstLineHeadIndent() : para.headIndent();
            pl.available = std::max<CGFloat>(0, rightEdge - pl.indent);
            const size_t lineStart = i;
            size_t lineEnd = n;
            if (wrap != Wrap::None) lineEnd = breakLine(lineStart, pl.available, wrap);
            const uint32_t from = clusterPos(lineStart, contentEnd);
            pl.startStyle = n ? clusters_[lineStart].style : startStyle;
            pl.line.range = {from, (lineEnd == n ? end : clusters_[lineEnd].start) - from};
            fillLine(pl, lineStart, lineEnd, lineEnd == n);
            if (!admit(pl)) return;
            if (wrap == Wrap::None && pl.line.rect.size.width > pl.available + kSlack) {
                if (isTruncating(mode)) {
                    truncate(pl, false, contentEnd);
                } else {
                    pl.line.rect.size.width = pl.available;  // clipped
                }
                out_.truncated_ = true;
            }
            lines_.push_back(std::move(pl));
            i = lineEnd;
        } while (i < n);
    }

    // Greedy: as many clusters as fit, ending at the last break opportunity;
    // a word longer than the line breaks between clusters.
    size_t breakLine(size_t lineStart, CGFloat available, Wrap wrap) const {
        const size_t n = clusters_.size();
        size_t lastBreak = lineStart;
        CGFloat width = 0;
        for (size_t j = lineStart; j < n; ++j) {
            const Cluster& c = clusters_[j];
            if (j > lineStart && c.breakBefore) lastBreak = j;
            if (!c.hangs && j > lineStart && width + c.advance > available + kSlack) {
                return (wrap == Wrap::Words && lastBreak > lineStart) ? lastBreak : j;
            }
            width += c.advance;
        }
        return n;
    }

    // Metrics, width and the one segment of clusters [a, b).
    void fillLine(PendingLine& pl, size_t a, size_t b, bool endsParagraph) const {
        Metrics m;
        if (a == b) {
            addStyleMetrics(m, pl.startStyle);
        } else {
            uint32_t lastStyle = UINT32_MAX;
            for (size_t k = a; k < b; ++k) {
                const Cluster& c = clusters_[k];
                if (c.attachment) {
                    addClusterMetrics(m, c);
                } else if (c.style != lastStyle) {
                    addStyleMetrics(m, c.style);
                    lastStyle = c.style;
                }
            }
        }
        setMetrics(pl, m);
        const CGFloat trimmed = prefix_[trimTrailing(a, b)] - prefix_[a];
        const CGFloat full = prefix_[b] - prefix_[a];
        // Hanging space at a wrap does not count; at the paragraph's end it
        // counts up to the line's width.
        pl.line.rect.size.width = endsParagraph ? std::min(full, std::max(pl.available, trimmed)) : trimmed;
        pl.line.segments.clear();
        // White space hanging at a wrap is not drawn.
        const size_t drawnEnd = endsParagraph ? b : trimTrailing(a, b);
        if (a < drawnEnd) {
            const uint32_t from = clusters_[a].start, to = clusterPos(drawnEnd, pl.contentEnd);
            pl.line.segments.push_back({{from, to - from}, 0, prefix_[drawnEnd] - prefix_[a], false, from});
        }
    }

    // Replaces part of the line by an ellipsis so that it fits. The clusters
    // are those of the line's text up to its paragraph's end; textFollows says
    // that text after the paragraph is hidden as well (tail mode shows it).
    void truncate(PendingLine& pl, bool textFollows, uint32_t contentEnd) {
        const size_t n = clusters_.size();
        const CGFloat avail = pl.available + kSlack;
        const size_t end = trimTrailing(0, n);
        const CGFloat content = prefix_[end];
        if (content <= avail && (!textFollows || pl.mode != NSLineBreakByTruncatingTail)) return;
        const auto pos = [&](size_t i) { return clusterPos(i, contentEnd); };
        const uint32_t hiddenEnd = textFollows ? static_cast<uint32_t>(chars_.size()) : contentEnd;
        const uint32_t lineStyle = n ? clusters_[0].style : pl.startStyle;
        std::vector<PlatformTextSegment> segments;
        const auto addText = [&](size_t a, size_t b, CGFloat x) {
            if (a < b) segments.push_back({{pos(a), pos(b) - pos(a)}, x, prefix_[b] - prefix_[a], false, pos(a)});
        };
        Metrics m;
        const auto addMetrics = [&](size_t a, size_t b) {
            for (size_t k = a; k < b; ++k) addClusterMetrics(m, clusters_[k]);
        };
        CGFloat width = 0;
        switch (pl.mode) {
            case NSLineBreakByTruncatingHead: {
                const CGFloat e = ellipsisWidth(lineStyle);
                size_t s = end;
                for (size_t c = 0; c <= end; ++c) {
                    const size_t k = skipLeading(c, end);
                    if (e + content - prefix_[k] <= avail) {
                        s = k;
                        break;
                    }
                }
                segments.push_back({{pl.line.range.location, pos(s) - pl.line.range.location}, 0, e, true,
                                    pl.line.range.location});
                addText(s, n, e);
                addMetrics(s, n);
                addStyleMetrics(m, lineStyle);
                width = e + prefix_[end] - prefix_[s];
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
                    while (a < end && prefix_[a + 1] <= (avail - e) / 2) ++a;
                    a = trimTrailing(0, a);
                    ellipsisStyle = a < n ? clusters_[a].style : lineStyle;
                    e = ellipsisWidth(ellipsisStyle);
                }
                size_t s = end;
                for (size_t c = a; c <= end; ++c) {
                    const size_t k = skipLeading(c, end);
                    if (prefix_[a] + e + content - prefix_[k] <= avail) {
                        s = k;
                        break;
                    }
                }
                addText(0, a, 0);
                segments.push_back({{pos(a), pos(s) - pos(a)}, prefix_[a], e, true,
                                    a < n ? pos(a) : pl.line.range.location});
                addText(s, n, prefix_[a] + e);
                addMetrics(0, a);
                addMetrics(s, n);
                addStyleMetrics(m, ellipsisStyle);
                width = prefix_[a] + e + prefix_[end] - prefix_[s];
                break;
            }
            default: {  // tail
                // Hide from cluster c on (c == n: only the text after the
                // paragraph); the ellipsis takes the attributes of cluster c, or
                // of the last one when it hides none of them.
                size_t kept = 0;
                uint32_t style = lineStyle, attributesAt = static_cast<uint32_t>(pl.line.range.location);
                CGFloat e = ellipsisWidth(style);
                const size_t firstCut = textFollows ? n : (n ? n - 1 : 0);
                for (size_t c = firstCut + 1; c-- > 0;) {
                    const size_t source = c < n ? c : n - 1;
                    const uint32_t cs = n ? clusters_[source].style : lineStyle;
                    const size_t t = trimTrailing(0, c);
                    const CGFloat ce = ellipsisWidth(cs);
                    if (prefix_[t] + ce <= avail || t == 0) {
                        kept = t;
                        style = cs;
                        e = ce;
                        if (n) attributesAt = clusters_[source].start;
                        break;
                    }
                }
                addText(0, kept, 0);
                segments.push_back({{pos(kept), hiddenEnd - pos(kept)}, prefix_[kept], e, true, attributesAt});
                addMetrics(0, kept);
                addStyleMetrics(m, style);
                width = prefix_[kept] + e;
                break;
            }
        }
        pl.line.segments = std::move(segments);
        pl.line.rect.size.width = width;
        pl.line.isTruncated = true;
        setMetrics(pl, m);
    }

    // After the line limit or the height stopped the layout: when text is
    // hidden, the last line shows the ellipsis its mode asks for.
    void truncateLastLine() {
        if (lines_.empty()) return;
        PendingLine& last = lines_.back();
        const NSUInteger shownEnd = NSMaxRange(last.line.range);
        bool hidden = false;
        for (size_t k = shownEnd; k < chars_.size() && !hidden; ++k) hidden = !PlatformIsHardBreak(chars_[k]);
        if (!hidden) return;
        out_.truncated_ = true;
        if (!isTruncating(last.mode)) return;
        const auto start = static_cast<uint32_t>(last.line.range.location);
        const CGFloat top = last.top;
        analyse(start, last.contentEnd, Wrap::None);
        const bool textFollows = shownEnd < chars_.size();
        // The whole rest of its paragraph competes for the last line.
        fillLine(last, 0, clusters_.size(), true);
        last.line.range = {start, last.paragraphEnd - start};
        truncate(last, textFollows && hasTextAfter(last.contentEnd), last.contentEnd);
        if (!last.line.isTruncated && textFollows) {
            // The rest of the paragraph fit; the hidden text lies beyond it.
            last.line.range = {start, shownEnd - start};
        }
        last.top = top;
    }

    bool hasTextAfter(NSUInteger from) const {
        for (size_t k = from; k < chars_.size(); ++k) {
            if (!PlatformIsHardBreak(chars_[k])) return true;
        }
        return false;
    }

    // ---- placement --------------------------------------------------------

    void finish(bool extra) {
        const bool multi = lines_.size() > 1;
        CGFloat y = 0, usedWidth = 0;
        for (size_t k = 0; k < lines_.size(); ++k) {
            PendingLine& pl = lines_[k];
            if (k > 0) {
                const PendingLine& prev = lines_[k - 1];
                y += prev.height + prev.lineSpacing + (pl.startsParagraph ? prev.paragraphSpacing : 0);
            }
            PlatformTextLine& line = pl.line;
            CGFloat offset = 0;
            if (pl.available < kPlatformTextUnboundedExtent) {
                const CGFloat room = std::max<CGFloat>(0, pl.available - line.rect.size.width);
                if (pl.alignment == NSTextAlignmentCenter) offset = room / 2;
                if (pl.alignment == NSTextAlignmentRight) offset = room;
            }
            line.rect.origin = {pl.indent + offset, y};
            line.rect.size.height = pl.height;
            line.baseline = y + pl.height - line.descent - (container_.usesFontLeading ? line.leading : 0);
            if (!(extra && k + 1 == lines_.size())) usedWidth = std::max(usedWidth, pl.indent + line.rect.size.width);
        }
        CGFloat height = 0;
        if (!lines_.empty()) {
            const PendingLine& last = lines_.back();
            height = y + last.height + (multi ? last.lineSpacing : 0);
            height = std::min(height, std::max(container_.size.height, lines_.front().height));
        }
        if (extra) {
            out_.extraLineFragment_ = lines_.back().line.rect;
            lines_.pop_back();
        }
        out_.lines_.reserve(lines_.size());
        for (auto& pl : lines_) out_.lines_.push_back(std::move(pl.line));
        out_.usedSize_ = {usedWidth, height};
    }

    const std::u16string& chars_;
    PlatformTextContainer container_;
    PlatformTextLayout& out_;
    std::vector<Style> styles_;
    std::vector<StyleRun> styleRuns_;
    std::vector<PendingLine> lines_;
    bool stopped_ = false;
    // Working buffers of the paragraph being laid out.
    std::vector<uint32_t> starts_, breaks_;
    std::vector<Cluster> clusters_;
    std::vector<CGFloat> prefix_;  // prefix_[i]: advance of clusters before i
};

PlatformTextLayout::PlatformTextLayout(const NSAttributedString& text, const PlatformTextContainer& container) {
    if (text.length() == 0) return;
    PlatformTextLayoutBuilder(text, container, *this).run();
}

std::string PlatformTextLayout::lineText(size_t index, const NSAttributedString& text) const {
    std::string out;
    if (index >= lines_.size()) return out;
    const std::u16string& chars = text.utf16String();
    for (const auto& segment : lines_[index].segments) {
        if (segment.isEllipsis) {
            out += "\u2026";
        } else if (NSMaxRange(segment.range) <= chars.size()) {
            out += PlatformUTF8FromUTF16(std::u16string_view(chars).substr(segment.range.location, segment.range.length));
        }
    }
    return out;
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
    const PlatformTextLayout layout(text, container);
    CGRect rect{CGPointZero, layout.usedSize()};
    if (!lineFragments && !layout.lines().empty()) {
        const auto& line = layout.lines().front();
        rect.origin.y = line.rect.origin.y - line.baseline;
    }
    return rect;
}
