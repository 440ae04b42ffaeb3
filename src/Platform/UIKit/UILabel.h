#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/UIKit/UIView.h"

class NSAttributedString;
class NSMutableAttributedString;
class PlatformTextLayout;
class UIFont;

// A read-only text view. Plain text takes the label's font, colour and
// alignment; attributed text keeps its own attributes (the label's fill in
// where a run names none). Setting either replaces the other. Sizes come
// from PlatformTextLayout with the label's line limit and line break mode,
// rounded up to whole points.
//
// A label keeps the text it draws, its last layouts (one per width and line
// limit, the measured and the drawn one) and the glyphs it drew until its
// text, font, colour, alignment, line limit or break mode changes, so drawing
// or measuring an unchanged label again does not lay out or walk its text
// again; its intrinsic size is kept with them (and until the preferred
// maximum layout width changes). Main thread only, as every view.
class UILabel : public UIView {
public:
    UILabel();
    explicit UILabel(CGRect frame);
    ~UILabel() override;

    // Null when never set or set to null; after setAttributedText, that
    // text's string.
    const std::optional<std::string>& text() const {
        if (textFromAttributedText_) takeTextFromAttributedText();
        return text_;
    }
    void setText(std::optional<std::string> text);
    // The text as drawn (built from the plain text when that was set last);
    // null without text.
    std::shared_ptr<NSAttributedString> attributedText() const;
    void setAttributedText(std::shared_ptr<NSAttributedString> text);
    // Moves with every change of what the label shows (its text, attributed
    // text, font, colour, alignment, line limit or break mode): a caller that
    // set the text finds out whether the label still shows it.
    std::uint64_t textRevision() const { return textRevision_; }

    // System font of 17 points by default; setting null restores it.
    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> font);
    // Black by default; setting null restores it.
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIColor>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::shared_ptr<UIColor> color) { highlightedTextColor_ = std::move(color); }
    // The shadow the text casts, sharp: none while the colour is null (the
    // default). The offset is in points, (0, -1) by default; a positive
    // height moves the shadow down. Runs with a shadow of their own
    // (NSShadowAttributeName) cast that one instead.
    const std::shared_ptr<UIColor>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::shared_ptr<UIColor> color);
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize offset);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    // 0: no limit. 1 by default.
    NSInteger numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(NSInteger lines);
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode mode);
    // The width multi-line labels wrap at for their intrinsic size (0: none).
    CGFloat preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(CGFloat width);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // Kept as data: fonts are not shrunk.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { adjustsFontSizeToFitWidth_ = adjusts; }
    CGFloat minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(CGFloat factor) { minimumScaleFactor_ = factor; }

    // Where the text is drawn within bounds with a line limit (0: none):
    // the used size (at most the bounds), vertically centred, at the
    // bounds' left edge.
    virtual CGRect textRectForBounds(CGRect bounds, NSInteger numberOfLines) const;
    // Single-line labels measure on one unbounded line; others wrap at
    // size.width (no limit when 0 or less).
    CGSize sizeThatFits(CGSize size) const override;
    // Multi-line labels wrap at preferredMaxLayoutWidth when set.
    CGSize intrinsicContentSize() const override;

    std::string descriptionDetails() const override;

    // drawRect draws the text in the bounds; drawTextInRect lays it out
    // within rect (its width, the line limit and break mode), centres the
    // used height vertically and draws it (the highlighted colour while
    // highlighted).
    void drawRect(CGRect rect) override;
    virtual void drawTextInRect(CGRect rect);

private:
    struct LayoutCache;

    void textChanged();
    // Drops the text built from the plain text and the kept layouts.
    void dropLayouts();
    CGSize measure(CGFloat width, NSInteger lines) const;
    // The text laid out at width (kPlatformTextUnboundedExtent: unbounded)
    // with a line limit and the label's break mode; kept until the text or
    // its look changes. Only valid until the next call.
    const PlatformTextLayout& layoutFor(const NSAttributedString& text, CGFloat width, NSInteger lines) const;

    // Made from attributedText_ on the first read after setAttributedText
    // (while textFromAttributedText_): most attributed labels are never asked
    // for their plain text.
    mutable std::optional<std::string> text_;
    mutable bool textFromAttributedText_ = false;
    void takeTextFromAttributedText() const;
    std::shared_ptr<NSMutableAttributedString> attributedText_;  // set by setAttributedText
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    std::shared_ptr<UIColor> highlightedTextColor_;
    std::shared_ptr<UIColor> shadowColor_;
    CGSize shadowOffset_ = CGSizeMake(0, -1);
    NSTextAlignment alignment_ = NSTextAlignmentNatural;
    NSInteger numberOfLines_ = 1;
    NSLineBreakMode lineBreakMode_ = NSLineBreakByTruncatingTail;
    CGFloat preferredMaxLayoutWidth_ = 0;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool adjustsFontSizeToFitWidth_ = false;
    CGFloat minimumScaleFactor_ = 0;
    std::uint64_t textRevision_ = 0;
    mutable std::shared_ptr<NSAttributedString> plainText_;  // built from text_ on first use
    // The plain text's attributes (font, colour, paragraph style), kept until
    // the look changes: a new text shares them.
    mutable std::shared_ptr<const NSAttributeDictionary> plainAttributes_;
    mutable std::unique_ptr<LayoutCache> layouts_;
    // intrinsicContentSize's answer while intrinsicSizeKnown_.
    mutable bool intrinsicSizeKnown_ = false;
    mutable CGSize intrinsicSize_ = CGSizeZero;
};
