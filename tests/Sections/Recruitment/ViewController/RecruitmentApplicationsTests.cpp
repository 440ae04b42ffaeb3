/*
 * Runs the applications screen against the fake recruitment server and checks how the answers
 * become day groups, row states and navigation. A test first sets the account's data, then calls
 * open, which shows the screen and waits for the first list answer, so data set later is seen only
 * after a pull to refresh. Call counts given to answered are totals since the start of the test.
 * The hook for the details page is global to RecruitmentScreenLinks, so the fixture clears it
 * after each test.
 */
#include <gtest/gtest.h>

#include "PersonalCentreTestSupport.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Sections/Recruitment/Model/ApplicationObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/View/DottedLine.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/ApplicationsVC.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"

namespace {

// 2016-03-14 09:05 in Asia/Shanghai (UTC+8), the platform's device zone.
constexpr std::int64_t kMarch14 = 1457917500000LL;
constexpr std::int64_t kHour = 3600000LL;

// Builds one list entry as the server would send it. The id is just the last three digits of the
// time, so entries whole hours apart share an id, and tests tell them apart by position name. The
// code is derived from the name, which lets a test add a matching position: \"甲\" gives
// \"code-甲\".
Json application(const std::string& position, std::int64_t commitTime, const std::string& status, int type = 1) {
    return {{"id", commitTime % 1000},
            {"positionName", position},
            {"positionCode", "code-" + position},
            {"resumeName", "我的简历"},
            {"commitTime", commitTime},
            {"status", status},
            {"type", type}};
}

class RecruitmentApplicationsTest : public PersonalCentreTest {
protected:
    void TearDown() override {
        // The handler a test installs captures that test's local variables by reference, so it
        // must not outlive the test.
        RecruitmentScreenLinks::setPositionDetails(nullptr);
        PersonalCentreTest::TearDown();
    }
    // The method returns void because ASSERT_TRUE can only be used in such a function. Layout
    // comes after the answer, so that the table has its cells when row asks for them.
    void open() {
        screen = std::make_shared<ApplicationsVC>();
        show(screen);
        ASSERT_TRUE(answered("resumePosition/list", 1));
        screen->view()->layoutIfNeeded();
        screen->tableView()->layoutIfNeeded();
    }
    // Rows are looked up in section 0. The result is null when there is no cell or it is of
    // another class, so check it before use where that can happen.
    std::shared_ptr<ApplicationCell2> row(NSInteger index) const {
        return std::dynamic_pointer_cast<ApplicationCell2>(
            screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }
    std::shared_ptr<ApplicationsVC> screen;
};

TEST_F(RecruitmentApplicationsTest, ApplicationsGroupByDayInTimeOrder) {
    // The entries arrive out of order: 10:05, two days later, 09:05 and 10:05 again. Sorting must
    // put 丙 first and keep 甲 before 丁, as they came, because their times are equal. No group is
    // made for the 15th, which has no applications.
    account.setApplications({application("甲", kMarch14 + kHour, "未处理"),
                             application("乙", kMarch14 + 48 * kHour, "已处理"), application("丙", kMarch14, "未通过"),
                             application("丁", kMarch14 + kHour, "已通过")});
    open();
    ASSERT_EQ(screen->applications().size(), 4u);
    const auto& days = screen->dayNodes();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0]->title, "2016-03-14");
    EXPECT_EQ(days[1]->title, "2016-03-16");
    std::vector<std::string> order;
    for (const auto& entry : days[0]->applications) order.push_back(*entry->positionName);
    EXPECT_EQ(order, (std::vector<std::string>{"丙", "甲", "丁"})) << "by time; an equal time goes after";
    EXPECT_TRUE(screen->noDataTips()->isHidden());
}

TEST_F(RecruitmentApplicationsTest, RowsShowTheDayAndTheProgressOfTheirStatus) {
    struct Case {
        const char* status;
        bool node1Selected, node2Shown, node2Selected, node3Shown, node3Selected, line1Shown, line2Shown;
    };
    // An untouched application shows just the first node. Once it is handled, the second node
    // appears and the first loses its selection. A result adds the third node, selected for a pass
    // and unselected for a refusal. The last status, 面试中, is expected to look exactly like 已通过.
    const Case cases[] = {
        {"未处理", true, false, false, false, false, false, false},
        {"已处理", false, true, true, false, false, true, false},
        {"未通过", false, true, false, true, false, true, true},
        {"已通过", false, true, false, true, true, true, true},
        {"面试中", false, true, false, true, true, true, true},
    };
    std::vector<Json> applications;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Times one millisecond apart keep the sorted rows in the order of the cases, so row i can
        // be checked against case i. Only the first entry has type 2 and with it the art badge.
        applications.push_back(application(std::string("职位") + std::to_string(i),
                                           kMarch14 + static_cast<std::int64_t>(i), cases[i].status, i == 0 ? 2 : 1));
    }
    account.setApplications(applications);
    open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.status);
        auto cell = row(static_cast<NSInteger>(i));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->node1->isSelected(), c.node1Selected);
        EXPECT_EQ(!cell->node2->isHidden(), c.node2Shown);
        EXPECT_EQ(cell->node2->isSelected(), c.node2Selected);
        EXPECT_EQ(!cell->node3->isHidden(), c.node3Shown);
        EXPECT_EQ(cell->node3->isSelected(), c.node3Selected);
        // The title is checked even where the node is hidden: it reads 未通过 unless the node is
        // selected.
        EXPECT_EQ(cell->node3->currentTitle(), c.node3Selected ? "已通过" : "未通过");
        EXPECT_EQ(!cell->dottedLine1->isHidden(), c.line1Shown);
        EXPECT_EQ(!cell->dottedLine2->isHidden(), c.line2Shown);
    }
    auto first = row(0);
    EXPECT_EQ(first->circle->monthLab()->text(), "MAR");
    EXPECT_EQ(first->circle->dayLab()->text(), "14");
    EXPECT_EQ(first->dateLab->text(), "投递日期：2016-03-14");
    EXPECT_EQ(first->subTitleLab->text(), "简历名称：我的简历");
    // The five entries share a day, so row 0 is the first and row 4 the last of both the day and
    // the list. The first drops verticalLine1, the last verticalLine2 and bottomLine.
    EXPECT_TRUE(first->verticalLine1->isHidden());
    EXPECT_FALSE(first->verticalLine2->isHidden());
    EXPECT_FALSE(first->artLab->isHidden()) << "type 2: art";
    EXPECT_TRUE(row(1)->artLab->isHidden());
    auto last = row(static_cast<NSInteger>(std::size(cases)) - 1);
    EXPECT_TRUE(last->verticalLine2->isHidden());
    EXPECT_TRUE(last->bottomLine->isHidden());
    // Without the badge the title gets 18 points more and the nodes sit 9 points further apart.
    first->layoutIfNeeded();
    row(1)->layoutIfNeeded();
    // The pitch is the distance between two nodes of the same cell, so a shift of the whole row of
    // nodes would not affect it.
    const double artPitch = first->node2->frame().origin.x - first->node1->frame().origin.x;
    const double plainPitch = row(1)->node2->frame().origin.x - row(1)->node1->frame().origin.x;
    EXPECT_DOUBLE_EQ(plainPitch - artPitch, 9);
    EXPECT_EQ(row(1)->node1->frame().origin.y, 80);
}

TEST_F(RecruitmentApplicationsTest, AnEmptyAnswerKeepsTheRowsAndAFailedOneShowsThePlaceholderFirst) {
    account.setApplications({});
    open();
    // The placeholder's state is read after a reload of the table.
    screen->tableView()->reloadData();
    EXPECT_FALSE(screen->noDataTips()->isHidden());
    account.setApplications({application("甲", kMarch14, "未处理")});
    // Sending the control's event stands in for the user's pull. The opening request was the first
    // call, so this one is the second.
    screen->refreshControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(answered("resumePosition/list", 2));
    EXPECT_EQ(screen->applications().size(), 1u);
    EXPECT_TRUE(screen->noDataTips()->isHidden());
    // The server now has nothing, yet the row already on screen must survive the pull: an empty
    // answer does not replace earlier data.
    account.setApplications({});
    screen->refreshControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(answered("resumePosition/list", 3));
    EXPECT_EQ(screen->applications().size(), 1u) << "an empty list keeps the rows";
    EXPECT_EQ(screen->dayNodes().size(), 1u);
}

TEST_F(RecruitmentApplicationsTest, ARowOpensItsPositionWithoutTheApplyButton) {
    account.setApplications({application("甲", kMarch14, "未处理"), application("乙", kMarch14 + 1, "未处理")});
    // Only 甲 gets a position on the server, so the same tap can be tested with a lookup that
    // succeeds and one that fails. The extra millisecond on 乙 keeps 甲 in row 0.
    account.addPosition({{"code", "code-甲"}, {"name", "甲"}, {"id", 31}});
    std::shared_ptr<PositionObj> opened;
    // The optional separates \"not given\" from false, and the screen must pass an explicit false
    // here.
    std::optional<bool> apply;
    RecruitmentScreenLinks::setPositionDetails(
        [&](const std::shared_ptr<PositionObj>& position, std::optional<bool> showApply) {
            opened = position;
            apply = showApply;
            return std::make_shared<UIViewController>();
        });
    open();
    ASSERT_TRUE(screen->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    // An application carries only the position's code, so the position is fetched before the
    // details page opens.
    ASSERT_TRUE(answered("position/introduction", 1));
    advance(1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->code, "code-甲");
    EXPECT_EQ(apply, std::optional<bool>(false));
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    // Back to the list alone, so that a stack of one screen at the end proves the failed lookup
    // pushed nothing.
    navigation->popViewControllerAnimated(false);

    ASSERT_TRUE(screen->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(answered("position/introduction", 2));
    // The refused lookup is reported in a tip, and the handler's screen is not pushed.
    EXPECT_EQ(tip(), std::optional<std::string>("职位不存在"));
    EXPECT_EQ(HRTipsView::current()->type(), 3);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace
