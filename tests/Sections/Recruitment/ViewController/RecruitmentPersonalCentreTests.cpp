/*
 * Checks the personal centre page: which rows and icons each host app gets, which screen a row
 * leads to, and what a tap pushes. Each case first writes the app name and binding state into the
 * shared AppInfo, then builds and shows a fresh page. Screens are compared as text through one
 * helper, so real classes and placeholder pages fit in the same case table. The last test keeps
 * one page and changes the shared state under it.
 */
#include <gtest/gtest.h>

#include "PersonalCentreTestSupport.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Recruitment/ViewController/ApplicationsVC.h"
#include "Sections/Recruitment/ViewController/CollectionsVC.h"
#include "Sections/Recruitment/ViewController/PersonalMainVC.h"
#include "Sections/Recruitment/ViewController/ResumesVC.h"

namespace {

class RecruitmentPersonalCentreTest : public PersonalCentreTest {
protected:
    // Both shared values are set before the page is built, so whatever it reads while loading
    // already belongs to the case.
    std::shared_ptr<PersonalMainVC> open(const char* appName, std::int32_t bindingState = 0) {
        AppInfo::share()->setAppName(appName);
        AppInfo::share()->setLockpipBindingState(bindingState);
        auto centre = std::make_shared<PersonalMainVC>();
        show(centre);
        return centre;
    }
    // The class a row's screen is of, by what it is or what its "not available" text names.
    static std::string screenName(const std::shared_ptr<UIViewController>& screen) {
        // A row that leads nowhere becomes text too, so it can be compared like any other row.
        if (!screen) return "<none>";
        if (std::dynamic_pointer_cast<ResumesVC>(screen)) return "ResumesVC";
        if (std::dynamic_pointer_cast<ApplicationsVC>(screen)) return "ApplicationsVC";
        if (std::dynamic_pointer_cast<CollectionsVC>(screen)) return "CollectionsVC";
        const auto text = unavailableText(screen);
        // The prefix is cut by its length in bytes, so "暂不可用：MyInfoVC" gives "MyInfoVC".
        return text ? text->substr(std::string("暂不可用：").size()) : "<other>";
    }
};

TEST_F(RecruitmentPersonalCentreTest, RowsFollowTheHost) {
    struct Case {
        const char* appName;
        NSInteger infoRows;
        const char* resumeImage;
        const char* feedbackImage;
    };
    const Case cases[] = {{"corvaneGame", 1, "jianli", "fankui"},
                          {"lockpip", 2, "lockpip_wodejianli", "lockpip_yijianfankui"},
                          {"otherHost", 1, "jianli", "fankui"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appName);
        // State 2 is used for all three hosts, so differences in rows and icons come from the app
        // name alone.
        auto centre = open(c.appName, 2);
        EXPECT_EQ(centre->title(), "个人中心");
        const auto table = centre->tableView();
        // In UIKit a table hands out cells only for rows on screen, so layout has to run before
        // the cells are asked for.
        table->layoutIfNeeded();
        ASSERT_EQ(table->numberOfSections(), 4);
        // For lockpip this gives 1, 2, 2, 1 and for the other two hosts 1, 2, 1, 1.
        const NSInteger rows[] = {1, 2, c.infoRows, 1};
        for (NSInteger section = 0; section < 4; ++section) {
            EXPECT_EQ(table->numberOfRowsInSection(section), rows[section]) << section;
        }
        EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height, 60);
        EXPECT_EQ(table->rectForHeaderInSection(1).size.height, 10);
        auto resume = std::dynamic_pointer_cast<PersonalMainCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        ASSERT_TRUE(resume);
        EXPECT_EQ(resume->textLabel()->text(), "我的简历");
        EXPECT_EQ(resume->imageView()->image(), UIImage::imageNamed(c.resumeImage));
        // The only row of a section carries both flags, while row 0 of the two-row section 1,
        // checked below, is first but not last.
        EXPECT_TRUE(resume->isFirstRow && resume->isLastRow) << "alone in its section";
        auto feedback = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 3));
        ASSERT_TRUE(feedback);
        EXPECT_EQ(feedback->imageView()->image(), UIImage::imageNamed(c.feedbackImage));
        auto applications = std::dynamic_pointer_cast<PersonalMainCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
        ASSERT_TRUE(applications);
        EXPECT_TRUE(applications->isFirstRow);
        EXPECT_FALSE(applications->isLastRow);
    }
}

TEST_F(RecruitmentPersonalCentreTest, RowsOpenTheirScreensBehindTheBindingGate) {
    struct Case {
        const char* appName;
        std::int32_t state;
        NSInteger section, row;
        const char* screen;
    };
    const Case cases[] = {
        {"corvaneGame", 0, 0, 0, "ResumesVC"},     {"corvaneGame", 0, 1, 0, "ApplicationsVC"},
        {"corvaneGame", 0, 1, 1, "CollectionsVC"}, {"corvaneGame", 0, 2, 0, "MyInfoVC"},
        {"corvaneGame", 0, 2, 1, "<none>"},        {"corvaneGame", 0, 3, 0, "FeedbackForGameMainVC"},
        {"otherHost", 0, 3, 0, "FeedbackMainVC"},  {"otherHost", 1, 0, 0, "ResumesVC"},
        {"lockpip", 0, 0, 0, "BindAccountVC"},     {"lockpip", 1, 1, 0, "BindAccountVC"},
        {"lockpip", 1, 1, 1, "BindAccountVC"},     {"lockpip", 1, 2, 0, "BindAccountVC"},
        {"lockpip", 1, 2, 1, "BindAccountVC"},     {"lockpip", 1, 3, 0, "FeedbackMainVC"},
        {"lockpip", 2, 0, 0, "ResumesVC"},         {"lockpip", 2, 2, 0, "MyInfoVC"},
        {"lockpip", 2, 2, 1, "BindedAccountVC"},   {"lockpip", 2, 1, 1, "CollectionsVC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.appName) + " state " + std::to_string(c.state) + " row " +
                     std::to_string(c.section) + "." + std::to_string(c.row));
        auto centre = open(c.appName, c.state);
        // indexPathForRow takes the row first, while the cases list the section first: {"lockpip",
        // 1, 3, 0} asks for row 0 of section 3.
        EXPECT_EQ(screenName(centre->screenForRow(NSIndexPath::indexPathForRow(c.row, c.section))), c.screen);
    }
}

TEST_F(RecruitmentPersonalCentreTest, ATapPushesTheRowsScreenAndTheStateIsReadAtTheTap) {
    auto centre = open("lockpip", 1);
    const auto table = centre->tableView();
    ASSERT_TRUE(table->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1)));
    advance(1);
    // The two controllers are the centre itself and the pushed screen.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(screenName(navigation->topViewController()), "BindAccountVC");
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "deselected";
    navigation->popViewControllerAnimated(false);
    advance(1);
    // Bound meanwhile (by the binding screens): the same row opens the favourites.
    AppInfo::share()->setLockpipBindingState(2);
    // The page was neither rebuilt nor reloaded after the state changed, so a different screen
    // here proves that the state is not kept from an earlier read.
    ASSERT_TRUE(table->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1)));
    advance(1);
    EXPECT_EQ(screenName(navigation->topViewController()), "CollectionsVC");
}

}  // namespace
