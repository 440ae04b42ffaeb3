#pragma once
#include <cstddef>
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/Foundation/PassKey.h"

class NSAttributedString;

// A finished layout of an attributed text in a container of a given size and
// row limit: its rows (each with its top and height), its row count, its
// bounding size and the text it was made from. Immutable once made, so one
// layout may be computed ahead (off the view, on any thread) and shown by any
// number of RichTextLabels. Make it with layoutWithText.
class RichTextLayout {
public:
    // The text (copied) laid out in a container of size, wrapping by words,
    // at most maximumRows rows (0: no limit). Null text lays out as empty.
    static std::shared_ptr<const RichTextLayout> layoutWithText(const std::shared_ptr<const NSAttributedString>& text,
                                                                CGSize size, std::size_t maximumRows = 0);
    // The same for a text made for the layout and handed over: kept as it
    // is, not copied, so nothing may change it afterwards.
    static std::shared_ptr<const RichTextLayout> layoutWithHandedOverText(
        std::shared_ptr<const NSAttributedString> text, CGSize size, std::size_t maximumRows = 0);
    // The textBoundingSize of layoutWithText for the same arguments, measured
    // without keeping a layout (or the text): for heights computed ahead.
    static CGSize boundingSizeOfText(const NSAttributedString& text, CGSize size, std::size_t maximumRows = 0);
    // What layoutWithText(text, size) and that layout's
    // layoutWithMaximumRows(maximumRows) would give for their row count and
    // bounding sizes, measured without keeping either.
    struct Measurement {
        std::size_t rowCount = 0;
        CGSize boundingSize = CGSizeZero;
        CGSize boundingSizeWithMaximumRows = CGSizeZero;
    };
    static Measurement measureText(const NSAttributedString& text, CGSize size, std::size_t maximumRows);
    // The same text in the same container, at most maximumRows rows (0: no
    // limit): what layoutWithText gives for them, made from this layout's
    // rows when it has no row limit itself.
    std::shared_ptr<const RichTextLayout> layoutWithMaximumRows(std::size_t maximumRows) const;
    RichTextLayout(PassKey<RichTextLayout>, std::shared_ptr<const NSAttributedString> text, CGSize size,
                   std::size_t maximumRows);
    RichTextLayout(PassKey<RichTextLayout>, const RichTextLayout& unlimited, std::size_t maximumRows);

    const std::shared_ptr<const NSAttributedString>& text() const { return text_; }
    CGSize containerSize() const { return containerSize_; }
    std::size_t maximumRows() const { return maximumRows_; }
    const PlatformTextLayout& lines() const { return layout_; }

    std::size_t rowCount() const { return layout_.lines().size(); }
    // Top and height of row i (its line box), x 0 and the text's width.
    CGRect rowRect(std::size_t index) const;
    // The used size rounded up to whole points; zero for an empty text.
    CGSize textBoundingSize() const { return boundingSize_; }

private:
    static PlatformTextContainer container(CGSize size, std::size_t maximumRows);
    // A used size rounded up to whole points.
    static CGSize roundedUp(CGSize used);
    void measure();

    std::shared_ptr<const NSAttributedString> text_;
    CGSize containerSize_;
    std::size_t maximumRows_ = 0;
    PlatformTextLayout layout_;
    CGSize boundingSize_ = CGSizeZero;
};
