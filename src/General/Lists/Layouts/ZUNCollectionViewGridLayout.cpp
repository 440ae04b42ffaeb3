#include "General/Lists/Layouts/ZUNCollectionViewGridLayout.h"

#include <algorithm>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"

void ZUNCollectionViewGridLayout::prepareLayout() {
    ZUN_ASSERT_MAIN_THREAD();
    UICollectionViewLayout::prepareLayout();
    auto view = collectionView();
    if (view && view->numberOfSections() > 1) {
        contentSize_ = CGSizeZero;
        return;
    }
    itemFrames_.clear();
    // No section at all counts as an empty one.
    const NSInteger count = view && view->numberOfSections() == 1 ? view->numberOfItemsInSection(0) : 0;
    CGRect bounding = CGRectZero;
    auto source = delegate();
    const CGFloat w = gridSize_.width, h = gridSize_.height;
    for (NSInteger index = 0; index < count; ++index) {
        auto place = source ? source->collectionViewGridLayout(*this, index) : std::nullopt;
        if (!place) {
            itemFrames_.push_back(CGRectZero);
            continue;
        }
        const auto xSpan = static_cast<CGFloat>(place->xSpan), ySpan = static_cast<CGFloat>(place->ySpan);
        const CGRect frame = CGRectMake(static_cast<CGFloat>(place->x) * (w + spacing_.width) + insets_.left,
                                        static_cast<CGFloat>(place->y) * (h + spacing_.height) + insets_.top,
                                        std::max<CGFloat>(xSpan * w + (xSpan - 1) * spacing_.width, 0),
                                        std::max<CGFloat>(ySpan * h + (ySpan - 1) * spacing_.height, 0));
        itemFrames_.push_back(frame);
        bounding = CGRectUnion(bounding, frame);
    }
    contentSize_ = CGSizeMake(CGRectGetMaxX(bounding) + insets_.right, CGRectGetMaxY(bounding) + insets_.bottom);
}

std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
ZUNCollectionViewGridLayout::layoutAttributesForElementsInRect(CGRect rect) const {
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> result;
    for (size_t index = 0; index < itemFrames_.size(); ++index)
        if (CGRectIntersectsRect(itemFrames_[index], rect))
            result.push_back(
                layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(static_cast<NSInteger>(index), 0)));
    return result;
}

std::shared_ptr<UICollectionViewLayoutAttributes> ZUNCollectionViewGridLayout::layoutAttributesForItemAtIndexPath(
    NSIndexPath indexPath) const {
    if (indexPath.item() < 0 || static_cast<size_t>(indexPath.item()) >= itemFrames_.size()) return nullptr;
    auto attributes = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(indexPath);
    attributes->setFrame(itemFrames_[static_cast<size_t>(indexPath.item())]);
    return attributes;
}
