#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UICollectionViewLayout.h"

class ZUNCollectionViewGridLayout;

// The place of one item on the grid, in grid cells.
struct ZUNCollectionViewGridLayoutItem {
    unsigned long x = 0;      // column of the left edge, from 0
    unsigned long y = 0;      // row of the top edge, from 0
    unsigned long xSpan = 1;  // columns covered, at least 1
    unsigned long ySpan = 1;  // rows covered, at least 1
};

class ZUNCollectionViewGridLayoutDelegate {
public:
    virtual ~ZUNCollectionViewGridLayoutDelegate() = default;
    // Null when the delegate has no place for the item (it then takes the
    // zero rectangle).
    virtual std::optional<ZUNCollectionViewGridLayoutItem> collectionViewGridLayout(ZUNCollectionViewGridLayout& layout,
                                                                                    NSInteger index) = 0;
};

// Places the items of a one-section collection view on a fixed grid of
// equal cells, each item covering whole cells as its delegate says. The
// setters only store their values: callers invalidate the layout. Scrolling
// and resizing never recompute the grid. Main thread only.
class ZUNCollectionViewGridLayout : public UICollectionViewLayout {
public:
    CGSize gridSize() const { return gridSize_; }
    void setGridSize(CGSize size) { gridSize_ = size; }
    CGSize spacing() const { return spacing_; }
    void setSpacing(CGSize spacing) { spacing_ = spacing; }
    UIEdgeInsets insets() const { return insets_; }
    void setInsets(UIEdgeInsets insets) { insets_ = insets; }
    std::shared_ptr<ZUNCollectionViewGridLayoutDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZUNCollectionViewGridLayoutDelegate>& delegate) { delegate_ = delegate; }

    CGSize contentSize() const { return contentSize_; }
    const std::vector<CGRect>& itemFrames() const { return itemFrames_; }

    void prepareLayout() override;
    CGSize collectionViewContentSize() const override { return contentSize_; }
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) const override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        NSIndexPath indexPath) const override;
    bool shouldInvalidateLayoutForBoundsChange(CGRect) override { return false; }

private:
    CGSize gridSize_ = CGSizeZero;
    CGSize spacing_ = CGSizeZero;
    UIEdgeInsets insets_{};
    std::weak_ptr<ZUNCollectionViewGridLayoutDelegate> delegate_;
    CGSize contentSize_ = CGSizeZero;
    std::vector<CGRect> itemFrames_;
};
