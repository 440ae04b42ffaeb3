/*
 * Drives the plain, checkable and closable hero grids, and the tiles in them, on a simulated UIKit
 * screen. OnScreen puts a grid into a window and settles it; tests then set heroes, tap tiles and
 * read back the grid's list, the collection view's item count and the cells. Pending work has to
 * settle between a change and the look at its cells. Blocks set by the tests record what a grid
 * reports, so both wrong and surplus calls show. The tile tests work on header views and cells
 * without any window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../../../../Support/PlatformTest.h"
#include "../../../../../Support/RunLoopPump.h"
#include "General/StyleSheets/Areas/ZUNKDLWStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewCell.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewController.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroHeaderView.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNRoleHeroItem.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// The id derives from the name, so two heroes made with the same name share an id but remain
// separate objects. An empty icon leaves the model's icon untouched instead of storing an empty
// address.
std::shared_ptr<ZUNKDLWHeroModel> hero(const std::string& name, const std::string& icon = "") {
    auto model = std::make_shared<ZUNKDLWHeroModel>();
    model->name = name;
    model->idString = "id-" + name;
    if (!icon.empty()) model->icon = icon;
    return model;
}

// Names count from "h0", so a hero's number is its index in the list. Lists hold shared pointers
// and compare by object: a test has to keep the list it handed over, as a second call makes
// equal-looking heroes that do not compare equal.
ZUNKDLWHeroModels heroes(int count) {
    ZUNKDLWHeroModels list;
    for (int i = 0; i < count; ++i) list.push_back(hero("h" + std::to_string(i)));
    return list;
}

// A picture in the image cache's memory under its URL: it loads at once.
std::string cachedPicture(const std::string& name) {
    const std::string url = "https://img.example.com/heroes/" + name + ".png";
    // The picture is stored under the key that the image manager derives from the URL, not under
    // the URL itself, so that the manager's own lookup can find it.
    ZUNImageCache::sharedImageCache()->storeImage(
        std::make_shared<UIImage>(CGSizeMake(10, 10), 1),
        ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(url)));
    return url;
}

// A grid of some kind on screen, 375 points wide.
template <class Grid>
class OnScreen {
public:
    // Follows UIKit's containment order: the child controller is added first, then its view, then
    // it is told that it has moved. The parameter has the member's name and has been moved from,
    // so the body must write this->grid; the bare name would be a null pointer. The settling at
    // the end means that a test starts with a grid already laid out.
    explicit OnScreen(std::shared_ptr<Grid> grid, CGRect frame = CGRectMake(0, 0, 375, 667)) : grid(std::move(grid)) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->addChildViewController(this->grid);
        this->grid->view()->setFrame(frame);
        root->view()->addSubview(this->grid->view());
        this->grid->didMoveToParentViewController(root);
        settle();
    }
    // The forced layout comes last because cells exist only for laid-out, visible items; without
    // it a lookup right after a change could find none.
    void settle() {
        settleScreens(window);
        grid->collectionView()->layoutIfNeeded();
    }
    UICollectionView& view() { return *grid->collectionView(); }
    // Gives null when the item has no cell on screen or the cell is of another class, so callers
    // check the result before they use it. Only section 0 is looked at.
    std::shared_ptr<ZUNKDLWHeroCollectionViewCell> cell(long index) {
        return std::dynamic_pointer_cast<ZUNKDLWHeroCollectionViewCell>(
            view().cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    }
    // The tap's result is taken first, then everything it set off is settled, so the caller can
    // check the new state straight away.
    bool tap(long index) {
        const bool selected = view().platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0));
        settle();
        return selected;
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<Grid> grid;
};

using GridScreen = OnScreen<ZUNKDLWHeroCollectionViewController>;
using CheckableScreen = OnScreen<ZUNKDLWCheckableHeroCollectionViewController>;
using ClosableScreen = OnScreen<ZUNKDLWClosableHeroCollectionViewController>;

// Each grid gets a layout of its own, since a collection view layout serves one collection view
// and the grids set different sizes on it.
std::shared_ptr<UICollectionViewFlowLayout> flow() {
    return std::make_shared<UICollectionViewFlowLayout>();
}

class HeroGrid : public PlatformTest {};

TEST_F(HeroGrid, ThreeTilesFitAcrossTheScreen) {
    GridScreen screen(ZUNKDLWHeroCollectionViewController::initWithCollectionViewLayout(flow()));
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    const CGFloat m = css->lengthOfGlobalLeftRightMargin();
    const CGFloat g = css->heroCollectionViewCellSpacing();
    // The width left after two outer margins and two gaps is split in three, and each tile gives
    // up one more point. If the margin were 12 and the gap 6, the side would be (375 - 24 - 12) /
    // 3 - 1 = 112; three tiles and two gaps then take 348 of the 351 points between the margins,
    // so rounding cannot push the third tile onto the next row.
    const CGFloat side = (375 - 2 * m - 2 * g) / 3 - 1;
    auto layout = screen.grid->flowLayout();
    EXPECT_DOUBLE_EQ(layout->itemSize().width, side);
    EXPECT_DOUBLE_EQ(layout->itemSize().height, side);
    EXPECT_DOUBLE_EQ(layout->minimumLineSpacing(), g);
    EXPECT_DOUBLE_EQ(layout->minimumInteritemSpacing(), g);
    EXPECT_EQ(layout->sectionInset(), UIEdgeInsetsMake(m, m, m, m));
    // Four is the smallest count that starts a second row when three tiles fit on the first.
    screen.grid->setHeroModels(heroes(4));
    screen.settle();
    // Three on the first row, the fourth below the first.
    auto first = screen.view().layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0))->frame();
    auto third = screen.view().layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0))->frame();
    auto fourth = screen.view().layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(3, 0))->frame();
    EXPECT_DOUBLE_EQ(first.origin.y, third.origin.y);
    EXPECT_GT(fourth.origin.y, first.origin.y);
    EXPECT_DOUBLE_EQ(fourth.origin.x, first.origin.x);
}

TEST_F(HeroGrid, AddingAndRemovingIgnoreWhatIsAlreadySo) {
    GridScreen screen(ZUNKDLWHeroCollectionViewController::initWithCollectionViewLayout(flow()));
    auto list = heroes(3);
    screen.grid->setHeroModels(list);
    screen.settle();

    screen.grid->addHeroModel(list[1]);  // already shown
    screen.grid->removeHeroModel(hero("stranger"));
    screen.settle();
    // The list is compared by object and order, so a second copy of list[1], a changed order or a
    // lost hero would all fail here.
    EXPECT_EQ(screen.grid->heroModels(), list);
    EXPECT_EQ(screen.view().numberOfItemsInSection(0), 3);

    auto extra = hero("extra");
    screen.grid->addHeroModel(extra);
    screen.settle();
    ASSERT_EQ(screen.grid->heroModels().size(), 4u);
    // A new hero goes to the end, so its tile is the one at index 3; the hero in the cell is
    // checked as well as the list.
    EXPECT_EQ(screen.grid->heroModels().back(), extra);
    EXPECT_EQ(screen.view().numberOfItemsInSection(0), 4);
    ASSERT_TRUE(screen.cell(3));
    EXPECT_EQ(screen.cell(3)->heroModel(), extra);

    screen.grid->removeHeroModel(list[0]);
    screen.settle();
    EXPECT_EQ(screen.grid->heroModels(), (ZUNKDLWHeroModels{list[1], list[2], extra}));
    EXPECT_EQ(screen.view().numberOfItemsInSection(0), 3);
    // With the first hero gone the others move up by one, so the tile at index 0 now has to carry
    // list[1].
    EXPECT_EQ(screen.cell(0)->heroModel(), list[1]);
}

// Removing scrolls to the tile before the removed one (the first when the
// first went); removing the last hero leaves an empty grid without scrolling.
TEST_F(HeroGrid, RemovingScrollsToTheTileBeforeOrToTheFirst) {
    // A short grid, so that the list scrolls.
    GridScreen screen(ZUNKDLWHeroCollectionViewController::initWithCollectionViewLayout(flow()),
                      CGRectMake(0, 0, 375, 200));
    // Thirty heroes in rows of three make ten rows, far more than the 200 points of height can
    // show.
    auto list = heroes(30);
    screen.grid->setHeroModels(list);
    screen.settle();
    screen.view().setContentOffset(CGPointMake(0, 1500));
    screen.settle();
    screen.grid->removeHeroModel(list[0]);
    screen.settle();
    auto first = screen.view().layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0))->frame();
    // An offset at or above the first tile's top edge means that the tile is not cut off at the
    // top, so the grid has scrolled back up from where it was put.
    EXPECT_LE(screen.view().contentOffset().y, first.origin.y);

    auto single = heroes(1);
    screen.grid->setHeroModels(single);
    screen.settle();
    // The offset is taken after the new list has settled, so a difference later on can only come
    // from the removal.
    const CGPoint before = screen.view().contentOffset();
    screen.grid->removeHeroModel(single[0]);
    screen.settle();
    EXPECT_TRUE(screen.grid->heroModels().empty());
    EXPECT_EQ(screen.view().numberOfItemsInSection(0), 0);
    EXPECT_EQ(screen.view().contentOffset(), before);
}

TEST_F(HeroGrid, ATapHandsTheTilesHeroToTheBlockWhenThereIsOne) {
    GridScreen screen(ZUNKDLWHeroCollectionViewController::initWithCollectionViewLayout(flow()));
    auto list = heroes(3);
    screen.grid->setHeroModels(list);
    screen.settle();
    screen.tap(1);  // no block: nothing happens
    std::vector<std::shared_ptr<ZUNKDLWHeroModel>> picked;
    screen.grid->setHeroSelectedBlock([&](const std::shared_ptr<ZUNKDLWHeroModel>& h) { picked.push_back(h); });
    screen.tap(2);
    // Only the tap made after the block was set is recorded; the earlier tap on tile 1 is not
    // delivered late.
    EXPECT_EQ(picked, (ZUNKDLWHeroModels{list[2]}));
}

// The checkable grid: the owner's veto on checking, unchecking always
// allowed without its own veto, and no change reported for changes made from
// outside.
class CheckableHeroGrid : public PlatformTest {
protected:
    // The heroes and both recording blocks are in place before a test begins, so "changed" and
    // "selected" hold what was reported since then. A test that needs a veto sets that block
    // itself; without one, nothing is refused by the owner.
    void SetUp() override {
        PlatformTest::SetUp();
        screen = std::make_unique<CheckableScreen>(
            ZUNKDLWCheckableHeroCollectionViewController::initWithCollectionViewLayout(flow()));
        grid = screen->grid;
        grid->setHeroModels(list);
        grid->heroCheckedChangedBlock = [this](const std::shared_ptr<ZUNKDLWHeroModel>& h) { changed.push_back(h); };
        grid->setHeroSelectedBlock([this](const std::shared_ptr<ZUNKDLWHeroModel>& h) { selected.push_back(h); });
        screen->settle();
    }
    // A tile counts as checked only when the cell and the header view inside it agree. A tile with
    // no cell on screen reads as unchecked, so the tests use the first four tiles, which are all
    // visible.
    bool tileChecked(long index) {
        auto cell = screen->cell(index);
        return cell && cell->isSelected() && cell->headerView()->isSelected();
    }

    ZUNKDLWHeroModels list = heroes(4);
    std::unique_ptr<CheckableScreen> screen;
    std::shared_ptr<ZUNKDLWCheckableHeroCollectionViewController> grid;
    ZUNKDLWHeroModels changed;
    ZUNKDLWHeroModels selected;
};

TEST_F(CheckableHeroGrid, TheOwnersLimitRefusesFurtherChecksButNotUnchecks) {
    const std::size_t maximum = 2;
    // The block is asked before the hero joins the set, so the size it reads is the count so far:
    // at 0 and 1 the check is allowed, at 2 it is refused. Using "<=" would let a third hero in.
    grid->willSelectHeroModelBlock = [&](const std::shared_ptr<ZUNKDLWHeroModel>&) {
        return grid->checkedHeroModels().size() < maximum;
    };
    screen->tap(0);
    screen->tap(1);
    EXPECT_TRUE(tileChecked(0));
    EXPECT_TRUE(tileChecked(1));
    EXPECT_EQ(changed, (ZUNKDLWHeroModels{list[0], list[1]}));
    EXPECT_EQ(selected, (ZUNKDLWHeroModels{list[0], list[1]}));

    // The refused tap must leave no trace: the tile, the checked set and both records stay as they
    // were.
    screen->tap(2);  // refused: unchecked, no block called
    EXPECT_FALSE(tileChecked(2));
    EXPECT_FALSE(grid->isModelChecked(list[2]));
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_EQ(selected.size(), 2u);

    screen->tap(0);  // unchecks
    EXPECT_FALSE(tileChecked(0));
    EXPECT_FALSE(grid->isModelChecked(list[0]));
    // Unchecking is reported through the same block as checking, so list[0] appears twice. The
    // limit does not stand in the way, although two heroes are checked when the tap comes.
    EXPECT_EQ(changed, (ZUNKDLWHeroModels{list[0], list[1], list[0]}));

    // The owner's veto on unchecking.
    grid->willDeSelectHeroModelBlock = [](const std::shared_ptr<ZUNKDLWHeroModel>&) { return false; };
    // Tile 1 is the one still checked after the uncheck above; with the block answering false the
    // tap leaves it so.
    screen->tap(1);
    EXPECT_TRUE(tileChecked(1));
    EXPECT_TRUE(grid->isModelChecked(list[1]));
}

TEST_F(CheckableHeroGrid, OutsideChangesTouchOnlyHeroesInTheListAndReportNothing) {
    auto stranger = hero("stranger");
    // Changing the state of single heroes skips those outside the list, unlike setting the whole
    // set further down, which keeps them.
    grid->setCheckedState(true, {stranger});
    EXPECT_TRUE(grid->checkedHeroModels().empty());

    grid->setCheckedState(true, {list[1], stranger});
    screen->settle();
    EXPECT_EQ(grid->checkedHeroModels(), (ZUNKDLWCheckableHeroCollectionViewController::HeroSet{list[1]}));
    EXPECT_TRUE(tileChecked(1));
    grid->setCheckedState(false, {list[1]});
    screen->settle();
    EXPECT_FALSE(tileChecked(1));

    // A set with heroes outside the list keeps them all, checks the tiles of
    // those in it.
    grid->setCheckedHeroModels({list[0], list[3], stranger});
    screen->settle();
    // Three are held, but only two of them have a tile: the stranger is in the set without being
    // visible anywhere.
    EXPECT_EQ(grid->checkedHeroModels().size(), 3u);
    EXPECT_TRUE(grid->isModelChecked(stranger));
    EXPECT_TRUE(tileChecked(0));
    EXPECT_TRUE(tileChecked(3));
    EXPECT_FALSE(tileChecked(1));
    // A second set unchecks the first set's tiles.
    grid->setCheckedHeroModels({list[1]});
    screen->settle();
    EXPECT_FALSE(tileChecked(0));
    EXPECT_FALSE(tileChecked(3));
    EXPECT_TRUE(tileChecked(1));
    // Both blocks were set throughout, so empty records prove that none of the calls from outside
    // was reported as a user's change.
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(selected.empty());

    // A new list empties the set.
    grid->setHeroModels(heroes(2));
    screen->settle();
    // The new heroes have the same names and ids as the first two of the old list, "h1" being
    // checked until now, and still the set is empty: the check marks do not carry over by name or
    // id.
    EXPECT_TRUE(grid->checkedHeroModels().empty());
}

TEST_F(HeroGrid, ClosingTheOnlyTileLeavesAnEmptyRowAndReportsItOnce) {
    ClosableScreen screen(ZUNKDLWClosableHeroCollectionViewController::initWithCollectionViewLayout(flow()),
                          CGRectMake(0, 0, 300, 100));
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    auto layout = screen.grid->flowLayout();
    // The closable grid is a single row that scrolls sideways, so the gap between tiles is the
    // line spacing and not the spacing between items.
    EXPECT_EQ(layout->scrollDirection(), UICollectionViewScrollDirectionHorizontal);
    EXPECT_DOUBLE_EQ(layout->itemSize().width, css->heroClosableCellSize());
    EXPECT_DOUBLE_EQ(layout->minimumLineSpacing(), css->heroClosableCellInnerMargin());

    auto only = heroes(1);
    screen.grid->setHeroModels(only);
    screen.settle();
    ZUNKDLWHeroModels closed;
    screen.grid->HeroModelClosedBlock = [&](const std::shared_ptr<ZUNKDLWHeroModel>& h) { closed.push_back(h); };
    // The close button exists only on the closable kind of cell, so the cast also proves that this
    // grid uses that kind.
    auto cell = std::dynamic_pointer_cast<ZUNKDLWHeroCollectionViewClosableCell>(screen.cell(0));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->showHighlightedState());
    EXPECT_TRUE(PlatformTouchSimulator::tap(cell->closeButton()));
    screen.settle();
    EXPECT_TRUE(screen.grid->heroModels().empty());
    EXPECT_EQ(screen.view().numberOfItemsInSection(0), 0);
    // One entry, and the very same object: the block ran once and received the hero although the
    // grid had let go of it.
    EXPECT_EQ(closed, only);
}

// Tiles: the name band follows the tile's height, the check state its
// selection, and a portrait lands only on the hero it was asked for.
class HeroTile : public PlatformTest {};

TEST_F(HeroTile, TheNameFontScalesWithTheTileHeight) {
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    // The reference size: a tile this high shows its name in the full H6 size, other heights in
    // proportion. With a standard of 100 and a 14 point font, a tile 50 high would use 7 points.
    const CGFloat standard = css->heroCollectionViewCellSize();
    auto tile = ZUNKDLWHeroHeaderView::initWithFrame(CGRectMake(0, 0, standard, standard));
    tile->setHeroModel(hero("关羽"));
    tile->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(tile->nameLabel()->font()->pointSize(), css->fontOfH6()->pointSize());
    EXPECT_EQ(tile->nameLabel()->text(), "关羽");
    tile->setFrame(CGRectMake(0, 0, standard / 2, standard / 2));
    // The font and the band are read after a layout pass, as a new frame alone only asks for one.
    tile->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(tile->nameLabel()->font()->pointSize(), css->fontOfH6()->pointSize() / 2);
    // The band's height follows the width, along the bottom.
    const CGRect band = tile->nameLabel()->frame();
    EXPECT_DOUBLE_EQ(band.size.height, standard / 2 * css->heroHeaderViewLabelHeightRatio());
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(band), standard / 2);
    // The band and the uncovered area share the height without overlap. With a ratio of 0.25, a
    // tile 50 high would have a band of 12.5 from 37.5 down, and the upper 37.5 would be
    // uncovered.
    EXPECT_DOUBLE_EQ(tile->uncoveredAreaFrame().size.height, band.origin.y);
}

TEST_F(HeroTile, SelectionShowsTheCheckMarkMaskAndBorder) {
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    auto tile = ZUNKDLWHeroHeaderView::initWithFrame(CGRectMake(0, 0, 100, 100));
    EXPECT_TRUE(tile->checkedLayer()->isHidden());
    // The box has no picture until the tile is first selected.
    EXPECT_FALSE(tile->checkbox()->image());
    tile->setSelected(true);
    EXPECT_FALSE(tile->checkedLayer()->isHidden());
    EXPECT_TRUE(tile->checkbox()->image());
    EXPECT_DOUBLE_EQ(tile->layer()->borderWidth(), css->heroCellSelectedBorderWidth());
    tile->setSelected(false);
    EXPECT_TRUE(tile->checkedLayer()->isHidden());
    EXPECT_DOUBLE_EQ(tile->layer()->borderWidth(), 0);

    // Highlighting has a layer of its own, apart from the one for selection, and can be switched
    // off per tile; setHighlighted is then accepted but shows nothing.
    tile->setHighlighted(true);
    EXPECT_FALSE(tile->highlightedLayer()->isHidden());
    tile->setHighlighted(false);
    EXPECT_TRUE(tile->highlightedLayer()->isHidden());
    tile->showHighlightState = false;
    tile->setHighlighted(true);
    EXPECT_TRUE(tile->highlightedLayer()->isHidden());
}

TEST_F(HeroTile, APortraitIsCachedOnItsOwnHeroOnly) {
    auto tile = ZUNKDLWHeroHeaderView::initWithFrame(CGRectMake(0, 0, 100, 100));
    // The first hero's portrait cannot be had (nothing listens on port 9).
    auto first = hero("甲", "http://127.0.0.1:9/heroes/a.png");
    // This portrait is in the cache already, so of the two loads only the first has to fail.
    auto second = hero("乙", cachedPicture("b"));
    tile->setHeroModel(first);
    EXPECT_TRUE(tile->headerImageView()->image());  // the default picture while loading
    // The hero changes while the first portrait is still under way, as happens when a cell is
    // reused during scrolling. The late answer for the first hero must not touch the tile any
    // more.
    tile->setHeroModel(second);
    // The first portrait's load has failed and the second has been read once nothing is under way.
    ASSERT_TRUE(settle([&] { return second->blurryCachedHeaderImage != nullptr; }));
    ASSERT_TRUE(second->blurryCachedHeaderImage);
    // The tile shows the same image object that is kept on the hero, not merely an equal one. The
    // hero whose load failed keeps none, so nothing wrong is stored for later tiles.
    EXPECT_EQ(tile->headerImageView()->image(), second->blurryCachedHeaderImage);
    EXPECT_FALSE(first->blurryCachedHeaderImage);

    // A later tile of the hero shows the cached portrait at once.
    auto again = ZUNKDLWHeroHeaderView::initWithFrame(CGRectMake(0, 0, 100, 100));
    again->setHeroModel(second);
    // Nothing is pumped between setting the hero and this check, so the picture can only have come
    // from the hero itself and not from a load.
    EXPECT_EQ(again->headerImageView()->image(), second->blurryCachedHeaderImage);
    // Without the cache the default picture shows until the download lands.
    auto uncached = ZUNKDLWHeroHeaderView::initWithFrame(CGRectMake(0, 0, 100, 100));
    // The switch is set before the hero, because setting the hero is what picks the picture and
    // starts the load.
    uncached->useCachedBlurryImage = false;
    uncached->setHeroModel(first);
    EXPECT_TRUE(uncached->headerImageView()->image());
    EXPECT_NE(uncached->headerImageView()->image(), second->blurryCachedHeaderImage);
    ASSERT_TRUE(
        runUntil([&] { return !uncached->headerImageView()->image(); }, 10));  // the failed load leaves it empty
}

TEST_F(HeroTile, TheLevelBadgeShowsTheItemsLevelInBold) {
    auto cell = std::make_shared<ZUNActiveHeroCollectionViewCell>(CGRectMake(0, 0, 100, 100));
    EXPECT_FALSE(cell->showHighlightedState());
    struct Case {
        Json level;
        // No value means that the badge has to show nothing.
        std::optional<std::string> title;
    };
    // Numbers and number texts count as levels, and a fraction is cut off rather than rounded: 3.9
    // gives "Lv3". Null, other text and a boolean give no level at all.
    for (const auto& c : std::vector<Case>{{12, "Lv12"},
                                           {"7", "Lv7"},
                                           {3.9, "Lv3"},
                                           {nullptr, std::nullopt},
                                           {"abc", std::nullopt},
                                           {true, std::nullopt}}) {
        SCOPED_TRACE(c.level.dump());
        auto item = JSONAdapter::modelOfClass<ZUNRoleHeroItem>(Json{{"id", 5}, {"level", c.level}});
        ASSERT_TRUE(item);
        // The id comes as the number 5 and is held as the text "5".
        EXPECT_EQ(item->identifier, "5");
        cell->updateCellInfoForItem(item);
        auto title = cell->levelButton()->attributedTitleForState(UIControlStateNormal);
        if (!c.title) {
            // Either no title or an empty one will do. The same cell is used for all cases, so the
            // null level, which follows "Lv3", also proves that the old title is cleared.
            EXPECT_TRUE(!title || title->string().empty());
            continue;
        }
        ASSERT_TRUE(title);
        EXPECT_EQ(title->string(), *c.title);
        // Gives null when no font is set at the character, so a missing attribute fails the check
        // instead of crashing the test.
        auto fontAt = [&](NSUInteger index) {
            auto attributes = title->attributesAtIndex(index);
            auto found = attributes.find(NSFontAttributeName);
            return found == attributes.end() ? nullptr : found->second.object<UIFont>();
        };
        // "Lv" takes indexes 0 and 1, so index 2 is the first digit: in "Lv12" it is the "1". The
        // digits are bold, the prefix is not.
        auto font = fontAt(2);
        ASSERT_TRUE(font);
        EXPECT_TRUE(font->isBold());
        auto prefixFont = fontAt(0);
        ASSERT_TRUE(prefixFont);
        EXPECT_FALSE(prefixFont->isBold());
    }
    // No item changes nothing.
    cell->updateCellInfoForItem(JSONAdapter::modelOfClass<ZUNRoleHeroItem>(Json{{"level", 4}}));
    cell->updateCellInfoForItem(nullptr);
    // A missing item differs from an item without a level: the former leaves the badge alone, the
    // latter empties it.
    EXPECT_EQ(cell->levelButton()->attributedTitleForState(UIControlStateNormal)->string(), "Lv4");
}

}  // namespace
