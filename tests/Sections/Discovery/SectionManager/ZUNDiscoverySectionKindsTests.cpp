#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Lists/Layouts/ZUNSeperatorLinedCollectionViewLayout.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryActivitySectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryEncounterSectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryExpertHelpSectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryGiftSectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryPresentFlowerSectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryTreasureSectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryVideoSectionManager.h"
#include "Sections/Discovery/Video/ZUNDiscoveryVideoCell.h"
#include "Sections/Discovery/Video/ZUNVideoDetailViewController.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryBannerCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryEncounterCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryGameBannerCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryItemCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySectionTitleView.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySeeMoreView.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryTreasureCollectionViewCell.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpEntryCollectionViewCell.h"
#include "Sections/Shared/Media/Model/ZUNVideoModel.h"
#include "Sections/Shared/Presents/View/ZUNDiscoveryPresentFlowerCollectionViewCell.h"

namespace {

Json articleEntry(const std::string& id) {
    return {{"type", "article"}, {"params", {{"article_id", id}}}};
}

// An entry the router opens through the registry ("ZUNVideoDetailViewController").
Json videoEntry(const std::string& id) {
    return {{"type", "video"}, {"params", {{"video_id", id}}}};
}

Json giftBlock(int count, Json (*entry)(const std::string&) = articleEntry) {
    Json banners = Json::array();
    for (int i = 0; i < count; ++i) {
        banners.push_back({{"title", "礼包 " + std::to_string(i)},
                           {"entry", entry("g" + std::to_string(i))},
                           {"view_count", 10 + i}});
    }
    return {{"title", "礼包"}, {"banners", banners}, {"entry", {{"type", "gift_list"}}}};
}

Json activityItem(const std::string& id, const char* targetType, bool game = false) {
    Json item = {{"_id", id},
                 {"target_type", targetType},
                 {"title", "活动 " + id},
                 {"entry", articleEntry(id)},
                 {"view_count", 7}};
    if (game) item["game"] = {{"name", "游戏"}, {"phase", "公测"}};
    return item;
}

Json videoItem(const std::string& id, const std::string& title) {
    return {{"_id", id}, {"title", title}, {"play_count", 3}};
}

Json expertItem(const std::string& id) {
    return {{"_id", id}, {"topic", "攻略"}, {"view_count", 4}};
}

Json treasureItem(const std::string& id) {
    return {{"title", "宝藏 " + id}, {"entry", articleEntry(id)}, {"view_count", 2}};
}

Json userItem(const std::string& id) {
    return {{"_id", id}, {"nickname", "玩家" + id}};
}

Json flowerItem(const std::string& id, int count) {
    return {{"user", userItem(id)}, {"count", count}};
}

Json arrayOf(std::initializer_list<Json> items) {
    Json array = Json::array();
    for (const auto& item : items) array.push_back(item);
    return array;
}

class DiscoverySectionKinds : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        page = std::make_shared<UIViewController>();
        navigation = UINavigationController::initWithRootViewController(page);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        newView();
    }
    // Each kind gets a collection view of its own, as each block gets its own
    // section on the page.
    void newView() {
        if (view) {
            view->setDataSource(nullptr);
            view->setDelegate(nullptr);
            view->removeFromSuperview();
        }
        layout = std::make_shared<ZUNSeperatorLinedCollectionViewLayout>();
        view = std::make_shared<UICollectionView>(CGRectMake(0, 0, 375, 667), layout);
        view->registerClass<ZUNDiscoverySectionTitleView>(UICollectionElementKindSectionHeader,
                                                          "ZUNDiscoverySectionTitleView");
        view->registerClass(UICollectionView::SupplementaryViewFactory(
                                [](CGRect frame) { return ZUNDiscoverySeeMoreView::create(frame); }),
                            UICollectionElementKindSectionFooter, "ZUNDiscoverySeeMoreView");
        page->view()->addSubview(view);
    }
    void TearDown() override {
        if (view) {
            view->setDataSource(nullptr);
            view->setDelegate(nullptr);
        }
        PlatformTest::TearDown();
    }
    template <typename Kind>
    std::shared_ptr<Kind> make(const char* name) {
        newView();
        auto made =
            std::dynamic_pointer_cast<Kind>(ZUNDiscoverySectionManager::managerForSectionWithName(name, view, page));
        EXPECT_TRUE(made) << name;
        if (!made) return nullptr;
        made->prepare();
        made->setBaseSection(0);
        view->setDataSource(made);
        view->setDelegate(made);
        return made;
    }
    // Hands the block over, reloads as the page does, and waits for the view
    // counts (the kinds that have them) to come in.
    void load(const std::shared_ptr<ZUNDiscoverySectionManager>& manager, const Json& block, NSInteger expected) {
        manager->setRawData(block);
        view->reloadData();
        runUntil([&] { return manager->numberOfItems() == expected; }, 3);
        runUntilIdle();
        ASSERT_EQ(manager->numberOfItems(), expected);
        view->reloadData();
        view->layoutIfNeeded();
    }
    static NSIndexPath at(NSInteger item) { return NSIndexPath::indexPathForItem(item, 0); }
    std::shared_ptr<UICollectionViewCell> cellAt(const std::shared_ptr<ZUNDiscoverySectionManager>& manager,
                                                 NSInteger item) {
        return manager->cellForItemAtIndexPath(*view, at(item));
    }
    CGSize sizeAt(const std::shared_ptr<ZUNDiscoverySectionManager>& manager, NSInteger item) {
        return manager->sizeForItemAtIndexPath(*view, *layout, at(item)).value_or(CGSizeMake(-1, -1));
    }
    bool lineUnder(const std::shared_ptr<ZUNDiscoverySectionManager>& manager, NSInteger item) {
        return manager->shouldShowSeperatorAtIndexPath(*view, *layout, at(item));
    }
    // A tap on the page with nothing pushed yet; the push is let finish.
    void tap(const std::shared_ptr<ZUNDiscoverySectionManager>& manager, NSInteger item) {
        navigation->popToRootViewControllerAnimated(false);
        manager->didSelectItemAtIndexPath(*view, at(item));
        runUntilIdle();
        advance(1);
    }
    // The screen on top of the page's stack, with the class it was made as.
    std::string topScreenClass() const {
        auto top = navigation->topViewController();
        return top == page ? std::string() : ZUNScreenRegistry::screenClassName(top);
    }
    static void logIn(bool loggedIn) {
        ZUNLoginManager::manager()->setCurrentUser(loggedIn ? std::make_shared<ZUNLoginUser>("u1", "d1", "t1")
                                                            : nullptr);
    }
    // Registers a screen that records what it was made with.
    void recordScreen(const std::string& className) {
        ZUNScreenRegistry::registerScreen(className, [this](const Json& arguments) {
            madeWith.push_back(arguments);
            return std::make_shared<UIViewController>();
        });
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> page;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUNSeperatorLinedCollectionViewLayout> layout;
    std::shared_ptr<UICollectionView> view;
    std::vector<Json> madeWith;
};

TEST_F(DiscoverySectionKinds, TheFactoryMakesEachKindWithItsColourAndFooterTitle) {
    const auto colors = ZUNDiscoveryStyleSheet::currentStyleSheet()->sectionForegroundColors();
    struct Case {
        const char* name;
        bool (*isKind)(const std::shared_ptr<ZUNDiscoverySectionManager>&);
    };
    const Case cases[] = {
        {"gift", [](const auto& m) { return bool(std::dynamic_pointer_cast<ZUNDiscoveryGiftSectionManager>(m)); }},
        {"video", [](const auto& m) { return bool(std::dynamic_pointer_cast<ZUNDiscoveryVideoSectionManager>(m)); }},
        {"activity",
         [](const auto& m) { return bool(std::dynamic_pointer_cast<ZUNDiscoveryActivitySectionManager>(m)); }},
        {"expert",
         [](const auto& m) { return bool(std::dynamic_pointer_cast<ZUNDiscoveryExpertHelpSectionManager>(m)); }},
        {"treasure",
         [](const auto& m) { return bool(std::dynamic_pointer_cast<ZUNDiscoveryTreasureSectionManager>(m)); }},
        {"encounter",
         [](const auto& m) { return bool(std::dynamic_pointer_cast<ZUNDiscoveryEncounterSectionManager>(m)); }},
        {"present-flower",
         [](const auto& m) { return bool(std::dynamic_pointer_cast<ZUNDiscoveryPresentFlowerSectionManager>(m)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto manager = ZUNDiscoverySectionManager::managerForSectionWithName(c.name, view, page);
        ASSERT_TRUE(manager);
        EXPECT_TRUE(c.isKind(manager));
        EXPECT_EQ(manager->name, c.name);
        EXPECT_EQ(manager->collectionView.lock(), view);
        EXPECT_EQ(manager->viewController.lock(), page);
        EXPECT_EQ(manager->seeMoreTitle, "查看全部");
        ASSERT_TRUE(colors.count(c.name));
        EXPECT_EQ(manager->foregroundColor, colors.at(c.name));
    }
    for (const char* name : {"article", "", "Gift", "present_flower", "videos"}) {
        EXPECT_FALSE(ZUNDiscoverySectionManager::managerForSectionWithName(name, view, page)) << name;
    }
}

TEST_F(DiscoverySectionKinds, EachKindAcceptsOnlyBlocksWithItsArray) {
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {{"gift", "banners"},        {"activity", "banners"}, {"video", "videos"},
                          {"expert", "help_list"},    {"treasure", "banners"}, {"encounter", "users"},
                          {"present-flower", "board"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto manager = ZUNDiscoverySectionManager::managerForSectionWithName(c.name, view, page);
        ASSERT_TRUE(manager);
        EXPECT_TRUE(manager->rawDataValid({{c.key, arrayOf({{{"title", "x"}}})}}));
        EXPECT_FALSE(manager->rawDataValid({{"title", "x"}}));
        EXPECT_FALSE(manager->rawDataValid({{c.key, Json::array()}}));
        EXPECT_FALSE(manager->rawDataValid({{c.key, {{"a", 1}}}}));
        EXPECT_FALSE(manager->rawDataValid({{c.key, "list"}}));
        EXPECT_FALSE(manager->rawDataValid(Json()));
        // Another kind's array is not this kind's.
        const char* other = std::string(c.key) == "banners" ? "videos" : "banners";
        EXPECT_FALSE(manager->rawDataValid({{other, arrayOf({{{"title", "x"}}})}}));
    }
}

TEST_F(DiscoverySectionKinds, ViewCountedKindsShowTheirItemsOnceTheCountsAreIn) {
    // The store already holds higher counts for some objects: the items show
    // the larger count, and only after the store has answered.
    auto database = ZUNObjectViewCountDatabase::database();
    database->increaseViewCountForObject("g1", "article", ZUNObjectViewCountDatabase::Increase{50});
    database->increaseViewCountForObject("a1", "activity", ZUNObjectViewCountDatabase::Increase{70});
    database->increaseViewCountForObject("v1", "video", ZUNObjectViewCountDatabase::Increase{30});
    database->increaseViewCountForObject("e1", "expert-help", ZUNObjectViewCountDatabase::Increase{40});
    runUntilIdle();

    auto gift = make<ZUNDiscoveryGiftSectionManager>("gift");
    gift->setRawData(giftBlock(2));
    EXPECT_EQ(gift->numberOfItems(), 0);  // not before the counts are in
    runUntil([&] { return gift->numberOfItems() == 2; }, 3);
    ASSERT_EQ(gift->giftModels.size(), 2u);
    EXPECT_EQ(gift->giftModels[0]->viewCount, 10u);
    EXPECT_EQ(gift->giftModels[1]->viewCount, 50u);

    auto activity = make<ZUNDiscoveryActivitySectionManager>("activity");
    load(activity, {{"banners", arrayOf({activityItem("a1", "activity"), activityItem("a2", "activity")})}}, 2);
    EXPECT_EQ(activity->activityModels[0]->viewCount, 70u);
    EXPECT_EQ(activity->activityModels[1]->viewCount, 7u);

    auto video = make<ZUNDiscoveryVideoSectionManager>("video");
    load(video, {{"videos", arrayOf({videoItem("v1", "一"), videoItem("v2", "二")})}}, 2);
    EXPECT_EQ(video->videoModels[0]->playCount, 30u);
    EXPECT_EQ(video->videoModels[1]->playCount, 3u);

    auto expert = make<ZUNDiscoveryExpertHelpSectionManager>("expert");
    load(expert, {{"help_list", arrayOf({expertItem("e1")})}}, 1);
    EXPECT_EQ(expert->expertHelpModels[0]->viewCount, 40u);

    auto treasure = make<ZUNDiscoveryTreasureSectionManager>("treasure");
    load(treasure, {{"banners", arrayOf({treasureItem("t1"), treasureItem("t2"), treasureItem("t3")})}}, 3);
    EXPECT_EQ(treasure->models[2]->viewCount, 2u);

    // A later block without a valid array keeps the items shown.
    treasure->setRawData({{"banners", Json::array()}});
    runUntilIdle();
    EXPECT_EQ(treasure->numberOfItems(), 3);
}

TEST_F(DiscoverySectionKinds, AManagerGoneBeforeTheCountsAreInIsLeftAlone) {
    auto gift = make<ZUNDiscoveryGiftSectionManager>("gift");
    gift->setRawData(giftBlock(3));
    std::weak_ptr<ZUNDiscoveryGiftSectionManager> weak = gift;
    view->setDataSource(nullptr);
    view->setDelegate(nullptr);
    gift.reset();
    EXPECT_TRUE(weak.expired());
    // The store still answers; no one is left to store the models.
    auto other = make<ZUNDiscoveryGiftSectionManager>("gift");
    load(other, giftBlock(1), 1);
}

TEST_F(DiscoverySectionKinds, GiftAndActivityListsShowABannerThenRows) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat m = sheet->lengthOfGlobalLeftRightMargin();
    const CGSize banner =
        CGSizeMake(W, (W - 2 * m) / sheet->bannerImageViewWidthHeightRatio() + 2 * sheet->itemVerticalInnerMargin());
    const CGSize row = CGSizeMake(W, 2 * m + sheet->itemIconImageViewSize().height);

    auto gift = make<ZUNDiscoveryGiftSectionManager>("gift");
    load(gift, giftBlock(3), 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNDiscoveryBannerCollectionViewCell>(cellAt(gift, 0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNDiscoveryItemCollectionViewCell>(cellAt(gift, 1)));
    EXPECT_EQ(sizeAt(gift, 0), banner);
    EXPECT_EQ(sizeAt(gift, 2), row);
    EXPECT_FALSE(lineUnder(gift, 0));
    EXPECT_TRUE(lineUnder(gift, 1));
    EXPECT_TRUE(lineUnder(gift, 2));
    // A single gift: one banner, no line under it.
    load(gift, giftBlock(1), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNDiscoveryBannerCollectionViewCell>(cellAt(gift, 0)));
    EXPECT_FALSE(lineUnder(gift, 0));

    // A game first, an activity of another target type, an activity, a game.
    auto activity = make<ZUNDiscoveryActivitySectionManager>("activity");
    load(activity,
         {{"banners", arrayOf({activityItem("a1", "game", true), activityItem("a2", "wall"),
                               activityItem("a3", "activity"), activityItem("a4", "game", true)})}},
         4);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNDiscoveryGameBannerCollectionViewCell>(cellAt(activity, 0)));
    auto placeholder = cellAt(activity, 1);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->reuseIdentifier(), ZUNDiscoverySectionManagerDummyCellIndentifier);
    EXPECT_EQ(sizeAt(activity, 1), row);  // the empty cell keeps its place
    EXPECT_TRUE(activity->shouldHighlightItemAtIndexPath(*view, at(1)));
    auto item = std::dynamic_pointer_cast<ZUNDiscoveryItemCollectionViewCell>(cellAt(activity, 2));
    EXPECT_TRUE(item && !std::dynamic_pointer_cast<ZUNDiscoveryGameItemCollectionViewCell>(item));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNDiscoveryGameItemCollectionViewCell>(cellAt(activity, 3)));
    EXPECT_EQ(sizeAt(activity, 0), banner);
    EXPECT_FALSE(lineUnder(activity, 0));
    // An activity first shows as the activity banner.
    load(activity, {{"banners", arrayOf({activityItem("a3", "activity")})}}, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNDiscoveryBannerCollectionViewCell>(cellAt(activity, 0)));
}

TEST_F(DiscoverySectionKinds, TheVideoGridPairsRowsAndClosesWithOneLine) {
    auto video = make<ZUNDiscoveryVideoSectionManager>("video");
    const std::string longTitle = "一段很长很长很长很长很长很长很长很长很长很长很长很长很长很长的视频标题";
    load(video, {{"videos", arrayOf({videoItem("v1", "短"), videoItem("v2", longTitle), videoItem("v3", "短")})}}, 3);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat c = std::round(W * 320 / 720);
    const CGFloat shortHeight = ZUNDiscoveryVideoCell::estimatedHeightWithVideoModel(*video->videoModels[0], c);
    const CGFloat longHeight = ZUNDiscoveryVideoCell::estimatedHeightWithVideoModel(*video->videoModels[1], c);
    ASSERT_GT(longHeight, shortHeight);
    EXPECT_EQ(sizeAt(video, 0), CGSizeMake(c, longHeight));
    EXPECT_EQ(sizeAt(video, 1), CGSizeMake(c, longHeight));
    EXPECT_EQ(sizeAt(video, 2), CGSizeMake(c, shortHeight));  // alone in its row
    // Exactly two columns fit between the margins.
    const CGFloat spacing = *video->minimumInteritemSpacingForSectionAtIndex(*view, *layout, 0);
    EXPECT_EQ(spacing, W - 2 * std::round(W * 32 / 720) - 2 * c);
    const UIEdgeInsets insets = *video->insetForSectionAtIndex(*view, *layout, 0);
    const CGFloat margin = ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    EXPECT_EQ(insets.left, margin);
    EXPECT_EQ(insets.right, margin);
    EXPECT_EQ(insets.top, 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNDiscoveryVideoCell>(cellAt(video, 0)));
    // One line, under the last item, gone while the footer is pressed.
    EXPECT_FALSE(lineUnder(video, 0));
    EXPECT_FALSE(lineUnder(video, 1));
    EXPECT_TRUE(lineUnder(video, 2));
    video->seeMoreViewHighlighted = true;
    EXPECT_FALSE(lineUnder(video, 2));
}

TEST_F(DiscoverySectionKinds, ItemSizesOfTheFixedKinds) {
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto expert = make<ZUNDiscoveryExpertHelpSectionManager>("expert");
    load(expert, {{"help_list", arrayOf({expertItem("e1"), expertItem("e2")})}}, 2);
    EXPECT_EQ(sizeAt(expert, 1), CGSizeMake(W, ZUNExpertHelpEntryCollectionViewCell::estimatedHeight()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNExpertHelpEntryCollectionViewCell>(cellAt(expert, 1)));
    EXPECT_TRUE(lineUnder(expert, 0));

    auto treasure = make<ZUNDiscoveryTreasureSectionManager>("treasure");
    load(treasure, {{"banners", arrayOf({treasureItem("t1")})}}, 1);
    EXPECT_EQ(sizeAt(treasure, 0), ZUNDiscoveryStyleSheet::currentStyleSheet()->treasureSize());
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNDiscoveryTreasureCollectionViewCell>(cellAt(treasure, 0)));

    auto flowers = make<ZUNDiscoveryPresentFlowerSectionManager>("present-flower");
    load(flowers, {{"board", arrayOf({flowerItem("u1", 9), flowerItem("u2", 5)})}}, 2);
    const auto& present = ZUNPresentStyleSheet::currentStyleSheet();
    EXPECT_EQ(sizeAt(flowers, 1),
              CGSizeMake(W / 2, present->discoveryFlowerAvatarSize() + 2 * present->lengthOfGlobalLeftRightMargin()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNDiscoveryPresentFlowerCollectionViewCell>(cellAt(flowers, 0)));
}

TEST_F(DiscoverySectionKinds, EncounterShowsOneGuestInvitationOrEveryUser) {
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const auto& friends = ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat h = friends->friendListAvatarSize() + 2 * friends->lengthOfGlobalLeftRightMargin();
    auto encounter = make<ZUNDiscoveryEncounterSectionManager>("encounter");
    const Json five = {{"users", arrayOf({userItem("1"), userItem("2"), userItem("3"), userItem("4"), userItem("5")})}};
    logIn(false);
    load(encounter, five, 1);
    EXPECT_EQ(sizeAt(encounter, 0), CGSizeMake(W, h));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNDiscoveryEncounterCollectionViewCell>(cellAt(encounter, 0)));
    logIn(true);
    load(encounter, five, 5);
    EXPECT_EQ(sizeAt(encounter, 4), CGSizeMake(W / 2, h));
    // A block without users empties the section, logged in or not (a guest
    // has no first user to be shown).
    load(encounter, {{"users", Json::array()}}, 0);
    logIn(false);
    EXPECT_EQ(encounter->numberOfItems(), 0);
    view->reloadData();
    view->layoutIfNeeded();
}

TEST_F(DiscoverySectionKinds, PeopleKindsHaveNoFooterAndNoLines) {
    logIn(true);
    auto encounter = make<ZUNDiscoveryEncounterSectionManager>("encounter");
    load(encounter, {{"users", arrayOf({userItem("1"), userItem("2"), userItem("3")})}}, 3);
    auto flowers = make<ZUNDiscoveryPresentFlowerSectionManager>("present-flower");
    load(flowers, {{"title", "鲜花榜"}, {"board", arrayOf({flowerItem("u1", 9), flowerItem("u2", 5)})}}, 2);
    for (const auto& manager : std::vector<std::shared_ptr<ZUNDiscoverySectionManager>>{encounter, flowers}) {
        SCOPED_TRACE(manager->name);
        EXPECT_FALSE(manager->shouldShowSeeMoreButton());
        EXPECT_EQ(*manager->referenceSizeForFooterInSection(*view, *layout, 0), CGSizeZero);
        EXPECT_FALSE(manager->viewForSupplementaryElementOfKind(*view, UICollectionElementKindSectionFooter, at(0)));
        for (NSInteger i = 0; i < manager->numberOfItems(); ++i) {
            EXPECT_FALSE(lineUnder(manager, i));
            EXPECT_TRUE(manager->shouldHighlightItemAtIndexPath(*view, at(i)));
        }
    }
    // The flower header reads its own title whatever the block says.
    auto header = std::dynamic_pointer_cast<ZUNDiscoverySectionTitleView>(
        flowers->viewForSupplementaryElementOfKind(*view, UICollectionElementKindSectionHeader, at(0)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->title(), "人气榜");
}

TEST_F(DiscoverySectionKinds, WhatHighlights) {
    Json banners = giftBlock(2)["banners"];
    banners[1].erase("entry");
    auto gift = make<ZUNDiscoveryGiftSectionManager>("gift");
    load(gift, {{"banners", banners}}, 2);
    EXPECT_TRUE(gift->shouldHighlightItemAtIndexPath(*view, at(0)));
    EXPECT_FALSE(gift->shouldHighlightItemAtIndexPath(*view, at(1)));

    auto video = make<ZUNDiscoveryVideoSectionManager>("video");
    load(video, {{"videos", arrayOf({videoItem("v1", "一"), {{"title", "无编号"}}, videoItem("", "空编号")})}}, 3);
    EXPECT_TRUE(video->shouldHighlightItemAtIndexPath(*view, at(0)));
    EXPECT_FALSE(video->shouldHighlightItemAtIndexPath(*view, at(1)));
    EXPECT_FALSE(video->shouldHighlightItemAtIndexPath(*view, at(2)));

    auto treasure = make<ZUNDiscoveryTreasureSectionManager>("treasure");
    load(treasure, {{"banners", arrayOf({{{"title", "无入口"}}})}}, 1);
    EXPECT_TRUE(treasure->shouldHighlightItemAtIndexPath(*view, at(0)));
}

TEST_F(DiscoverySectionKinds, TapsOpenTheirScreens) {
    recordScreen("ZUNVideoDetailViewController");
    auto gift = make<ZUNDiscoveryGiftSectionManager>("gift");
    load(gift, giftBlock(2, videoEntry), 2);
    tap(gift, 1);
    ASSERT_EQ(madeWith.size(), 1u);
    EXPECT_EQ(madeWith.back().value("video_id", ""), "g1");
    EXPECT_EQ(topScreenClass(), "ZUNVideoDetailViewController");

    auto treasure = make<ZUNDiscoveryTreasureSectionManager>("treasure");
    Json treasures = arrayOf({treasureItem("t1"), treasureItem("t2")});
    treasures[1]["entry"] = videoEntry("t2");
    load(treasure, {{"banners", treasures}}, 2);
    tap(treasure, 1);
    ASSERT_EQ(madeWith.size(), 2u);
    EXPECT_EQ(madeWith.back().value("video_id", ""), "t2");
    madeWith.clear();

    auto video = make<ZUNDiscoveryVideoSectionManager>("video");
    load(video, {{"videos", arrayOf({videoItem("v1", "一"), videoItem("v2", "二")})}}, 2);
    tap(video, 1);
    auto videoPage = std::dynamic_pointer_cast<ZUNVideoDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(videoPage);
    EXPECT_EQ(videoPage->videoId(), "v2");
    EXPECT_TRUE(videoPage->hidesBottomBarWhenPushed());

    // Screens of other sections: made through the registry; while not
    // registered the page shows them as not available.
    struct Case {
        const char* kind;
        Json block;
        const char* screen;
        Json arguments;
    };
    logIn(true);
    const Case cases[] = {
        {"expert",
         {{"help_list", arrayOf({expertItem("e1"), expertItem("e2")})}},
         "ZUNExpertHelpRootViewController",
         {{"expert_help_id", "e2"}}},
        {"encounter",
         {{"users", arrayOf({userItem("1"), userItem("2")})}},
         "ZUNFindFriendViewController",
         {{"game_code", nullptr}, {"user_id", "2"}, {"from", "discovery"}}},
        {"present-flower",
         {{"board", arrayOf({flowerItem("u1", 9), flowerItem("u2", 5)})}},
         "ZUNPresentFlowerRankingListViewController",
         {{"game_id", nullptr}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        newView();
        auto manager = ZUNDiscoverySectionManager::managerForSectionWithName(c.kind, view, page);
        ASSERT_TRUE(manager);
        manager->prepare();
        load(manager, c.block, 2);
        tap(manager, 1);
        auto unavailable =
            std::dynamic_pointer_cast<ZUNUnavailableScreenViewController>(navigation->topViewController());
        ASSERT_TRUE(unavailable);
        EXPECT_EQ(unavailable->screenClassName(), c.screen);
        // Registered, the screen gets the arguments.
        recordScreen(c.screen);
        tap(manager, 1);
        EXPECT_EQ(topScreenClass(), c.screen);
        ASSERT_FALSE(madeWith.empty());
        EXPECT_EQ(madeWith.back(), c.arguments);
    }
}

TEST_F(DiscoverySectionKinds, AnActivityTapReportsTheVisitAndCountsIt) {
    recordScreen("ZUNVideoDetailViewController");
    auto activity = make<ZUNDiscoveryActivitySectionManager>("activity");
    Json items = arrayOf({activityItem("a1", "activity"), activityItem("a2", "activity")});
    items[1]["entry"] = videoEntry("a2");
    load(activity, {{"banners", items}}, 2);
    tap(activity, 1);
    EXPECT_EQ(topScreenClass(), "ZUNVideoDetailViewController");
    // The stored count (the server's 7) grows by one, and the item shows it.
    runUntil([&] { return activity->activityModels[1]->viewCount == 8; }, 3);
    EXPECT_EQ(activity->activityModels[1]->viewCount, 8u);
    EXPECT_EQ(activity->activityModels[0]->viewCount, 7u);
}

TEST_F(DiscoverySectionKinds, AGuestTapOnEncounterAsksForALoginFirst) {
    recordScreen("ZUNFindFriendViewController");
    logIn(false);
    auto encounter = make<ZUNDiscoveryEncounterSectionManager>("encounter");
    load(encounter, {{"users", arrayOf({userItem("1"), userItem("2")})}}, 1);
    // The login cannot open here and ends as cancelled: the page stays as it was.
    tap(encounter, 0);
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_TRUE(madeWith.empty());
}

TEST_F(DiscoverySectionKinds, ViewCountRaisesUpdateTheMatchingItems) {
    auto gift = make<ZUNDiscoveryGiftSectionManager>("gift");
    load(gift, giftBlock(2), 2);
    auto treasure = make<ZUNDiscoveryTreasureSectionManager>("treasure");
    load(treasure, {{"banners", arrayOf({treasureItem("g1"), treasureItem("t2")})}}, 2);
    auto activity = make<ZUNDiscoveryActivitySectionManager>("activity");
    load(activity, {{"banners", arrayOf({activityItem("g1", "activity"), activityItem("a2", "activity")})}}, 2);
    auto video = make<ZUNDiscoveryVideoSectionManager>("video");
    load(video, {{"videos", arrayOf({videoItem("g1", "一"), videoItem("v2", "二")})}}, 2);
    auto expert = make<ZUNDiscoveryExpertHelpSectionManager>("expert");
    load(expert, {{"help_list", arrayOf({expertItem("g1"), expertItem("e2")})}}, 2);
    const auto counts = [&] {
        return std::vector<std::uint64_t>{gift->giftModels[1]->viewCount, treasure->models[0]->viewCount,
                                          activity->activityModels[0]->viewCount, video->videoModels[0]->playCount,
                                          expert->expertHelpModels[0]->viewCount};
    };
    const auto before = counts();
    struct Case {
        const char* type;
        std::vector<std::uint64_t> after;  // gift, treasure, activity, video, expert
    };
    // Every object is "g1": only the kinds that take the type and match it change.
    auto database = ZUNObjectViewCountDatabase::database();
    const Case cases[] = {
        {"article", {500, 500, before[2], before[3], before[4]}},
        {"activity", {500, 500, 501, before[3], before[4]}},
        {"video", {500, 500, 501, 502, before[4]}},
        {"expert-help", {500, 500, 501, 502, 503}},
    };
    std::uint64_t count = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        database->postNotificationForType(c.type, "g1", static_cast<std::int64_t>(count++));
        runUntilIdle();
        EXPECT_EQ(counts(), c.after);
    }
    // The other items of each kind are untouched.
    EXPECT_EQ(gift->giftModels[0]->viewCount, 10u);
    EXPECT_EQ(video->videoModels[1]->playCount, 3u);
}

TEST_F(DiscoverySectionKinds, ARaiseReloadsTheItemOnScreen) {
    auto video = make<ZUNDiscoveryVideoSectionManager>("video");
    load(video, {{"videos", arrayOf({videoItem("v1", "一"), videoItem("v2", "二")})}}, 2);
    auto before = std::dynamic_pointer_cast<ZUNDiscoveryVideoCell>(view->cellForItemAtIndexPath(at(1)));
    ASSERT_TRUE(before);
    ZUNObjectViewCountDatabase::database()->postNotificationForType("video", "v2", 12345);
    runUntilIdle();
    view->layoutIfNeeded();
    auto after = std::dynamic_pointer_cast<ZUNDiscoveryVideoCell>(view->cellForItemAtIndexPath(at(1)));
    ASSERT_TRUE(after);
    EXPECT_EQ(video->videoModels[1]->playCount, 12345u);
    EXPECT_NE(after->viewCountView(), nullptr);
}

}  // namespace
