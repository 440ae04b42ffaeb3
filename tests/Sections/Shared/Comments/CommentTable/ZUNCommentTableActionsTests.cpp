#include <gtest/gtest.h>

#include "CommentTableTestSupport.h"
#include "FakeApplicationServer.h"
#include "FakeCommentRoutes.h"
#include "General/Account/ZUNReportTableViewController.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIMenuController.h"
#include "RunLoopPump.h"

namespace {

using Items = ZUNCommentTableViewController::Items;

std::vector<std::string> rowIds(const Items& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) {
            out.push_back(model->identifier.value_or("?"));
        } else if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
            out.push_back("up" + std::to_string(uploader->idendifier()));
        }
    }
    return out;
}

class ZUNCommentTableActionsTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
        table = std::make_unique<ShownCommentTable>();
        table->controller->addSectionWithName("New");
    }
    void TearDown() override {
        advance(5.0);
        table.reset();
        ApplicationServerTest::TearDown();
    }
    std::shared_ptr<ZUNCommentModelUploader> pending(std::int64_t rowId) {
        auto uploader = testUploader(rowId);
        uploader->userId = "u1";
        uploader->targetId = "a1";
        uploader->type = "article";
        return uploader;
    }
    std::shared_ptr<ZUNCommentTableViewCell> cellAt(NSIndexPath path) {
        return std::dynamic_pointer_cast<ZUNCommentTableViewCell>(
            table->controller->tableView()->cellForRowAtIndexPath(path));
    }
    CGFloat height(NSIndexPath path) {
        return table->controller->heightForRowAtIndexPath(*table->controller->tableView(), path);
    }

    std::unique_ptr<ShownCommentTable> table;
};

TEST_F(ZUNCommentTableActionsTest, ADeletedCommentLeavesAndItsQuotesGoFromEveryRowThatShowedThem) {
    auto& c = *table->controller;
    auto quoted = testComment("p", "被删的评论，内容相当长，足以占两行的宽度，让引用的高度明显");
    auto a = testComment("a");
    auto b = testComment("b");
    a->parent = b->parent = quoted;
    auto upload = pending(1);
    upload->parent = quoted;
    c.setData({a, b, quoted, testComment("c"), upload}, "New");
    table->layout();
    ASSERT_EQ(rowIds(*c.dataInSection("New")), (std::vector<std::string>{"up1", "a", "b", "p", "c"}));
    const CGFloat before[] = {height({0, 0}), height({0, 1}), height({0, 2})};
    ASSERT_FALSE(cellAt({0, 1})->parentCommentContainerView()->isHidden());

    c.deleteComment("p");
    table->layout();
    EXPECT_EQ(rowIds(*c.dataInSection("New")), (std::vector<std::string>{"up1", "a", "b", "c"}));
    EXPECT_FALSE(a->parent);
    EXPECT_FALSE(b->parent);
    EXPECT_FALSE(upload->parent);
    for (NSInteger row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_LT(height({0, row}), before[row]) << "the cached layouts were cleared";
        EXPECT_TRUE(cellAt({0, row})->parentCommentContainerView()->isHidden());
    }
}

TEST_F(ZUNCommentTableActionsTest, RowActionsReachTheOutwardBlocksWithTheirCommentAndSection) {
    auto& c = *table->controller;
    auto quoted = testComment("p");
    auto reply = testComment("a");
    reply->parent = quoted;
    auto upload = pending(1);
    upload->parent = quoted;
    c.setData({reply, upload}, "New");
    table->layout();
    struct Reply {
        std::string comment;
        std::shared_ptr<NSObject> quoting;
        NSInteger section;
    };
    std::vector<Reply> replies;
    std::vector<std::string> deletions;
    c.replyComment = [&](const auto& comment, const auto& quoting, NSInteger section) {
        replies.push_back({comment->identifier.value_or(""), quoting, section});
    };
    c.deleteCommentBlock = [&](const auto& comment) { deletions.push_back(comment->identifier.value_or("")); };
    auto pendingCell = cellAt({0, 0});
    auto commentCell = cellAt({0, 1});
    ASSERT_TRUE(pendingCell && commentCell);

    commentCell->beginReply();
    commentCell->beginReplyParent();
    pendingCell->beginReply();  // a pending upload cannot be answered itself
    pendingCell->beginReplyParent();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].comment, "a");
    EXPECT_FALSE(replies[0].quoting);
    EXPECT_EQ(replies[1].comment, "p");
    EXPECT_EQ(replies[1].quoting, reply);
    EXPECT_EQ(replies[2].comment, "p");
    EXPECT_EQ(replies[2].quoting, upload);
    for (const auto& r : replies) EXPECT_EQ(r.section, 0);

    // Where the composer goes: the quoted bubble inside the quoting row, or
    // the answered comment's own row.
    auto tableView = c.tableView();
    const CGRect pendingRow = tableView->rectForRowAtIndexPath({0, 0});
    const CGRect bubble = c.rectForCommentModel(quoted, upload, 0);
    EXPECT_TRUE(CGRectContainsRect(pendingRow, bubble));
    EXPECT_LT(bubble.size.height, pendingRow.size.height);
    EXPECT_TRUE(CGRectEqualToRect(c.rectForCommentModel(reply, nullptr, 0), tableView->rectForRowAtIndexPath({0, 1})));
    EXPECT_TRUE(CGRectEqualToRect(c.rectForCommentModel(testComment("none"), nullptr, 0), CGRectZero));

    commentCell->beginDelete();
    commentCell->beginDeleteParent();
    pendingCell->beginDelete();
    pendingCell->beginDeleteParent();
    EXPECT_EQ(deletions, (std::vector<std::string>{"a", "p", "p"}));
    EXPECT_EQ(rowIds(*c.dataInSection("New")), (std::vector<std::string>{"up1", "a"}))
        << "asking to delete removes nothing before the server has deleted it";
}

// Scrolling hides a row's menu once; later steps have no menu to hide.
TEST_F(ZUNCommentTableActionsTest, ScrollingHidesTheMenuOnce) {
    Items items;
    for (int i = 0; i < 12; ++i) items.push_back(testComment("c" + std::to_string(i), "正文"));
    table->controller->setData(items, "New");
    table->layout();
    auto menu = UIMenuController::sharedMenuController();
    menu->setMenuVisible(false);
    int hidden = 0;
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForName(
        UIMenuControllerDidHideMenuNotification, nullptr, nullptr, [&hidden](const NSNotification&) { ++hidden; });
    auto cell = cellAt(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(cell);
    PlatformTouchSimulator finger(table->window);
    finger.down(cell->commentLabelView()->convertPoint(CGPointMake(5, 5), table->window));
    advance(1.0);
    finger.up();
    ASSERT_TRUE(menu->isMenuVisible());
    auto tableView = table->controller->tableView();
    for (CGFloat y : {10.0, 20.0, 30.0}) {
        tableView->setContentOffset(CGPointMake(0, y));
        table->layout();
        EXPECT_FALSE(menu->isMenuVisible());
    }
    EXPECT_EQ(hidden, 1);
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
    cell->resignFirstResponder();
}

TEST_F(ZUNCommentTableActionsTest, ReportingOpensTheSheetForAnotherUsersCommentOnly) {
    auto& c = *table->controller;
    auto me = std::make_shared<ZUNUserInfoModel>();
    me->userId = "u-mine";
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(me);
    auto mine = testComment("mine");
    auto other = testComment("other");
    auto noId = testComment("");
    c.reportComment(mine);
    c.reportComment(noId);
    runUntilIdle();
    EXPECT_FALSE(c.presentedViewController());
    c.reportComment(other);
    ASSERT_TRUE(runUntil([&] { return c.presentedViewController() != nullptr; }));
    auto navigation = std::dynamic_pointer_cast<ZUNUINavigationController>(c.presentedViewController());
    ASSERT_TRUE(navigation);
    auto report = std::dynamic_pointer_cast<ZUNReportTableViewController>(navigation->topViewController());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->reportType, "comment");
    EXPECT_EQ(report->reportId, "other");
}

TEST_F(ZUNCommentTableActionsTest, AnUploadTakesItsPlaceBelowThePendingOnesAndARemovedOneChangesNothing) {
    FakeCommentRoutes routes(server, "article", "a1");
    auto& c = *table->controller;
    // The base manager fills the rows: a pending row shows its retry bar and
    // no like button.
    c.setDataManager(std::make_shared<ZUNCommentViewControllerDataManager>());
    std::vector<std::string> uploaded;
    c.commentModelUploadedBlock = [&](const auto& comment) { uploaded.push_back(comment->identifier.value_or("")); };
    c.setData({testComment("c1")}, "New");
    auto older = pending(1);
    auto newer = pending(2);
    server.holdRoute("POST", routes.path());
    c.commitCommentModelUploaders({older}, "New", true);
    c.commitCommentModelUploaders({newer}, "New", false);
    table->layout();
    ASSERT_EQ(rowIds(*c.dataInSection("New")), (std::vector<std::string>{"up2", "up1", "c1"}));
    server.releaseRoute("POST", routes.path());

    // The older one is on screen: it is replaced when its cell's success
    // animation ends.
    ASSERT_TRUE(runUntil([&] { return older->finishedCommentModel() != nullptr; }));
    advance(2.0);
    runUntilIdle();
    EXPECT_EQ(rowIds(*c.dataInSection("New")), (std::vector<std::string>{"up2", "posted-1", "c1"}));
    EXPECT_EQ(uploaded, (std::vector<std::string>{"posted-1"}));
    EXPECT_EQ(c.dataManager()->totalCommentCount(), 11u) << "the server's comment_count";

    // The newer one fails; its row shows the retry bar, and removing it
    // cancels the upload.
    server.setFailure("POST", routes.path(), FakeApplicationServer::Failure::ServerErrorHTML);
    newer->upload();
    ASSERT_TRUE(runUntil([&] { return !newer->uploading(); }));
    EXPECT_TRUE(newer->shouldReportKnownFailure);
    table->layout();
    auto cell = cellAt({0, 0});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(PlatformTouchSimulator::tap(cell->toolbarView()->removeButton()));
    advance(0.5);  // the bar runs its block a moment after the tap
    EXPECT_TRUE(newer->cancelled());
    EXPECT_EQ(rowIds(*c.dataInSection("New")), (std::vector<std::string>{"posted-1", "c1"}));
    EXPECT_EQ(routes.postCount(), 2u);
}

}  // namespace
