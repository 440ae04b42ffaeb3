#include "Platform/UIKit/UILabel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/CoreGraphics/PlatformGraphicsStack.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

UILabel::UILabel() : UILabel(CGRectZero) {}

// The last layouts, at most two: a label is usually measured at one width
// (unbounded for a single line) and drawn at another.
struct UILabel::LayoutCache {
    struct Entry {
        CGFloat width = 0;
        NSInteger lines = 0;
        PlatformTextLayout layout;
        std::shared_ptr<const PlatformTextDrawing::Prepared> drawing;  // made on the first draw
    };
    std::vector<Entry> entries;  // most recent last

    Entry& entryFor(const NSAttributedString& text, CGFloat width, NSInteger lines, NSLineBreakMode mode) {
        for (auto& entry : entries) {
            if (entry.width == width && entry.lines == lines) return entry;
        }
        PlatformTextContainer container;
        container.size.width = width;
        container.maximumNumberOfLines = lines;
        container.lineBreakMode = mode;
        if (entries.size() >= 2) entries.erase(entries.begin());
        entries.push_back({width, lines, PlatformTextLayout(text, container), nullptr});
        return entries.back();
    }

    // The entry to draw at width: the one laid out at that width, else, for
    // text that aligns left (the label's plain text, whose paragraph style
    // sets no indent), the one laid out unbounded when its text shows whole
    // on one line within the width. Laid out at the width that text comes out
    // the same (nothing wraps or is cut, and a line aligned left starts at 0
    // whatever the width), so the label draws from the layout it measured.
    Entry& entryForDrawing(const NSAttributedString& text, CGFloat width, NSInteger lines, NSLineBreakMode mode,
                           bool alignsLeft) {
        for (auto& entry : entries) {
            if (entry.width == width && entry.lines == lines) return entry;
        }
        if (alignsLeft) {
            for (auto& entry : entries) {
                if (entry.lines == lines && entry.width == kPlatformTextUnboundedExtent &&
                    showsWholeOnOneLine(entry.layout, text, width))
                    return entry;
            }
        }
        return entryFor(text, width, lines, mode);
    }

    static bool showsWholeOnOneLine(const PlatformTextLayout& layout, const NSAttributedString& text, CGFloat width) {
        const auto& laid = layout.lines();
        if (laid.size() != 1 || layout.isTruncated() || !(layout.usedSize().width <= width)) return false;
        const NSUInteger length = text.length();
        if (length == 0 || laid[0].range.location != 0 || laid[0].range.length != length) return false;
        // A hard break at the end starts a line fragment of its own.
        const char16_t last = text.utf16String()[length - 1];
        return last != u'\n' && last != u'\r' && last != 0x85 && last != 0x2028 && last != 0x2029;
    }
};

UILabel::UILabel(CGRect frame) : UIView(frame), font_(UIFont::systemFontOfSize(17)), textColor_(UIColor::blackColor()) {
    setUserInteractionEnabled(false);
}

UILabel::~UILabel() = default;

void UILabel::dropLayouts() {
    plainText_.reset();
    intrinsicSizeKnown_ = false;
    if (layouts_) layouts_->entries.clear();
}

void UILabel::textChanged() {
    ++textRevision_;
    dropLayouts();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

const PlatformTextLayout& UILabel::layoutFor(const NSAttributedString& text, CGFloat width, NSInteger lines) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!layouts_) layouts_ = std::make_unique<LayoutCache>();
    return layouts_->entryFor(text, width, lines, lineBreakMode_).layout;
}

void UILabel::setText(std::optional<std::string> text) {
    if (!attributedText_ && text == text_) {
        // The same plain text: its layouts, measure and glyphs still hold (a
        // cell reused for another item often shows the same words again).
        setNeedsDisplay();
        return;
    }
    text_ = std::move(text);
    textFromAttributedText_ = false;
    attributedText_.reset();
    textChanged();
}

std::shared_ptr<NSAttributedString> UILabel::attributedText() const {
    if (attributedText_) return attributedText_;
    if (!text_) return nullptr;
    if (plainText_) return plainText_;
    if (!plainAttributes_) {
        auto style = std::make_shared<NSMutableParagraphStyle>();
        style->setAlignment(alignment_);
        style->setLineBreakMode(lineBreakMode_);
        plainAttributes_ = std::make_shared<const NSAttributeDictionary>(
            NSAttributeDictionary{{NSFontAttributeName, font_},
                                  {NSForegroundColorAttributeName, textColor_},
                                  {NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(style)}});
    }
    plainText_ = NSAttributedString::withSharedAttributes(*text_, plainAttributes_);
    return plainText_;
}

void UILabel::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    if (!text) {
        attributedText_.reset();
        text_.reset();
        textFromAttributedText_ = false;
    } else {
        // Runs that name no font or colour take the label's: the runs read in
        // place (they cover the text, one stretch of equal attributes each),
        // the copy changed only where one lacks either.
        auto filled = std::make_shared<NSMutableAttributedString>(*text);
        const auto& runs = text->attributeRuns();
        const NSUInteger length = text->length();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const NSAttributeDictionary& attributes = *runs[i].attributes;
            const bool hasFont = !NSAttributeValueForName(attributes, NSFontAttributeName).isNull();
            const bool hasColour = !NSAttributeValueForName(attributes, NSForegroundColorAttributeName).isNull();
            if (hasFont && hasColour) continue;
            const NSUInteger end = i + 1 < runs.size() ? runs[i + 1].location : length;
            const NSRange range{runs[i].location, end - runs[i].location};
            if (!hasFont) filled->addAttribute(NSFontAttributeName, font_, range);
            if (!hasColour) filled->addAttribute(NSForegroundColorAttributeName, textColor_, range);
        }
        attributedText_ = std::move(filled);
        text_.reset();
        textFromAttributedText_ = true;
    }
    textChanged();
}

void UILabel::takeTextFromAttributedText() const {
    text_ = attributedText_->string();
    textFromAttributedText_ = false;
}

void UILabel::setFont(std::shared_ptr<UIFont> font) {
    font_ = font ? std::move(font) : UIFont::systemFontOfSize(17);
    plainAttributes_.reset();
    if (attributedText_)
        attributedText_->addAttribute(NSFontAttributeName, font_, NSRange{0, attributedText_->length()});
    textChanged();
}

void UILabel::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = color ? std::move(color) : UIColor::blackColor();
    plainAttributes_.reset();
    ++textRevision_;
    // The colour is drawn, not laid out: the layouts stay, the glyphs drawn go.
    plainText_.reset();
    if (layouts_) {
        for (auto& entry : layouts_->entries) entry.drawing.reset();
    }
    if (attributedText_)
        attributedText_->addAttribute(NSForegroundColorAttributeName, textColor_,
                                      NSRange{0, attributedText_->length()});
    setNeedsDisplay();
}

void UILabel::setShadowColor(std::shared_ptr<UIColor> color) {
    shadowColor_ = std::move(color);
    setNeedsDisplay();
}

void UILabel::setShadowOffset(CGSize offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    alignment_ = alignment;
    plainAttributes_.reset();
    ++textRevision_;
    // Measured again at the next read (the engines read every size at their
    // next sync; no layout is asked for).
    dropLayouts();
    setNeedsDisplay();
}

void UILabel::setNumberOfLines(NSInteger lines) {
    numberOfLines_ = lines < 0 ? 0 : lines;
    textChanged();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    plainAttributes_.reset();
    textChanged();
}

void UILabel::setPreferredMaxLayoutWidth(CGFloat width) {
    if (preferredMaxLayoutWidth_ == width) return;
    preferredMaxLayoutWidth_ = width;
    intrinsicSizeKnown_ = false;
    invalidateIntrinsicContentSize();
}

CGSize UILabel::measure(CGFloat width, NSInteger lines) const {
    auto text = attributedText();
    if (!text || text->length() == 0) return CGSizeZero;
    const CGSize used =
        layoutFor(*text, width > 0 && std::isfinite(width) ? width : kPlatformTextUnboundedExtent, lines).usedSize();
    return CGSizeMake(std::ceil(used.width), std::ceil(used.height));
}

CGRect UILabel::textRectForBounds(CGRect bounds, NSInteger numberOfLines) const {
    CGSize used = measure(bounds.size.width, numberOfLines);
    used.width = std::min(used.width, bounds.size.width);
    used.height = std::min(used.height, bounds.size.height);
    return CGRectMake(bounds.origin.x, bounds.origin.y + std::floor((bounds.size.height - used.height) / 2), used.width,
                      used.height);
}

CGSize UILabel::sizeThatFits(CGSize size) const {
    return measure(numberOfLines_ == 1 ? 0 : size.width, numberOfLines_);
}

CGSize UILabel::intrinsicContentSize() const {
    if (!intrinsicSizeKnown_) {
        intrinsicSize_ = measure(numberOfLines_ == 1 ? 0 : preferredMaxLayoutWidth_, numberOfLines_);
        intrinsicSizeKnown_ = true;
    }
    return intrinsicSize_;
}

std::string UILabel::descriptionDetails() const {
    const auto& shown = text();
    if (!shown) return {};
    return "text = \"" + *shown + "\"";
}

// MARK: Drawing

void UILabel::drawRect(CGRect) {
    drawTextInRect(bounds());
}

void UILabel::drawTextInRect(CGRect rect) {
    ZUN_ASSERT_MAIN_THREAD();
    auto text = attributedText();
    if (!text || text->length() == 0 || rect.size.width <= 0) {
        // Nothing to draw; the context is asked for all the same (a view's
        // display pass makes its bitmap then).
        PlatformGraphicsStack::current();
        return;
    }
    if (PlatformGraphicsStack::isEmpty()) return;
    if (!layouts_) layouts_ = std::make_unique<LayoutCache>();
    const bool alignsLeft =
        !attributedText_ && (alignment_ == NSTextAlignmentLeft || alignment_ == NSTextAlignmentNatural ||
                             alignment_ == NSTextAlignmentJustified);
    auto& entry = layouts_->entryForDrawing(*text, rect.size.width, numberOfLines_, lineBreakMode_, alignsLeft);
    CGFloat y = rect.origin.y;
    y += std::floor((rect.size.height - std::min(entry.layout.usedSize().height, rect.size.height)) / 2);
    const CGPoint origin = CGPointMake(rect.origin.x, y);
    // The label's shadow, when it has one, is cast by all it draws.
    const CGColor shadow = shadowColor_ ? shadowColor_->CGColor() : CGColorMake(0, 0, 0, 0);
    const bool casts = shadow.alpha > 0;
    const auto draw = [&](const CGContextRef& context, const auto& drawText) {
        if (casts) {
            CGContextSaveGState(context);
            PlatformTextDrawing::setTextShadow(context, shadowOffset_, 0, shadow);
        }
        drawText();
        if (casts) CGContextRestoreGState(context);
    };
    if (highlighted_ && highlightedTextColor_) {
        auto context = PlatformGraphicsStack::current();
        if (!context) return;
        // The highlighted colour changes what is drawn, not where.
        auto highlighted = std::make_shared<NSMutableAttributedString>(*text);
        highlighted->addAttribute(NSForegroundColorAttributeName, highlightedTextColor_,
                                  NSRange{0, highlighted->length()});
        draw(context, [&] { PlatformTextDrawing::drawLayout(context, entry.layout, *highlighted, origin); });
        return;
    }
    if (!entry.drawing) entry.drawing = PlatformTextDrawing::prepare(entry.layout, *text);
    // Text that stays inside the view's clip is drawn without setting it.
    CGRect ink = PlatformTextDrawing::inkBounds(*entry.drawing);
    if (casts) ink = PlatformTextDrawing::shadowedBounds(ink, shadowOffset_, 0);
    auto context = PlatformGraphicsStack::currentWithin(CGRectOffset(ink, origin.x, origin.y));
    if (!context) return;
    draw(context, [&] { PlatformTextDrawing::drawPrepared(context, *entry.drawing, origin); });
}
