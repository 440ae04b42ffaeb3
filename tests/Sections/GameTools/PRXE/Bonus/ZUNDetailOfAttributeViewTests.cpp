#include <gtest/gtest.h>

#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "PlatformTest.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeModel.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeView.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNPRXEPropertyDetailViewController.h"

namespace {

std::shared_ptr<ZUNDetailOfAttributeModel> prxeSummary(std::string arms) {
    auto summary = std::make_shared<ZUNDetailOfAttributeModel>();
    summary->speed = 15;
    summary->attack = 12000;
    summary->cost = 6;
    summary->arms = std::move(arms);
    summary->camp = ZUNDetailOfAttributeModel::kCampHint;
    summary->name = "三骑(加成属性：速度+3)";
    return summary;
}

std::vector<std::string> prxeValueTexts(const ZUNDetailOfAttributeView& view) {
    std::vector<std::string> texts;
    for (const auto& label : view.valueLabels()) texts.push_back(label->text());
    return texts;
}

class PRXEBonusView : public PlatformTest {
protected:
    std::shared_ptr<ZUNDetailOfAttributeView> laidOut(std::shared_ptr<ZUNDetailOfAttributeView> view) {
        view->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 400));
        view->layoutIfNeeded();
        return view;
    }
};

TEST_F(PRXEBonusView, RowsShowTheSummaryAndNoneShowsZerosAndNone) {
    auto view = laidOut(ZUNDetailOfAttributeView::initWithTitle("属性加成详情"));
    std::vector<std::string> keys;
    for (const auto& label : view->keyLabels()) keys.push_back(label->text());
    EXPECT_EQ(keys, (std::vector<std::string>{"速度", "攻城", "Cost", "兵种加成", "阵营加成", "称号加成"}));
    EXPECT_EQ(prxeValueTexts(*view), (std::vector<std::string>{"0", "0", "0.0", "无", "无", "无"}));

    view->setModel(prxeSummary("攻击提高 5%，速度提高5%，甲、乙享受加成"));
    EXPECT_EQ(prxeValueTexts(*view),
              (std::vector<std::string>{"15", "12000", "6.0", "攻击提高 5%，速度提高5%，甲、乙享受加成",
                                        ZUNDetailOfAttributeModel::kCampHint, "三骑(加成属性：速度+3)"}));
    view->setModel(nullptr);
    EXPECT_EQ(prxeValueTexts(*view), (std::vector<std::string>{"0", "0", "0.0", "无", "无", "无"}));
    view->setCost(2.26);
    EXPECT_EQ(view->costValueLabel()->text(), "2.3");
}

TEST_F(PRXEBonusView, WithoutATitleTheRowsStartBelowAThinHeader) {
    const auto& prxe = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const auto& list = ZUNCommentListStyleSheet::currentStyleSheet();
    for (auto view :
         {ZUNDetailOfAttributeView::initWithFrame(CGRectZero), ZUNDetailOfAttributeView::initWithTitle("")}) {
        laidOut(view);
        EXPECT_TRUE(view->headerView()->isHidden());
        EXPECT_DOUBLE_EQ(view->keyLabels()[0]->frame().origin.y, 0.1 + prxe->keyLabelToTop());
    }
    auto titled = laidOut(ZUNDetailOfAttributeView::initWithTitle("属性加成详情"));
    EXPECT_FALSE(titled->headerView()->isHidden());
    EXPECT_EQ(titled->headerTitleLabel()->text(), "属性加成详情");
    EXPECT_DOUBLE_EQ(titled->keyLabels()[0]->frame().origin.y, list->commentTitleViewHeight() + prxe->keyLabelToTop());
}

TEST_F(PRXEBonusView, ALongBonusTextWrapsAndMovesTheRowsBelow) {
    auto view = laidOut(ZUNDetailOfAttributeView::initWithTitle("属性加成详情"));
    view->setModel(prxeSummary("短"));
    const CGFloat shortHeight = view->getHeight();
    const CGFloat campTop = view->keyLabels()[4]->frame().origin.y;
    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "攻击提高 10%，速度提高10%，";
    view->setModel(prxeSummary(longText));
    const CGFloat grown =
        view->getValueLabelHeight(view->armsValueLabel()) - view->getValueLabelHeight(view->campValueLabel());
    EXPECT_GT(grown, 0);
    EXPECT_GT(view->getHeight(), shortHeight);
    EXPECT_GT(view->keyLabels()[4]->frame().origin.y, campTop);
    // Each row starts one spacing below the value above it.
    EXPECT_DOUBLE_EQ(view->keyLabels()[4]->frame().origin.y,
                     CGRectGetMaxY(view->armsValueLabel()->frame()) +
                         ZUNCommentListStyleSheet::currentStyleSheet()->lengthOfVerticalSpacing1());
}

class PRXEPropertyDetailPage : public PlatformTest {};

TEST_F(PRXEPropertyDetailPage, ShowsNoneRowsUntilTheSummaryArrives) {
    auto page = ZUNPRXEPropertyDetailViewController::initWithModel(nullptr);
    page->view()->setFrame(UIScreen::mainScreen()->bounds());
    page->view()->layoutIfNeeded();
    EXPECT_EQ(page->titlelabel()->text(), "属性加成详情");
    EXPECT_EQ(prxeValueTexts(*page->attributeView()), (std::vector<std::string>{"0", "0", "0.0", "无", "无", "无"}));
    EXPECT_TRUE(page->attributeView()->headerView()->isHidden());
    page->setModel(prxeSummary("攻击提高 10%，速度提高10%，甲、乙、丙享受加成"));
    EXPECT_EQ(page->attributeView()->speedValueLabel()->text(), "15");
    // The close button sits below the card.
    EXPECT_GT(page->closeButton()->frame().origin.y, CGRectGetMaxY(page->baseView()->frame()));
    EXPECT_EQ(page->closeButton()->superview(), page->view());
}

}  // namespace
