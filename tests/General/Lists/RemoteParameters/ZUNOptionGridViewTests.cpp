#include <gtest/gtest.h>

#include <cmath>

#include "General/Lists/RemoteParameters/ZUNOptionGridView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "GeometryExpectations.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Groups "g<i>" with the given item counts, items "g<i>-<j>".
class CountingDataSource : public ZUNOptionGridViewDataSource {
public:
    explicit CountingDataSource(std::vector<NSUInteger> items) : items_(std::move(items)) {}
    NSUInteger numberOfGroupsInOptionGridView(ZUNOptionGridView&) override { return items_.size(); }
    NSUInteger optionGridViewNumberOfItemsInGroup(ZUNOptionGridView&, NSInteger group) override {
        return items_.at(static_cast<size_t>(group));
    }
    std::optional<std::string> optionGridViewOptionTextForGroup(ZUNOptionGridView&, NSInteger group) override {
        return "g" + std::to_string(group);
    }
    std::optional<std::string> optionGridViewOptionTextForItem(ZUNOptionGridView&, const NSIndexPath& path) override {
        return "g" + std::to_string(path.section) + "-" + std::to_string(path.row);
    }
    void optionGridViewDidSelectOptionAtIndexPath(ZUNOptionGridView&, const NSIndexPath& path) override {
        selections.push_back(path);
    }
    std::vector<NSIndexPath> selections;

private:
    std::vector<NSUInteger> items_;
};

constexpr NSInteger kNone = ZUNOptionGridView::kNotFound;

// Frames that went through a layer's position and bounds differ in the last
// bits.
void expectGridRectNear(CGRect actual, CGRect expected) {
    expectRectNear(actual, expected, 1e-9);
}

NSIndexPath groupPath(NSInteger group) {
    return indexPathForOptionGridItem(kNone, group);
}

class ZUNOptionGridViewTest : public PlatformTest {
protected:
    void show(std::vector<NSUInteger> items, CGFloat height = 600) {
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        source = std::make_shared<CountingDataSource>(std::move(items));
        grid = std::make_shared<ZUNOptionGridView>(CGRectMake(0, 0, 375, height));
        grid->setDataSource(source);
        window->addSubview(grid);
        grid->reloadData();
        const auto& layout = grid->layout();
        ch = layout.cellSize.height;
        ls = layout.lineSpacing;
        ss = layout.sectionSpacing;
        p = ch + ls;
    }
    bool tapCell(const NSIndexPath& path) {
        auto cell = grid->cellForIndexPath(path);
        return cell && PlatformTouchSimulator::tap(cell);
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<CountingDataSource> source;
    std::shared_ptr<ZUNOptionGridView> grid;
    CGFloat ch = 0, ls = 0, ss = 0, p = 0;
};

TEST_F(ZUNOptionGridViewTest, LayoutValuesFollowTheScreen) {
    show({});
    auto css = ZUNStyleSheet::currentStyleSheet();
    const auto& layout = grid->layout();
    EXPECT_EQ(layout.groupColumnCount, 4);
    EXPECT_EQ(layout.itemColumnCount, 4);
    EXPECT_EQ(layout.cellSize.width, (375 - 3 * css->lengthOfGlobalLeftRightMargin()) / 4);
    EXPECT_EQ(layout.cellSize.height, std::round(375.0 * 60 / 720));
    EXPECT_EQ(layout.lineSpacing, std::round(375.0 * 28 / 720));
    // No groups: no rows, the content is one line spacing high.
    EXPECT_EQ(grid->groupRowCount(), 0);
    EXPECT_EQ(grid->contentSize().height, ls);
    EXPECT_TRUE(grid->visibleIndexPaths().empty());
}

TEST_F(ZUNOptionGridViewTest, GeometryOfNineGroupsWithOpenGroups) {
    show({6, 0, 0, 0, 0, 0, 0, 0, 5});
    const CGFloat cw = grid->layout().cellSize.width;
    const CGFloat gap = (375 - 4 * cw) / 5;
    EXPECT_EQ(grid->groupRowCount(), 3);
    EXPECT_EQ(grid->contentSize().height, 3 * ch + 4 * ls);
    EXPECT_EQ(grid->frameForGroupItem(5, kNone), CGRectMake(gap + gap + cw, p + ls, cw, ch));

    // Group 0 open: two item rows under the first row, ss below it.
    EXPECT_EQ(grid->itemRowCount(0), 2);
    EXPECT_EQ(grid->frameForOpenGroup(0), CGRectMake(0, p + ss, 375, 2 * p + ls));
    EXPECT_EQ(grid->frameForGroupItem(4, 0).origin.y, grid->frameForGroupItem(4, kNone).origin.y + ss + 2 * p + ls);
    EXPECT_EQ(grid->frameForGroupItem(3, 0).origin.y, grid->frameForGroupItem(3, kNone).origin.y);
    EXPECT_EQ(grid->targetContentSizeForOpeningGroup(0).height, 3 * ch + 4 * ls + 2 * ch + 3 * ls + ss);
    EXPECT_EQ(grid->frameForIndexPath(indexPathForOptionGridItem(5, 0), 0),
              CGRectMake(gap + gap + cw, p + ss + p + ls, cw, ch));
    EXPECT_EQ(grid->offsetForOpenGroup(2), gap + 2 * (gap + cw) + cw / 2);

    // Group 8 (last row) open: the content ends at the open area's bottom.
    EXPECT_EQ(grid->targetContentSizeForOpeningGroup(8).height, CGRectGetMaxY(grid->frameForOpenGroup(8)));
}

TEST_F(ZUNOptionGridViewTest, TappingAGroupOpensItAndAnItemSelectsItLater) {
    show({6, 0, 3, 0, 0});
    ASSERT_TRUE(tapCell(groupPath(0)));
    EXPECT_EQ(grid->openingGroup(), 0);
    EXPECT_TRUE(grid->isAnimating());
    advance(0.25);
    EXPECT_FALSE(grid->isAnimating());
    EXPECT_EQ(grid->groupIndicatorImageView()->alpha(), 1);
    EXPECT_EQ(grid->groupIndicatorImageView()->frame(), grid->frameForOpenGroup(0));
    for (NSInteger item = 0; item < 6; ++item) ASSERT_TRUE(grid->cellForIndexPath(indexPathForOptionGridItem(item, 0)));
    expectGridRectNear(grid->cellForIndexPath(groupPath(4))->frame(), grid->frameForGroupItem(4, 0));

    ASSERT_TRUE(tapCell(indexPathForOptionGridItem(4, 0)));
    advance(0.39);
    EXPECT_TRUE(source->selections.empty());
    advance(0.02);
    ASSERT_EQ(source->selections, std::vector<NSIndexPath>{indexPathForOptionGridItem(4, 0)});
    EXPECT_EQ(grid->selectedIndexPath(), indexPathForOptionGridItem(4, 0));
    auto item = grid->cellForIndexPath(indexPathForOptionGridItem(4, 0));
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->currentTitleColor()->CGColor(), CGColorWhite);
    EXPECT_TRUE(grid->cellForIndexPath(groupPath(0))->isSelected());
    EXPECT_FALSE(grid->cellForIndexPath(groupPath(2))->isSelected());
    EXPECT_EQ(item->layer()->borderColor(), CGColorBlack);
}

TEST_F(ZUNOptionGridViewTest, AGroupWithoutItemsIsAnOption) {
    show({6, 0, 3});
    ASSERT_TRUE(tapCell(groupPath(1)));
    EXPECT_EQ(grid->openingGroup(), kNone);
    EXPECT_FALSE(grid->isAnimating());
    advance(0.5);
    EXPECT_EQ(source->selections, std::vector<NSIndexPath>{groupPath(1)});
    EXPECT_TRUE(grid->cellForIndexPath(groupPath(1))->isSelected());
}

TEST_F(ZUNOptionGridViewTest, OpenGroupsCloseOrSwitchInTheirRowAtOnce) {
    show({6, 2, 0, 0, 7, 0, 0, 0, 1});
    grid->switchToGroup(0);
    advance(0.25);

    // Same row: the indicator and its triangle move at once; rows above and
    // the row itself stay.
    const CGRect firstRowCell = grid->cellForIndexPath(groupPath(1))->frame();
    ASSERT_TRUE(tapCell(groupPath(1)));
    EXPECT_EQ(grid->openingGroup(), 1);
    EXPECT_EQ(grid->groupIndicatorImageView()->frame(), grid->frameForOpenGroup(1));
    auto shape = std::dynamic_pointer_cast<CAShapeLayer>(grid->groupIndicatorImageView()->layer()->sublayers().at(0));
    ASSERT_TRUE(shape);
    const CGFloat x = grid->offsetForOpenGroup(1);
    EXPECT_EQ(shape->path()->elements().at(6).points[0], CGPointMake(x, -9));
    EXPECT_EQ(grid->cellForIndexPath(groupPath(1))->frame(), firstRowCell);
    advance(0.25);
    EXPECT_FALSE(grid->cellForIndexPath(indexPathForOptionGridItem(5, 0)));
    expectGridRectNear(grid->cellForIndexPath(groupPath(4))->frame(), grid->frameForGroupItem(4, 1));

    // Another row: close, then open.
    ASSERT_TRUE(tapCell(groupPath(4)));
    EXPECT_EQ(grid->openingGroup(), kNone);
    advance(0.21);
    EXPECT_EQ(grid->openingGroup(), 4);
    advance(0.25);
    EXPECT_EQ(grid->contentSize(), grid->targetContentSizeForOpeningGroup(4));
    EXPECT_TRUE(grid->cellForIndexPath(indexPathForOptionGridItem(6, 4)));

    // The open group closes.
    ASSERT_TRUE(tapCell(groupPath(4)));
    advance(0.25);
    EXPECT_EQ(grid->openingGroup(), kNone);
    EXPECT_EQ(grid->groupIndicatorImageView()->alpha(), 0);
    for (const auto& [path, cell] : grid->visibleIndexPaths()) EXPECT_EQ(path.row, kNone);
    EXPECT_EQ(grid->contentSize().height, 3 * ch + 4 * ls);
}

TEST_F(ZUNOptionGridViewTest, TransitionsRunOnTheClockWithCellsDisabled) {
    show({6, 2, 0, 0, 7});
    // Open: items fade in from ss above; lower rows slide down.
    grid->openGroup(0);
    auto item = grid->cellForIndexPath(indexPathForOptionGridItem(1, 0));
    auto lower = grid->cellForIndexPath(groupPath(4));
    ASSERT_TRUE(item && lower);
    EXPECT_FALSE(item->isUserInteractionEnabled());
    EXPECT_EQ(item->alpha(), 1);  // model value at once
    advance(0.1);
    const double midAlpha = item->layer()->presentationLayer()->opacity();
    EXPECT_GT(midAlpha, 0.0);
    EXPECT_LT(midAlpha, 1.0);
    const double midY = lower->layer()->presentationLayer()->frame().origin.y;
    EXPECT_GT(midY, grid->frameForGroupItem(4, kNone).origin.y);
    EXPECT_LT(midY, grid->frameForGroupItem(4, 0).origin.y);
    EXPECT_TRUE(grid->isAnimating());
    advance(0.11);
    EXPECT_FALSE(grid->isAnimating());
    EXPECT_TRUE(item->isUserInteractionEnabled());
    expectGridRectNear(lower->layer()->presentationLayer()->frame(), grid->frameForGroupItem(4, 0));

    // Directly to group 1 of the same row, then close.
    grid->openGroupDirectly(1);
    EXPECT_TRUE(grid->isAnimating());
    advance(0.21);
    expectGridRectNear(lower->frame(), grid->frameForGroupItem(4, 1));
    bool closed = false;
    grid->closeGroup([&](bool finished) { closed = finished; });
    auto closingItem = grid->cellForIndexPath(indexPathForOptionGridItem(0, 1));
    ASSERT_TRUE(closingItem);
    EXPECT_EQ(closingItem->alpha(), 0);
    advance(0.1);
    EXPECT_FALSE(closed);
    advance(0.11);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(grid->cellForIndexPath(indexPathForOptionGridItem(0, 1)));
    EXPECT_FALSE(grid->isAnimating());
}

TEST_F(ZUNOptionGridViewTest, SelectionFromOutsideOpensOrClosesWithoutAnimation) {
    show({1, 1, 4, 0});
    grid->setSelectedIndexPath(indexPathForOptionGridItem(3, 2));
    EXPECT_EQ(grid->openingGroup(), 2);
    EXPECT_FALSE(grid->isAnimating());
    EXPECT_TRUE(grid->cellForIndexPath(indexPathForOptionGridItem(3, 2))->isSelected());
    EXPECT_TRUE(grid->cellForIndexPath(groupPath(2))->isSelected());
    grid->setSelectedIndexPath(groupPath(3));
    EXPECT_EQ(grid->openingGroup(), kNone);
    EXPECT_FALSE(grid->cellForIndexPath(indexPathForOptionGridItem(3, 2)));
}

TEST_F(ZUNOptionGridViewTest, TouchesBelowAShortGridPassThrough) {
    show({0, 0}, 400);
    const CGFloat contentHeight = grid->contentSize().height;
    EXPECT_TRUE(grid->pointInside(CGPointMake(10, contentHeight - 1), nullptr));
    EXPECT_FALSE(grid->pointInside(CGPointMake(10, contentHeight + 1), nullptr));
    EXPECT_EQ(grid->hitTest(CGPointMake(10, contentHeight + 20), nullptr), nullptr);
}

// Every option whose frame meets the bounds has a cell showing it, and no
// cell shows an option beyond one row from the bounds.
void expectCellsMatchTheBounds(const ZUNOptionGridView& grid, const std::vector<NSUInteger>& items) {
    const CGRect visible = grid.bounds();
    const CGFloat pitch = grid.layout().cellSize.height + grid.layout().lineSpacing;
    const CGRect near = CGRectInset(visible, 0, -pitch);
    for (NSInteger g = 0; g < static_cast<NSInteger>(items.size()); ++g) {
        std::vector<NSIndexPath> paths{groupPath(g)};
        if (g == grid.openingGroup()) {
            for (NSInteger i = 0; i < static_cast<NSInteger>(items[g]); ++i) {
                paths.push_back(indexPathForOptionGridItem(i, g));
            }
        }
        for (const auto& path : paths) {
            const CGRect frame = grid.frameForIndexPath(path, grid.openingGroup());
            const bool shown = grid.cellForIndexPath(path) != nullptr;
            if (CGRectIntersectsRect(CGRectInset(frame, 0, 0.5), visible)) {
                ASSERT_TRUE(shown) << path.description() << " at offset " << visible.origin.y;
            } else if (!CGRectIntersectsRect(frame, near)) {
                ASSERT_FALSE(shown) << path.description() << " at offset " << visible.origin.y;
            }
        }
    }
}

TEST_F(ZUNOptionGridViewTest, TenThousandOptionsScrollWithCellsOfTheVisibleRowsOnly) {
    // 40 groups; group 1 holds 9,960 items: 10,000 options.
    std::vector<NSUInteger> items(40, 0);
    items[1] = 9960;
    show(items, 500);
    grid->setSelectedIndexPath(indexPathForOptionGridItem(0, 1));
    ASSERT_EQ(grid->openingGroup(), 1);
    const CGFloat height = grid->bounds().size.height;
    const auto rowsInView = static_cast<size_t>(std::ceil(height / p)) + 1;
    const size_t bound = (rowsInView + 1) * 4;
    const CGFloat end = grid->contentSize().height - height;
    ASSERT_GT(end, 100000);

    size_t step = 0;
    for (CGFloat y = 0; y <= end; y += 17) {
        grid->setContentOffset(CGPointMake(0, y));
        ASSERT_LE(grid->visibleIndexPaths().size(), bound) << "at offset " << y;
        if (++step % 400 == 0) expectCellsMatchTheBounds(*grid, items);
    }
    grid->setContentOffset(CGPointMake(0, end));
    expectCellsMatchTheBounds(*grid, items);
    EXPECT_LE(grid->createdCellCount(), bound);
    // Back to the top through a drag-sized jump: cells are reused, none made.
    const size_t made = grid->createdCellCount();
    for (CGFloat y = end; y >= 0; y -= 331) grid->setContentOffset(CGPointMake(0, y));
    EXPECT_EQ(grid->createdCellCount(), made);
}

}  // namespace
