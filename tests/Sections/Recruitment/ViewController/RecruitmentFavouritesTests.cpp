/*
 * Runs the favourites screen against the fake recruitment server: loading by page size, removing
 * by swipe and opening a position. The screen requests its list whenever it appears, and open
 * waits for the first answer before a test looks at rows. Tests change the account's data while
 * the screen is up, so that server and screen differ on purpose. The counts passed to answered
 * include earlier calls of the same operation, refused ones too.
 */
#include <gtest/gtest.h>

#include "PersonalCentreTestSupport.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/View/PositionListCell.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/CollectionsVC.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"

namespace {

// Makes positions with codes p0, p1 and so on. The first is an art position and the second is
// marked as delivered. Each has two cities, so the joined text of a row can be checked.
std::vector<Json> favourites(int count) {
    std::vector<Json> positions;
    for (int i = 0; i < count; ++i) {
        positions.push_back({{"code", "p" + std::to_string(i)},
                             {"name", "职位" + std::to_string(i)},
                             {"dbType", i == 0 ? "art" : "program"},
                             {"typeName", "美术"},
                             {"deptNames", "工作室"},
                             {"delivered", i == 1},
                             {"citys", Json::array({{{"id", 1}, {"name", "上海"}}, {{"id", 2}, {"name", "杭州"}}})}});
    }
    return positions;
}

class RecruitmentFavouritesTest : public PersonalCentreTest {
protected:
    void TearDown() override {
        // Drops the handler that refers to a finished test's local variables.
        RecruitmentScreenLinks::setPositionDetails(nullptr);
        PersonalCentreTest::TearDown();
    }
    void open() {
        screen = std::make_shared<CollectionsVC>();
        show(screen);
        ASSERT_TRUE(answered("passportCollection/list", 1));
        screen->tableView()->layoutIfNeeded();
    }
    std::shared_ptr<CollectionsVC> screen;
};

TEST_F(RecruitmentFavouritesTest, AppearingShowsTheFirstHundredAndAPullTheFirstThousand) {
    // 150 lies between the two page sizes, so the number of rows shows which was used: 100 on
    // appearing, all 150 after a pull that asks for 1000.
    account.setFavourites(favourites(150));
    open();
    EXPECT_EQ(screen->positions().size(), 100u);
    EXPECT_EQ(server.calls().back().field("pageSize"), "100");
    EXPECT_EQ(server.calls().back().field("pageNumber"), "1");
    auto cell = std::dynamic_pointer_cast<PositionListCell2>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    // The line joins type, department and cities with spaces, and the cities with a bar.
    EXPECT_EQ(cell->infoLab->text(), "美术 工作室 上海|杭州");
    EXPECT_FALSE(cell->artLab->isHidden());
    EXPECT_FALSE(cell->slideIndicator->isHidden());
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).size.height, 116);
    EXPECT_EQ(screen->titleForDeleteConfirmationButtonForRowAtIndexPath(*screen->tableView(),
                                                                        NSIndexPath::indexPathForRow(0, 0)),
              "取消\n收藏");

    // The event stands in for a pull by the user.
    screen->refreshControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(answered("passportCollection/list", 2));
    EXPECT_EQ(server.calls().back().field("pageSize"), "1000");
    EXPECT_EQ(screen->positions().size(), 150u);

    // Back from a details page: the first hundred again.
    screen->viewWillAppear(false);
    // Calling viewWillAppear directly acts as the return from another page. The shorter list
    // replaces the longer one, so the count falls from 150 to 100.
    ASSERT_TRUE(answered("passportCollection/list", 3));
    EXPECT_EQ(screen->positions().size(), 100u);
}

TEST_F(RecruitmentFavouritesTest, ASwipeRemovesTheFavouriteAndAFailureKeepsIt) {
    account.setFavourites(favourites(2));
    open();
    ASSERT_TRUE(screen->tableView()->platformCommitEditingOfRow(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(answered("passportCollection/delete", 1));
    // The field is called ids, but it carries the position's code.
    EXPECT_EQ(server.calls().back().field("ids"), "p0");
    ASSERT_EQ(screen->positions().size(), 1u);
    EXPECT_EQ(screen->positions()[0]->code, "p1");

    // The server's list is emptied while the screen still shows p1, so the deletion is refused.
    // The row must stay, and no tip appears.
    account.setFavourites({});  // removed elsewhere: the server refuses
    ASSERT_TRUE(screen->tableView()->platformCommitEditingOfRow(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(answered("passportCollection/delete", 2));
    EXPECT_EQ(screen->positions().size(), 1u);
    EXPECT_FALSE(tip()) << "no message";

    // The server has p0 and p1 again, while the screen still lists only p1. Deleting it empties
    // the screen although p0 remains on the server, so the row is removed locally without loading
    // the list again.
    account.setFavourites(favourites(2));
    ASSERT_TRUE(screen->tableView()->platformCommitEditingOfRow(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(answered("passportCollection/delete", 3));
    EXPECT_TRUE(screen->positions().empty());
    EXPECT_FALSE(screen->noDataTips()->isHidden());
}

TEST_F(RecruitmentFavouritesTest, ATapOpensThePositionAsListed) {
    account.setFavourites(favourites(1));
    open();
    ASSERT_TRUE(screen->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    advance(1);
    // No details page has been registered yet, so the tap leads to the placeholder screen that
    // names the missing one.
    EXPECT_EQ(unavailableText(navigation->topViewController()), "暂不可用：ZPPostDetailsViewController");
    navigation->popViewControllerAnimated(false);
    advance(1);
    ASSERT_TRUE(answered("passportCollection/list", 2)) << "appearing again reloads";

    std::shared_ptr<PositionObj> opened;
    // It starts out as true, so an empty value at the end must have come from the handler.
    std::optional<bool> apply = true;
    RecruitmentScreenLinks::setPositionDetails(
        [&](const std::shared_ptr<PositionObj>& position, std::optional<bool> showApply) {
            opened = position;
            apply = showApply;
            return std::make_shared<UIViewController>();
        });
    ASSERT_TRUE(screen->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    // There is no wait before this check: the listed position is passed on during the tap itself.
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->code, "p0");
    // This tests that the optional is empty. One that held false would count as set and fail here.
    EXPECT_FALSE(apply) << "the details page keeps its own default";
    // The count covers both taps, so neither of them fetched the position.
    EXPECT_EQ(callsOf("position/introduction"), 0u) << "not fetched again";
}

}  // namespace
