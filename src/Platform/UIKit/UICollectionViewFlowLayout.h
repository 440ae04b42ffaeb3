#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewLayout.h"

class UICollectionViewFlowLayout;

enum UICollectionViewScrollDirection : long {
    UICollectionViewScrollDirectionVertical,
    UICollectionViewScrollDirectionHorizontal,
};

// What a flow layout asks its collection view's delegate, per item or
// section. Every method is optional: nullopt (the default) means "not
// implemented", and the layout's own property is used.
class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
public:
    virtual std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) {
        return std::nullopt;
    }
    virtual std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, NSInteger) {
        return std::nullopt;
    }
    virtual std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                       NSInteger) {
        return std::nullopt;
    }
    virtual std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                            NSInteger) {
        return std::nullopt;
    }
    virtual std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                                  NSInteger) {
        return std::nullopt;
    }
    virtual std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView&, UICollectionViewLayout&,
                                                                  NSInteger) {
        return std::nullopt;
    }
};

// Items in lines, UIKit's way. Described for vertical scrolling (horizontal
// swaps the axes: lines are columns, left/right become top/bottom):
//
// The line width is the collection view's width less its content inset and
// the section inset (left and right). Per section: the header (reference
// height, full width; none when the height is 0), the section inset's top,
// the lines, the inset's bottom, the footer. Items go into a line while they
// fit with minimumInteritemSpacing between them; an item wider than the line
// gets a line of its own. Lines are minimumLineSpacing apart; a line is as
// high as its tallest item, and items are centred vertically in it.
//
// The leftover width of a line is spread evenly over its gaps (justified).
// The last line of a section is spread as if it were filled up with copies of
// its last item, so that it keeps to the columns of a grid. A line that holds
// one item only (even when filled up) centres it.
//
// Sizes, insets and spacings come from the delegate where it answers
// (UICollectionViewDelegateFlowLayout), else from the properties.
// shouldInvalidateLayoutForBoundsChange answers yes when the size changes
// (scrolling keeps the layout).
//
// Every pass asks the delegate for every item's size, as UIKit's flow layout
// does after an invalidation. Lines whose items (and the item after them)
// have the sizes they had at the last pass, in a section laid out from the
// same start, insets, spacings and width, keep their frames instead of being
// laid out again: an item added at the end lays out the last line only.
class UICollectionViewFlowLayout : public UICollectionViewLayout {
public:
    UICollectionViewFlowLayout();
    ~UICollectionViewFlowLayout() override;

    UICollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(UICollectionViewScrollDirection direction);
    // 50 × 50 by default.
    CGSize itemSize() const { return itemSize_; }
    void setItemSize(CGSize size);
    // Data: items are not sized by themselves.
    CGSize estimatedItemSize() const { return estimatedItemSize_; }
    void setEstimatedItemSize(CGSize size) { estimatedItemSize_ = size; }
    // 10 by default.
    CGFloat minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(CGFloat spacing);
    // 10 by default.
    CGFloat minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(CGFloat spacing);
    UIEdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(UIEdgeInsets inset);
    CGSize headerReferenceSize() const { return headerReferenceSize_; }
    void setHeaderReferenceSize(CGSize size);
    CGSize footerReferenceSize() const { return footerReferenceSize_; }
    void setFooterReferenceSize(CGSize size);

    void prepareLayout() override;
    CGSize collectionViewContentSize() const override;
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) const override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        NSIndexPath indexPath) const override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& kind, NSIndexPath indexPath) const override;
    bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) override;

private:
    struct Line {
        CGFloat start = 0, end = 0;  // along the scrolling axis
        NSInteger firstItem = 0, count = 0;
    };
    // What a section's lines were laid out from, besides its item sizes.
    struct SectionInputs {
        bool horizontal = false;
        CGFloat breadth = 0, start = 0, lineSpacing = 0, interitem = 0;
        UIEdgeInsets inset{};
        CGSize header{};
        friend bool operator==(const SectionInputs&, const SectionInputs&) = default;
    };
    struct Section {
        CGRect header{}, footer{};
        std::vector<CGRect> items;
        std::vector<CGSize> sizes;  // as the pass found them
        std::vector<Line> lines;
        CGFloat start = 0, end = 0;  // along the scrolling axis
        SectionInputs inputs;
    };
    std::shared_ptr<UICollectionViewLayoutAttributes> makeAttributes(UICollectionElementCategory category,
                                                                     const char* kind, NSIndexPath indexPath,
                                                                     CGRect frame) const;
    // Lays section out into result (whose storage it reuses); before is the
    // same section as the last pass laid it out, if any.
    void layoutSection(UICollectionView& view, UICollectionViewDelegateFlowLayout* delegate, NSInteger section,
                       Section& result, const Section* before, CGFloat& position, CGFloat breadth);

    UICollectionViewScrollDirection scrollDirection_ = UICollectionViewScrollDirectionVertical;
    CGSize itemSize_{50, 50};
    CGSize estimatedItemSize_{};
    CGFloat minimumLineSpacing_ = 10;
    CGFloat minimumInteritemSpacing_ = 10;
    UIEdgeInsets sectionInset_{};
    CGSize headerReferenceSize_{};
    CGSize footerReferenceSize_{};

    std::vector<Section> sections_;
    // The pass before last's sections: storage the next pass reuses.
    std::vector<Section> previous_;
    CGSize contentSize_{};
    CGSize preparedSize_{};
};
