#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../../../General/Media/MediaTestSupport.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryActivityModel.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryActivityEntryCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryBannerCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryBannerImageSwipeViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryGameBannerCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryItemCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryTreasureCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNPastActivityCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNTitleEntryBannerView.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::shared_ptr<ZUNDiscoveryActivitySectionModel> discoveryCellsItem(const Json& object) {
    return JSONAdapter::modelOfClass<ZUNDiscoveryActivitySectionModel>(object);
}

std::shared_ptr<ZUNDiscoveryActivityModel> discoveryCellsActivity(const Json& object) {
    return JSONAdapter::modelOfClass<ZUNDiscoveryActivityModel>(object);
}

std::string discoveryCellsImageName(const std::shared_ptr<UIImageView>& view) {
    return view->image() && view->image()->name() ? *view->image()->name() : std::string();
}

class DiscoveryCells : public PlatformTest {
protected:
    ZUNDiscoveryStyleSheet* sheet() { return ZUNDiscoveryStyleSheet::currentStyleSheet(); }
};

TEST_F(DiscoveryCells, BannerCellsFillTheirBannerAndMaskOnlyTheBanner) {
    auto cell = std::make_shared<ZUNDiscoveryBannerCollectionViewCell>(CGRectMake(0, 0, 375, 200));
    auto gift = JSONAdapter::modelOfClass<ZUNDiscoveryGiftSectionModel>(
        {{"title", "礼包"}, {"banner", "http://img.lantingmail.com/g.png"}, {"view_count", 12}});
    cell->setGiftData(gift);
    EXPECT_EQ(cell->view()->title(), "礼包");
    EXPECT_EQ(cell->view()->subTitle(), "");
    EXPECT_EQ(cell->view()->viewCount(), 12u);
    EXPECT_EQ(cell->view()->banner(), "http://img.lantingmail.com/g.png");
    cell->setActivityData(discoveryCellsItem({{"title", "活动"}, {"banner", "a.png"}, {"view_count", 3}}));
    EXPECT_EQ(cell->view()->title(), "活动");
    EXPECT_EQ(cell->view()->banner(), "a.png");

    cell->layoutIfNeeded();
    const CGFloat m = sheet()->lengthOfGlobalLeftRightMargin();
    const CGRect banner = cell->view()->frame();
    EXPECT_DOUBLE_EQ(banner.origin.x, m);
    EXPECT_DOUBLE_EQ(banner.size.width, 375 - 2 * m);
    EXPECT_DOUBLE_EQ(banner.origin.y, sheet()->itemVerticalInnerMargin());
    EXPECT_NEAR(banner.size.width / banner.size.height, sheet()->bannerImageViewWidthHeightRatio(), 0.01);
    EXPECT_EQ(cell->highlightedView()->frame(), banner);
    // Highlight and selection: the last call wins.
    cell->setHighlighted(true);
    EXPECT_FALSE(cell->highlightedView()->isHidden());
    cell->setSelected(false);
    EXPECT_TRUE(cell->highlightedView()->isHidden());
    cell->setSelected(true);
    EXPECT_FALSE(cell->highlightedView()->isHidden());

    auto treasure = std::make_shared<ZUNDiscoveryTreasureCollectionViewCell>(CGRectMake(0, 0, 375, 260));
    treasure->setData(JSONAdapter::modelOfClass<ZUNDiscoveryTreasureSectionModel>(
        {{"desc", "描述"}, {"game_name", "游戏"}, {"title", "宝藏"}, {"banner", "t.png"}, {"view_count", 4}}));
    EXPECT_EQ(treasure->bannerView()->title(), "描述");
    EXPECT_EQ(treasure->bannerView()->subTitle(), "游戏");
    EXPECT_EQ(treasure->bannerView()->viewCount(), 4u);
    EXPECT_EQ(treasure->titleLabel()->text(), "宝藏");
    // The description stays readable on the picture.
    EXPECT_TRUE(treasure->bannerView()->dimBanner());
    EXPECT_TRUE(treasure->bannerView()->showCenterViewWhenBannerExsits);
    EXPECT_TRUE(treasure->titleLabel()->adjustsFontSizeToFitWidth());
    treasure->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(treasure->titleLabel()->frame().origin.y, CGRectGetMaxY(treasure->bannerView()->frame()) + m);
    EXPECT_DOUBLE_EQ(treasure->titleLabel()->frame().size.width, treasure->bannerView()->frame().size.width);
}

TEST_F(DiscoveryCells, GameMarksFollowTheLabelsAndMoveUpWhenAlone) {
    auto banner = std::make_shared<ZUNDiscoveryGameBannerCollectionViewCell>(CGRectMake(0, 0, 375, 200));
    auto row = std::make_shared<ZUNDiscoveryGameItemCollectionViewCell>(CGRectMake(0, 0, 375, 80));
    const CGFloat near = sheet()->itemHorizontalInnerMargin();
    const CGFloat between = sheet()->gameBannerActivityGiftInnerMargin();
    const CGFloat m = sheet()->lengthOfGlobalLeftRightMargin();
    struct Case {
        Json labels;
        bool activity, gift;
    };
    const Case cases[] = {
        {{"gift", "activity"}, true, true},
        {{"gift"}, false, true},
        {{"activity"}, true, false},
        {Json::array(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels.dump());
        auto item = discoveryCellsItem({{"target_type", "game"},
                                        {"banner", "b.png"},
                                        {"game",
                                         {{"name", "游戏名"},
                                          {"genre", "角色扮演"},
                                          {"phase", "公测"},
                                          {"icon", "i.png"},
                                          {"labels", c.labels}}}});
        banner->setData(item);
        banner->layoutIfNeeded();
        EXPECT_EQ(banner->titleLabel()->text(), "游戏名");
        EXPECT_EQ(banner->infoLabel()->text(), "公测");
        EXPECT_EQ(!banner->activityIndicatorImageView()->isHidden(), c.activity);
        EXPECT_EQ(!banner->giftIndicatorImageView()->isHidden(), c.gift);
        const CGRect title = banner->titleLabel()->frame();
        const CGRect activityMark = banner->activityIndicatorImageView()->frame();
        const CGRect giftMark = banner->giftIndicatorImageView()->frame();
        if (c.activity) {
            EXPECT_DOUBLE_EQ(activityMark.origin.x, CGRectGetMaxX(title) + near);
            EXPECT_DOUBLE_EQ(CGRectGetMidY(activityMark), CGRectGetMidY(title));
        } else {
            EXPECT_TRUE(ConstraintBuilder::installedConstraints(banner->activityIndicatorImageView()).empty());
        }
        if (c.gift) {
            EXPECT_DOUBLE_EQ(giftMark.origin.x,
                             c.activity ? CGRectGetMaxX(activityMark) + between : CGRectGetMaxX(title) + near);
            EXPECT_DOUBLE_EQ(CGRectGetMidY(giftMark), CGRectGetMidY(title));
        } else {
            EXPECT_TRUE(ConstraintBuilder::installedConstraints(banner->giftIndicatorImageView()).empty());
        }

        // The feed row: the activity mark beside the name, the gift mark
        // beside the detail line, or beside the name when it is alone.
        row->setData(item);
        row->layoutIfNeeded();
        EXPECT_EQ(row->title(), "游戏名");
        EXPECT_EQ(row->subtitle(), "公测");
        EXPECT_EQ(row->hasActivity(), c.activity);
        EXPECT_EQ(row->hasGift(), c.gift);
        EXPECT_TRUE(row->viewCountView()->isHidden());
        const CGRect rowTitle = row->convertRectFrom(row->titleLabel()->frame(), row->titleContainerView());
        const CGRect rowSubtitle = row->convertRectFrom(row->subtitleLabel()->frame(), row->titleContainerView());
        auto markFrame = [&](const std::shared_ptr<UIImageView>& mark) {
            return row->convertRectFrom(mark->frame(), row->titleContainerView());
        };
        if (c.activity) {
            const CGRect mark = markFrame(row->activityIndicatorImageView());
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(mark), 375 - m);
            EXPECT_DOUBLE_EQ(CGRectGetMidY(mark), CGRectGetMidY(rowTitle));
        }
        if (c.gift) {
            const CGRect mark = markFrame(row->giftIndicatorImageView());
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(mark), 375 - m);
            EXPECT_DOUBLE_EQ(CGRectGetMidY(mark), CGRectGetMidY(c.activity ? rowSubtitle : rowTitle));
        }
    }
    // An empty genre: the detail stands the inner margin after a zero-width genre.
    banner->setData(discoveryCellsItem({{"target_type", "game"}, {"game", {{"name", "游戏"}, {"phase", "内测"}}}}));
    banner->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(banner->typeLabel()->frame().size.width, 0);
    EXPECT_DOUBLE_EQ(banner->infoLabel()->frame().origin.x, near);
}

TEST_F(DiscoveryCells, ItemRowsShowTitleAndCountAndReloadTheSameIcon) {
    auto row = std::make_shared<ZUNDiscoveryItemCollectionViewCell>(CGRectMake(0, 0, 375, 80));
    row->setActivityData(discoveryCellsItem({{"title", "活动"}, {"view_count", 0}, {"icon", "i.png"}}));
    EXPECT_EQ(row->title(), "活动");
    EXPECT_TRUE(row->viewCountView()->isHidden());
    EXPECT_FALSE(row->subtitle());
    row->setGiftData(JSONAdapter::modelOfClass<ZUNDiscoveryGiftSectionModel>(
        {{"title", "礼包"}, {"view_count", 15}, {"icon", "g.png"}}));
    EXPECT_EQ(row->viewCount(), 15u);
    EXPECT_FALSE(row->viewCountView()->isHidden());
    EXPECT_EQ(row->icon(), "g.png");
    row->setIcon(std::string("g.png"));
    EXPECT_EQ(row->icon(), "g.png");
    row->layoutIfNeeded();
    const CGFloat m = sheet()->lengthOfGlobalLeftRightMargin();
    EXPECT_DOUBLE_EQ(row->iconImageView()->frame().origin.x, m);
    EXPECT_DOUBLE_EQ(row->titleContainerView()->frame().origin.x,
                     m + sheet()->itemIconImageViewSize().width + sheet()->itemIconImageViewRightMargin());
    EXPECT_DOUBLE_EQ(CGRectGetMidY(row->titleContainerView()->frame()), 40);
}

TEST_F(DiscoveryCells, PastActivityThumbnailFillsTheSquareWithItsPhoto) {
    FakeHTTPServer server;
    server.route("GET", "/hot.png", mediaTestAnswer(mediaTestPNG(40, 20)));
    auto cell = std::make_shared<ZUNPastActivityCollectionViewCell>(CGRectMake(0, 0, 90, 90));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame(), CGRectMake(0, 0, 90, 90));
    EXPECT_EQ(cell->imageView()->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_TRUE(cell->imageView()->clipsToBounds());

    // Without an address the dark placeholder stands alone; with one the photo replaces it.
    cell->setSelfView(ZUNPastImageModel::modelFromJSON({{"_id", "p0"}}));
    ASSERT_TRUE(cell->imageView()->image());
    const auto placeholder = cell->imageView()->image();
    cell->setSelfView(ZUNPastImageModel::modelFromJSON({{"url", server.URL("/hot.png")}}));
    ASSERT_TRUE(runUntil([&] { return cell->imageView()->image() && cell->imageView()->image() != placeholder; }));
    EXPECT_EQ(cell->imageView()->image()->size().width, 40);
}

class DiscoveryActivityEntry : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        cell = std::make_shared<ZUNDiscoveryActivityEntryCollectionViewCell>(CGRectMake(0, 0, 375, 260));
    }
    std::shared_ptr<ZUNDiscoveryActivityEntryCollectionViewCell> cell;
};

// 2016-03-01 00:00 and 2016-03-15 12:00 in Shanghai (UTC+8).
constexpr std::int64_t kMarch1 = 1456761600;
constexpr std::int64_t kMarch15Noon = 1458014400;

TEST_F(DiscoveryActivityEntry, CountDownByServerTimeAndCalendarDays) {
    struct Case {
        const char* name;
        std::int64_t now, end;
        const char* type;
        const char* countDown;
        bool ended;
    };
    const std::int64_t day = 86400;
    const Case cases[] = {
        {"ends now", kMarch15Noon, kMarch15Noon, "activity", "今天结束", false},
        {"ended a second ago", kMarch15Noon + 1, kMarch15Noon, "activity", "已结束", true},
        // 23:00, ending 00:30 the next day: one calendar day away.
        {"past midnight", kMarch1 + 23 * 3600, kMarch1 + day + 1800, "activity", "1天后结束", false},
        {"later the same day", kMarch1 + 3600, kMarch1 + 20 * 3600, "activity", "今天结束", false},
        {"three days", kMarch1, kMarch1 + 3 * day + 60, "activity", "3天后结束", false},
        {"game circle running", kMarch1, kMarch1 + day, "forum_list", "游戏圈", false},
        {"game circle ended", kMarch1 + 2 * day, kMarch1 + day, "forum_list", "游戏圈", true},
    };
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cell->setData(discoveryCellsActivity(
            {{"begin_time", kMarch1}, {"end_time", c.end}, {"nowTime", c.now}, {"type", c.type}, {"title", "活动"}}));
        EXPECT_EQ(cell->countDownLabel()->text(), c.countDown);
        EXPECT_EQ(*cell->countDownLabel()->textColor(),
                  *(c.ended ? sheet->colorOfDarkText() : sheet->colorOfOrangeTint()));
        EXPECT_EQ(discoveryCellsImageName(cell->startIndicatorImageView()), c.ended ? "ic_time_over" : "ic_time_now");
        if (std::string(c.type) == "forum_list") {
            EXPECT_EQ(cell->durationLabel()->text(), "");
        } else {
            EXPECT_EQ(cell->durationLabel()->text().value_or("").rfind("3.1-", 0), 0u);
        }
    }
    cell->setData(discoveryCellsActivity({{"begin_time", kMarch1}, {"end_time", kMarch15Noon}, {"nowTime", kMarch1}}));
    EXPECT_EQ(cell->durationLabel()->text(), "3.1-3.15");
    EXPECT_EQ(cell->bannerView()->title(), "");
}

TEST_F(DiscoveryActivityEntry, TheFirstCellsLineStartsAtItsMark) {
    const CGFloat m = ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    cell->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(cell->connetionLineView()->frame().origin.y, 0);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(cell->connetionLineView()->frame()), cell->bannerView()->frame().origin.y);
    EXPECT_EQ(cell->contentView()->subviews().front(), cell->connetionLineView());
    const auto before = ConstraintBuilder::installedConstraints(cell->connetionLineView());
    cell->setIsFirst(false);  // unchanged: nothing replaced
    EXPECT_EQ(ConstraintBuilder::installedConstraints(cell->connetionLineView()), before);
    cell->setIsFirst(true);
    cell->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(cell->connetionLineView()->frame().origin.y, m);
    EXPECT_DOUBLE_EQ(cell->connetionLineView()->frame().origin.y, cell->startIndicatorImageView()->frame().origin.y);
    cell->setIsFirst(false);  // a reused first cell joins the line above again
    cell->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(cell->connetionLineView()->frame().origin.y, 0);
    EXPECT_EQ(ConstraintBuilder::installedConstraints(cell->connetionLineView()).size(), before.size());
}

class DiscoveryBannerSwipeCell : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        cell = std::make_shared<ZUNDiscoveryBannerImageSwipeViewCell>(CGSizeMake(320, 160), CGSizeMake(320, 160));
        window->addSubview(cell);
        window->makeKeyAndVisible();
        cell->trakingChangedBlock = [this](bool tracking) { trackings.push_back(tracking); };
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNDiscoveryBannerImageSwipeViewCell> cell;
    std::vector<bool> trackings;
};

TEST_F(DiscoveryBannerSwipeCell, ZoomGrowsAboutTheCentreAndSurvivesLayout) {
    cell->zoomImageWithNewHeight(200);
    window->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame(), CGRectMake(-40, 0, 400, 200));
    cell->zoomImageWithNewHeight(160);
    EXPECT_EQ(cell->imageView()->frame(), CGRectMake(0, 0, 320, 160));

    auto flat = std::make_shared<ZUNDiscoveryBannerImageSwipeViewCell>(CGSizeMake(320, 160), CGSizeMake(320, 0));
    const CGRect rest = flat->imageView()->frame();
    flat->zoomImageWithNewHeight(200);  // no aspect ratio: the frame stays valid and unchanged
    EXPECT_EQ(flat->imageView()->frame(), rest);
}

TEST_F(DiscoveryBannerSwipeCell, TouchesReportTrackingAndOnlyATapInsideRunsTheBlock) {
    int taps = 0;
    {
        PlatformTouchSimulator finger(window);
        finger.down(CGPointMake(100, 80));
        EXPECT_FALSE(cell->highlightMaskView()->isHidden());
        finger.move(CGPointMake(100, 400));
        finger.up();
    }
    EXPECT_EQ(trackings, (std::vector<bool>{true, false}));
    EXPECT_TRUE(PlatformTouchSimulator::tap(cell));  // without a block: only the highlight flashes
    cell->touchedBlock = [&] { ++taps; };
    trackings.clear();
    EXPECT_TRUE(PlatformTouchSimulator::tap(cell));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(trackings, (std::vector<bool>{true, false}));
}

}  // namespace
