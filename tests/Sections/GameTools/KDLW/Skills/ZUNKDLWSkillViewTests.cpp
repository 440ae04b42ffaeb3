#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/StyleSheets/Areas/ZUNKDLWSkillStyleSheet.h"
#include "KDLWSkillDocument.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillTableViewCell.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillView.h"
#include "Support/Model/JSONAdapter.h"

namespace {

const std::shared_ptr<UIColor>& orange() {
    static const auto color = UIColor::orangeColor();
    return color;
}

std::shared_ptr<ZUNKDLWSkillModel> skillFrom(const Json& json) {
    auto skill = JSONAdapter::modelOfClass<ZUNKDLWSkillModel>(json);
    if (skill && skill->color == "orange") skill->colorData = orange();
    return skill;
}

class KDLWSkillView : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        view = ZUNKDLWSkillView::initWithFrame(CGRectMake(0, 0, 375, 300));
        window->addSubview(view);
    }
    void show(const Json& json, bool collapsed) {
        view->setSkillModel(skillFrom(json), collapsed);
        view->setFrame(CGRectMake(0, 0, 375, ZUNKDLWSkillView::estimatedHeight(view->skillModel(), collapsed, 375)));
        window->layoutIfNeeded();
    }
    std::string description() const {
        auto text = view->firstLabelView()->text();
        return text ? text->string() : std::string();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNKDLWSkillView> view;
};

const Json kTwoParagraphs =
    kdlwSkill("烈焰斩", "orange", "主动",
              kdlwFacts({Json::array({"类别", "伤害"}), Json::array({"消耗", "3"}), Json::array({"类型", "物理"})}),
              {"短。", "第二段。"});
const Json kOneParagraph = kdlwSkill("坚守", "purple", "被动", kdlwFacts({Json::array({"目标", "自身"})}), {"短。"});

TEST_F(KDLWSkillView, ShowsTheSkillsFactsNameAndGlowColour) {
    EXPECT_FALSE(view->skillModel());
    show(kTwoParagraphs, true);
    EXPECT_EQ(view->nameLabel()->text(), "烈焰斩");
    EXPECT_EQ(view->nameLabel()->textColor(), orange());
    EXPECT_EQ(view->headerImageBorderView()->borderColor(), orange());
    EXPECT_EQ(view->tagTitleLabel()->text(), "类别");
    EXPECT_EQ(view->costTitleLabel()->text(), "消耗");
    EXPECT_EQ(view->targetTitleLabel()->text(), "目标");
    EXPECT_EQ(view->typeTitleLabel()->text(), "类型");
    EXPECT_EQ(view->tagLabel()->text(), "伤害");
    EXPECT_EQ(view->costLabel()->text(), "3");
    EXPECT_EQ(view->typeLabel()->text(), "物理");
    // No "目标" in the data: an empty value beside its title.
    EXPECT_TRUE(view->targetLabel()->text().value_or("").empty());
    EXPECT_TRUE(view->layer()->shouldRasterize());

    // A null skill changes nothing.
    view->setSkillModel(nullptr, false);
    EXPECT_EQ(view->nameLabel()->text(), "烈焰斩");
}

TEST_F(KDLWSkillView, CollapsedShowsTheFirstParagraphExpandedAllOfThem) {
    struct Case {
        const char* name;
        Json skill;
        bool collapsed;
        std::string text;
        bool mustShowButton;
    } cases[] = {
        {"two, collapsed", kTwoParagraphs, true, "短。", true},
        {"two, expanded", kTwoParagraphs, false, "短。\n第二段。", false},
        {"one, collapsed", kOneParagraph, true, "短。", false},
        {"none", kdlwSkill("寒冰", "blue", "被动", Json::array(), Json::array()), true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = ZUNKDLWSkillView::initWithFrame(CGRectMake(0, 0, 375, 300));
        window->addSubview(view);
        show(c.skill, c.collapsed);
        EXPECT_EQ(description(), c.text);
        EXPECT_EQ(view->collapsed(), c.collapsed);
        EXPECT_EQ(view->firstLabelView()->expanded(), !c.collapsed);
        EXPECT_EQ(view->firstLabelView()->mustShowButtonWhenNotExpanded(), c.mustShowButton);
    }
}

TEST_F(KDLWSkillView, TheExpandControlReportsAndLeavesTheStateToTheOwner) {
    show(kTwoParagraphs, true);
    std::vector<ZUNKDLWSkillView*> reported;
    view->setCollapseButtonTouchedBlock(
        [&](const std::shared_ptr<ZUNKDLWSkillView>& touched) { reported.push_back(touched.get()); });
    ASSERT_FALSE(view->firstLabelView()->button()->isHidden());
    // A tap anywhere on the block (here on the name) works the control.
    ASSERT_TRUE(PlatformTouchSimulator::tap(view->nameLabel()));
    runUntilIdle();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], view.get());
    EXPECT_TRUE(view->collapsed());
    EXPECT_EQ(description(), "短。");
    // The owner decides.
    view->setSkillModel(view->skillModel(), false);
    EXPECT_EQ(description(), "短。\n第二段。");
}

// The name's label is as high as its line (the sheet's height is lower than
// the font's), and the right column starts past the wider of the two left
// values: a long target does not run under the "类型" title.
TEST_F(KDLWSkillView, TheNameHoldsItsLineAndALongTargetPushesTheRightColumn) {
    show(kdlwSkill("烈焰斩", "orange", "主动",
                   kdlwFacts({Json::array({"类别", "伤害"}), Json::array({"消耗", "3"}),
                              Json::array({"目标", "敌军单体"}), Json::array({"类型", "物理"})}),
                   {"对敌军单体造成一次火焰伤害。"}),
         true);
    const auto& css = ZUNKDLWSkillStyleSheet::currentStyleSheet();
    EXPECT_GE(view->nameLabel()->frame().size.height, std::ceil(css->fontOfH3()->lineHeight()));
    const CGFloat gap = css->skillViewInfoLabelRightMargin();
    EXPECT_GE(view->typeTitleLabel()->frame().origin.x, CGRectGetMaxX(view->targetLabel()->frame()) + gap - 0.5);
    EXPECT_EQ(view->costTitleLabel()->frame().origin.x, view->typeTitleLabel()->frame().origin.x);
    // With a short target the column keeps its place after the category.
    show(kTwoParagraphs, true);
    EXPECT_DOUBLE_EQ(view->costTitleLabel()->frame().origin.x, CGRectGetMaxX(view->tagLabel()->frame()) + gap);
}

TEST_F(KDLWSkillView, EstimatedHeightsFollowTheSheetAndTheText) {
    const auto& css = ZUNKDLWSkillStyleSheet::currentStyleSheet();
    const CGFloat name = std::max(css->skillViewNameLabelSize().height, std::ceil(css->fontOfH3()->lineHeight()));
    const CGFloat fixed = 2 * css->skillViewTopBottomMargin() + name + 2 * css->skillViewTitleLabelOuterMargin() +
                          css->skillViewTitleLabelInnerMargin() + 2 * css->skillViewTitleLabelSize().height;
    auto none = skillFrom(kdlwSkill("寒冰", "blue", "被动", Json::array(), Json::array()));
    auto two = skillFrom(kTwoParagraphs);
    EXPECT_EQ(ZUNKDLWSkillView::estimatedHeight(nullptr, true, 375), 0);
    EXPECT_EQ(ZUNKDLWSkillView::estimatedHeight(two, true, 0), 0);
    EXPECT_EQ(ZUNKDLWSkillView::estimatedHeight(none, true, 375), fixed);
    const CGFloat collapsed = ZUNKDLWSkillView::estimatedHeight(two, true, 375);
    const CGFloat expanded = ZUNKDLWSkillView::estimatedHeight(two, false, 375);
    EXPECT_GT(collapsed, fixed);
    EXPECT_GT(expanded, collapsed);
    EXPECT_EQ(ZUNKDLWSkillTableViewCell::estimatedHeight(two, false, 375), expanded);
    EXPECT_EQ(ZUNKDLWSkillView::descLabelWidthForWidth(375), 375 - 2 * css->lengthOfGlobalLeftRightMargin() -
                                                                 css->skillViewHeaderRightMargin() -
                                                                 css->skillViewHeaderSize());
}

TEST_F(KDLWSkillView, TheGlowFadesFromTheEdgesTowardsTheMiddle) {
    auto glow = std::make_shared<ZUNKDLWSkillHeaderImageBorderView>(CGRectMake(0, 0, 60, 60));
    glow->setBorderColor(UIColor::redColor());
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(60, 60), false, 1);
    glow->drawRect(glow->bounds());
    auto context = UIGraphicsGetCurrentContext();
    ASSERT_TRUE(context);
    const auto corner = context->pixelAt(1, 1);
    const auto edge = context->pixelAt(30, 1);
    const auto middle = context->pixelAt(30, 30);
    UIGraphicsEndImageContext();
    EXPECT_GT(corner[3], 200);
    EXPECT_GT(corner[0], 200);
    EXPECT_GT(edge[3], 100);
    EXPECT_EQ(middle[3], 0);
}

TEST_F(KDLWSkillView, TheCellPassesItsSkillToItsView) {
    ZUNKDLWSkillTableViewCell cell(UITableViewCellStyleDefault, std::string("Skill Cell"));
    auto skill = skillFrom(kOneParagraph);
    cell.setSkillModel(skill, false);
    EXPECT_EQ(cell.skillModel(), skill);
    EXPECT_FALSE(cell.collapsed());
    bool touched = false;
    cell.setCollapseButtonTouchedBlock([&](const std::shared_ptr<ZUNKDLWSkillView>&) { touched = true; });
    ASSERT_TRUE(cell.collapseButtonTouchedBlock());
    cell.collapseButtonTouchedBlock()(cell.skillView());
    EXPECT_TRUE(touched);
    EXPECT_EQ(cell.selectionStyle(), UITableViewCellSelectionStyleNone);
}

}  // namespace
