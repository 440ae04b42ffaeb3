#include <gtest/gtest.h>

#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Zones/List/ZUNSpecialAreaListHeadView.h"
#include "ZoneListTestSupport.h"

namespace {

using Head = ZUNSpecialAreaListHeadView;

class RecentZonesHead : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        const CGRect screen = UIScreen::mainScreen()->bounds();
        window = std::make_shared<UIWindow>(screen);
        window->makeKeyAndVisible();
        head = Head::initWithFrame(CGRectMake(
            0, 0, screen.size.width, ZUNSpecialAreaStyleSheet::currentStyleSheet()->heightOfSpecialAreaListHead()));
        window->addSubview(head);
        head->selectedItemBlock = [this](const std::string& code) { opened.push_back(code); };
    }
    static std::vector<std::shared_ptr<ZUNBaseGameModel>> games(int count) {
        std::vector<Json> list;
        for (int i = 0; i < count; ++i)
            list.push_back(zoneListGame("g" + std::to_string(i), "游戏" + std::to_string(i)));
        return zoneListGameModels(list);
    }
    CGRect itemFrame(std::size_t i) const {
        window->layoutIfNeeded();
        return head->gameViews()[i]->frame();
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Head> head;
    std::vector<std::string> opened;
};

TEST_F(RecentZonesHead, ShowsTheTitleAndThreeItemsMadeOnce) {
    EXPECT_EQ(head->titleLabel()->text(), "最近在玩");
    const auto items = head->gameViews();
    for (int round = 0; round < 3; ++round) head->setData(games(round * 2));
    EXPECT_EQ(head->gameViews(), items);
    EXPECT_TRUE(Head::requiresConstraintBasedLayout());
}

TEST_F(RecentZonesHead, ArrangesOneTwoOrThreeGamesAroundTheCentre) {
    const CGFloat centre = head->bounds().size.width / 2;
    const CGFloat gap = ZUNSpecialAreaStyleSheet::currentStyleSheet()->specialAreaHeadIconBetweenGap();

    head->setData(games(1));
    EXPECT_DOUBLE_EQ(CGRectGetMidX(itemFrame(0)), centre);

    head->setData(games(2));
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(itemFrame(0)), centre - 20);
    EXPECT_DOUBLE_EQ(CGRectGetMinX(itemFrame(1)), centre + 20);

    head->setData(games(3));
    EXPECT_DOUBLE_EQ(CGRectGetMidX(itemFrame(1)), centre);
    EXPECT_DOUBLE_EQ(CGRectGetMinX(itemFrame(1)) - CGRectGetMaxX(itemFrame(0)), gap);
    EXPECT_DOUBLE_EQ(CGRectGetMinX(itemFrame(2)) - CGRectGetMaxX(itemFrame(1)), gap);
    // Every item sits below the title, as wide as its icon at least.
    const CGFloat icon = ZUNSpecialAreaStyleSheet::currentStyleSheet()->sizeOfSpecialAreaListIcon().width;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GT(itemFrame(i).origin.y, CGRectGetMaxY(head->titleLabel()->frame())) << i;
        EXPECT_GE(itemFrame(i).size.width, icon) << i;
    }
}

TEST_F(RecentZonesHead, FiveGamesShowTheFirstThreeAndATapOpensTheShownGameOnce) {
    head->setData(games(5));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(head->gameViews()[i]->isHidden());
        EXPECT_EQ(head->gameViews()[i]->nameLabel()->text(), "游戏" + std::to_string(i));
    }
    window->layoutIfNeeded();
    ASSERT_TRUE(PlatformTouchSimulator::tap(head->gameViews()[2]->iconImageButton()));
    EXPECT_EQ(opened, (std::vector<std::string>{"g2"}));

    // Refilled several times: a tap opens only the game the item shows.
    opened.clear();
    head->setData(zoneListGameModels({zoneListGame("a", "甲"), zoneListGame("b", "乙")}));
    head->setData(zoneListGameModels({zoneListGame("c", "丙"), zoneListGame("d", "丁")}));
    window->layoutIfNeeded();
    ASSERT_TRUE(PlatformTouchSimulator::tap(head->gameViews()[1]->iconImageButton()));
    EXPECT_EQ(opened, (std::vector<std::string>{"d"}));
    EXPECT_TRUE(head->gameViews()[2]->isHidden());
}

TEST_F(RecentZonesHead, AGameWithoutAnIconKeepsThePlaceholderAndNoGamesHideEveryItem) {
    Json game = zoneListGame("g", "无图标");
    game.erase("icon");
    head->setData(zoneListGameModels({game}));
    EXPECT_TRUE(head->gameViews()[0]->iconImageButton()->imageForState(UIControlStateNormal));

    head->setData({});
    for (const auto& item : head->gameViews()) EXPECT_TRUE(item->isHidden());
}

}  // namespace
