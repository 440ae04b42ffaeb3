/*
 * Shows the two pop-ups of the apply flow in a test window, the sheet that offers résumés and the
 * box that reports the result, and checks their geometry, texts and answers. Each test creates the
 * window first, because size and app name influence what the pop-ups show. The sheet slides in and
 * out, so time has to be advanced before its frames are read or its removal is checked, while the
 * result box leaves at once. Choices come back through the block given to the sheet.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"
#include "PlatformTest.h"
#include "RecruitmentTestWindow.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/View/ResumesActionSheet.h"
#include "Sections/Recruitment/View/UncompletedResumeTipsView.h"

namespace {

// The type decides what the sheet writes under the name: 1 gives only the completeness, 2 adds
// whether the expected city matches.
std::shared_ptr<ResumeInfoObj> resume(const std::string& name, std::int64_t type, bool complete, bool cityMatches) {
    auto info = std::make_shared<ResumeInfoObj>();
    info->resumeName = name;
    info->type = type;
    info->isComplet = complete;
    info->expectWorkMatching = cityMatches;
    return info;
}

class RecruitmentApplyPopUpsTest : public PlatformTest {
protected:
    // Replaces the window of an earlier call, so a loop can give each case its own height or app
    // name.
    void show(double height, const char* appName = "corvaneGame") { app = showRecruitmentWindow(height, appName); }
    std::shared_ptr<RecruitmentTestAppDelegate> app;
};

TEST_F(RecruitmentApplyPopUpsTest, SheetSizesItsTableToTheRowsAndTheWindow) {
    struct Case {
        size_t rows;
        double windowHeight;
        double tableHeight;
    };
    // A row is 60 high, so two rows give 120. Six would need 360, but the panel and the 54 points
    // below it may take only three quarters of the window: 480 * 0.75 = 360, less 54, less the 65
    // the panel needs besides the table, leaves 241.
    const Case cases[] = {{0, 667, 0}, {2, 667, 120}, {6, 480, 480 * 0.75 - 119}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        show(c.windowHeight);
        std::vector<std::shared_ptr<ResumeInfoObj>> items;
        for (size_t i = 0; i < c.rows; ++i) items.push_back(resume("简历" + std::to_string(i), 1, true, true));
        auto sheet = ResumesActionSheet::showWithItems(items, "选择投递的简历", true, nullptr);
        ASSERT_TRUE(sheet);
        // Lets the slide-in finish; frames read earlier could belong to a position on the way.
        advance(1);
        sheet->layoutIfNeeded();
        const CGRect panel = sheet->listPanel()->frame();
        EXPECT_DOUBLE_EQ(sheet->tableView()->frame().size.height, c.tableHeight);
        EXPECT_DOUBLE_EQ(panel.size.height, c.tableHeight + 65);
        // The 54 points under the panel are a gap of 5, the button of 44 and a margin of 5. With
        // two rows the panel is 185 high and starts at 667 - 54 - 185 = 428.
        EXPECT_DOUBLE_EQ(panel.origin.y, c.windowHeight - 54 - panel.size.height);
        EXPECT_EQ(sheet->createButton()->frame(), CGRectMake(10, CGRectGetMaxY(panel) + 5, 355, 44));
        EXPECT_EQ(sheet->tapArea()->frame(), CGRectMake(0, 0, 375, panel.origin.y));
        const CGRect icon = sheet->iconView()->frame();
        EXPECT_DOUBLE_EQ(CGRectGetMidY(icon), panel.origin.y) << "the icon straddles the panel's top";
        EXPECT_GT(icon.size.height, 0);
        EXPECT_EQ(sheet->titleLab()->text(), "选择投递的简历");
        sheet->dismiss();
        advance(1);
        EXPECT_FALSE(ResumesActionSheet::current());
    }
}

TEST_F(RecruitmentApplyPopUpsTest, SheetAnswersARowOrTheCreateButtonOnce) {
    show(667);
    std::vector<long> answers;
    const auto record = [&answers](long index) { answers.push_back(index); };
    const std::vector<std::shared_ptr<ResumeInfoObj>> items = {resume("程序", 1, true, false),
                                                               resume("美术", 2, false, true)};
    auto sheet = ResumesActionSheet::showWithItems(items, "标题", true, record);
    advance(1);
    // The table creates its cells during layout, and cellForRowAtIndexPath gives null for a row
    // without a cell.
    sheet->tableView()->layoutIfNeeded();
    auto plain = std::dynamic_pointer_cast<ResumesActionSheetCell>(
        sheet->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    auto art = std::dynamic_pointer_cast<ResumesActionSheetCell>(
        sheet->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(plain && art);
    EXPECT_EQ(plain->subTitleLab()->text(), "是否完整：是");
    EXPECT_EQ(art->subTitleLab()->text(), "是否完整：否    期望城市是否相同：是");
    // The separator is hidden on the last row only.
    EXPECT_FALSE(plain->bottomLine()->isHidden());
    EXPECT_TRUE(art->bottomLine()->isHidden());
    EXPECT_EQ(sheet->createButton()->currentTitle(), "创建简历");
    EXPECT_EQ(sheet->iconView()->image(), UIImage::imageNamed("tips_jianli_kbtr"));

    // The tap answers with row index 1 and starts the slide-out. The create button pressed during
    // that time must not add a second answer.
    ASSERT_TRUE(sheet->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    sheet->onTouchCreateButton();  // while it slides away: nothing more
    advance(1);
    EXPECT_EQ(answers, std::vector<long>{1});
    EXPECT_FALSE(sheet->superview());

    // The create button answers with the number of items, one past the last row index, so the
    // receiver tells it from a row by comparing with the item count. With no items that is 0.
    sheet = ResumesActionSheet::showWithItems({}, "标题", true, record);
    advance(1);
    ASSERT_TRUE(PlatformTouchSimulator::tap(sheet->createButton()));
    advance(1);
    EXPECT_EQ(answers, (std::vector<long>{1, 0})) << "create: the number of items";

    // With false as the third argument the same button cancels: other title, no image, and the
    // block is not called.
    sheet = ResumesActionSheet::showWithItems(items, "标题", false, record);
    advance(1);
    EXPECT_EQ(sheet->createButton()->currentTitle(), "取消");
    EXPECT_FALSE(sheet->createButton()->currentImage());
    ASSERT_TRUE(PlatformTouchSimulator::tap(sheet->createButton()));
    advance(1);
    EXPECT_EQ(answers.size(), 2u) << "cancel answers nothing";
    EXPECT_FALSE(ResumesActionSheet::current());

    sheet = ResumesActionSheet::showWithItems(items, "标题", true, record);
    advance(1);
    // Between the panel and the button: the dimmed background, not the tap area.
    const CGRect panel = sheet->listPanel()->frame();
    EXPECT_FALSE(CGRectContainsPoint(sheet->tapArea()->frame(), CGPointMake(100, CGRectGetMaxY(panel) + 2)));
    // Tapping outside closes the sheet without an answer, which is why the count stays at 2.
    sheet->onTapGestureRecognizer();
    advance(1);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_FALSE(ResumesActionSheet::current());
}

TEST_F(RecruitmentApplyPopUpsTest, ResultPopUpFitsItsMessage) {
    std::string longText;
    // Repeated often enough for the text to pass the 120-point limit checked below.
    for (int i = 0; i < 300; ++i) longText += "请尽快完善简历 ";
    struct Case {
        const char* appName;
        std::string message;
        const char* icon;
    };
    const Case cases[] = {{"corvaneGame", "", "tips_baigou_kbtr"},
                          {"lockpip", "请尽快完善简历", "tips_baigou"},
                          {"corvaneGame", longText, "tips_baigou_kbtr"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.size());
        show(667, c.appName);
        auto popUp = UncompletedResumeTipsView::showTips("投递成功", c.message);
        ASSERT_TRUE(popUp);
        popUp->layoutIfNeeded();
        ASSERT_TRUE(popUp->icon());
        EXPECT_EQ(popUp->icon(), UIImage::imageNamed(c.icon));
        const double ih = popUp->icon()->size().height;
        const double text = Functions::sizeForText(c.message, 230, HRResource::share()->font).height;
        // An empty message takes no room, not even its 10 points of padding. Otherwise the text is
        // measured at a width of 230 and capped at 120 before the padding is added.
        const double message = c.message.empty() ? 0 : std::min(text, 120.0) + 10;
        const CGRect box = popUp->containerView()->frame();
        // From top to bottom: the icon, 60 and 10 points, the message, a gap of 10, the button of
        // 23 and a margin of 15. Without a message this is the icon's height plus 118.
        EXPECT_DOUBLE_EQ(box.size.height, ih + 60 + 10 + message + 10 + 23 + 15);
        EXPECT_DOUBLE_EQ(box.size.width, 250);
        EXPECT_DOUBLE_EQ(CGRectGetMidY(box), 667.0 / 2);
        EXPECT_DOUBLE_EQ(popUp->messageTv()->frame().size.height, message);
        // Centred in the 250-wide box, (250 - 80) / 2 = 85, with its top 23 + 15 = 38 above the
        // lower edge.
        EXPECT_EQ(popUp->closeButton()->frame(), CGRectMake(85, box.size.height - 38, 80, 23));
        EXPECT_EQ(popUp->titleLab()->text(), "投递成功");
        if (c.message == longText) {
            EXPECT_DOUBLE_EQ(message, 130) << "a long message scrolls in 130 points";
        }
        if (c.message.empty()) {
            EXPECT_DOUBLE_EQ(box.size.height, ih + 118);
        }
        ASSERT_TRUE(PlatformTouchSimulator::tap(popUp->closeButton()));
        // Checked without advancing time: unlike the sheet, this box is gone as soon as the button
        // is tapped.
        EXPECT_FALSE(popUp->superview());
        EXPECT_FALSE(UncompletedResumeTipsView::current());
    }
}

}  // namespace
