/*
 * Drives UICollectionView through its calls and compares what it shows with what its data source
 * and layout say. The CollectionViews fixture joins a view, a flow layout and a Grid that serves
 * as both data source and delegate. A typical test sets the grid's counts, forces a layout pass,
 * then reads the view's cells together with the grid's counters and log. The counts have to be set
 * before the layout, reload or update that reads them. Later tests swap in layouts of their own to
 * check resting offsets, decoration views, invalidation and stacking order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"

namespace {

// Carries its index path as text, so a test can tell whether a cell was filled again for the item
// it now shows. A reused count of 0 means the cell has not come back from the pool yet.
class TextCell : public UICollectionViewCell {
public:
    using UICollectionViewCell::UICollectionViewCell;
    std::string text;
    int reused = 0;
    void prepareForReuse() override {
        UICollectionViewCell::prepareForReuse();
        ++reused;
    }
};

class TitleView : public UICollectionReusableView {
public:
    using UICollectionReusableView::UICollectionReusableView;
    std::string title;
    int reused = 0;
    void prepareForReuse() override { ++reused; }
};

// Items per section from `counts`; cells of identifier "cell" carry their
// index path as text; headers of identifier "title" likewise.
struct Grid : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    // One entry per section. A test assigns a new vector to change the model; the view learns of
    // it at its first layout, a reload or an update.
    std::vector<NSInteger> counts{10000};
    // Set to an identifier with no registration to make the header dequeue throw.
    std::string headerIdentifier = "title";
    bool nullHeaders = false;
    // Running totals that the grid doesn't clear itself. Tests zero cellsAsked just before the
    // step they measure; displayed minus ended should equal the number of cells on screen.
    int cellsAsked = 0, displayed = 0, ended = 0;
    // Delegate calls in the order they arrive. shouldHighlight is left out, so a refused highlight
    // leaves no entry.
    std::vector<std::string> log;

    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override {
        return static_cast<NSInteger>(counts.size());
    }
    // The index is not range-checked, so section must be below counts.size().
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override { return counts[section]; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath ip) override {
        ++cellsAsked;
        // The static cast holds because each view that uses a Grid registers "cell" with TextCell.
        // Registering another class there would make the cast undefined behaviour.
        auto cell = std::static_pointer_cast<TextCell>(view.dequeueReusableCellWithReuseIdentifier("cell", ip));
        // Written on each request, since a cell from the pool still has the text of its former
        // item.
        cell->text = ip.description();
        return cell;
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& view,
                                                                                const std::string& kind,
                                                                                NSIndexPath ip) override {
        // Returns before dequeuing, so the view meets a null header and not a failed lookup.
        if (nullHeaders) return nullptr;
        auto header = std::static_pointer_cast<TitleView>(
            view.dequeueReusableSupplementaryViewOfKind(kind, headerIdentifier, ip));
        header->title = "section " + std::to_string(ip.section);
        return header;
    }
    void willDisplayCell(UICollectionView&, UICollectionViewCell&, NSIndexPath) override { ++displayed; }
    void didEndDisplayingCell(UICollectionView&, UICollectionViewCell&, NSIndexPath) override { ++ended; }
    // Item 13 refuses the highlight, which stops a tap at its first step. It works in any section,
    // so a test needs at least 14 items to reach it.
    bool shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath ip) override { return ip.item() != 13; }
    void didHighlightItemAtIndexPath(UICollectionView&, NSIndexPath ip) override {
        log.push_back("highlight " + ip.description());
    }
    void didUnhighlightItemAtIndexPath(UICollectionView&, NSIndexPath ip) override {
        log.push_back("unhighlight " + ip.description());
    }
    bool shouldSelectItemAtIndexPath(UICollectionView&, NSIndexPath ip) override {
        log.push_back("shouldSelect " + ip.description());
        // Item 7 allows the highlight but refuses selection, so a tap on it gets one step further
        // than a tap on item 13.
        return ip.item() != 7;
    }
    bool shouldDeselectItemAtIndexPath(UICollectionView&, NSIndexPath ip) override {
        log.push_back("shouldDeselect " + ip.description());
        return true;
    }
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath ip) override {
        log.push_back("didSelect " + ip.description());
    }
    void didDeselectItemAtIndexPath(UICollectionView&, NSIndexPath ip) override {
        log.push_back("didDeselect " + ip.description());
    }
};

// 100 × 100 items, 10 apart: three to a 320-point line, lines 110 apart.
class CollectionViews : public PlatformTest {
protected:
    // No layout runs here. The view first reads the counts when a test lays it out, which is why
    // tests can still change grid->counts or the header size afterwards without a reload.
    void SetUp() override {
        PlatformTest::SetUp();
        layout->setItemSize(CGSizeMake(100, 100));
        view = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 480), layout);
        // The factory runs when a new cell has to be built, not when one is taken from the pool,
        // so cellsMade separates creation from reuse.
        view->registerClass(UICollectionView::CellFactory([this](CGRect frame) {
                                ++cellsMade;
                                return std::make_shared<TextCell>(frame);
                            }),
                            "cell");
        view->registerClass<TitleView>(UICollectionElementKindSectionHeader, "title");
        view->setDataSource(grid);
        view->setDelegate(grid);
    }
    // A set makes the comparison independent of the order in which the view lists its items.
    std::set<NSIndexPath> visible() const {
        auto items = view->indexPathsForVisibleItems();
        return {items.begin(), items.end()};
    }

    // Kept by the fixture as well as by the view, so a test can adjust the layout after SetUp, or
    // check that it was detached once another one replaces it.
    std::shared_ptr<UICollectionViewFlowLayout> layout = std::make_shared<UICollectionViewFlowLayout>();
    std::shared_ptr<UICollectionView> view;
    std::shared_ptr<Grid> grid = std::make_shared<Grid>();
    int cellsMade = 0;
};

TEST_F(CollectionViews, OnlyItemsInTheBoundsHaveCellsAndLeavingCellsAreReused) {
    view->layoutIfNeeded();
    // 10000 items at three to a line need 3334 lines, the last holding a single item. Each line
    // takes 110 points except the last, which has no gap below it: 3334 * 110 - 10 = 366730.
    EXPECT_EQ(view->contentSize(), CGSizeMake(320, 3334 * 110 - 10));
    size_t most = 0;
    // The step of 37 is smaller than the 110-point pitch and doesn't divide it, so lines are
    // caught at many different degrees of being partly on screen.
    for (CGFloat y = 0; y <= 6000; y += 37) {
        view->setContentOffset(CGPointMake(0, y));
        std::set<NSIndexPath> expected;
        for (NSInteger row = 0; row < 3334; ++row)
            if (row * 110 < y + 480 && row * 110 + 100 > y)
                for (NSInteger i = 3 * row; i < 3 * row + 3; ++i) expected.insert(NSIndexPath::indexPathForItem(i, 0));
        ASSERT_EQ(visible(), expected) << "offset " << y;
        for (const auto& cell : view->visibleCells()) {
            // Goes from the cell back to its index path, then checks text, parent and frame
            // against that path. A cell moved to a new item without being refilled or repositioned
            // would fail here.
            auto ip = view->indexPathForCell(*cell);
            ASSERT_TRUE(ip);
            EXPECT_EQ(std::static_pointer_cast<TextCell>(cell)->text, ip->description());
            EXPECT_EQ(cell->superview(), view);
            EXPECT_EQ(cell->frame(), view->layoutAttributesForItemAtIndexPath(*ip)->frame());
        }
        // The largest number of cells needed at one time, which becomes the limit for how many may
        // be built.
        most = std::max(most, expected.size());
    }
    // Leaving cells go to the pool before new items are asked for.
    EXPECT_LE(static_cast<size_t>(cellsMade), most);
    // Holds if each cell that came in was announced once and each one that left was ended once.
    EXPECT_EQ(grid->displayed - grid->ended, static_cast<int>(view->visibleCells().size()));

    // Far away and back: the cells are reused ones, prepared again.
    view->setContentOffset(CGPointMake(0, 200000));
    // No line near 200000 was on screen before, so the whole screenful is replaced in one step and
    // the front cell must have been prepared for reuse.
    const auto cell = std::static_pointer_cast<TextCell>(view->visibleCells().front());
    EXPECT_GT(cell->reused, 0);
    // An item off screen has no cell, so the lookup gives null and doesn't build one.
    EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)), nullptr);
    auto hit = view->indexPathForItemAtPoint(CGPointMake(150, 200000 + 50));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->item(), (200000 / 110) * 3 + 1);
    EXPECT_FALSE(view->indexPathForItemAtPoint(CGPointMake(105, 200000 + 50)));  // between items
}

TEST_F(CollectionViews, ReloadDataAsksForCountsAndCellsAgainAndDropsTheSelection) {
    grid->counts = {4};
    view->layoutIfNeeded();
    view->selectItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0), false, UICollectionViewScrollPositionNone);
    EXPECT_TRUE(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0))->isSelected());
    // The new model has two sections and three items in total. Item {0, 1} still exists in it, so
    // the empty selection below comes from the reload and not from the item having vanished.
    grid->counts = {2, 1};
    grid->cellsAsked = 0;
    view->reloadData();
    EXPECT_EQ(view->numberOfSections(), 2);
    EXPECT_EQ(view->numberOfItemsInSection(1), 1);
    // 2 + 1 items, all of which fit on screen; cells from before the reload are not kept for their
    // old items.
    EXPECT_EQ(grid->cellsAsked, 3);
    EXPECT_TRUE(view->indexPathsForSelectedItems().empty());
    for (const auto& cell : view->visibleCells()) EXPECT_FALSE(cell->isSelected());
}

// A collection view that has nothing to show yet (no data source, or one
// set later) still lets the main loop go idle when reloaded and resized on
// screen: a resize invalidates the layout once, not on every pass.
TEST_F(CollectionViews, WithoutADataSourceAResizeOnScreenSettles) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    // Starts with zero height and no data source, so there is no content and no area to show it
    // in.
    auto bare =
        UICollectionView::initWithFrame(CGRectMake(0, 0, 200, 0), std::make_shared<UICollectionViewFlowLayout>());
    window->addSubview(bare);
    window->makeKeyAndVisible();
    bare->reloadData();
    // The first resize changes the width while the height stays zero; the second gives the view a
    // real area. If each pass invalidated the layout again, the layer would still need layout
    // after the loop went idle.
    for (const CGRect frame : {CGRectMake(0, 0, 300, 0), CGRectMake(0, 0, 300, 80)}) {
        bare->setFrame(frame);
        runUntilIdle();
        EXPECT_FALSE(bare->layer()->needsLayout());
    }
    // The data source arriving later still gets its cells for the size now.
    bare->registerClass(UICollectionView::CellFactory([](CGRect frame) { return std::make_shared<TextCell>(frame); }),
                        "cell");
    // The reload after setDataSource makes the view read the counts and fill the 300 by 80 bounds
    // left by the last resize.
    grid->counts = {2};
    bare->setDataSource(grid);
    bare->reloadData();
    runUntilIdle();
    EXPECT_EQ(bare->visibleCells().size(), 2u);
}

TEST_F(CollectionViews, BatchUpdatesMoveCellsAndSelectionWithTheirItems) {
    grid->counts = {6};
    view->layoutIfNeeded();
    // Held by pointer so that cells can be compared by identity afterwards: item 3 must keep its
    // cell, while item 1 must lose its own.
    auto third = view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(3, 0));
    auto first = view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0));
    view->selectItemAtIndexPath(NSIndexPath::indexPathForItem(3, 0), false, UICollectionViewScrollPositionNone);
    bool finished = false;
    grid->cellsAsked = 0;
    view->performBatchUpdates(
        [&] {
            grid->counts = {6};
            // Deletions name items by their old index and insertions by their new one. Old items 0
            // 1 2 3 4 5 become new, 0, 2, 3, 4, 5: old item 3 is still at index 3, and old item 0
            // is now at index 1.
            view->deleteItemsAtIndexPaths({NSIndexPath::indexPathForItem(1, 0)});
            view->insertItemsAtIndexPaths({NSIndexPath::indexPathForItem(0, 0)});
            // Nothing is laid out while the update is open.
            view->layoutIfNeeded();
            // Scrolling would normally bring the visible cells up to date. With the update open
            // the model and the view disagree, so asking for cells now could use index paths that
            // fit neither.
            view->setContentOffset(CGPointMake(0, 1));
            EXPECT_EQ(grid->cellsAsked, 0);
        },
        [&](bool done) { finished = done; });
    EXPECT_EQ(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(3, 0)), third);
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(3, 0)}));
    // Index 1 now belongs to old item 0, so the deleted item's cell must not be found there.
    EXPECT_NE(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)), first);
    EXPECT_EQ(grid->cellsAsked, 1);  // only the inserted item
    EXPECT_FALSE(finished);          // the completion runs on the next turn
    runUntilIdle();
    EXPECT_TRUE(finished);

    // A single delete outside a batch is checked in the same way, so the data source has to report
    // the new count before the call. 6 - 1 = 5 matches.
    grid->counts = {5};
    view->deleteItemsAtIndexPaths({NSIndexPath::indexPathForItem(3, 0)});
    // The selection was on the deleted item and goes with it; it doesn't pass to the item that
    // takes over index 3.
    EXPECT_TRUE(view->indexPathsForSelectedItems().empty());
    EXPECT_EQ(third->superview(), nullptr);
}

// One inconsistent update: the counts the data source reports afterwards, the changes told to the
// view, and the start of the expected error text.
struct BadUpdate {
    std::string name;
    std::vector<NSInteger> newCounts;
    // Receives the view as an argument because the parameters are built before any fixture exists.
    std::function<void(UICollectionView&)> changes;
    std::string message;
};

class CollectionViewBadUpdates : public CollectionViews, public ::testing::WithParamInterface<BadUpdate> {};

TEST_P(CollectionViewBadUpdates, FailLoudlyAndKeepTheOldState) {
    grid->counts = {6, 2};
    view->layoutIfNeeded();
    // Taken before the failing update, to show that no cell came or went because of it.
    const auto before = visible();
    const auto& c = GetParam();
    try {
        view->performBatchUpdates([&] {
            grid->counts = c.newCounts;
            c.changes(*view);
        });
        // Records the failure and returns from the test without throwing, so the handler below
        // can't swallow it.
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        // rfind with position 0 can match only at the start, so this is a prefix test; a message
        // may go on after the expected part.
        EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    // The grid already reports the new counts here, so 6 shows that the view answers from its own
    // stored counts and that the failed update didn't replace them.
    EXPECT_EQ(view->numberOfItemsInSection(0), 6);
    EXPECT_EQ(visible(), before);
}

// Each case breaks a different rule. In the first, 6 + 1 inserted gives 7, not the reported 8. In
// the second, 6 + 1 = 7 is right, so the count check passes and the index is at fault: 9 lies
// beyond the 7 items. In the third, one section remains of two with no section deleted. The last
// argument turns the case name into the test's suffix, so names must be unique and use letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CollectionViews, CollectionViewBadUpdates,
    ::testing::Values(
        BadUpdate{"wrong_item_count",
                  {8, 2},
                  [](UICollectionView& v) { v.insertItemsAtIndexPaths({NSIndexPath::indexPathForItem(0, 0)}); },
                  "Invalid update: invalid number of items in section 0. The number of items contained in an existing "
                  "section after the update (8) must be equal to the number of items contained in that section before "
                  "the update (6), plus or minus the number of items inserted or deleted from that section (1 "
                  "inserted, 0 deleted) and plus or minus the number of items moved into or out of that section (0 "
                  "moved in, 0 moved out)."},
        BadUpdate{"insert_past_the_end",
                  {7, 2},
                  [](UICollectionView& v) { v.insertItemsAtIndexPaths({NSIndexPath::indexPathForItem(9, 0)}); },
                  "Invalid update: attempt to insert item 9 into section 0, but there are only 7 items in section 0 "
                  "after the update"},
        BadUpdate{"wrong_section_count",
                  {6},
                  [](UICollectionView&) {},
                  "Invalid update: invalid number of sections. The number of sections contained in the collection "
                  "view after the update (1) must be equal to the number of sections contained in the collection view "
                  "before the update (2)"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CollectionViews, SupplementaryViewsAreDequeuedByKindAndIdentifierAndReused) {
    // The width of 0 has no effect when scrolling vertically: the header spans the view's 320
    // points, as its frame shows below.
    layout->setHeaderReferenceSize(CGSizeMake(0, 30));
    grid->counts = {30, 30};  // 10 lines each: 30 + 1090 points per section
    view->layoutIfNeeded();
    auto top = std::static_pointer_cast<TitleView>(view->supplementaryViewForElementKind(
        UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->title, "section 0");
    EXPECT_EQ(top->reuseIdentifier(), "title");
    EXPECT_EQ(top->frame(), CGRectMake(0, 0, 320, 30));
    // The first line starts under the header, not at 0.
    EXPECT_EQ(view->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0))->frame().origin.y, 30);

    // Section 0's header leaves, section 1's comes in: the same view.
    view->setContentOffset(CGPointMake(0, 1000));
    EXPECT_EQ(view->indexPathsForVisibleSupplementaryElementsOfKind(UICollectionElementKindSectionHeader),
              (std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(0, 1)}));
    auto second = std::static_pointer_cast<TitleView>(view->supplementaryViewForElementKind(
        UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, 1)));
    // Same object as before: the leaving header must reach the pool before the incoming one is
    // dequeued, or a second view would be built.
    EXPECT_EQ(second, top);
    EXPECT_EQ(second->reused, 1);
    EXPECT_EQ(second->title, "section 1");
    EXPECT_EQ(second->frame(), CGRectMake(0, 1120, 320, 30));
}

TEST_F(CollectionViews, SupplementaryViewsNotRegisteredOrNotGivenFailLoudly) {
    layout->setHeaderReferenceSize(CGSizeMake(0, 30));
    grid->counts = {3};
    // The identifier is looked up when the header is dequeued, so the error comes out of the
    // layout pass and not out of an earlier setup call.
    grid->headerIdentifier = "missing";
    try {
        view->layoutIfNeeded();
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "could not dequeue a view of kind: UICollectionElementKindSectionHeader with identifier missing - "
                  "must register a nib or a class for the identifier or connect a prototype cell in a storyboard");
    }
    grid->headerIdentifier = "title";
    grid->nullHeaders = true;
    // The exception leaves reloadData itself, so the call asks for its views before it returns.
    EXPECT_THROW(view->reloadData(), std::logic_error);
    grid->nullHeaders = false;
    // Two failed passes must not block a later good one or leave extra headers behind, hence
    // exactly one.
    view->reloadData();
    EXPECT_EQ(view->visibleSupplementaryViewsOfKind(UICollectionElementKindSectionHeader).size(), 1u);
    EXPECT_THROW(view->dequeueReusableCellWithReuseIdentifier("nothing", NSIndexPath::indexPathForItem(0, 0)),
                 std::logic_error);
}

TEST_F(CollectionViews, TapsAskTheDelegateAtEachStep) {
    grid->counts = {20};
    view->layoutIfNeeded();
    // A refused highlight ends the tap before selection is considered, so not even shouldSelect is
    // logged.
    EXPECT_FALSE(view->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(13, 0)));  // no highlight: nothing
    EXPECT_TRUE(grid->log.empty());

    // Touch down and touch up are sent apart here to see the state between them: the item is
    // highlighted while held and becomes selected on release.
    view->platformTouchDownOnItem(NSIndexPath::indexPathForItem(2, 0));
    EXPECT_TRUE(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0))->isHighlighted());
    EXPECT_TRUE(view->platformTouchUp());
    EXPECT_FALSE(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0))->isHighlighted());
    EXPECT_TRUE(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0))->isSelected());
    // The result tells whether the tap selected the item. After the refusal item 2 stays selected,
    // which is why its didDeselect appears only with the next tap.
    EXPECT_FALSE(view->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(7, 0)));  // refused
    EXPECT_TRUE(view->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(4, 0)));
    // For item 4 the order is shouldSelect, didDeselect of the old item, then didSelect. Asking
    // first means a refusal costs the user nothing of the existing selection.
    EXPECT_EQ(grid->log, (std::vector<std::string>{"highlight {0, 2}", "unhighlight {0, 2}", "shouldSelect {0, 2}",
                                                   "didSelect {0, 2}", "highlight {0, 7}", "unhighlight {0, 7}",
                                                   "shouldSelect {0, 7}", "highlight {0, 4}", "unhighlight {0, 4}",
                                                   "shouldSelect {0, 4}", "didDeselect {0, 2}", "didSelect {0, 4}"}));

    grid->log.clear();
    // Item 4 is still selected from before. Tapping 5 now adds to the selection without touching
    // 4, and tapping 4 again toggles it off through shouldDeselect.
    view->setAllowsMultipleSelection(true);
    EXPECT_TRUE(view->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(5, 0)));
    EXPECT_FALSE(view->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(4, 0)));  // deselects
    EXPECT_EQ(grid->log, (std::vector<std::string>{"highlight {0, 5}", "unhighlight {0, 5}", "shouldSelect {0, 5}",
                                                   "didSelect {0, 5}", "highlight {0, 4}", "unhighlight {0, 4}",
                                                   "shouldDeselect {0, 4}", "didDeselect {0, 4}"}));
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(5, 0)}));

    view->setAllowsSelection(false);
    grid->log.clear();
    // With selection switched off the item isn't highlighted either, so the delegate hears
    // nothing.
    EXPECT_FALSE(view->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(6, 0)));
    EXPECT_TRUE(grid->log.empty());
}

// Snaps a drag's resting place to whole lines.
class SnappingLayout : public UICollectionViewFlowLayout {
public:
    // Rounds to the nearest line top: a proposed 250 gives 250 / 110 = 2.27, so 2 and an offset of
    // 220. The velocity is ignored.
    CGPoint targetContentOffsetForProposedContentOffset(CGPoint proposed, CGPoint) const override {
        return CGPointMake(proposed.x, std::round(proposed.y / 110) * 110);
    }
};

TEST_F(CollectionViews, ADragComesToRestWhereTheLayoutSays) {
    auto snapping = std::make_shared<SnappingLayout>();
    snapping->setItemSize(CGSizeMake(100, 100));
    view->setCollectionViewLayout(snapping);
    // Ownership of the link moves both ways: the new layout must know its view, and the old one
    // must let go of it.
    EXPECT_EQ(snapping->collectionView(), view);
    EXPECT_EQ(layout->collectionView(), nullptr);
    view->layoutIfNeeded();
    // The two moves carry the content 200 points, and the speed at release takes it on from there.
    // An offset above 200 therefore shows that momentum ran before the snap.
    PlatformScrollDragSimulator::drag(view, {CGVectorMake(0, -100), CGVectorMake(0, -100)}, 0.2, CGVectorMake(0, -900));
    advance(5);
    const CGFloat y = view->contentOffset().y;
    EXPECT_GT(y, 200);
    EXPECT_DOUBLE_EQ(std::fmod(y, 110), 0);
    // The offset is a line top, so its line number times 3 is the first item of that line: 330
    // would give item 9.
    EXPECT_EQ(visible().count(NSIndexPath::indexPathForItem(static_cast<NSInteger>(y / 110) * 3, 0)), 1u);
}

// A layout of its own: one 90-point row per item and, under each row on
// screen, a 10-point rule (a decoration view) in the layout's own attributes
// class.
class TintedAttributes : public UICollectionViewLayoutAttributes {
public:
    std::string tint;
    // Has to be overridden, because the base class knows nothing of tint. copyValuesTo brings over
    // the inherited values and the tint is added by hand; without that line copies would lose it.
    std::shared_ptr<UICollectionViewLayoutAttributes> copy() const override {
        auto result = std::make_shared<TintedAttributes>();
        copyValuesTo(*result);
        result->tint = tint;
        return result;
    }
};

class RuleView : public UICollectionReusableView {
public:
    using UICollectionReusableView::UICollectionReusableView;
    std::string tint;
    void applyLayoutAttributes(const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) override {
        // Plain attributes fail the cast and leave the tint as it was.
        if (auto tinted = std::dynamic_pointer_cast<TintedAttributes>(attributes)) tint = tinted->tint;
    }
};

// Row i covers i * 100 to i * 100 + 100: a 90-point cell and then its 10-point rule. Count and
// width are read once in prepareLayout, and the other methods work from those stored values, so
// they are out of date until the layout is prepared again.
class RuledLayout : public UICollectionViewLayout {
public:
    bool invalidateOnBoundsChange = false;
    int prepared = 0;
    std::vector<std::pair<CGRect, CGRect>> asked;  // (current bounds, new bounds)

    // Decoration views are registered with the layout and not with the collection view, because
    // the data source has no part in them.
    RuledLayout() { registerClass<RuleView>("rule"); }
    void prepareLayout() override {
        ++prepared;
        // Needs an attached collection view; it is dereferenced without a check.
        auto view = collectionView();
        count_ = view->numberOfItemsInSection(0);
        width_ = view->bounds().size.width;
    }
    CGSize collectionViewContentSize() const override { return CGSizeMake(width_, count_ * 100); }
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) const override {
        std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> result;
        // Starts at the row holding the top edge and stops at the first row at or below the bottom
        // edge. For y from 250 to 730 that is rows 2 to 7, twelve attributes in all. The clamp to
        // 0 covers a rect starting above the content, as when a scroll bounces.
        for (NSInteger i = std::max<NSInteger>(0, static_cast<NSInteger>(rect.origin.y / 100));
             i < count_ && i * 100 < CGRectGetMaxY(rect); ++i) {
            result.push_back(layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0)));
            result.push_back(layoutAttributesForDecorationViewOfKind("rule", NSIndexPath::indexPathForItem(i, 0)));
        }
        return result;
    }
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        NSIndexPath ip) const override {
        auto a = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(ip);
        a->setFrame(CGRectMake(0, ip.item() * 100, width_, 90));
        return a;
    }
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForDecorationViewOfKind(
        const std::string& kind, NSIndexPath ip) const override {
        // The cast is valid because layoutAttributesClass below makes a TintedAttributes. The two
        // must be changed together.
        auto a = std::static_pointer_cast<TintedAttributes>(layoutAttributesClass());
        a->platformSetElement(UICollectionElementCategoryDecorationView, kind, ip);
        a->setFrame(CGRectMake(0, ip.item() * 100 + 90, width_, 10));
        // Puts the rule above the cells, whose zIndex stays 0.
        a->setZIndex(1);
        a->tint = ip.item() % 2 ? "odd" : "even";
        return a;
    }
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesClass() const override {
        return std::make_shared<TintedAttributes>();
    }
    bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) override {
        // Records the view's bounds at the moment of the question, so the test can tell whether it
        // was asked before or after they changed.
        asked.emplace_back(collectionView()->bounds(), newBounds);
        return invalidateOnBoundsChange;
    }

private:
    NSInteger count_ = 0;
    CGFloat width_ = 0;
};

TEST_F(CollectionViews, ACustomLayoutPlacesDecorationViewsAndDecidesOnInvalidation) {
    auto ruled = std::make_shared<RuledLayout>();
    view->setCollectionViewLayout(ruled);
    grid->counts = {100};
    view->reloadData();
    view->layoutIfNeeded();
    // Later checks are relative to this count, since the setup steps may prepare the layout more
    // than once.
    const int preparedAtStart = ruled->prepared;
    auto rules = view->platformVisibleDecorationViewsOfKind("rule");
    // Row 4 starts at 400 and so belongs to the result, although its rule at 490 lies below the
    // bounds. The number of rules follows the rows that the layout returns.
    ASSERT_EQ(rules.size(), 5u);  // rows 0-4 meet the 480-point bounds
    auto rule = std::static_pointer_cast<RuleView>(rules[1]);
    // Rule of row 1: 1 * 100 + 90 = 190. Its zIndex arrives as the layer's zPosition, and its tint
    // shows that the custom attributes reached the view uncut.
    EXPECT_EQ(rule->frame(), CGRectMake(0, 190, 320, 10));
    EXPECT_EQ(rule->layer()->zPosition(), 1);
    EXPECT_EQ(rule->tint, "odd");
    EXPECT_EQ(rule->reuseIdentifier(), "rule");

    // Scrolling: asked with the new bounds while the view still has the old.
    view->setContentOffset(CGPointMake(0, 250));
    ASSERT_FALSE(ruled->asked.empty());
    EXPECT_EQ(ruled->asked.back().first, CGRectMake(0, 0, 320, 480));
    EXPECT_EQ(ruled->asked.back().second, CGRectMake(0, 250, 320, 480));
    // The layout declined to be invalidated, so scrolling asks it for new elements without
    // preparing it again.
    EXPECT_EQ(ruled->prepared, preparedAtStart);
    EXPECT_EQ(view->platformVisibleDecorationViewsOfKind("rule").size(), 6u);  // rows 2-7

    ruled->invalidateOnBoundsChange = true;
    view->setContentOffset(CGPointMake(0, 260));
    view->setContentOffset(CGPointMake(0, 270));
    // One preparation for each of the two offset changes; they are not merged into one.
    EXPECT_EQ(ruled->prepared, preparedAtStart + 2);

    // Rules leaving the screen come back for rows that come in.
    std::set<UICollectionReusableView*> made;
    for (CGFloat y = 0; y < 5000; y += 50)
        for (const auto& r :
             (view->setContentOffset(CGPointMake(0, y)), view->platformVisibleDecorationViewsOfKind("rule")))
            made.insert(r.get());
    EXPECT_LE(made.size(), 7u);
}

// Views that come in are placed by their attributes' zIndex (the rules, 1,
// above the cells, 0) and below a view of the app's lying in front of them:
// one added before the first cell, or brought to front over the cells, stays
// in front (and takes the touches there) while later cells come in behind it.
TEST_F(CollectionViews, ElementViewsComeInByZIndexBehindTheViewsTheAppPutInFront) {
    struct Case {
        const char* name;
        bool coverBeforeTheCells;
    };
    for (const Case& c : {Case{"added before the first cell", true}, Case{"brought to front over the cells", false}}) {
        SCOPED_TRACE(c.name);
        auto ruled = std::make_shared<RuledLayout>();
        auto list = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 480), ruled);
        list->registerClass<TextCell>("cell");
        grid->counts = {200};
        list->setDataSource(grid);
        auto background = std::make_shared<UIView>();
        list->setBackgroundView(background);
        auto cover = std::make_shared<UIView>(CGRectMake(0, 0, 320, 40));
        // The two cases differ in when the cover goes in: before any cell exists, or after the
        // first cells are laid out.
        if (c.coverBeforeTheCells) list->addSubview(cover);
        list->layoutIfNeeded();
        if (!c.coverBeforeTheCells) {
            list->addSubview(cover);
            list->bringSubviewToFront(cover);
        }
        // A step of 130 is more than a 100-point row, so each step brings in at least one new row
        // that could land in front of the cover.
        for (CGFloat y = 0; y <= 6000; y += 130) {
            list->setContentOffset(CGPointMake(0, y));
            // Subviews scroll with the content, so the cover is moved by the same y to stay at the
            // top of the screen, over the rows there.
            cover->setFrame(CGRectMake(0, y, 320, 40));
            list->layoutIfNeeded();
            const auto& subviews = list->subviews();
            ASSERT_EQ(subviews.back(), cover) << "offset " << y;
            EXPECT_EQ(subviews.front(), background) << "offset " << y;
            // The middle of the cover, in content coordinates. It checks that touches follow the
            // same order as the drawing.
            EXPECT_EQ(list->hitTest(CGPointMake(160, y + 20), nullptr), cover) << "offset " << y;
            NSInteger zIndex = 0;
            for (const auto& sub : subviews) {
                auto element = std::dynamic_pointer_cast<UICollectionReusableView>(sub);
                // Skips the background and the cover, which are plain views without a zIndex from
                // the layout.
                if (!element) continue;
                // Going from back to front the zIndex may not fall, so no rule may lie behind a
                // cell.
                EXPECT_GE(element->platformZIndex(), zIndex) << "offset " << y;
                zIndex = element->platformZIndex();
            }
            // The walk must end on a rule. Without this, a list with no rules at all would pass
            // the order check.
            EXPECT_EQ(zIndex, 1) << "offset " << y;
        }
    }
}

}  // namespace
