/*
 * Gives the chat list a springy feel by tying the cells and supplementary views near the visible
 * area to springs while the list is dragged. Each bounds change arrives through
 * shouldInvalidateLayoutForBoundsChange and ends in boundsChanged, which removes springs that left
 * the area, adds those that entered and pushes every item by the scrolled distance. The layout
 * queries then prefer the animator's moved attributes to the plain flow positions. The two visible
 * sets, the animator's springs and the resistance behavior's items describe the same elements and
 * must change together.
 */
#include "Sections/Chat/Page/ZUNChatCollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIAttachmentBehavior.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIDynamicAnimator.h"
#include "Platform/UIKit/UIDynamicItemBehavior.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

std::shared_ptr<UICollectionViewLayoutAttributes> chatLayoutAttributesOf(const std::shared_ptr<UIDynamicItem>& item) {
    return std::dynamic_pointer_cast<UICollectionViewLayoutAttributes>(item);
}

// Compares identity, not position, because a sprung copy has moved away from its flow original.
// The kind is needed since a header and a footer can share an index path.
bool chatLayoutSameElement(const UICollectionViewLayoutAttributes& a, const UICollectionViewLayoutAttributes& b) {
    return a.indexPath() == b.indexPath() && a.representedElementCategory() == b.representedElementCategory() &&
           a.representedElementKind() == b.representedElementKind();
}

}  // namespace

ZUNChatCollectionViewFlowLayout::ZUNChatCollectionViewFlowLayout() = default;

ZUNChatCollectionViewFlowLayout::~ZUNChatCollectionViewFlowLayout() = default;

const std::shared_ptr<UIDynamicAnimator>& ZUNChatCollectionViewFlowLayout::dynamicAnimator() {
    if (!dynamicAnimator_) {
        dynamicAnimator_ = UIDynamicAnimator::initWithCollectionViewLayout(self<ZUNChatCollectionViewFlowLayout>());
    }
    return dynamicAnimator_;
}

void ZUNChatCollectionViewFlowLayout::invalidateLayoutAndDynamicBehaviors() {
    ZUN_ASSERT_MAIN_THREAD();
    invalidateDynamicBehaviors();
    invalidateLayout();
}

// The sets are cleared together with the springs: a path left in them would count as already
// sprung at the next drag and get no spring. The animator itself is kept for reuse.
void ZUNChatCollectionViewFlowLayout::invalidateDynamicBehaviors() {
    ZUN_ASSERT_MAIN_THREAD();
    visibleIndexPathsForCells_.clear();
    visibleIndexPathsForSupplementaryViews_.clear();
    if (dynamicAnimator_) dynamicAnimator_->removeAllBehaviors();
    resistanceBehavior_ = nullptr;
}

bool ZUNChatCollectionViewFlowLayout::hasDynamicBehaviors() const {
    return resistanceBehavior_ || (dynamicAnimator_ && !dynamicAnimator_->behaviors().empty());
}

// Starts from an empty state, so the new resistance behavior holds no items until boundsChanged
// adds them. A non-null resistanceBehavior_ is also the sign that this setup has been done.
void ZUNChatCollectionViewFlowLayout::recreateDynamicBehaviors() {
    ZUN_ASSERT_MAIN_THREAD();
    invalidateDynamicBehaviors();
    resistanceBehavior_ = UIDynamicItemBehavior::initWithItems({});
    resistanceBehavior_->setResistance(120);
    dynamicAnimator()->addBehavior(resistanceBehavior_);
}

std::int64_t ZUNChatCollectionViewFlowLayout::totalItemCount() const {
    const auto view = collectionView();
    if (!view) return 0;
    std::int64_t total = 0;
    for (NSInteger section = 0; section < view->numberOfSections(); ++section) {
        total += view->numberOfItemsInSection(section);
    }
    return total;
}

// A threshold of 0 means no limit. With a threshold of 100, a list of 100 items still has springs
// and one of 101 has none.
bool ZUNChatCollectionViewFlowLayout::dynamicBehaviorEnabled() const {
    return itemCountThresholdForDynamicBehaviorEnabled == 0 ||
           totalItemCount() <= itemCountThresholdForDynamicBehaviorEnabled;
}

bool ZUNChatCollectionViewFlowLayout::dynamicBehaviorAlwaysActive() const {
    return itemCountThresholdForDynamicBehaviorAlwaysActive == 0 ||
           totalItemCount() <= itemCountThresholdForDynamicBehaviorAlwaysActive;
}

void ZUNChatCollectionViewFlowLayout::boundsChanged(CGRect newBounds) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto view = collectionView();
    // Springs only while the finger drags the list: a scroll of its own (a
    // new message's, every frame of it) ends here before counting items.
    if (!view || !view->isDragging() || !dynamicBehaviorEnabled()) {
        invalidateDynamicBehaviors();
        return;
    }
    // False once the finger has lifted or the list is coasting; the springs then go on only in
    // lists small enough for the always-active threshold.
    const bool activelyDragged = view->isTracking() && !view->isDecelerating();
    if (!activelyDragged && !dynamicBehaviorAlwaysActive()) {
        invalidateDynamicBehaviors();
        return;
    }
    const CGPoint touch = view->panGestureRecognizer()->locationInView(view);
    if (!resistanceBehavior_) recreateDynamicBehaviors();
    // The view still has its old bounds here, so this is the distance of the coming step: from y
    // 100 to 120 it is 20, and scrolling back gives a negative value.
    latestDelta_ = newBounds.origin.y - view->bounds().origin.y;

    // The negative inset grows the area by boundsExpansion above and below, so items have their
    // springs before they scroll into view.
    const CGRect wanted = CGRectInset(newBounds, 0, -boundsExpansion);
    // Calls the base class by name to get the resting positions; this class's own override would
    // answer with the attributes the springs have already moved.
    const auto wantedItems = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(wanted);
    std::set<NSIndexPath> wantedCells;
    std::set<NSIndexPath> wantedSupplementaryViews;
    for (const auto& attributes : wantedItems) {
        if (attributes->representedElementCategory() == UICollectionElementCategoryCell) {
            wantedCells.insert(attributes->indexPath());
        } else if (attributes->representedElementCategory() == UICollectionElementCategorySupplementaryView) {
            wantedSupplementaryViews.insert(attributes->indexPath());
        }
    }

    const auto animator = dynamicAnimator();
    // A copy of the list, because the loop removes behaviors from the animator while walking it.
    const auto behaviors = animator->behaviors();
    for (const auto& behavior : behaviors) {
        const auto spring = std::dynamic_pointer_cast<UIAttachmentBehavior>(behavior);
        if (!spring) continue;
        const auto attributes = chatLayoutAttributesOf(spring->item());
        if (!attributes) continue;
        const bool isCell = attributes->representedElementCategory() == UICollectionElementCategoryCell;
        const bool isSupplementary =
            attributes->representedElementCategory() == UICollectionElementCategorySupplementaryView;
        if (isCell && !wantedCells.count(attributes->indexPath())) {
            visibleIndexPathsForCells_.erase(attributes->indexPath());
        } else if (isSupplementary && !wantedSupplementaryViews.count(attributes->indexPath())) {
            visibleIndexPathsForSupplementaryViews_.erase(attributes->indexPath());
        } else {
            continue;
        }
        animator->removeBehavior(spring);
        resistanceBehavior_->removeItem(attributes);
    }

    for (const auto& attributes : wantedItems) {
        std::set<NSIndexPath>* visible = nullptr;
        if (attributes->representedElementCategory() == UICollectionElementCategoryCell) {
            visible = &visibleIndexPathsForCells_;
        } else if (attributes->representedElementCategory() == UICollectionElementCategorySupplementaryView) {
            visible = &visibleIndexPathsForSupplementaryViews_;
        }
        if (!visible || visible->count(attributes->indexPath())) continue;
        // The spring moves a copy, so the flow layout's own attributes keep the resting position.
        // That center is also the anchor, and with length 0 the spring pulls the item back exactly
        // there.
        auto item = attributes->copy();
        const CGPoint center = item->center();
        auto spring = UIAttachmentBehavior::initWithItem(item, center);
        spring->setLength(0);
        spring->setDamping(1.0);
        spring->setFrequency(5.0);
        item->setCenter(center);
        animator->addBehavior(spring);
        resistanceBehavior_->addItem(item);
        visible->insert(attributes->indexPath());
    }

    // Asks for the behaviors again so that springs added just above take part in this step too.
    for (const auto& behavior : animator->behaviors()) {
        const auto spring = std::dynamic_pointer_cast<UIAttachmentBehavior>(behavior);
        if (!spring || !spring->item()) continue;
        const CGPoint anchor = spring->anchorPoint();
        const double distance = std::fabs(touch.y - anchor.y) + std::fabs(touch.x - anchor.x);
        // Items far from the finger lag more than those under it. For a step of 20 and an anchor
        // 300 points away, the factor is 0.4 and the item is pushed by 8, or by maximumOffset if
        // that is smaller. At 1500 points the factor is 2, but the push stays at most the step
        // itself, 20. The branch for negative steps mirrors this with max.
        const double factor = distance / 750;
        double offset;
        if (latestDelta_ < 0) {
            offset = std::max({latestDelta_, latestDelta_ * factor, -maximumOffset});
        } else {
            offset = std::min({latestDelta_, latestDelta_ * factor, maximumOffset});
        }
        const auto item = spring->item();
        CGPoint center = item->center();
        center.y += offset;
        item->setCenter(center);
        // The animator keeps its own state for each item and takes over a center set from outside
        // only when told.
        animator->updateItemUsingCurrentState(item);
    }
}

bool ZUNChatCollectionViewFlowLayout::containsLayoutAttributesForSameElement(
    const std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>& list,
    const UICollectionViewLayoutAttributes& attributes) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& other) { return other && chatLayoutSameElement(*other, attributes); });
}

std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
ZUNChatCollectionViewFlowLayout::layoutAttributesForElementsInRect(CGRect rect) const {
    auto flow = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    // No animator exists before the first drag that gets springs; until then this is a plain flow
    // layout.
    if (!dynamicAnimator_) return flow;
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> animated;
    for (const auto& item : dynamicAnimator_->itemsInRect(rect)) {
        if (auto attributes = chatLayoutAttributesOf(item)) animated.push_back(std::move(attributes));
    }
    // With at least as many animated elements as flow ones, the animated list is the answer.
    // Otherwise the flow elements it lacks are added: 6 animated ones out of 10 give those 6 plus
    // the other 4 at their resting places.
    if (animated.size() >= flow.size()) return animated;
    auto answer = animated;
    for (auto& attributes : flow) {
        if (!containsLayoutAttributesForSameElement(animated, *attributes)) answer.push_back(std::move(attributes));
    }
    return answer;
}

std::shared_ptr<UICollectionViewLayoutAttributes> ZUNChatCollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    NSIndexPath indexPath) const {
    if (dynamicAnimator_) {
        if (auto attributes = dynamicAnimator_->layoutAttributesForCellAtIndexPath(indexPath)) return attributes;
    }
    return UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(indexPath);
}

// The bounds change is used as the signal to move the springs. The answer is false because
// scrolling alone does not change the flow positions; the animator invalidates the layout itself
// as it moves items.
bool ZUNChatCollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(CGRect newBounds) {
    ZUN_ASSERT_MAIN_THREAD();
    boundsChanged(newBounds);
    return false;
}

void ZUNChatCollectionViewFlowLayout::prepareLayout() {
    ZUN_ASSERT_MAIN_THREAD();
    // The pass asks every item's size; the page's sizes are as wide as the
    // screen, which cannot change while the main thread runs the pass.
    struct PassWidth {
        std::optional<double>& width;
        std::optional<double> outer;
        std::uint64_t& number;
        std::uint64_t outerNumber;
        ~PassWidth() {
            width = outer;
            number = outerNumber;
        }
    } pass{screenWidthOfPass_, screenWidthOfPass_, currentPass_, currentPass_};
    screenWidthOfPass_ = UIScreen::mainScreen()->bounds().size.width;
    currentPass_ = ++passes_;
    UICollectionViewFlowLayout::prepareLayout();
}
