/*
 * Lays out attributed text through PlatformTextLayout and keeps the rows together with a rounded
 * bounding size. Both factories turn a null text into an empty one, so the constructors can
 * dereference text_ without a check. An empty text skips the layout step and keeps the zero size.
 * The static measuring functions build their container and round through the same two helpers as a
 * kept layout, so all of them wrap and round by the same rules.
 */
#include "Support/RichText/RichTextLayout.h"

#include <cmath>

#include "Platform/CoreText/NSAttributedString.h"

std::shared_ptr<const RichTextLayout> RichTextLayout::layoutWithText(
    const std::shared_ptr<const NSAttributedString>& text, CGSize size, std::size_t maximumRows) {
    // The copy cuts the tie to the caller's object: a mutable text edited later would no longer
    // match the rows computed from it.
    std::shared_ptr<const NSAttributedString> copy =
        text ? std::shared_ptr<const NSAttributedString>(text->copy()) : std::make_shared<NSAttributedString>();
    return std::make_shared<const RichTextLayout>(PassKey<RichTextLayout>(), std::move(copy), size, maximumRows);
}

std::shared_ptr<const RichTextLayout> RichTextLayout::layoutWithHandedOverText(
    std::shared_ptr<const NSAttributedString> text, CGSize size, std::size_t maximumRows) {
    if (!text) text = std::make_shared<NSAttributedString>();
    return std::make_shared<const RichTextLayout>(PassKey<RichTextLayout>(), std::move(text), size, maximumRows);
}

RichTextLayout::RichTextLayout(PassKey<RichTextLayout>, std::shared_ptr<const NSAttributedString> text, CGSize size,
                               std::size_t maximumRows)
    : text_(std::move(text)), containerSize_(size), maximumRows_(maximumRows) {
    if (text_->length() == 0) return;
    // measure() reads layout_, so the layout must be assigned first.
    layout_ = PlatformTextLayout(*text_, container(size, maximumRows));
    measure();
}

PlatformTextContainer RichTextLayout::container(CGSize size, std::size_t maximumRows) {
    PlatformTextContainer container;
    container.size = size;
    container.maximumNumberOfLines = static_cast<NSInteger>(maximumRows);
    container.lineBreakMode = NSLineBreakByWordWrapping;
    return container;
}

CGSize RichTextLayout::boundingSizeOfText(const NSAttributedString& text, CGSize size, std::size_t maximumRows) {
    if (text.length() == 0) return CGSizeZero;
    return roundedUp(PlatformTextLayout::measure(text, container(size, maximumRows)).usedSize);
}

RichTextLayout::Measurement RichTextLayout::measureText(const NSAttributedString& text, CGSize size,
                                                        std::size_t maximumRows) {
    Measurement measurement;
    if (text.length() == 0) return measurement;
    // The container itself has no row limit; the limit goes in as a separate argument, so one call
    // returns both the full and the limited used size.
    const PlatformTextMeasurement m =
        PlatformTextLayout::measure(text, container(size, 0), static_cast<NSInteger>(maximumRows));
    measurement.rowCount = m.lineCount;
    measurement.boundingSize = roundedUp(m.usedSize);
    measurement.boundingSizeWithMaximumRows = roundedUp(m.limitedUsedSize);
    return measurement;
}

// The text is immutable once laid out: the two layouts share it.
RichTextLayout::RichTextLayout(PassKey<RichTextLayout>, const RichTextLayout& unlimited, std::size_t maximumRows)
    : text_(unlimited.text_), containerSize_(unlimited.containerSize_), maximumRows_(maximumRows) {
    if (text_->length() == 0) return;
    layout_ = unlimited.layout_.withLineLimit(*text_, static_cast<NSInteger>(maximumRows));
    measure();
}

std::shared_ptr<const RichTextLayout> RichTextLayout::layoutWithMaximumRows(std::size_t maximumRows) const {
    // A layout that already has a limit may lack rows the new limit allows, for example 2 rows
    // kept and 5 asked for, so the text is laid out afresh. Only an unlimited layout can be cut
    // down.
    if (maximumRows_ != 0) return layoutWithText(text_, containerSize_, maximumRows);
    return std::make_shared<const RichTextLayout>(PassKey<RichTextLayout>(), *this, maximumRows);
}

CGSize RichTextLayout::roundedUp(CGSize used) {
    // Rounds up, never to nearest: 100.2 by 33.5 becomes 101 by 34, so a view given this size is
    // not smaller than the text.
    return CGSizeMake(std::ceil(used.width), std::ceil(used.height));
}

void RichTextLayout::measure() {
    boundingSize_ = roundedUp(layout_.usedSize());
}

CGRect RichTextLayout::rowRect(std::size_t index) const {
    if (index >= rowCount()) return CGRectZero;
    const CGRect rect = layout_.lines()[index].rect;
    // The row is widened to start at x 0 and keeps its right edge: a line at x 20 with width 100
    // gives x 0 and width 120.
    return CGRectMake(0, rect.origin.y, rect.origin.x + rect.size.width, rect.size.height);
}
