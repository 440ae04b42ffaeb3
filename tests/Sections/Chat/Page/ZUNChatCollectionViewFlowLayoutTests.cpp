#include <gtest/gtest.h>

#include <cmath>

#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/UIAttachmentBehavior.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIDynamicAnimator.h"
#include "Platform/UIKit/UIDynamicItemBehavior.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "PlatformTest.h"
#include "Sections/Chat/Page/ZUNChatCollectionViewFlowLayout.h"

namespace {

// `count` rows of 320 × 40 points, 10 points apart, in a 320 × 480 list.
class ChatLayoutList : public UICollectionViewDataSource {
public:
    explicit ChatLayoutList(NSInteger count) : count_(count) {
        layout = std::make_shared<ZUNChatCollectionViewFlowLayout>();
        layout->setItemSize(CGSizeMake(320, 40));
        layout->setMinimumLineSpacing(10);
        view = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 480), layout);
        view->registerClass<UICollectionViewCell>("cell");
    }
    void attach(const std::shared_ptr<ChatLayoutList>& self) {
        view->setDataSource(self);
        view->layoutIfNeeded();
    }
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override { return count_; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override {
        return collectionView.dequeueReusableCellWithReuseIdentifier("cell", indexPath);
    }

    std::shared_ptr<ZUNChatCollectionViewFlowLayout> layout;
    std::shared_ptr<UICollectionView> view;

private:
    NSInteger count_;
};

std::shared_ptr<ChatLayoutList> chatLayoutList(NSInteger count) {
    auto list = std::make_shared<ChatLayoutList>(count);
    list->attach(list);
    return list;
}

std::vector<std::shared_ptr<UIAttachmentBehavior>> chatLayoutSprings(ZUNChatCollectionViewFlowLayout& layout) {
    std::vector<std::shared_ptr<UIAttachmentBehavior>> springs;
    for (const auto& behavior : layout.dynamicAnimator()->behaviors()) {
        if (auto spring = std::dynamic_pointer_cast<UIAttachmentBehavior>(behavior)) springs.push_back(spring);
    }
    return springs;
}

}  // namespace

using ZUNChatCollectionViewFlowLayoutTest = PlatformTest;

TEST_F(ZUNChatCollectionViewFlowLayoutTest, SpringsFollowTheVisibleRectWhileDragging) {
    const auto list = chatLayoutList(40);
    PlatformScrollDragSimulator drag(list->view);
    drag.begin();
    drag.moveBy(CGVectorMake(0, -200), 0.2);
    ASSERT_TRUE(list->view->isDragging());
    // Items within 100 points of the visible rect have springs, no others.
    const CGRect margin = CGRectInset(list->view->bounds(), 0, -100);
    const auto& cells = list->layout->visibleIndexPathsForCells();
    ASSERT_FALSE(cells.empty());
    for (NSInteger item = 0; item < 40; ++item) {
        const CGFloat top = item * 50;
        const bool near = top + 40 > CGRectGetMinY(margin) && top < CGRectGetMaxY(margin);
        EXPECT_EQ(cells.count(NSIndexPath{0, item}) != 0, near) << item;
    }
    EXPECT_EQ(chatLayoutSprings(*list->layout).size(), cells.size());
    ASSERT_TRUE(list->layout->resistanceBehavior());
    EXPECT_EQ(list->layout->resistanceBehavior()->resistance(), 120);
    EXPECT_EQ(list->layout->resistanceBehavior()->items().size(), cells.size());

    // A step after the drag ended drops every spring.
    drag.release();
    list->view->setContentOffset(CGPointMake(0, list->view->contentOffset().y + 5));
    EXPECT_TRUE(list->layout->visibleIndexPathsForCells().empty());
    EXPECT_TRUE(chatLayoutSprings(*list->layout).empty());
    EXPECT_FALSE(list->layout->resistanceBehavior());
}

TEST_F(ZUNChatCollectionViewFlowLayoutTest, ItemsLagByTheirDistanceFromTheFinger) {
    const auto list = chatLayoutList(40);
    PlatformScrollDragSimulator drag(list->view);
    drag.begin();
    drag.moveBy(CGVectorMake(0, -20), 0.05);
    ASSERT_TRUE(list->view->isDragging());
    const CGPoint touch = list->view->panGestureRecognizer()->locationInView(list->view);
    // Put every item back on its anchor, then one step of `delta` points.
    for (const double delta : {30.0, -30.0, 90.0}) {
        for (const auto& spring : chatLayoutSprings(*list->layout)) {
            spring->item()->setCenter(spring->anchorPoint());
        }
        CGRect bounds = list->view->bounds();
        bounds.origin.y += delta;
        list->layout->boundsChanged(bounds);
        EXPECT_EQ(list->layout->latestDelta(), delta);
        for (const auto& spring : chatLayoutSprings(*list->layout)) {
            const CGPoint anchor = spring->anchorPoint();
            const double factor = (std::fabs(touch.y - anchor.y) + std::fabs(touch.x - anchor.x)) / 750;
            const double expected =
                delta < 0 ? std::max({delta, delta * factor, -40.0}) : std::min({delta, delta * factor, 40.0});
            EXPECT_NEAR(spring->item()->center().y - anchor.y, expected, 1e-9) << anchor.y << " " << delta;
            EXPECT_EQ(spring->item()->center().x, anchor.x);
        }
    }
    // The animator's items are what the list shows.
    const auto springs = chatLayoutSprings(*list->layout);
    ASSERT_FALSE(springs.empty());
    const auto attributes = std::dynamic_pointer_cast<UICollectionViewLayoutAttributes>(springs.front()->item());
    EXPECT_EQ(list->layout->layoutAttributesForItemAtIndexPath(attributes->indexPath()), attributes);
    const auto shown = list->layout->layoutAttributesForElementsInRect(list->view->bounds());
    EXPECT_TRUE(ZUNChatCollectionViewFlowLayout::containsLayoutAttributesForSameElement(shown, *attributes));
    drag.release();
}

TEST_F(ZUNChatCollectionViewFlowLayoutTest, LongListsAndInvalidationsHaveNoSprings) {
    struct Case {
        NSInteger items;
        std::int64_t enabledThreshold;
        bool springs;
    };
    for (const Case c : {Case{151, 150, false}, Case{150, 150, true}, Case{400, 0, true}}) {
        const auto list = chatLayoutList(c.items);
        list->layout->itemCountThresholdForDynamicBehaviorEnabled = c.enabledThreshold;
        EXPECT_EQ(list->layout->dynamicBehaviorEnabled(), c.springs) << c.items;
        PlatformScrollDragSimulator drag(list->view);
        drag.begin();
        drag.moveBy(CGVectorMake(0, -100), 0.1);
        EXPECT_EQ(!list->layout->visibleIndexPathsForCells().empty(), c.springs) << c.items;
        // The page's changes drop them; the next step builds them anew.
        list->layout->invalidateLayoutAndDynamicBehaviors();
        EXPECT_TRUE(chatLayoutSprings(*list->layout).empty());
        drag.moveBy(CGVectorMake(0, -20), 0.05);
        EXPECT_EQ(!chatLayoutSprings(*list->layout).empty(), c.springs) << c.items;
        drag.release();
    }
    // A plain flow layout answers the bounds change with no invalidation.
    const auto list = chatLayoutList(10);
    EXPECT_FALSE(list->layout->shouldInvalidateLayoutForBoundsChange(CGRectMake(0, 10, 320, 480)));
}
