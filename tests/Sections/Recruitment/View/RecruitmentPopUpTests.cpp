/*
 * Puts tip boxes, choice lists and badges through their layout, taps and removal in a test window.
 * showTips() and showItems() place the view in the window themselves, and current() gives the one
 * on show until it leaves. Frames are read after layoutIfNeeded(), queued work is run after a tap,
 * and the list's slide is stepped with advance(). Callbacks append to vectors, so the tests check
 * how many answers came as well as which.
 */
#include <gtest/gtest.h>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextView.h"
#include "PlatformTest.h"
#include "RecruitmentTestWindow.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/View/BadgeLabel.h"
#include "Sections/Recruitment/View/HRListView.h"
#include "Sections/Recruitment/View/HRTipsView.h"

namespace {

// Each test starts with a window of its own. The choice list layout test asks for further windows
// of other heights and stores them in app, replacing this one.
class RecruitmentPopUpTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
    }
    std::shared_ptr<RecruitmentTestAppDelegate> app;
};

// The height grows from what the box holds. A question with an icon and an empty sub-title needs
// 30 + 30 + 10 + 40 = 110; one line of sub-title adds its own height and 10 more. The
// 600-character text is held to 110, which brings the box to exactly 220, the upper limit checked
// for each case.
TEST_F(RecruitmentPopUpTest, TipBoxGrowsWithItsSubTitleAndCarriesTheTypesButtons) {
    const std::string line = "简历已保存";
    const std::string longText(600, 'x');
    // Measured with the app's shared font at a width of 238, so the expected height follows the
    // font and is not a fixed number.
    const double lineHeight = Functions::sizeForText(line, 238, HRResource::share()->font).height;
    struct Case {
        const char* name;
        int type;
        // Both no value and an empty string occur in the cases; neither adds any height for a
        // sub-title.
        std::optional<std::string> subTips;
        double boxHeight;
        bool icon;
        bool cancelShown;
        const char* okTitle;
    };
    const Case cases[] = {
        {"information without sub-title", 0, std::nullopt, 90, false, false, "关闭"},
        {"success with one line", 1, line, 30 + 30 + lineHeight + 10 + 10 + 40, true, false, "关闭"},
        {"long sub-title is capped", 2, longText, 30 + 30 + 110 + 10 + 40, true, false, "关闭"},
        {"question", 5, std::string(), 30 + 30 + 10 + 40, true, true, "确定"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tip = HRTipsView::showTips("标题", c.subTips, c.type);
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->superview(), app->mainWindow);
        tip->layoutIfNeeded();
        const CGRect box = tip->containerView()->frame();
        EXPECT_NEAR(box.size.height, c.boxHeight, 1e-6);
        EXPECT_LE(box.size.height, 220);
        EXPECT_EQ(box.size.width, 250);
        // The box is centred on the window's height whatever its own height is, so a longer
        // sub-title makes it grow both up and down.
        EXPECT_NEAR(CGRectGetMidY(box), 667 / 2.0, 1e-6);
        EXPECT_EQ(static_cast<bool>(tip->icon()), c.icon);
        if (c.icon) {
            EXPECT_NEAR(CGRectGetMidY(tip->iconIv()->frame()), box.origin.y, 1e-6) << "half above the box";
        }
        EXPECT_EQ(tip->cancelButton()->isHidden(), !c.cancelShown);
        EXPECT_EQ(tip->okButton()->currentTitle(), c.okTitle);
        // The confirm button takes the full 250 points when it is alone and half, 125, when the
        // cancel button shares the row.
        EXPECT_EQ(tip->okButton()->frame().size.width, c.cancelShown ? 125 : 250);
    }
}

// Answers are 0 for cancel or the first custom button, 1 for confirm or the second, and -1 for a
// tap outside. The point (5, 5) is outside because a 250-point box centred in a 375-point window
// starts at x 62.5.
TEST_F(RecruitmentPopUpTest, TipAnswersByButtonOrOutsideTapThenLeaves) {
    struct Case {
        const char* name;
        int type;
        std::vector<std::string> titles;
        std::function<void(HRTipsView&)> act;
        long answer;
    };
    const Case cases[] = {
        {"question cancel", 5, {}, [](HRTipsView& t) { PlatformTouchSimulator::tap(t.cancelButton()); }, 0},
        {"question confirm", 5, {}, [](HRTipsView& t) { PlatformTouchSimulator::tap(t.okButton()); }, 1},
        {"first custom", 1, {"取消", "确认"}, [](HRTipsView& t) { PlatformTouchSimulator::tap(t.customButton(0)); }, 0},
        {"second custom",
         1,
         {"取消", "确认"},
         [](HRTipsView& t) { PlatformTouchSimulator::tap(t.customButton(1)); },
         1},
        {"outside the box", 3, {}, [](HRTipsView&) { PlatformTouchSimulator().tap(CGPointMake(5, 5)); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<long> answers;
        auto tip = HRTipsView::showTips("确认投递？", std::nullopt, c.titles, c.type,
                                        [&answers](long answer) { answers.push_back(answer); });
        tip->layoutIfNeeded();
        c.act(*tip);
        runUntilIdle();
        // Comparing the whole vector also fails if the callback ran twice or not at all.
        EXPECT_EQ(answers, std::vector<long>{c.answer});
        EXPECT_FALSE(tip->superview());
        // The tip must give up its place as the current one as well as leave the window.
        EXPECT_FALSE(HRTipsView::current());
    }
}

// Custom titles replace the standard confirm button, and the two halves of 125 points fill the
// 250-point box. The first button has a white background, the second the app's button colour.
TEST_F(RecruitmentPopUpTest, TwoCustomButtonsSplitTheRowWithTheFirstInTheCancelLook) {
    auto tip = HRTipsView::showTips("选择", std::nullopt, {"取消", "确认"}, 1, nullptr);
    tip->layoutIfNeeded();
    auto first = tip->customButton(0);
    auto second = tip->customButton(1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(tip->okButton()->isHidden());
    EXPECT_EQ(first->frame().size.width, 125);
    EXPECT_EQ(second->frame().origin.x, 125);
    EXPECT_EQ(*first->backgroundColor(), *UIColor::whiteColor());
    EXPECT_EQ(*second->backgroundColor(), *HRResource::share()->buttonColor());
    // A tap inside the box, off the buttons, answers nothing.
    PlatformTouchSimulator::tap(tip->tipsLab());
    // No callback was given, so the tip still being in the window is the sign that the tap did
    // nothing.
    runUntilIdle();
    EXPECT_EQ(tip->superview(), app->mainWindow);
}

// The icon name depends on the type and on the app name: one app gets names ending in _kbtr, the
// other the plain ones. Type 0 has no icon, and the unlisted type 9 falls back to a plain name
// even for the first app.
TEST_F(RecruitmentPopUpTest, IconsFollowTheHostApp) {
    struct Case {
        int type;
        const char* appName;
        std::optional<std::string> icon;
    };
    const Case cases[] = {
        {0, "corvaneGame", std::nullopt},
        {1, "corvaneGame", "tips_gou_kbtr"},
        {3, "corvaneGame", "tips_shibai_kbtr"},
        {4, "corvaneGame", "tips_shoucang_kbtr"},
        {5, "corvaneGame", "tips_question_kbtr"},
        {9, "corvaneGame", "tips_shibai"},
        {1, "lockpip", "tips_gou"},
        {5, "lockpip", "tips_question"},
    };
    for (const auto& c : cases) EXPECT_EQ(HRTipsView::iconNameForType(c.type, c.appName), c.icon) << c.type;
}

// Showing a second tip removes the first without calling its callback, so being replaced does not
// count as an answer.
TEST_F(RecruitmentPopUpTest, NewTipTakesTheOneBeforeOffTheWindow) {
    std::vector<long> answers;
    auto first = HRTipsView::showTips("一", std::nullopt, {}, 1, [&answers](long a) { answers.push_back(a); });
    auto second = HRTipsView::showTips("二", std::nullopt, 2);
    EXPECT_FALSE(first->superview()) << "no orphan left covering the window";
    EXPECT_EQ(second->superview(), app->mainWindow);
    EXPECT_EQ(HRTipsView::current(), second);
    EXPECT_TRUE(answers.empty());
    second->layoutIfNeeded();
    PlatformTouchSimulator::tap(second->okButton());
    runUntilIdle();
    EXPECT_FALSE(second->superview());
    // Looks through all the window's subviews, because current() alone would not reveal a tip that
    // had been left behind.
    for (const auto& view : app->mainWindow->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<HRTipsView>(view));
}

// Counts above 99 show "99" with a separate plus label, so 99 has no plus and 100 has one. Zero
// hides the badge, and a negative value is stored as 0 and hides it too.
TEST_F(RecruitmentPopUpTest, BadgeShowsCountsAndHearsOnlyItsOwnNotification) {
    struct Case {
        std::int64_t value;
        bool hidden;
        const char* text;
        bool plus;
    };
    const Case cases[] = {{5, false, "5", false},   {99, false, "99", false}, {100, false, "99", true},
                          {250, false, "99", true}, {0, true, "0", false},    {-3, true, "0", false}};
    auto badge = BadgeLabel::initWithFrame(CGRectMake(0, 0, 30, 16));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        badge->setValue(c.value);
        EXPECT_EQ(badge->isHidden(), c.hidden);
        EXPECT_EQ(badge->text(), c.text);
        EXPECT_EQ(!badge->plusLabel()->isHidden(), c.plus);
        EXPECT_GE(badge->value(), 0);
    }
    badge->Id = "applications";
    auto other = BadgeLabel::initWithFrame(CGRectMake(0, 0, 30, 16));
    other->Id = "messages";
    other->setValue(2);
    // This badge has no Id and must keep its 0 when a notification names another one.
    auto unnamed = BadgeLabel::initWithFrame(CGRectMake(0, 0, 30, 16));
    // The value travels as the string "7" and must arrive as the number 7 in the badge whose Id
    // matches.
    NSNotificationCenter::defaultCenter()->postNotificationName(
        BadgeLabel::kBadgeLabelUpdateNotificationName, nullptr,
        Json{{BadgeLabel::kBadgeLabelIdKey, "applications"}, {BadgeLabel::kBadgeLabelValueKey, "7"}});
    EXPECT_EQ(badge->value(), 7);
    EXPECT_EQ(other->value(), 2);
    EXPECT_EQ(unnamed->value(), 0);
    badge->layoutIfNeeded();
    // Half the badge's height of 16, which makes its ends round.
    EXPECT_EQ(badge->layer()->cornerRadius(), 8);
}

// Rows are 44 points high, and the list shows them all unless that passes 0.6 of the window's
// height less 98. At 568 points seven rows want 308 but the limit is 242.8; at 480 it is 190. Two
// rows at 667 need just 88, and no items give a height of 0.
TEST_F(RecruitmentPopUpTest, ChoiceListLaysOutAboveItsCancelButtonWithinSixTenthsOfTheWindow) {
    struct Case {
        double windowHeight;
        size_t items;
        double listHeight;
    };
    const Case cases[] = {{568, 7, 0.6 * 568 - 98}, {480, 7, 190}, {667, 2, 88}, {667, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowHeight);
        app = showRecruitmentWindow(c.windowHeight);
        std::vector<std::string> items(c.items, "本科");
        auto list = HRListView::showItems(items, "学历", nullptr);
        ASSERT_TRUE(list);
        advance(0.3);
        list->layoutIfNeeded();
        EXPECT_EQ(list->titleLab()->text(), "请选择学历");
        const CGRect panel = list->listPanel()->frame();
        EXPECT_NEAR(list->tableView()->frame().size.height, c.listHeight, 1e-6);
        // The panel is always 44 points taller than the list inside it, even when the list is
        // empty.
        EXPECT_NEAR(panel.size.height, c.listHeight + 44, 1e-6);
        EXPECT_EQ(panel.origin.x, 15);
        EXPECT_EQ(panel.size.width, 375 - 30);
        EXPECT_NEAR(list->cancelButton()->frame().origin.y, CGRectGetMaxY(panel) + 5, 1e-6);
        EXPECT_NEAR(CGRectGetMaxY(list->cancelButton()->frame()), c.windowHeight - 5, 1e-6);
        // The list leaves the window when its slide out has finished, hence the wait before the
        // superview is checked.
        list->dismiss();
        advance(0.3);
        EXPECT_FALSE(list->superview());
    }
}

TEST_F(RecruitmentPopUpTest, ChoiceListReportsOneRowOnceAndCancelReportsNothing) {
    std::vector<long> rows;
    auto list = HRListView::showItems({"大专", "本科", "硕士"}, "学历", [&rows](long row) { rows.push_back(row); });
    // Checked before any advance(), while the slide in is still attached to the layer.
    EXPECT_FALSE(list->listPanel()->layer()->animationKeys().empty()) << "slides in";
    advance(0.3);
    list->layoutIfNeeded();
    // The pointer is kept so the same cell can be tapped a second time during the slide out, when
    // a further report would be wrong.
    auto cell = list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(PlatformTouchSimulator::tap(cell));
    runUntilIdle();
    PlatformTouchSimulator::tap(cell);  // sliding away: nothing more
    runUntilIdle();
    advance(0.3);
    EXPECT_EQ(rows, std::vector<long>{1});
    EXPECT_FALSE(list->superview());
    EXPECT_FALSE(HRListView::current());

    // The first round taps the cancel button, the second a point far above the panel. With one
    // item the panel is 88 points high near the bottom of a 667-point window, so y 50 lies well
    // clear of it.
    for (int way = 0; way < 2; ++way) {
        auto again = HRListView::showItems({"大专"}, "学历", [&rows](long row) { rows.push_back(row); });
        advance(0.3);
        again->layoutIfNeeded();
        if (way == 0)
            PlatformTouchSimulator::tap(again->cancelButton());
        else
            PlatformTouchSimulator().tap(CGPointMake(100, 50));
        runUntilIdle();
        advance(0.3);
        EXPECT_FALSE(again->superview()) << way;
    }
    // Both rounds append to the same vector, so a report from either would stand beside the
    // earlier 1.
    EXPECT_EQ(rows, std::vector<long>{1});
}

}  // namespace
