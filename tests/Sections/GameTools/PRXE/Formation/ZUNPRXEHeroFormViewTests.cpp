/*
 * Fills a formation view from slot lists and checks what its twelve slot views show, where they
 * are placed and what a tap reports. show() hands the view a model and runs the loop until idle,
 * because the records arrive by a later lookup in the installed game data. The first model creates
 * the slot views, so slot() can be used only after show(). Positions run from 1 to 12 in rows of
 * four, a general followed by three tactics, while frames and default names use indexes from 0.
 * The second fixture builds single views without game data.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../Model/PRXEGameDataFiles.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeaderView.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeroFormView.h"
#include "Sections/GameTools/PRXE/Formation/ZUNSingleLineLabel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEHeroFormModel.h"

namespace {

// Generals 1, 5 and 9 and tactics 900-902 in the game data.
void installFormationData() {
    PRXEGameDataFiles::installHeroes(Json::array({
        {{"id", 1}, {"name", "甲"}},
        {{"id", 5}, {"name", "乙"}},
        {{"id", 9}, {"name", ""}},
    }));
    PRXEGameDataFiles::installSkills(Json::array({
        {{"id", 900}, {"name", "甲之法"}},
        {{"id", 901}, {"name", "乙之法"}},
        {{"id", 902}, {"name", "丙之法"}},
    }));
}

// The id is passed on as given, string or number, since the lists mix both; pos counts from 1.
Json prxeSlot(Json id, long pos) {
    return {{"id", std::move(id)}, {"pos", pos}};
}

class PRXEHeroFormView : public PlatformTest {
protected:
    // The game data goes in before a list is shown, because the lookups read it. The view sits in
    // a key window so that simulated taps can reach its slots. initWithFrame can return null,
    // hence the assertion before the view is used.
    void SetUp() override {
        PlatformTest::SetUp();
        installFormationData();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        view = ZUNPRXEHeroFormView::initWithFrame(CGRectMake(0, 0, 300, 300));
        ASSERT_TRUE(view);
        window->addSubview(view);
    }

    // Shows the slot list and waits until every lookup has landed.
    void show(const Json& lineup) {
        auto model = std::make_shared<ZUNPRXEHeroFormModel>();
        model->setLineup(lineup);
        view->setHeroFormModel(model);
        runUntilIdle();
        view->layoutIfNeeded();
    }
    // Turns position 1 to 12 into index 0 to 11. The access is unchecked, and the vector is empty
    // until a first model has been set.
    std::shared_ptr<ZUNPRXEHeaderView> slot(long position) const {
        return view->heroHeaderViews()[static_cast<std::size_t>(position - 1)];
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNPRXEHeroFormView> view;
};

TEST_F(PRXEHeroFormView, AnEmptyListShowsPlaceholdersInEverySlot) {
    EXPECT_TRUE(view->heroHeaderViews().empty());
    show(Json::array());
    ASSERT_EQ(view->heroHeaderViews().size(), 12u);
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    for (long position = 1; position <= 12; ++position) {
        SCOPED_TRACE(position);
        auto header = slot(position);
        EXPECT_EQ(header->model(), nullptr);
        EXPECT_EQ(header->headerImageView()->image(), header->defaultImage());
        // Positions 1, 5 and 9 give remainder 0 and hold generals; the three positions after each
        // of them hold tactics.
        if ((position - 1) % 4 == 0) {
            auto general = std::dynamic_pointer_cast<ZUNPRXEHeroHeaderView>(header);
            ASSERT_TRUE(general);
            EXPECT_FALSE(general->tipsLabel()->isHidden());
            EXPECT_EQ(general->tipsLabel()->text(), "未配置");
            EXPECT_EQ(general->nameLabel()->text(), "");
        } else {
            ASSERT_TRUE(std::dynamic_pointer_cast<ZUNPRXESkillHeaderView>(header));
            EXPECT_EQ(header->name(), ZUNPRXEHeroFormView::getDefaultSkillNameAtIndex(position - 1));
            EXPECT_EQ(header->nameLabel()->textColor(), css->colorOfLessDarkText());
        }
    }
    // The argument is an index, not a position: 5 is position 6, the first tactic of the second
    // row, and 11 is position 12, the third tactic of the last row.
    EXPECT_EQ(ZUNPRXEHeroFormView::getDefaultSkillNameAtIndex(5), "战法一");
    EXPECT_EQ(ZUNPRXEHeroFormView::getDefaultSkillNameAtIndex(11), "战法三");
    ASSERT_EQ(view->campPositionLabels().size(), 3u);
    EXPECT_EQ(view->campPositionLabels()[1]->text(), "中\n军");
}

TEST_F(PRXEHeroFormView, FillsSlotsFromTheGameDataTheFirstEntryOfAPositionWinning) {
    // The entries are out of order on purpose, since pos alone decides the slot. Position 2 comes
    // twice: 900 is met first and stays, 901 is ignored. String and number ids both find their
    // record, while "77" finds none, so position 9 keeps its placeholder.
    show(Json::array({prxeSlot("5", 5), prxeSlot(900, 2), prxeSlot("1", 1), prxeSlot("901", 2), prxeSlot("77", 9),
                      prxeSlot("902", 12)}));
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    auto camp = std::dynamic_pointer_cast<ZUNPRXEHeroHeaderView>(slot(1));
    ASSERT_TRUE(camp->heroModel());
    EXPECT_EQ(camp->nameLabel()->text(), "甲");
    EXPECT_TRUE(camp->tipsLabel()->isHidden());
    EXPECT_EQ(camp->nameLabel()->backgroundColor(), css->heroBackgroundColor());
    EXPECT_EQ(std::dynamic_pointer_cast<ZUNPRXESkillHeaderView>(slot(2))->skillModel()->identifier, 900);
    EXPECT_EQ(slot(2)->name(), "甲之法");
    EXPECT_EQ(slot(2)->nameLabel()->textColor(), css->colorOfDarkText());
    EXPECT_EQ(slot(3)->model(), nullptr);
    EXPECT_EQ(slot(5)->name(), "乙");
    // A general not in the game data looks empty.
    EXPECT_EQ(slot(9)->model(), nullptr);
    EXPECT_FALSE(std::dynamic_pointer_cast<ZUNPRXEHeroHeaderView>(slot(9))->tipsLabel()->isHidden());
    EXPECT_EQ(slot(12)->name(), "丙之法");

    // A second list reuses the slot views and empties what it leaves empty.
    const auto views = view->heroHeaderViews();
    show(Json::array({prxeSlot("9", 9)}));
    // Compares the pointers, so the slots must be the very same objects and not equal new ones.
    EXPECT_EQ(view->heroHeaderViews(), views);
    EXPECT_EQ(slot(1)->model(), nullptr);
    EXPECT_EQ(slot(2)->model(), nullptr);
    EXPECT_EQ(slot(2)->name(), "战法一");
    // A general whose name is empty keeps a clear strip.
    ASSERT_TRUE(slot(9)->model());
    EXPECT_EQ(slot(9)->nameLabel()->backgroundColor(), UIColor::clearColor());
}

TEST_F(PRXEHeroFormView, TheLatestListWinsOverLookupsStillUnderWay) {
    auto first = std::make_shared<ZUNPRXEHeroFormModel>();
    first->setLineup(Json::array({prxeSlot("1", 1)}));
    view->setHeroFormModel(first);  // its lookup is still under way
    // No loop runs between the two models, so general 1 is still being looked up when this list
    // arrives. show() then lets both lookups finish; a late answer for the first list that was not
    // dropped could put "甲" into slot 1.
    show(Json::array({prxeSlot("5", 1)}));
    EXPECT_EQ(slot(1)->name(), "乙");
}

TEST_F(PRXEHeroFormView, ATapReportsThePositionOfTheSlotsRecord) {
    show(Json::array({prxeSlot("1", 1), prxeSlot(901, 7), prxeSlot("5", 5)}));
    std::vector<std::int64_t> tapped;
    ASSERT_TRUE(PlatformTouchSimulator::tap(slot(1)));  // no block: nothing happens
    view->setTouchHeroBlock([&](std::int64_t position) { tapped.push_back(position); });
    // Slots 1 and 7 hold records and report their positions. Slot 3 was given no entry, so its tap
    // still calls the block, but with -1.
    for (long position : {1L, 7L, 3L}) ASSERT_TRUE(PlatformTouchSimulator::tap(slot(position)));
    EXPECT_EQ(tapped, (std::vector<std::int64_t>{1, 7, -1}));
}

TEST_F(PRXEHeroFormView, GridGeometryFollowsTheDefaultImages) {
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const CGFloat H = ZUNPRXEHeroHeaderView::classDefaultImage()->size().width;
    const CGFloat S = ZUNPRXESkillHeaderView::classDefaultImage()->size().width;
    const CGFloat W = css->campLabelWidth() + css->heroImageViewToCampLabel();
    view->setSeperatorWidth(6);
    // Index 4 is row 1, column 0: one row height plus the separator down, and to the right of the
    // camp label and its gap.
    EXPECT_TRUE(CGRectEqualToRect(view->frameForIndex(4), CGRectMake(W, H + 6, H, H)));
    // Index 11 is row 2, column 3. Two tactic widths with their gaps precede it after the general,
    // and the tactic cell is S wide but as high as the general, H.
    EXPECT_TRUE(CGRectEqualToRect(view->frameForIndex(11), CGRectMake(W + H + css->skillImageViewToHeroImageView() +
                                                                          2 * (S + css->skillImageViewBetween()),
                                                                      2 * (H + 6), S, H)));
    EXPECT_TRUE(
        CGRectEqualToRect(view->campLabelframeForIndex(2), CGRectMake(0, 2 * (H + 6), css->campLabelWidth(), H)));
    // A 300 by 200 frame is refused with null, yet the zero frame below is accepted, so callers
    // may create the view before its size is known.
    EXPECT_EQ(ZUNPRXEHeroFormView::initWithFrame(CGRectMake(0, 0, 300, 200)), nullptr);
    EXPECT_TRUE(ZUNPRXEHeroFormView::initWithFrame(CGRectZero));
    EXPECT_EQ(view->backgroundImageViews()[4]->image(), ZUNPRXEHeroHeaderView::classDefaultImage());
    EXPECT_EQ(view->backgroundImageViews()[5]->image(), nullptr);

    // animateToBlur reaches slot views made after it changed, not earlier ones.
    view->setAnimateToBlur(false);
    show(Json::array());
    EXPECT_FALSE(slot(1)->animateToBlurryImage);
    view->setAnimateToBlur(true);
    EXPECT_FALSE(slot(1)->animateToBlurryImage);
}

class PRXESlotViews : public PlatformTest {};

TEST_F(PRXESlotViews, PressingDarkensTheUncoveredPartOnlyOfASlotWithARecord) {
    auto general = ZUNPRXEHeroHeaderView::initWithFrame(CGRectMake(0, 0, 80, 80));
    general->setModel(nullptr);
    general->setHighlighted(true);
    EXPECT_TRUE(general->highlightedLayer()->isHidden());

    auto record = std::make_shared<ZUNPRXEGeneralModel>();
    record->name = "甲";
    general->setModel(record);
    // Layout has to run first, because the highlight and the name strip are compared by their
    // frames.
    general->layoutIfNeeded();
    general->setHighlighted(true);
    EXPECT_FALSE(general->highlightedLayer()->isHidden());
    EXPECT_TRUE(CGRectEqualToRect(general->highlightedLayer()->frame(), general->uncoveredAreaFrame()));
    EXPECT_EQ(CGRectGetMaxY(general->uncoveredAreaFrame()), CGRectGetMinY(general->nameLabel()->frame()));
    general->setHighlighted(false);
    EXPECT_TRUE(general->highlightedLayer()->isHidden());
}

TEST_F(PRXESlotViews, FramedLabelShowsItsTextAsGiven) {
    auto label = ZUNSingleLineLabel::initWithFrame(CGRectMake(0, 0, 40, 80));
    for (bool vertical : {true, false}) {
        label->setIsVerical(vertical);
        label->setText("中\n军");
        EXPECT_EQ(label->label()->text(), "中\n军");
        label->setText("中军");
        EXPECT_EQ(label->label()->text(), "中军");
    }
    label->setText("");
    // An empty text is stored as no text at all, so readers get nullopt here and not an empty
    // string.
    EXPECT_EQ(label->label()->text(), std::nullopt);
    label->layoutIfNeeded();
    EXPECT_TRUE(CGRectEqualToRect(label->outsideView()->frame(), label->bounds()));
    EXPECT_LT(label->insideView()->frame().size.width, label->bounds().size.width);
    // Frames are drawn over the text.
    ASSERT_EQ(label->subviews().size(), 3u);
    EXPECT_EQ(label->subviews()[0], label->label());
    EXPECT_EQ(label->subviews()[2], label->insideView());
}

}  // namespace
