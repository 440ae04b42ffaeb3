/*
 * Drives two collection view layouts through a collection view and checks the frames, content
 * sizes and decoration lines they produce. A fixture wires the layout, a data source and a
 * delegate stub into a 320 by 480 view; a test then sets item counts or delegate answers and calls
 * layoutIfNeeded, which makes the layout work out its frames from them. The stubs are read at that
 * time, so their values must be set before the pass that should see them, and a later change of
 * the counts needs a reload and an invalidation first. The last test needs no view and compares
 * attributes objects directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "General/Lists/Layouts/ZUNCollectionViewGridLayout.h"
#include "General/Lists/Layouts/ZUNSeperatorLinedCollectionViewLayout.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "PlatformTest.h"

namespace {

// Serves item counts from a vector with one entry per section, so an empty vector means no
// sections at all, while {0} means one section without items. Cells come from the view's reuse
// queue, which needs the identifier "cell" registered before a cell is asked for.
struct Items : UICollectionViewDataSource {
    std::vector<NSInteger> counts{1};
    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override { return NSInteger(counts.size()); }
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override { return counts[size_t(section)]; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath ip) override {
        return view.dequeueReusableCellWithReuseIdentifier("cell", ip);
    }
};

// Maps an item index to its place in the grid. An index missing from the map answers nullopt,
// which the layout turns into a zero frame rather than into the cell at column 0, row 0.
struct Places : ZUNCollectionViewGridLayoutDelegate {
    std::map<NSInteger, ZUNCollectionViewGridLayoutItem> places;
    std::optional<ZUNCollectionViewGridLayoutItem> collectionViewGridLayout(ZUNCollectionViewGridLayout&,
                                                                            NSInteger index) override {
        auto found = places.find(index);
        if (found == places.end()) return std::nullopt;
        return found->second;
    }
};

class GridLayouts : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // A cell of 100 plus a spacing of 10 gives a pitch of 110 points, and the insets put the
        // first cell at 10; the expected frames in the tests follow from these.
        layout->setGridSize(CGSizeMake(100, 100));
        layout->setSpacing(CGSizeMake(10, 10));
        layout->setInsets(UIEdgeInsetsMake(10, 10, 10, 10));
        layout->setDelegate(places);
        view = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 480), layout);
        view->registerClass<UICollectionViewCell>("cell");
        view->setDataSource(items);
    }
    std::shared_ptr<ZUNCollectionViewGridLayout> layout = std::make_shared<ZUNCollectionViewGridLayout>();
    std::shared_ptr<Places> places = std::make_shared<Places>();
    std::shared_ptr<Items> items = std::make_shared<Items>();
    std::shared_ptr<UICollectionView> view;
};

TEST_F(GridLayouts, ItemsCoverWholeCellsAndTheContentBoundsThem) {
    items->counts = {3};
    // The numbers are column, row and the count of cells covered each way. Item 0 starts at x = 10
    // + 1 * 110 = 120 and is 2 * 100 + 10 = 210 points wide, because it takes in the spacing
    // between its cells.
    places->places = {{0, {1, 0, 2, 2}}, {2, {0, 2, 1, 1}}};  // item 1 has no place
    view->layoutIfNeeded();
    ASSERT_EQ(layout->itemFrames().size(), 3u);
    EXPECT_EQ(layout->itemFrames()[0], CGRectMake(120, 10, 210, 210));
    EXPECT_EQ(layout->itemFrames()[1], CGRectZero);
    EXPECT_EQ(layout->itemFrames()[2], CGRectMake(10, 230, 100, 100));
    // The farthest edges are 120 + 210 = 330 across and 230 + 100 = 330 down; the right and bottom
    // insets of 10 bring both to 340.
    EXPECT_EQ(view->contentSize(), CGSizeMake(340, 340));
    EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0))->frame(),
              CGRectMake(120, 10, 210, 210));
    // This rectangle spans x 0 to 50 and y 220 to 270, so it meets item 2 at (10, 230) but not
    // item 0, which starts at x = 120. The item without a place must not be reported either.
    auto inRect = layout->layoutAttributesForElementsInRect(CGRectMake(0, 220, 50, 50));
    ASSERT_EQ(inRect.size(), 1u);
    EXPECT_EQ(inRect[0]->indexPath(), NSIndexPath::indexPathForItem(2, 0));
    // The new bounds differ in origin alone, as they do when scrolling, and the frames do not
    // depend on the offset.
    EXPECT_FALSE(layout->shouldInvalidateLayoutForBoundsChange(CGRectMake(0, 100, 320, 480)));
}

TEST_F(GridLayouts, EmptyAndSeveralSectionGrids) {
    items->counts = {0};
    view->layoutIfNeeded();
    // Without frames the farthest edge counts as 0, so just the right and bottom insets remain: 0
    // + 10 each way.
    EXPECT_EQ(layout->contentSize(), CGSizeMake(10, 10));

    items->counts = {};  // no section: an empty grid
    // The counts change after a finished pass, so the view has to read them again and the layout
    // has to drop its old frames before layoutIfNeeded has anything new to do.
    view->reloadData();
    layout->invalidateLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(layout->contentSize(), CGSizeMake(10, 10));

    items->counts = {1, 1};
    view->reloadData();
    layout->invalidateLayout();
    view->layoutIfNeeded();
    // Two sections give no grid: the size is zero, without even the insets that an empty grid
    // keeps.
    EXPECT_EQ(layout->contentSize(), CGSizeZero);
}

// The two flags play the part of optional delegate methods, so a test can tell a delegate that
// lacks a method from one that has it and answers no. Even items get a line, odd items do not.
struct Lines : ZUNSeperatorLinedCollectionViewDelegateFlowLayout {
    bool respondsToShow = true;
    bool respondsToInset = false;
    bool respondsToShouldShowSeperator() const override { return respondsToShow; }
    bool shouldShowSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath ip) override {
        return ip.item() % 2 == 0;
    }
    bool respondsToInsetForSeperator() const override { return respondsToInset; }
    UIEdgeInsets insetForSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override {
        // The 99s must leave no trace in the result: a line takes its left and right ends from the
        // inset, but its y from the cell and its height from the pixel size.
        return UIEdgeInsetsMake(99, 5, 99, 7);
    }
};

class SeperatorLinedLayouts : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Full-width rows of 50 points without spacing put the bottom edge of item i at 50 * (i +
        // 1). The fourth row ends at 200, well inside the 480-point view, so no line is missed for
        // being off screen.
        layout->setItemSize(CGSizeMake(320, 50));
        layout->setMinimumLineSpacing(0);
        view = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 480), layout);
        view->registerClass<UICollectionViewCell>("cell");
        items->counts = {4};
        view->setDataSource(items);
        view->setDelegate(lines);
    }
    // Asks the layout for everything within the view's bounds and keeps the decorations, dropping
    // the cells. Lines hidden with a zero frame are included, so the result has one entry per
    // item, and the caller relies on item order.
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> separators() {
        std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> result;
        for (auto& a : layout->layoutAttributesForElementsInRect(view->bounds()))
            if (a->representedElementCategory() == UICollectionElementCategoryDecorationView) result.push_back(a);
        return result;
    }
    std::shared_ptr<ZUNSeperatorLinedCollectionViewLayout> layout =
        std::make_shared<ZUNSeperatorLinedCollectionViewLayout>();
    std::shared_ptr<Items> items = std::make_shared<Items>();
    std::shared_ptr<Lines> lines = std::make_shared<Lines>();
    std::shared_ptr<UICollectionView> view;
};

TEST_F(SeperatorLinedLayouts, LinesLieOnTheCellsBottomEdgeAboveEverything) {
    view->layoutIfNeeded();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    auto found = separators();
    ASSERT_EQ(found.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        auto lined = std::dynamic_pointer_cast<ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes>(found[i]);
        ASSERT_TRUE(lined);
        EXPECT_EQ(lined->representedElementKind(), ZUNSeperatorLinedCollectionViewLayoutSeperatorView);
        if (i % 2 == 0) {
            EXPECT_EQ(lined->frame(), CGRectMake(margin, 50.0 * double(i + 1), 320 - 2 * margin, sheet->lengthOf1px()));
            EXPECT_EQ(lined->alpha(), 1);
            EXPECT_EQ(lined->zIndex(), std::numeric_limits<NSInteger>::max());
            EXPECT_EQ(lined->lineColor(), layout->lineColor());
        } else {
            // Hidden lines still exist, so the decoration is reused.
            EXPECT_EQ(lined->frame(), CGRectZero);
            EXPECT_EQ(lined->alpha(), 0);
        }
    }
    // The views: the line colour, the greatest z position.
    int lineViews = 0;
    for (auto& sub : view->subviews())
        if (auto line = std::dynamic_pointer_cast<ZUNSeperatorLinedCollectionViewSeperatorView>(sub)) {
            ++lineViews;
            // A layer's z position is a floating-point number, so the front-most place is the
            // greatest float here and not the greatest NSInteger used for zIndex.
            EXPECT_EQ(line->layer()->zPosition(), CGFloat(std::numeric_limits<float>::max()));
            if (line->alpha() > 0) {
                EXPECT_EQ(*line->backgroundColor(), *layout->lineColor());
            }
        }
    EXPECT_EQ(lineViews, 4);

    // Once the delegate answers with an inset, the style sheet's margin no longer applies: x = 5
    // and the width is 320 - 5 - 7 = 308. The attributes are asked for directly, so the flag takes
    // effect without another layout pass.
    lines->respondsToInset = true;
    auto inset = layout->layoutAttributesForDecorationViewOfKind(ZUNSeperatorLinedCollectionViewLayoutSeperatorView,
                                                                 NSIndexPath::indexPathForItem(0, 0));
    EXPECT_EQ(inset->frame(), CGRectMake(5, 50, 308, sheet->lengthOf1px()));
    EXPECT_FALSE(layout->layoutAttributesForDecorationViewOfKind("other", NSIndexPath::indexPathForItem(0, 0)));
}

TEST_F(SeperatorLinedLayouts, NoLinesWithoutTheDelegatesAnswer) {
    lines->respondsToShow = false;
    view->layoutIfNeeded();
    // A missing method gives no decorations at all, unlike an answer of no, which gives a
    // decoration with zero frame and alpha.
    EXPECT_TRUE(separators().empty());
}

TEST(SeperatorLinedAttributes, CopyAndEqualityFollowTheColour) {
    ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes a;
    a.setFrame(CGRectMake(1, 2, 3, 4));
    a.setLineColor(UIColor::redColor());
    auto copy = a.copy();
    EXPECT_TRUE(a.isEqual(*copy));
    // copy() hands back the base type, but the object behind it is of the subclass, so the static
    // cast holds. Changing the colour of the copy must not reach the source.
    auto other = std::static_pointer_cast<ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes>(a.copy());
    other->setLineColor(UIColor::blueColor());
    EXPECT_FALSE(a.isEqual(*other));
    // Two null colours count as equal, so the comparison has to deal with null before it looks
    // into the colour objects.
    other->setLineColor(nullptr);
    a.setLineColor(nullptr);
    EXPECT_TRUE(a.isEqual(*other));
}

}  // namespace
