#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Platform/UIKit/UICollectionViewFlowLayout.h"

class UIDynamicAnimator;
class UIDynamicItemBehavior;

// The chat page's vertical flow layout, whose items hang on springs while
// the user drags a short list: each item within `boundsExpansion` of the
// visible rect is attached (length 0, damping 1, frequency 5) to its resting
// centre, and every scroll step pushes it off by a share of the step that
// grows with its distance from the finger (none under it, the whole step from
// 750 points away, at most `maximumOffset`), after which its spring pulls it
// back. Without a drag, or for lists over the thresholds, it is a plain flow
// layout. Bounds changes never invalidate the flow layout itself.
//
// Main thread only.
class ZUNChatCollectionViewFlowLayout : public UICollectionViewFlowLayout {
public:
    ZUNChatCollectionViewFlowLayout();
    ~ZUNChatCollectionViewFlowLayout() override;

    // Springs only for at most this many items in all sections (0: no limit).
    std::int64_t itemCountThresholdForDynamicBehaviorEnabled = 150;
    // Springs also when the finger is not actively dragging, for at most this
    // many items (0: no limit).
    std::int64_t itemCountThresholdForDynamicBehaviorAlwaysActive = 100;
    double boundsExpansion = 100;
    double maximumOffset = 40;

    // Bound to this layout; made on first use.
    const std::shared_ptr<UIDynamicAnimator>& dynamicAnimator();
    const std::shared_ptr<UIDynamicItemBehavior>& resistanceBehavior() const { return resistanceBehavior_; }
    const std::set<NSIndexPath>& visibleIndexPathsForCells() const { return visibleIndexPathsForCells_; }
    const std::set<NSIndexPath>& visibleIndexPathsForSupplementaryViews() const {
        return visibleIndexPathsForSupplementaryViews_;
    }
    double latestDelta() const { return latestDelta_; }

    // Drops the springs, then invalidates the layout (before and after the
    // page changes its list).
    void invalidateLayoutAndDynamicBehaviors();
    void invalidateDynamicBehaviors();
    // Whether items hang on springs now (a drag of a short list).
    bool hasDynamicBehaviors() const;
    void recreateDynamicBehaviors();
    bool dynamicBehaviorEnabled() const;
    bool dynamicBehaviorAlwaysActive() const;
    // Updates the springs for one scroll step to newBounds.
    void boundsChanged(CGRect newBounds);
    static bool containsLayoutAttributesForSameElement(
        const std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>& list,
        const UICollectionViewLayoutAttributes& attributes);

    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) const override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        NSIndexPath indexPath) const override;
    // Runs boundsChanged and always answers false.
    bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) override;
    // The flow layout's preparation, which asks the size of every item, with
    // the screen's width read once for it (screenWidthOfPass).
    void prepareLayout() override;
    // The screen's width while prepareLayout runs; none at other times.
    std::optional<double> screenWidthOfPass() const { return screenWidthOfPass_; }
    // A number of its own for each run of prepareLayout while it runs (the
    // list's items cannot change during one); 0 at other times.
    std::uint64_t currentPass() const { return currentPass_; }

private:
    std::int64_t totalItemCount() const;

    std::shared_ptr<UIDynamicAnimator> dynamicAnimator_;
    std::shared_ptr<UIDynamicItemBehavior> resistanceBehavior_;
    std::set<NSIndexPath> visibleIndexPathsForCells_;
    std::set<NSIndexPath> visibleIndexPathsForSupplementaryViews_;
    double latestDelta_ = 0;
    std::optional<double> screenWidthOfPass_;
    std::uint64_t currentPass_ = 0;
    std::uint64_t passes_ = 0;
};
