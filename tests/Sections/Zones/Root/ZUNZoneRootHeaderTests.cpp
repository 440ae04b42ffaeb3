#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNDirectionButton.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Zones/Root/ZUNSpecialAreaEntranceItemView.h"
#include "Sections/Zones/Root/ZUNSpecialAreaEntranceModel.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRoleView.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRootHeaderView.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRootModel.h"
#include "Sections/Zones/Root/ZUNSpecialEntranceView.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Model/JSONAdapter.h"

namespace {

CGFloat design(CGFloat n) {
    return ZUNStyleSheet::scaledLength(n);
}

CGFloat screenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

Json entranceJSON(int i) {
    return {{"name", "入口" + std::to_string(i)},
            {"background_color", "#7B8CC9"},
            {"mini_icon", "http://127.0.0.1:9/entrances/" + std::to_string(i) + ".png"},
            {"type", "web"},
            {"entry", {{"type", "article"}, {"params", {{"article_id", "a" + std::to_string(i)}}}}}};
}

ZUNSpecialEntranceView::Entrances entrances(int count) {
    ZUNSpecialEntranceView::Entrances list;
    for (int i = 0; i < count; ++i)
        list.push_back(JSONAdapter::modelOfClass<ZUNSpecialAreaEntranceModel>(entranceJSON(i)));
    return list;
}

class ZoneRootViews : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    std::shared_ptr<ZUNSpecialEntranceView> grid(int count) {
        auto view = std::make_shared<ZUNSpecialEntranceView>();
        window->addSubview(view);
        ConstraintBuilder::make(view, [this](ConstraintMaker& make) { make.leading().top().equalTo(window); });
        view->setEntrance(entrances(count));
        window->layoutIfNeeded();
        return view;
    }
    std::shared_ptr<UIWindow> window;
};

TEST_F(ZoneRootViews, EntranceRecordsTakeOnlyNonEmptyTextsForPictureAndColour) {
    struct Case {
        const char* name;
        Json icon;
        Json color;
        bool hasIcon;
        bool hasColor;
    };
    const Case cases[] = {
        {"both texts", "http://127.0.0.1:9/i.png", "#FF0000", true, true},
        {"colour without #", "http://127.0.0.1:9/i.png", "00FF00", true, true},
        {"empty texts", "", "", false, false},
        {"numbers", 3, 0xFF0000, false, false},
        {"nulls", nullptr, nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = {{"name", "攻略"}, {"mini_icon", c.icon}, {"background_color", c.color}};
        auto model = JSONAdapter::modelOfClass<ZUNSpecialAreaEntranceModel>(json);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->name, "攻略");
        EXPECT_EQ(model->iconURL.has_value(), c.hasIcon);
        EXPECT_EQ(model->color() != nullptr, c.hasColor);
        auto item = std::make_shared<ZUNSpecialAreaEntranceItemView>();
        item->setBgColor(model->color());
        EXPECT_EQ(item->button()->backgroundImageForState(UIControlStateNormal) != nullptr, c.hasColor);
    }
    auto model = JSONAdapter::modelOfClass<ZUNSpecialAreaEntranceModel>(Json{{"background_color", "#00FF00"}});
    ASSERT_TRUE(model && model->color());
    EXPECT_TRUE(model->color()->isEqual(*UIColor::colorWithRed(0, 1, 0, 1)));
}

TEST_F(ZoneRootViews, RootModelReadsRoleTypesURLsAndHeaderHeights) {
    struct RoleCase {
        Json value;
        long type;
    };
    const RoleCase roles[] = {
        {"login_required", 0}, {"no_game_data", 1}, {"no_role", 2}, {"has_role", 3}, {"vip", 2}, {"", 1}, {3, 1},
        {nullptr, 1}};
    for (const auto& c : roles) {
        SCOPED_TRACE(c.value.dump());
        auto model = JSONAdapter::modelOfClass<ZUNSpecialAreaRootModel>(Json{{"role", {{"type", c.value}}}});
        ASSERT_TRUE(model);
        EXPECT_EQ(model->roleType, c.type);
    }
    auto bare = JSONAdapter::modelOfClass<ZUNSpecialAreaRootModel>(Json::object());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->roleType, ZUNSpecialAreaRootModel::NoGameData);

    const Json answer = {{"status", "ok"},
                         {"role", {{"type", "has_role"}, {"icon", ""}}},
                         {"game_desc",
                          {{"icon", "http://127.0.0.1:9/g.png"},
                           {"name", "天空之城"},
                           {"zone_background", "http://127.0.0.1:9/bg.jpg"}}},
                         {"entrances", {entranceJSON(0), "not an entrance", entranceJSON(1)}},
                         {"tabs", {{{"name", "推荐"}, {"key", "rec"}}, 7, {{"name", "攻略"}}}}};
    auto model = JSONAdapter::modelOfClass<ZUNSpecialAreaRootModel>(answer);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->roleIconURL);
    EXPECT_EQ(model->gameIconURL->absoluteString(), "http://127.0.0.1:9/g.png");
    EXPECT_EQ(model->gameName, "天空之城");
    EXPECT_EQ(model->gameBackgroundURL->absoluteString(), "http://127.0.0.1:9/bg.jpg");
    EXPECT_EQ(model->entrances.size(), 2u);
    ASSERT_EQ(model->tabs.size(), 2u);
    EXPECT_EQ(model->tabs[1]["name"], "攻略");

    EXPECT_EQ(ZUNSpecialAreaRootModel::headerHeightForModel(nullptr), design(344));
    for (const auto& [count, n] :
         std::vector<std::pair<int, CGFloat>>{{0, 344}, {1, 428}, {3, 428}, {4, 540}, {7, 540}}) {
        ZUNSpecialAreaRootModel sized;
        sized.entrances = entrances(count);
        EXPECT_EQ(ZUNSpecialAreaRootModel::headerHeightForModel(&sized), design(n)) << count;
    }
}

TEST_F(ZoneRootViews, EntranceGridLaysOutUpToSixTilesInOneOrTwoRows) {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat W = screenWidth();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat g = css->lengthOfVerticalSpacing2();
    const CGFloat h = css->heightOfEntranceItem();
    struct Case {
        int entrances;
        std::size_t columns;
        std::size_t tiles;
    };
    const Case cases[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 2, 4}, {5, 3, 5}, {6, 3, 6}, {7, 3, 6}, {9, 3, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entrances);
        auto view = grid(c.entrances);
        ASSERT_EQ(view->itemViews().size(), c.tiles);
        EXPECT_EQ(ZUNSpecialEntranceView::numberOfColumns(static_cast<std::size_t>(c.entrances)), c.columns);
        const CGFloat w = (W - 2 * margin - static_cast<CGFloat>(c.columns - 1) * g) / static_cast<CGFloat>(c.columns);
        const bool twoRows = c.entrances >= 4;
        EXPECT_NEAR(view->frame().size.width, W - 2 * margin, 0.5);
        EXPECT_NEAR(view->frame().size.height, twoRows ? 2 * h + css->lengthOfHorizontalSpacing2() : h, 0.5);
        for (std::size_t i = 0; i < c.tiles; ++i) {
            const CGRect frame = view->itemViews()[i]->frame();
            EXPECT_NEAR(frame.size.width, w, 0.5) << i;
            EXPECT_NEAR(frame.size.height, h, 0.5) << i;
            EXPECT_NEAR(frame.origin.x, static_cast<CGFloat>(i % c.columns) * (w + g), 0.5) << i;
            EXPECT_NEAR(frame.origin.y, i < c.columns ? 0 : h + css->lengthOfHorizontalSpacing2(), 0.5) << i;
            EXPECT_EQ(view->itemViews()[i]->title(), "入口" + std::to_string(i));
        }
        view->removeFromSuperview();
    }
    // Five: the second row starts at the leading edge and leaves the trailing place empty.
    auto five = grid(5);
    EXPECT_LT(CGRectGetMaxX(five->itemViews()[4]->frame()), five->frame().size.width - 1);
}

TEST_F(ZoneRootViews, EntranceGridReplacesItsTilesAndReportsTapsOnlyToAnAction) {
    auto view = grid(4);
    const auto list = entrances(2);
    view->setEntrance(list);
    view->setEntrance(list);
    window->layoutIfNeeded();
    EXPECT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(view->itemViews().size(), 2u);

    EXPECT_TRUE(PlatformTouchSimulator::tap(view->itemViews()[1]->button()));  // no action: nothing
    std::vector<std::shared_ptr<ZUNSpecialAreaEntranceModel>> tapped;
    view->touchEntranceItemAction = [&](const auto& record) { tapped.push_back(record); };
    EXPECT_TRUE(PlatformTouchSimulator::tap(view->itemViews()[1]->button()));
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], list[1]);

    view->setEntrance({});
    EXPECT_TRUE(view->subviews().empty());
    runUntilIdle();
}

TEST_F(ZoneRootViews, PressingATileDimsItsTitleUntilThePressEnds) {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    auto item = std::make_shared<ZUNSpecialAreaEntranceItemView>(CGRectMake(0, 0, 200, 60));
    EXPECT_TRUE(item->titleLabel()->textColor()->isEqual(*css->colorOfLighterText()));
    item->button()->setHighlighted(true);
    EXPECT_TRUE(item->titleLabel()->textColor()->isEqual(*css->colorOfLessLightText()));
    item->button()->setHighlighted(false);
    EXPECT_TRUE(item->titleLabel()->textColor()->isEqual(*css->colorOfLighterText()));
    EXPECT_TRUE(item->clipsToBounds());
}

TEST_F(ZoneRootViews, RoleViewShowsEachStateAndCallsItsActionWithTheType) {
    struct Case {
        long type;
        std::optional<std::string> title;
        bool image;
        long placement;
        bool picture;
    };
    const Case cases[] = {
        {0, "登录查看角色", true, 3, false},  {1, "游戏数据穿越中", false, 3, false},
        {2, "尚未创建角色", false, 4, false}, {3, "角色信息", true, 0, true},
        {9, std::nullopt, false, 0, true},
    };
    auto role = std::make_shared<ZUNSpecialAreaRoleView>();
    window->addSubview(role);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        role->setType(c.type);
        EXPECT_EQ(role->type(), c.type);
        EXPECT_EQ(role->roleButton()->titleForState(UIControlStateNormal), c.title);
        EXPECT_EQ(role->roleButton()->layoutDirection(), c.placement);
        EXPECT_EQ(role->roleImageView()->isHidden(), !c.picture);
    }
    ConstraintBuilder::make(role, [this](ConstraintMaker& make) {
        make.leading().top().equalTo(window);
        make.width().equalTo(design(208));
    });
    window->layoutIfNeeded();
    EXPECT_EQ(role->roleImageView()->frame().size, CGSizeMake(design(52), design(52)));
    EXPECT_EQ(role->frame().size.height, design(52));
    EXPECT_EQ(role->roleButton()->frame().size.width, design(208));

    role->setType(2);
    EXPECT_TRUE(PlatformTouchSimulator::tap(role->roleButton()));  // no action: nothing
    std::vector<long> taps;
    role->touchRoleButtonAction = [&](long type) { taps.push_back(type); };
    EXPECT_TRUE(PlatformTouchSimulator::tap(role->roleButton()));
    EXPECT_EQ(taps, std::vector<long>{2});
    runUntilIdle();
}

TEST_F(ZoneRootViews, HeaderPictureStretchesWithTheHeaderAndStaysCentred) {
    const CGFloat W = screenWidth();
    struct Case {
        const char* name;
        int entrances;
        CGFloat headerDesign;
        CGFloat pictureHeight;  // points
        CGFloat pictureWidth;
    };
    const CGFloat B = design(400);
    const Case cases[] = {
        {"at rest, 4 entrances", 4, 540, design(400), W},
        {"at rest, 2 entrances", 2, 428, design(428) - design(4), (design(428) - design(4)) * W / B},
        {"at rest, none", 0, 344, design(400), W},
        {"pulled to 700, 4 entrances", 4, 700, design(700) - design(140), (design(700) - design(140)) * W / B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto header = std::make_shared<ZUNSpecialAreaRootHeaderView>(CGRectMake(0, 0, W, design(c.headerDesign)));
        window->addSubview(header);
        header->entranceView()->setEntrance(entrances(c.entrances));
        header->setNeedsLayout();
        header->layoutIfNeeded();
        const CGRect picture = header->bannerImageView()->frame();
        EXPECT_NEAR(picture.size.height, c.pictureHeight, 0.01);
        EXPECT_NEAR(picture.size.width, c.pictureWidth, 0.01);
        EXPECT_NEAR(picture.origin.x, (W - c.pictureWidth) / 2, 0.01);
        EXPECT_EQ(picture.origin.y, 0);
        const CGRect fade = header->gradientLayer()->frame();
        EXPECT_NEAR(fade.origin.y, design(144), 0.01);
        EXPECT_NEAR(fade.size.height, c.pictureHeight - design(144), 0.01);
        header->removeFromSuperview();
    }
    // Pulled to 700 the picture is about 1.4 screens wide, a fifth of a screen out on each side.
    auto header = std::make_shared<ZUNSpecialAreaRootHeaderView>(CGRectMake(0, 0, W, design(700)));
    window->addSubview(header);
    header->entranceView()->setEntrance(entrances(4));
    header->setNeedsLayout();
    header->layoutIfNeeded();
    EXPECT_NEAR(header->bannerImageView()->frame().size.width / W, 1.4, 0.01);
    EXPECT_NEAR(header->bannerImageView()->frame().origin.x / W, -0.2, 0.01);
}

TEST_F(ZoneRootViews, HeaderPlacesIconNameListButtonRoleAndGrid) {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat W = screenWidth();
    auto header = std::make_shared<ZUNSpecialAreaRootHeaderView>(CGRectMake(0, 0, W, design(540)));
    window->addSubview(header);
    header->entranceView()->setEntrance(entrances(4));
    header->layoutIfNeeded();
    const CGRect icon = header->gameIconButton()->frame();
    EXPECT_EQ(icon.origin.x, css->specialAreaGameIconToLeading());
    EXPECT_EQ(icon.origin.y, css->specialAreaGameIconToTop());
    EXPECT_EQ(icon.size, css->specialAreaGameIconSize());
    EXPECT_EQ(header->gameNameLabel()->text(), ZUNSpecialAreaRootHeaderView::kSampleGameName);
    EXPECT_NEAR(CGRectGetMaxY(header->gameNameLabel()->frame()),
                CGRectGetMidY(icon) - css->lengthOfVerticalSpacing4() / 2, 0.01);
    const CGRect list = header->gameListButton()->frame();
    EXPECT_NEAR(list.origin.y, CGRectGetMidY(icon) + css->lengthOfVerticalSpacing4() / 2, 0.01);
    EXPECT_NEAR(list.origin.x, header->gameNameLabel()->frame().origin.x, 0.01);
    EXPECT_EQ(header->gameListButton()->titleForState(UIControlStateNormal), "游戏列表");
    const CGRect role = header->roleView()->frame();
    EXPECT_NEAR(CGRectGetMaxX(role), W - css->lengthOfGlobalLeftRightMargin(), 0.01);
    EXPECT_NEAR(role.origin.y, design(62), 0.01);
    EXPECT_NEAR(role.size.width, design(208), 0.01);
    const CGRect grid = header->entranceView()->frame();
    EXPECT_NEAR(grid.origin.y, CGRectGetMaxY(icon) + css->specialAreaEntranceToTop(), 0.01);
    EXPECT_NEAR(CGRectGetMidX(grid), W / 2, 0.01);
}

}  // namespace
