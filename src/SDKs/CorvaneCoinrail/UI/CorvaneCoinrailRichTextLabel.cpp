#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailRichTextLabel.h"

#include <algorithm>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"

namespace {

struct RichLabelFont {
    double size = 0;
    std::optional<std::string> color;
};

struct RichLabelPiece {
    std::string text;
    std::optional<std::string> link;
    bool bold = false;
    std::optional<RichLabelFont> font;
};

// "<font size=N color='#RRGGBB'>" at pos: the attributes and the tag's end.
std::optional<std::pair<RichLabelFont, size_t>> richLabelOpeningFont(const std::string& s, size_t pos) {
    static const std::string head = "<font";
    if (s.compare(pos, head.size(), head) != 0) return std::nullopt;
    size_t i = pos + head.size();
    if (i >= s.size() || (s[i] != ' ' && s[i] != '>')) return std::nullopt;
    RichLabelFont font;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        if (i < s.size() && s[i] == '>') return std::make_pair(font, i + 1);
        const size_t equals = s.find('=', i);
        if (equals == std::string::npos) return std::nullopt;
        const std::string name = s.substr(i, equals - i);
        if (name.find_first_of(" <>") != std::string::npos) return std::nullopt;
        i = equals + 1;
        std::string value;
        if (i < s.size() && (s[i] == '\'' || s[i] == '"')) {
            const size_t close = s.find(s[i], i + 1);
            if (close == std::string::npos) return std::nullopt;
            value = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const size_t end = s.find_first_of(" >", i);
            if (end == std::string::npos) return std::nullopt;
            value = s.substr(i, end - i);
            i = end;
        }
        if (name == "size") font.size = PlatformNumberText::doubleValue(value);
        if (name == "color") font.color = value;
    }
    return std::nullopt;
}

// "#RRGGBB" (or "RRGGBB"); none for anything else.
std::shared_ptr<UIColor> richLabelColor(const std::string& text) {
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return nullptr;
    const auto channel = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
    return UIColor::colorWithRed(channel(0), channel(2), channel(4), 1);
}

// "<a href='x'>" or "<a href=\"x\">" at pos: the target and the tag's end.
std::optional<std::pair<std::string, size_t>> richLabelOpeningAnchor(const std::string& s, size_t pos) {
    static const std::string head = "<a href=";
    if (s.compare(pos, head.size(), head) != 0) return std::nullopt;
    const size_t quotePos = pos + head.size();
    if (quotePos >= s.size() || (s[quotePos] != '\'' && s[quotePos] != '"')) return std::nullopt;
    const size_t close = s.find(s[quotePos], quotePos + 1);
    if (close == std::string::npos || close + 1 >= s.size() || s[close + 1] != '>') return std::nullopt;
    return std::make_pair(s.substr(quotePos + 1, close - quotePos - 1), close + 2);
}

std::vector<RichLabelPiece> richLabelPieces(const std::string& s) {
    std::vector<RichLabelPiece> pieces;
    std::optional<std::string> link;
    bool bold = false;
    std::optional<RichLabelFont> font;
    std::string run;
    const auto flush = [&] {
        if (!run.empty()) pieces.push_back({run, link, bold, font});
        run.clear();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            if (const auto anchor = richLabelOpeningAnchor(s, i); anchor && !link) {
                flush();
                link = anchor->first;
                i = anchor->second;
                continue;
            }
            if (link && s.compare(i, 4, "</a>") == 0) {
                flush();
                link.reset();
                i += 4;
                continue;
            }
            if (!bold && s.compare(i, 3, "<b>") == 0) {
                flush();
                bold = true;
                i += 3;
                continue;
            }
            if (bold && s.compare(i, 4, "</b>") == 0) {
                flush();
                bold = false;
                i += 4;
                continue;
            }
            if (const auto opening = richLabelOpeningFont(s, i); opening && !font) {
                flush();
                font = opening->first;
                i = opening->second;
                continue;
            }
            if (font && s.compare(i, 7, "</font>") == 0) {
                flush();
                font.reset();
                i += 7;
                continue;
            }
        }
        run.push_back(s[i++]);
    }
    flush();
    return pieces;
}

CGFloat richLabelWidth(const NSAttributedString& text, NSRange range) {
    if (range.length == 0) return 0;
    const auto part = text.attributedSubstringFromRange(range);
    return PlatformTextLayout(*part, PlatformTextContainer{}).usedSize().width;
}

}  // namespace

CorvaneCoinrailRichTextLabel::CorvaneCoinrailRichTextLabel(CGRect frame) : UILabel(frame) {
    setNumberOfLines(0);
    setUserInteractionEnabled(true);
    linkColor_ = UIColor::blueColor();
}

void CorvaneCoinrailRichTextLabel::setMarkup(const std::string& markup) {
    ZUN_ASSERT_MAIN_THREAD();
    markup_ = markup;
    if (!recognizerAdded_) {
        recognizerAdded_ = true;
        std::weak_ptr<CorvaneCoinrailRichTextLabel> weak = self<CorvaneCoinrailRichTextLabel>();
        addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
            nullptr, [weak](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
                const auto strong = weak.lock();
                if (strong && recognizer) strong->tapped(recognizer->locationInView(strong));
            }));
    }
    rebuild();
}

void CorvaneCoinrailRichTextLabel::setLinkColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    linkColor_ = std::move(color);
    rebuild();
}

void CorvaneCoinrailRichTextLabel::setRichFont(std::shared_ptr<UIFont> font) {
    ZUN_ASSERT_MAIN_THREAD();
    setFont(std::move(font));
    rebuild();
}

void CorvaneCoinrailRichTextLabel::rebuild() {
    links_.clear();
    bold_.clear();
    fontRuns_.clear();
    auto text = std::make_shared<NSMutableAttributedString>();
    const auto plainFont = font();
    for (const auto& piece : richLabelPieces(markup_)) {
        const CGFloat size = piece.font && piece.font->size > 0 ? piece.font->size : plainFont->pointSize();
        std::shared_ptr<UIFont> runFont =
            piece.bold ? UIFont::boldSystemFontOfSize(size)
                       : (size == plainFont->pointSize() ? plainFont : UIFont::systemFontOfSize(size));
        std::shared_ptr<UIColor> colour = piece.link ? linkColor_ : textColor();
        if (!piece.link && piece.font && piece.font->color)
            if (auto custom = richLabelColor(*piece.font->color)) colour = std::move(custom);
        NSAttributeDictionary attributes{{NSFontAttributeName, runFont}, {NSForegroundColorAttributeName, colour}};
        const NSAttributedString part(piece.text, attributes);
        const NSRange range{text->length(), part.length()};
        text->appendAttributedString(part);
        if (piece.link) links_.push_back({*piece.link, range});
        if (piece.bold) bold_.push_back(range);
        if (piece.font) fontRuns_.push_back({range, piece.font->size, piece.font->color});
    }
    setAttributedText(text);
}

std::vector<CGRect> CorvaneCoinrailRichTextLabel::linkRects(size_t index) const {
    std::vector<CGRect> rects;
    const auto text = attributedText();
    if (index >= links_.size() || !text) return rects;
    const NSRange link = links_[index].range;
    PlatformTextContainer container;
    container.size = bounds().size;
    container.maximumNumberOfLines = numberOfLines();
    container.lineBreakMode = lineBreakMode();
    const PlatformTextLayout layout(*text, container);
    const CGRect textRect = textRectForBounds(bounds(), numberOfLines());
    for (const auto& line : layout.lines()) {
        for (const auto& segment : layout.segments(line)) {
            if (segment.isEllipsis) continue;
            const NSUInteger from = std::max(segment.range.location, link.location);
            const NSUInteger to = std::min(segment.range.location + segment.range.length, link.location + link.length);
            if (from >= to) continue;
            const CGFloat x0 = richLabelWidth(*text, {segment.range.location, from - segment.range.location});
            const CGFloat x1 = richLabelWidth(*text, {segment.range.location, to - segment.range.location});
            rects.push_back(CGRectMake(textRect.origin.x + line.rect.origin.x + segment.x + x0,
                                       textRect.origin.y + line.rect.origin.y, x1 - x0, line.rect.size.height));
        }
    }
    return rects;
}

CGRect CorvaneCoinrailRichTextLabel::rectForLinkAtIndex(size_t index) const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto rects = linkRects(index);
    return rects.empty() ? CGRectZero : rects.front();
}

std::optional<size_t> CorvaneCoinrailRichTextLabel::linkIndexAtPoint(CGPoint point) const {
    ZUN_ASSERT_MAIN_THREAD();
    for (size_t i = 0; i < links_.size(); ++i)
        for (const auto& rect : linkRects(i))
            if (CGRectContainsPoint(rect, point)) return i;
    return std::nullopt;
}

void CorvaneCoinrailRichTextLabel::tapped(CGPoint point) {
    const auto index = linkIndexAtPoint(point);
    if (index && linkHandler_) linkHandler_(links_[*index].target);
}
