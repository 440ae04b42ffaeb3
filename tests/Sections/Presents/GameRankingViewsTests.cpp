// The game rankings' views from server data: text runs, rows, the category
// grid's tiles and the own-place header.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/NSAttributedString+Height.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Presents/Ranking/ZUNFlowLabelLayouter.h"
#include "Sections/Presents/Ranking/ZUNRankingListEntryViewController.h"
#include "Sections/Presents/Ranking/ZUNRankingListHeaderViewController.h"
#include "Sections/Presents/Ranking/ZUNRankingListTableViewCell.h"
#include "Sections/Presents/Ranking/ZUNRankingListViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// On a 720-point-wide screen every design length is its own value.
class RankingViewsOnDesignScreen : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformDevice::setScreen(CGSizeMake(720, 1280), 2);
    }
};

Json run(const std::string& text, const std::string& cls) {
    return Json{{"text", text}, {"class", cls}};
}

TEST_F(RankingViewsOnDesignScreen, RunStylesGiveFontSizeAndColour) {
    struct Case {
        const char* why;
        Json classStyle;  // null: the class has no style
        double size;
        bool bold;
        std::uint32_t rgb;
        double alpha;
    };
    // "bold": true selects the regular weight, anything else the bold one.
    const std::vector<Case> cases{
        {"large accent", {{"text-size", "large"}, {"text-color", "accent"}}, 36, true, 0x5591DE, 1},
        {"large accent, bold true",
         {{"text-size", "large"}, {"text-color", "accent"}, {"bold", true}},
         36,
         false,
         0x5591DE,
         1},
        {"no style", nullptr, 28, true, 0x101317, 0.6},
        {"tiny dim", {{"text-size", "tiny"}, {"text-color", "dim"}}, 24, true, 0x101317, 0.3},
        {"medium colored, bold false",
         {{"text-size", "medium"}, {"text-color", "colored"}, {"bold", false}},
         32,
         true,
         0xFF4C48,
         1},
        {"huge contrasted, bold 1",
         {{"text-size", "huge"}, {"text-color", "contrasted"}, {"bold", 1}},
         40,
         false,
         0x101317,
         1},
        {"small medium", {{"text-size", "small"}, {"text-color", "medium"}}, 28, true, 0x101317, 0.6},
        {"unknown names read as default", {{"text-size", "enormous"}, {"text-color", "pink"}}, 28, true, 0x101317, 0.6},
    };
    for (const auto& c : cases) {
        Json style = Json::object();
        if (!c.classStyle.is_null()) style["name"] = c.classStyle;
        ZUNFlowLabelLayouter layouter(style);
        auto text = layouter.stringWithData(Json::array({run("王者", "name")}));
        ASSERT_NE(text, nullptr) << c.why;
        ASSERT_EQ(text->string(), "王者") << c.why;
        const auto attributes = text->attributesAtIndex(0);
        auto font = NSAttributeValueForName(attributes, NSFontAttributeName).object<UIFont>();
        auto color = NSAttributeValueForName(attributes, NSForegroundColorAttributeName).object<UIColor>();
        ASSERT_TRUE(font && color) << c.why;
        EXPECT_DOUBLE_EQ(font->pointSize(), c.size) << c.why;
        EXPECT_EQ(font->isBold(), c.bold) << c.why;
        EXPECT_TRUE(*color == *colorWithHex(c.rgb, c.alpha)) << c.why;
        EXPECT_EQ(attributes.size(), 2u) << c.why;  // font and colour only
    }
}

TEST_F(RankingViewsOnDesignScreen, LinesJoinTheirRunsWithIndentsAndSkipWhatIsNoRun) {
    const Json style{{"name", {{"text-size", "large"}}}, {"lv", {{"text-color", "dim"}, {"margin_left", true}}}};
    ZUNFlowLabelLayouter layouter(style);
    auto text = layouter.stringWithData(
        Json::array({run("甲", "name"), run("Lv9", "lv"), 5, Json{{"class", "lv"}}, run("!", "name")}));
    ASSERT_NE(text, nullptr);
    // A run without text still brings its indent.
    EXPECT_EQ(text->string(), "甲   Lv9   !");
    // The indent is in the run's own font and colour.
    EXPECT_TRUE(text->attributesAtIndex(1) == text->attributesAtIndex(4));
    EXPECT_FALSE(text->attributesAtIndex(0) == text->attributesAtIndex(1));
    EXPECT_EQ(layouter.stringWithData(Json("not a line")), nullptr);
    EXPECT_EQ(layouter.stringWithData(Json::array())->length(), 0u);

    // A new style is read afresh: "lv" loses its indent and takes a size.
    layouter.setStyle(Json{{"lv", {{"text-size", "huge"}}}});
    text = layouter.stringWithData(Json::array({run("甲", "name"), run("Lv9", "lv")}));
    EXPECT_EQ(text->string(), "甲Lv9");
    EXPECT_EQ(text->attribute(NSFontAttributeName, 1).object<UIFont>(),
              ZUNFlowLabelLayouter::fontForStyle(Json{{"text-size", "huge"}}));
}

TEST_F(RankingViewsOnDesignScreen, LayingOutKeepsLabelsWhileTheLineCountStays) {
    ZUNFlowLabelLayouter layouter(Json::object());
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 300, 200));
    const auto lines = [](int n) {
        Json block = Json::array();
        for (int i = 0; i < n; ++i) block.push_back(Json::array({run("line" + std::to_string(i), "x")}));
        return block;
    };
    layouter.layoutView(container, lines(5));
    ASSERT_EQ(container->subviews().size(), 5u);
    const auto five = container->subviews();

    layouter.layoutView(container, lines(3));
    ASSERT_EQ(container->subviews().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(container->subviews()[i], five[i]);
    EXPECT_EQ(five[3]->superview(), nullptr);
    const auto chained = ConstraintBuilder::installedConstraints(container->subviews()[2]);

    Json again = lines(3);
    again[2] = Json::array({run("changed", "x")});
    layouter.layoutView(container, again);
    EXPECT_EQ(container->subviews()[2], five[2]);
    EXPECT_EQ(ConstraintBuilder::installedConstraints(container->subviews()[2]).size(), chained.size());
    auto label = std::dynamic_pointer_cast<UILabel>(container->subviews()[2]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->attributedText()->string(), "changed");
    EXPECT_DOUBLE_EQ(label->minimumScaleFactor(), 0.6);

    // The labels stack: the container's height follows them.
    container->layoutIfNeeded();
    EXPECT_GT(container->subviews()[1]->frame().origin.y, container->subviews()[0]->frame().origin.y);
}

TEST_F(RankingViewsOnDesignScreen, ABlockIsAsHighAsItsFirstLinesAndTheSpacing) {
    ZUNFlowLabelLayouter layouter(Json{{"big", {{"text-size", "huge"}}}, {"tiny", {{"text-size", "tiny"}}}});
    const Json block = Json::array({Json::array({run("大字", "big")}), Json::array({run("small\nsecond", "tiny")})});
    const double one = zun_estimatedHeight(*layouter.stringWithData(block[0]), 300, 1);
    const double two = zun_estimatedHeight(*layouter.stringWithData(block[1]), 300, 1);
    ASSERT_GT(one, two);
    EXPECT_DOUBLE_EQ(layouter.estimateHeightWithData(block, 300), one + two + 8);
    EXPECT_DOUBLE_EQ(layouter.estimateHeightWithData(Json::array(), 300), 0);
    EXPECT_DOUBLE_EQ(layouter.estimateHeightWithData(nullptr, 300), 0);
    EXPECT_DOUBLE_EQ(ZUNRemoteLayouter().estimateHeightWithData(block, 300), 44);
}

// Blocks are measured with one text refilled line after line: each line
// measures as its own text does, whatever the line before it held.
TEST_F(RankingViewsOnDesignScreen, EveryLineMeasuresAsItsOwnText) {
    ZUNFlowLabelLayouter layouter(Json{{"big", {{"text-size", "huge"}, {"text-color", "accent"}}},
                                       {"lv", {{"text-size", "tiny"}, {"margin_left", true}}},
                                       {"bold", {{"text-size", "small"}, {"bold", true}}}});
    const std::string wide(40, 'w');
    const Json lines = Json::array({
        Json::array({run("玩家一号", "big"), run("Lv 99", "lv"), run("一区 · 青龙", "bold"), run(wide, "lv")}),
        Json::array({run("甲", "lv")}),
        Json::array({run("ab\xE4\xB8", "big"), run("\xAD中", "lv")}),  // bytes that are no UTF-8 across two runs
        Json::array({run("", "lv")}),                                  // only the blanks
        Json::array(),
        Json::array({run("x", "unknown"), Json("no run"), Json{{"class", "big"}}}),
        Json::array({run(wide + " " + wide, "big"), run("tail", "bold")}),
        Json::array({run("短", "big")}),
    });
    const double spacing = 8;
    double sum = 0;
    for (const auto& line : lines) sum += zun_estimatedHeight(*layouter.stringWithData(line), 300, 1);
    EXPECT_DOUBLE_EQ(layouter.estimateHeightWithData(lines, 300), sum + spacing * (lines.size() - 1));
    for (const auto& line : lines) {
        SCOPED_TRACE(line.dump(-1, ' ', false, Json::error_handler_t::replace));
        EXPECT_EQ(layouter.estimateHeightWithData(Json::array({line}), 300),
                  zun_estimatedHeight(*layouter.stringWithData(line), 300, 1));
    }
}

std::shared_ptr<ZUNRankingListTableViewCell> makeCell() {
    return std::make_shared<ZUNRankingListTableViewCell>(UITableViewCellStyleDefault, std::string("row"));
}

Json row(Json extra) {
    Json data{{"order", "4"}, {"attributes", Json::array({Json::array({run("某人", "name")})})}};
    for (auto& [key, value] : extra.items()) data[key] = value;
    return data;
}

TEST_F(RankingViewsOnDesignScreen, RowsShowMedalsForThePodiumAndTextBelowIt) {
    auto cell = makeCell();
    cell->setRemoteData(row({{"order", "2"}}), Json::object());
    EXPECT_FALSE(cell->rankImageView()->isHidden());
    EXPECT_NE(cell->rankImageView()->image(), nullptr);
    EXPECT_TRUE(cell->rankLabel()->isHidden());
    cell->setRemoteData(row({{"order", "4"}}), Json::object());
    EXPECT_TRUE(cell->rankImageView()->isHidden());
    EXPECT_FALSE(cell->rankLabel()->isHidden());
    EXPECT_EQ(cell->rankLabel()->text(), "4");
    // A null row changes nothing.
    cell->setRemoteData(nullptr, Json::object());
    EXPECT_EQ(cell->rankLabel()->text(), "4");
}

TEST_F(RankingViewsOnDesignScreen, RowsKeepTheirRightFormWhileTheTypeStays) {
    auto cell = makeCell();
    const Json pictures{"http://127.0.0.1:1/a.png", "http://127.0.0.1:1/b.png", "http://127.0.0.1:1/c.png"};
    cell->setRemoteData(row({{"rank_value_type", "g4"}, {"rank_value_detail", pictures}}), Json::object());
    const auto g4 = cell->rightViewlayouter();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZUNRankingListTableViewCellRightViewG4Layouter>(g4));
    EXPECT_EQ(cell->rightView()->subviews().size(), 3u);
    cell->setRemoteData(row({{"rank_value_type", "g4"}, {"rank_value_detail", Json::array({pictures[0]})}}),
                        Json::object());
    EXPECT_EQ(cell->rightViewlayouter(), g4);
    EXPECT_EQ(cell->rightView()->subviews().size(), 1u);
    cell->setRemoteData(row({{"rank_value", "99万"}}), Json::object());
    ASSERT_TRUE(std::dynamic_pointer_cast<ZUNRankingListTableViewCellRightViewTextLayouter>(cell->rightViewlayouter()));
    auto label = std::dynamic_pointer_cast<UILabel>(cell->rightView()->viewWithTag(99));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "99万");
    EXPECT_EQ(cell->rightView()->subviews().size(), 1u);
}

TEST_F(RankingViewsOnDesignScreen, RowHeightsComeFromTheDataAlone) {
    using G4 = ZUNRankingListTableViewCellRightViewG4Layouter;
    using Text = ZUNRankingListTableViewCellRightViewTextLayouter;
    const Json three{"u1", "u2", "u3"};
    EXPECT_EQ(G4::estimateSizeForRightViewWithData(Json{{"rank_value_detail", three}}), CGSizeMake(256, 0));
    EXPECT_EQ(G4::estimateSizeForRightViewWithData(Json{{"rank_value_detail", Json::array()}}), CGSizeZero);
    EXPECT_EQ(Text::estimateSizeForRightViewWithData(Json{{"rank_value", "12"}}), CGSizeMake(100, 0));
    const CGSize twoLines = Text::estimateSizeForRightViewWithData(Json{{"rank_value", "12\n万"}});
    EXPECT_EQ(twoLines.width, 100);
    EXPECT_GT(twoLines.height, 0);

    // The icon's height and the margins at least, with or without icon.
    const double shortRow = ZUNRankingListTableViewCell::estimatedHeightForData(row({}), Json::object(), 720);
    EXPECT_EQ(shortRow, 80 + 2 * 32);
    EXPECT_EQ(ZUNRankingListTableViewCell::estimatedHeightForData(row({{"hide_icon", true}}), Json::object(), 720),
              80 + 2 * 32);
    // Many lines grow the row.
    Json lines = Json::array();
    for (int i = 0; i < 4; ++i) lines.push_back(Json::array({run("行", "name")}));
    EXPECT_GT(ZUNRankingListTableViewCell::estimatedHeightForData(row({{"attributes", lines}}), Json::object(), 720),
              shortRow);
}

// The grid on a 320-point screen: section insets 21/7, spacing 7.
class RankingGridTiles : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
    }
};

TEST_F(RankingGridTiles, TheTileWidthDecidesTheColumns) {
    struct Case {
        const char* why;
        Json width;  // null: no "ios_width"
        CGSize item;
        CGFloat lineSpacing;
    };
    const std::vector<Case> cases{
        {"300: one column", 300, CGSizeMake(305, 90), 11},
        {"140: two columns", 140, CGSizeMake(147, 43), 14},
        {"wider than the screen: one column", 900, CGSizeMake(305, 90), 11},
        {"0: one column", 0, CGSizeMake(305, 90), 11},
        {"missing: one column", nullptr, CGSizeMake(305, 90), 11},
        {"tiny: one column", 1, CGSizeMake(305, 90), 11},
        {"negative: one column", -50, CGSizeMake(305, 90), 11},
        {"not a number: one column", "wide", CGSizeMake(305, 90), 11},
    };
    for (const auto& c : cases) {
        Json params{{"game_code", "kdlw"}, {"categories", Json::array()}};
        if (!c.width.is_null()) params["ios_width"] = c.width;
        auto grid = ZUNRankingListEntryViewController::initWithEntryParams(params);
        grid->setupLayout();
        EXPECT_EQ(grid->flowLayout()->itemSize(), c.item) << c.why;
        EXPECT_EQ(grid->flowLayout()->minimumLineSpacing(), c.lineSpacing) << c.why;
    }
}

TEST_F(RankingGridTiles, ATapOpensThatCategorysRanking) {
    auto grid = ZUNRankingListEntryViewController::initWithEntryParams(Json{
        {"game_code", "kdlw"},
        {"ios_width", 140},
        {"categories", Json::array({{{"display", "周榜"}, {"value", "week"}, {"image", "http://127.0.0.1:1/w.png"}},
                                    {{"display", "无值"}}})}});
    auto navigation = UINavigationController::initWithRootViewController(grid);
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    runUntilIdle();
    auto collection = grid->collectionView();
    EXPECT_EQ(grid->numberOfItemsInSection(*collection, 0), 2);

    grid->didSelectItemAtIndexPath(*collection, NSIndexPath::indexPathForItem(0, 0));
    advance(1);  // the push's animation
    runUntilIdle();
    auto ranking = std::dynamic_pointer_cast<ZUNRankingListViewController>(navigation->topViewController());
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->title(), "周榜");
    EXPECT_EQ(ranking->gameCode(), "kdlw");
    EXPECT_EQ(ranking->category(), "week");
    EXPECT_TRUE(ranking->hidesBottomBarWhenPushed());

    // A category without value asks for the game's ranking without one.
    grid->didSelectItemAtIndexPath(*collection, NSIndexPath::indexPathForItem(1, 0));
    advance(1);
    runUntilIdle();
    ranking = std::dynamic_pointer_cast<ZUNRankingListViewController>(navigation->viewControllers().back());
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->category(), std::nullopt);
}

class RankingHeader : public PlatformTest {
protected:
    std::shared_ptr<ZUNRankingListHeaderViewController> loaded() {
        auto header = std::make_shared<ZUNRankingListHeaderViewController>();
        header->view();
        return header;
    }
};

TEST_F(RankingHeader, ChoosesItsStateFromTheOwnPlace) {
    auto header = loaded();
    EXPECT_TRUE(header->view()->isHidden());
    EXPECT_EQ(header->preferredHeight(), 0);

    // No place and nobody logged in: the login invitation.
    header->setData(Json{{"no_rank_text", "你还没有上榜"}}, Json::object(), "kdlw");
    EXPECT_FALSE(header->view()->isHidden());
    EXPECT_EQ(header->infoLabel()->text(), "赶快登录，说不定你的排名能惊呆小伙伴们");
    EXPECT_EQ(header->button()->titleForState(UIControlStateNormal), "登录");
    EXPECT_FALSE(header->button()->isHidden());
    EXPECT_TRUE(header->backgroundButton()->isHidden());
    const double textHeight = header->preferredHeight();
    EXPECT_GE(textHeight, 80 * 375.0 / 720 - 1);

    // Logged in, the ranked game is not the current zone game: the text alone.
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    header->setData(Json{{"no_rank_text", "你还没有上榜"}}, Json::object(), "kdlw");
    EXPECT_EQ(header->infoLabel()->text(), "你还没有上榜");
    EXPECT_TRUE(header->button()->isHidden());

    // An own row without an entry cannot be pressed; with one it can.
    header->setData(Json{{"icon", "http://127.0.0.1:1/me.png"}, {"attributes", Json::array()}}, Json::object(), "kdlw");
    EXPECT_TRUE(header->containerView()->isHidden());
    EXPECT_FALSE(header->headerImageView()->isHidden());
    EXPECT_TRUE(header->backgroundButton()->isHidden());
    header->setData(Json{{"icon", "x"}, {"entry", {{"type", "game"}}}}, Json::object(), "kdlw");
    EXPECT_FALSE(header->backgroundButton()->isHidden());
    EXPECT_TRUE(header->backgroundButton()->isEnabled());

    // Without css or game code it hides.
    header->setData(Json{{"icon", "x"}}, nullptr, "kdlw");
    EXPECT_TRUE(header->view()->isHidden());
    EXPECT_EQ(header->preferredHeight(), 0);
    header->setData(Json{{"icon", "x"}}, Json::object(), "");
    EXPECT_EQ(header->preferredHeight(), 0);
}

}  // namespace
