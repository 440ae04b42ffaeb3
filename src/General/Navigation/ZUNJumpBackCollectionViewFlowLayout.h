#pragma once

#include "Platform/UIKit/UICollectionViewFlowLayout.h"

// The page selector's strip: horizontal cards of half the screen's size,
// a quarter screen width of inset on each side (so a card can be centred),
// design spacing 50 between them. Cards right of the centre recede in 3D
// (scaled, turned, darkened, drawn behind); a released drag snaps to a card
// and a flick moves at least one. Every scroll re-lays the cards in view.
// Main thread.
class ZUNJumpBackCollectionViewFlowLayout : public UICollectionViewFlowLayout {
public:
    ZUNJumpBackCollectionViewFlowLayout();

    // Distance between the centres of neighbouring cards.
    double pitch() const { return itemSize().width + minimumLineSpacing(); }

    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) const override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        NSIndexPath indexPath) const override;
    bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) override;
    CGPoint targetContentOffsetForProposedContentOffset(CGPoint proposedContentOffset, CGPoint velocity) const override;

    // A copy of the attributes with the card's 3D transform, z-index and
    // alpha for its place relative to the centre of the visible bounds.
    std::shared_ptr<UICollectionViewLayoutAttributes> tweakLayoutAttributes(
        const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) const;
};
