#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Lists/Layouts/ZUNSeperatorLinedCollectionViewLayout.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySectionTitleView.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySeeMoreView.h"

namespace {

// A block kind as the kinds are: its cells, and counters of the hooks.
class CountingSectionManager : public ZUNDiscoverySectionManager {
public:
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view,
                                                                 NSIndexPath indexPath) override {
        ++cellsMade;
        return view.dequeueReusableCellWithReuseIdentifier(ZUNDiscoverySectionManagerDummyCellIndentifier, indexPath);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override {
        return CGSizeMake(375, 60);
    }
    void didSelectSeeMoreWhenNoEntry() override { ++seeMoreWithoutEntry; }
    void objectViewCountChangedNotification(const NSNotification&) override { ++viewCountNotices; }
    int seeMoreWithoutEntry = 0;
    int viewCountNotices = 0;
    int cellsMade = 0;
};

class DiscoverySectionManager : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        layout = std::make_shared<ZUNSeperatorLinedCollectionViewLayout>();
        view = std::make_shared<UICollectionView>(CGRectMake(0, 0, 375, 667), layout);
        view->registerClass<ZUNDiscoverySectionTitleView>(UICollectionElementKindSectionHeader,
                                                          "ZUNDiscoverySectionTitleView");
        view->registerClass(UICollectionView::SupplementaryViewFactory(
                                [](CGRect frame) { return ZUNDiscoverySeeMoreView::create(frame); }),
                            UICollectionElementKindSectionFooter, "ZUNDiscoverySeeMoreView");
        manager = ZUNDiscoverySectionManager::create<CountingSectionManager>();
        manager->collectionView = view;
        manager->seeMoreTitle = "查看全部";
        manager->foregroundColor = UIColor::colorWithRed(1, 0, 0, 1);
        manager->prepare();
        view->setDataSource(manager);
        view->setDelegate(manager);
        window->addSubview(view);
        window->makeKeyAndVisible();
    }
    void show(const Json& block) {
        manager->setRawData(block);
        view->reloadData();
        view->layoutIfNeeded();
    }
    static Json items(int count, bool withEntries = true) {
        Json banners = Json::array();
        for (int i = 0; i < count; ++i) {
            Json item = {{"title", "item " + std::to_string(i)}};
            if (withEntries) item["entry"] = {{"type", "article"}, {"params", {{"article_id", std::to_string(i)}}}};
            banners.push_back(item);
        }
        return banners;
    }
    bool separatorAt(NSInteger item) {
        return manager->shouldShowSeperatorAtIndexPath(*view, *layout, NSIndexPath::indexPathForItem(item, 0));
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNSeperatorLinedCollectionViewLayout> layout;
    std::shared_ptr<UICollectionView> view;
    std::shared_ptr<CountingSectionManager> manager;
};

TEST_F(DiscoverySectionManager, NamesOutsideTheTableMakeNoManager) {
    for (const char* name : {"article", "", "Gift", "banners"}) {
        EXPECT_FALSE(ZUNDiscoverySectionManager::managerForSectionWithName(name, view, nullptr)) << name;
    }
}

TEST_F(DiscoverySectionManager, HeaderAndFooterOnlyWhileTheBlockHasItems) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGSize header =
        CGSizeMake(W, sheet->lengthOfGlobalLeftRightMargin() + sheet->sectionTitleViewForegroundEdgeSize().height -
                          sheet->sectionTitleViewBackgroundEdgeSize().height);
    const CGSize footer = CGSizeMake(W, sheet->seeMoreViewHeight());
    struct Case {
        const char* name;
        Json block;
        NSInteger count;
    };
    const Case cases[] = {
        {"no banners", {{"title", "礼包"}}, 0},
        {"empty banners", {{"title", "礼包"}, {"banners", Json::array()}}, 0},
        {"banners not an array", {{"title", "礼包"}, {"banners", {{"a", 1}}}}, 0},
        {"two items", {{"title", "礼包"}, {"banners", items(2)}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.block);
        EXPECT_EQ(manager->numberOfItemsInSection(*view, 0), c.count);
        EXPECT_EQ(*manager->referenceSizeForHeaderInSection(*view, *layout, 0), c.count ? header : CGSizeZero);
        EXPECT_EQ(*manager->referenceSizeForFooterInSection(*view, *layout, 0), c.count ? footer : CGSizeZero);
        const auto headerView = manager->viewForSupplementaryElementOfKind(*view, UICollectionElementKindSectionHeader,
                                                                           NSIndexPath::indexPathForItem(0, 0));
        EXPECT_EQ(headerView != nullptr, c.count > 0);
    }
}

TEST_F(DiscoverySectionManager, HeaderTitleFromTheManagerOrTheBlock) {
    struct Case {
        Json block;
        std::optional<std::string> own;
        const char* shown;
    };
    const Case cases[] = {
        {{{"title", "礼包"}, {"banners", items(1)}}, std::nullopt, "礼包"},
        {{{"banners", items(1)}}, std::nullopt, ""},
        {{{"title", 5}, {"banners", items(1)}}, std::nullopt, ""},
        {{{"title", "礼包"}, {"banners", items(1)}}, "鲜花榜", "鲜花榜"},
    };
    for (const auto& c : cases) {
        manager->title = c.own;
        show(c.block);
        auto header =
            std::dynamic_pointer_cast<ZUNDiscoverySectionTitleView>(manager->viewForSupplementaryElementOfKind(
                *view, UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, 0)));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->title(), c.shown);
        EXPECT_EQ(header->foregroundColor(), manager->foregroundColor);
    }
}

TEST_F(DiscoverySectionManager, ATapOnTheHeaderScrollsItUp) {
    // Twenty items: the header of section 0 sits at the top; scrolled down
    // first, a tap brings its top to 20 points below the visible top.
    show({{"title", "礼包"}, {"banners", items(20)}});
    view->setContentOffset(CGPointMake(0, 500));
    auto header = std::dynamic_pointer_cast<ZUNDiscoverySectionTitleView>(manager->viewForSupplementaryElementOfKind(
        *view, UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(header && header->touchedBlock);
    header->touchedBlock();
    advance(0.5);
    EXPECT_EQ(view->contentOffset().y, -20);
}

TEST_F(DiscoverySectionManager, PressedItemsAndAPressedFooterHideTheirLines) {
    show({{"title", "礼包"}, {"banners", items(3)}});
    EXPECT_TRUE(separatorAt(0));
    EXPECT_TRUE(separatorAt(1));
    EXPECT_TRUE(separatorAt(2));
    view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0))->setHighlighted(true);
    EXPECT_FALSE(separatorAt(0));  // above the pressed item
    EXPECT_FALSE(separatorAt(1));  // under it
    EXPECT_TRUE(separatorAt(2));
    view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0))->setHighlighted(false);
    view->selectItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0), false, UICollectionViewScrollPositionNone);
    EXPECT_FALSE(separatorAt(0));
    EXPECT_TRUE(separatorAt(1));

    auto footer = std::dynamic_pointer_cast<ZUNDiscoverySeeMoreView>(manager->viewForSupplementaryElementOfKind(
        *view, UICollectionElementKindSectionFooter, NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->title(), "查看全部");
    footer->button()->setHighlighted(true);
    EXPECT_TRUE(manager->seeMoreViewHighlighted);
    EXPECT_FALSE(separatorAt(2));
    footer->button()->setHighlighted(false);
    EXPECT_TRUE(separatorAt(2));
    const UIEdgeInsets inset =
        manager->insetForSeperatorAtIndexPath(*view, *layout, NSIndexPath::indexPathForItem(0, 0));
    EXPECT_EQ(inset.left, ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin());
    EXPECT_EQ(inset.right, inset.left);
}

TEST_F(DiscoverySectionManager, ItemsWithEntriesHighlightAndAFooterWithoutEntryAsksTheKind) {
    Json banners = items(2);
    banners[1].erase("entry");
    show({{"banners", banners}});
    EXPECT_TRUE(manager->shouldHighlightItemAtIndexPath(*view, NSIndexPath::indexPathForItem(0, 0)));
    EXPECT_FALSE(manager->shouldHighlightItemAtIndexPath(*view, NSIndexPath::indexPathForItem(1, 0)));
    auto footer = std::dynamic_pointer_cast<ZUNDiscoverySeeMoreView>(manager->viewForSupplementaryElementOfKind(
        *view, UICollectionElementKindSectionFooter, NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(footer);
    footer->touched();
    EXPECT_EQ(manager->seeMoreWithoutEntry, 1);
    show({{"banners", banners}, {"entry", Json::object()}});  // an empty entry is no entry
    footer->touched();
    EXPECT_EQ(manager->seeMoreWithoutEntry, 2);
}

TEST_F(DiscoverySectionManager, ViewCountRaisesReachTheManagerWhileItLives) {
    auto database = ZUNObjectViewCountDatabase::database();
    database->postNotificationForType("activity", "a1", 5);
    ASSERT_TRUE(settle([] { return true; }));  // the store's queue has handed the notice on
    EXPECT_EQ(manager->viewCountNotices, 1);
    // Posted by another sender: not the view-count store's.
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNObjectViewCountIncreasedNotificationName);
    runUntilIdle();
    EXPECT_EQ(manager->viewCountNotices, 1);
    std::weak_ptr<CountingSectionManager> weak = manager;
    view->setDataSource(nullptr);
    view->setDelegate(nullptr);
    manager.reset();
    EXPECT_TRUE(weak.expired());
    database->postNotificationForType("activity", "a1", 6);  // no one left to call
    runUntilIdle();
}

TEST_F(DiscoverySectionManager, ReloadingItemsWaitsForATurnAndNeedsOneOnScreen) {
    show({{"banners", items(30)}});
    ASSERT_TRUE(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_FALSE(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(29, 0)));
    // Only off-screen items: nothing is reloaded.
    int before = manager->cellsMade;
    manager->reloadItemsAtIndexPaths({NSIndexPath::indexPathForItem(29, 0)});
    runUntilIdle();
    view->layoutIfNeeded();
    EXPECT_EQ(manager->cellsMade, before);
    // One of them on screen: all are reloaded, on the next turn.
    manager->reloadItemsAtIndexPaths({NSIndexPath::indexPathForItem(0, 0), NSIndexPath::indexPathForItem(29, 0)});
    EXPECT_EQ(manager->cellsMade, before);
    runUntilIdle();
    view->layoutIfNeeded();
    EXPECT_GT(manager->cellsMade, before);
    // Out of a window: all data at once.
    view->removeFromSuperview();
    before = manager->cellsMade;
    manager->reloadItemsAtIndexPaths({NSIndexPath::indexPathForItem(29, 0)});
    view->layoutIfNeeded();
    EXPECT_GT(manager->cellsMade, before);
}

}  // namespace
