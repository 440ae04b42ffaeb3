/*
 * Checks how the grid turns a flat cell count into table rows, places the cells in a row, reuses
 * them and reports selection. The fixture feeds its grids from one shared delegate, whose fields
 * the tests change ahead of a reload. The grid asks that delegate for count, sizes and cells, and
 * the tests then read back the row views, the indexes and the selections the delegate recorded.
 * Cells are also built without a grid, to check their layout and highlighting alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneShare/CorvaneGridView.h"

namespace {

// A grid delegate of square cells that reuses what the grid hands back.
class GridTestDelegate : public CorvaneGridViewDelegate {
public:
    NSInteger cells = 0;
    CGFloat side = 70;
    // When false, heightForRowAt() gives nullopt and the grid falls back to its own row height of
    // 80.
    bool answersHeight = true;
    // Row and column of each reported cell, in order and with repeats, so a second tap on one cell
    // adds a second pair.
    std::vector<std::pair<NSInteger, NSInteger>> selected;

    NSInteger numberOfCellsOfGridView(CorvaneGridView&) override { return cells; }
    std::shared_ptr<CorvaneGridViewCell> cellForGridIndex(CorvaneGridView& grid, const CorvaneGridViewIndex&) override {
        // A null result means there is nothing to reuse yet, so a new cell of style 1, the one
        // with a label, is made.
        auto cell = grid.dequeueReusableCell();
        return cell ? cell : CorvaneGridViewCell::initWithCellStyle(1);
    }
    CGFloat widthForColumnAt(CorvaneGridView&, NSInteger) override { return side; }
    std::optional<CGFloat> heightForRowAt(CorvaneGridView&, NSInteger) override {
        return answersHeight ? std::optional<CGFloat>(side) : std::nullopt;
    }
    CGFloat spaceForRowAt(CorvaneGridView&, NSInteger) override { return 10; }
    void didSelectCell(CorvaneGridView&, const std::shared_ptr<CorvaneGridViewCell>& cell) override {
        // Relies on the grid having set gridIndex on the cell before reporting it.
        selected.emplace_back(cell->gridIndex->rowIndex, cell->gridIndex->columnIndex);
    }
};

class CorvaneGridViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        delegate = std::make_shared<GridTestDelegate>();
    }
    // The column count is a wish that the grid may lower to fit the width. It is set, like the
    // delegate, before reloadData(); layoutIfNeeded() then lays the rows out at once, so that
    // rowViews() finds them finished.
    std::shared_ptr<CorvaneGridView> makeGrid(CGFloat width, NSInteger columns) {
        auto grid = CorvaneGridView::initWithFrame(CGRectMake(0, 0, width, 600));
        grid->numOfColumns = columns;
        grid->setGridViewDelegate(delegate);
        window->addSubview(grid);
        grid->reloadData();
        grid->layoutIfNeeded();
        return grid;
    }
    // The views of one row by column, hidden ones included. A row without a table cell gives an
    // empty list.
    static std::vector<std::shared_ptr<UIView>> rowViews(CorvaneGridView& grid, NSInteger row) {
        auto cell = grid.cellForRowAtIndexPath(NSIndexPath{0, row});
        return cell ? cell->contentView()->subviews() : std::vector<std::shared_ptr<UIView>>{};
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<GridTestDelegate> delegate;
};

// Columns are cut to what fits, then the leftover width is split into one gap more than there are
// columns. Four of 70 in 320 leave 40, and 40 / 5 = 8, so x runs 8, 86, 164, 242. Five of 70 need
// 350, which fits 375 but not 320, where the count drops to 4 and 5 cells take 2 rows.
TEST_F(CorvaneGridViewTest, ColumnsFitTheWidthAndSpreadWithEqualGaps) {
    struct Case {
        NSInteger cells, columns;
        CGFloat cellWidth, gridWidth;
        NSInteger fittedColumns, rows;
        std::vector<CGFloat> firstRowX;
    };
    // In the last case the cell is wider than the grid: one column still remains, and it starts at
    // 0 rather than at (320 - 400) / 2 = -40.
    const Case cases[] = {
        {7, 4, 70, 320, 4, 2, {8, 86, 164, 242}},
        {5, 5, 70, 320, 4, 2, {8, 86, 164, 242}},
        {5,
         5,
         70,
         375,
         5,
         1,
         {25.0 / 6, 70 + 2 * 25.0 / 6, 140 + 3 * 25.0 / 6, 210 + 4 * 25.0 / 6, 280 + 5 * 25.0 / 6}},
        {3, 4, 400, 320, 1, 3, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cells << " cells, " << c.columns << " columns of " << c.cellWidth << " in "
                                        << c.gridWidth);
        delegate->cells = c.cells;
        delegate->side = c.cellWidth;
        auto grid = makeGrid(c.gridWidth, c.columns);
        EXPECT_EQ(grid->numOfColumns, c.fittedColumns);
        EXPECT_EQ(grid->numOfRows, c.rows);
        EXPECT_EQ(grid->numberOfRowsInSection(0), c.rows);
        const auto views = rowViews(*grid, 0);
        // A mismatch has to stop the test here, since the loop indexes firstRowX by view.
        ASSERT_EQ(views.size(), c.firstRowX.size());
        for (size_t i = 0; i < views.size(); ++i) {
            // Gaps such as 25 / 6 have no exact binary form, hence the tolerance.
            EXPECT_NEAR(views[i]->frame().origin.x, c.firstRowX[i], 1e-9) << "column " << i;
            EXPECT_EQ(views[i]->frame().origin.y, 10);  // the row's space
        }
        // The window lives through all the cases, so this grid leaves it before the next one is
        // added.
        grid->removeFromSuperview();
    }
}

TEST_F(CorvaneGridViewTest, RowHeightsAndAGridWithoutDelegate) {
    delegate->cells = 7;
    auto grid = makeGrid(320, 4);
    EXPECT_EQ(grid->rectForRowAtIndexPath(NSIndexPath{0, 1}).size.height, 80);  // 70 + space 10
    delegate->answersHeight = false;
    grid->reloadData();
    EXPECT_EQ(grid->rectForRowAtIndexPath(NSIndexPath{0, 1}).size.height, 80);  // the default, no space
    // With no space above it the cell fills the whole row, 80 high.
    EXPECT_EQ(rowViews(*grid, 0).front()->frame().size.height, 80);

    auto bare = CorvaneGridView::initWithFrame(CGRectMake(0, 0, 320, 400));
    bare->reloadData();
    EXPECT_EQ(bare->numberOfRowsInSection(0), 0);
}

TEST_F(CorvaneGridViewTest, ReusedRowHidesTheViewsItNoLongerNeeds) {
    // Eight cells fill two rows of four; seven leave row 1 with columns 0 to 2, so its fourth view
    // has no cell to show.
    delegate->cells = 8;
    auto grid = makeGrid(320, 4);
    ASSERT_EQ(rowViews(*grid, 1).size(), 4u);
    delegate->cells = 7;
    grid->reloadData();
    grid->layoutIfNeeded();
    const auto views = rowViews(*grid, 1);
    ASSERT_EQ(views.size(), 4u);  // the same four views, reused
    EXPECT_FALSE(views[0]->isHidden() || views[1]->isHidden() || views[2]->isHidden());
    EXPECT_TRUE(views[3]->isHidden());
    auto cell = std::dynamic_pointer_cast<CorvaneGridViewCell>(views[2]);
    ASSERT_NE(cell, nullptr);
    // A reused cell must carry the index of its present place, as the delegate reads selections
    // from it.
    EXPECT_TRUE(cell->gridIndex->isEqualIndex(CorvaneGridViewIndex::gridViewIndexWithRow(1, 2)));
    EXPECT_EQ(grid->getGridViewCellWithGridIndex(CorvaneGridViewIndex(1, 2)), cell);
    EXPECT_EQ(grid->getGridViewCellWithGridIndex(CorvaneGridViewIndex(2, 0)), nullptr);  // no such row
    EXPECT_EQ(grid->getGridViewCellWithGridIndex(CorvaneGridViewIndex(0, 4)), nullptr);  // no such column
}

TEST_F(CorvaneGridViewTest, IndexEquality) {
    const CorvaneGridViewIndex index(1, 2);
    EXPECT_FALSE(index.isEqualIndex(nullptr));
    EXPECT_TRUE(index.isEqualIndex(CorvaneGridViewIndex::gridViewIndexWithRow(1, 2)));
    EXPECT_FALSE(index.isEqualIndex(CorvaneGridViewIndex::gridViewIndexWithRow(2, 1)));
}

// The label takes the bottom 12 points, from 70 - 12 = 58. The icon is a square of 54, which
// leaves 4 points above the label, centred at (70 - 54) / 2 = 8.
TEST_F(CorvaneGridViewTest, TitledCellLaysOutLabelBelowASquareIcon) {
    auto cell = CorvaneGridViewCell::initWithCellStyle(1);
    EXPECT_EQ(cell->titleHeight, 12);
    cell->setFrame(CGRectMake(0, 0, 70, 70));
    cell->layoutIfNeeded();
    EXPECT_TRUE(CGRectEqualToRect(cell->label()->frame(), CGRectMake(0, 58, 70, 12)));
    EXPECT_TRUE(CGRectEqualToRect(cell->iconImageView()->frame(), CGRectMake(8, 0, 54, 54)));
    EXPECT_TRUE(CGRectEqualToRect(cell->touchBtn()->frame(), CGRectMake(0, 0, 70, 70)));

    auto iconOnly = CorvaneGridViewCell::initWithCellStyle(0);
    EXPECT_EQ(iconOnly->label(), nullptr);
    iconOnly->setFrame(CGRectMake(0, 0, 50, 40));
    iconOnly->layoutIfNeeded();
    EXPECT_TRUE(CGRectEqualToRect(iconOnly->iconImageView()->frame(), CGRectMake(0, 0, 50, 40)));
}

TEST_F(CorvaneGridViewTest, TapsSelectCellsAndAlwaysTellTheDelegate) {
    delegate->cells = 7;
    auto grid = makeGrid(320, 4);
    auto target = grid->getGridViewCellWithGridIndex(CorvaneGridViewIndex(1, 2));
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(PlatformTouchSimulator::tap(target));
    ASSERT_NE(grid->selectedIndex(), nullptr);
    EXPECT_TRUE(grid->selectedIndex()->isEqualIndex(CorvaneGridViewIndex::gridViewIndexWithRow(1, 2)));
    grid->selectGridViewCellAtGridIndex(CorvaneGridViewIndex(1, 2));
    EXPECT_TRUE(target->bSelected());
    ASSERT_TRUE(PlatformTouchSimulator::tap(target));  // already selected: told again
    auto other = grid->getGridViewCellWithGridIndex(CorvaneGridViewIndex(0, 1));
    ASSERT_TRUE(PlatformTouchSimulator::tap(other));
    EXPECT_FALSE(target->bSelected());  // the previous selection is cleared
    // Three taps give three entries; the selectGridViewCellAtGridIndex() call adds none.
    EXPECT_EQ(delegate->selected, (std::vector<std::pair<NSInteger, NSInteger>>{{1, 2}, {1, 2}, {0, 1}}));
    grid->deselectGridViewCellAtGridIndex(CorvaneGridViewIndex(0, 1));
    // Deselecting does not reset selectedIndex(), so a non-null index is no proof that a cell is
    // still selected.
    EXPECT_TRUE(grid->selectedIndex()->isEqualIndex(CorvaneGridViewIndex::gridViewIndexWithRow(0, 1)));
}

TEST_F(CorvaneGridViewTest, IconFollowsThePressedButtonAndTheWatchEndsWithTheCell) {
    std::shared_ptr<UIButton> button;
    {
        auto cell = CorvaneGridViewCell::initWithCellStyle(1);
        cell->setFrame(CGRectMake(20, 20, 70, 70));
        window->addSubview(cell);
        button = cell->touchBtn();
        PlatformTouchSimulator touches(window);
        // (55, 40) in the window is (35, 20) in the cell, inside the icon's frame of x 8 to 62 and
        // y 0 to 54.
        EXPECT_EQ(touches.down(CGPointMake(55, 40)), button);  // the icon above lets the touch through
        EXPECT_TRUE(cell->iconImageView()->isHighlighted());
        touches.up();
        EXPECT_FALSE(cell->iconImageView()->isHighlighted());
        EXPECT_TRUE(button->hasObservers("highlighted"));
        // Drops the window's hold on the cell, so that it is destroyed at the closing brace while
        // the outer pointer keeps the button.
        cell->removeFromSuperview();
    }
    // The cell is gone; its button lives on here and carries no observation.
    EXPECT_FALSE(button->hasObservers("highlighted"));
    EXPECT_EQ(button->observationCount(), 0u);
    button->setHighlighted(true);  // nothing left to call
}

}  // namespace
