#include "General/Navigation/ZUNJumpBackCollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreGraphics/CATransform3D.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIScreen.h"

ZUNJumpBackCollectionViewFlowLayout::ZUNJumpBackCollectionViewFlowLayout() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const double w = screen.width;
    setItemSize(CGSizeMake(w / 2, screen.height / 2));
    setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    setSectionInset(UIEdgeInsets{0, w / 4, 0, w / 4});
    setMinimumLineSpacing(std::round(w * 50 / 720));
}

std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
ZUNJumpBackCollectionViewFlowLayout::layoutAttributesForElementsInRect(CGRect rect) const {
    auto attributes = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    for (auto& each : attributes) each = tweakLayoutAttributes(each);
    return attributes;
}

std::shared_ptr<UICollectionViewLayoutAttributes>
ZUNJumpBackCollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) const {
    auto attributes = UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(indexPath);
    return attributes ? tweakLayoutAttributes(attributes) : nullptr;
}

bool ZUNJumpBackCollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(CGRect) {
    return true;
}

std::shared_ptr<UICollectionViewLayoutAttributes> ZUNJumpBackCollectionViewFlowLayout::tweakLayoutAttributes(
    const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) const {
    auto copy = attributes->copy();
    auto collection = collectionView();
    if (!collection) return copy;
    const double t =
        std::clamp((CGRectGetMidX(copy->frame()) - CGRectGetMidX(collection->bounds())) / pitch(), 0.0, 1.0);
    if (t <= 0) return copy;
    CATransform3D transform = CATransform3DIdentity;
    transform.m34 = -0.002;
    transform = CATransform3DScale(transform, 1 - 0.2 * t, 1 - 0.2 * t, 1);
    transform = CATransform3DRotate(transform, t * M_PI / 8, 0, 1, 0);
    copy->setTransform3D(transform);
    copy->setZIndex(-1);
    copy->setAlpha(1 - 0.7 * t);
    return copy;
}

CGPoint ZUNJumpBackCollectionViewFlowLayout::targetContentOffsetForProposedContentOffset(CGPoint proposed,
                                                                                         CGPoint velocity) const {
    auto collection = collectionView();
    if (!collection) return proposed;
    const double width = collection->bounds().size.width;
    const double w = itemSize().width;
    const double s = minimumLineSpacing();
    const double l = sectionInset().left;
    const double p = pitch();
    const auto indexAt = [&](double x) -> long {
        const double quotient = (x + width / 2 - w - l - s / 2) / p;
        return quotient <= 0 ? 0 : long(std::ceil(quotient));
    };
    const long a = indexAt(proposed.x);
    const long c = indexAt(collection->contentOffset().x);
    long target = a;
    if (velocity.x > 0.1)
        target = std::max(a, c + 1);
    else if (velocity.x < -0.1)
        target = std::min(a, c - 1);
    const long n = collection->numberOfItemsInSection(0);
    target = std::clamp(target, 0L, std::max(0L, n));
    double x = double(target) * p + l + w / 2 - width / 2;
    x = std::min(x, collectionViewContentSize().width - width - 0.1);
    x = std::max(x, 0.1);
    return CGPointMake(x, 0);
}
