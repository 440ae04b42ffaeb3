#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AccountTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Account/ZUNReportTableViewController.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "RunLoopPump.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class ZUNReportSheetTest : public ApplicationServerTest {
protected:
    void open(std::shared_ptr<ZUNReportTableViewController> report, const std::string& type, const std::string& id) {
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        sheet = std::move(report);
        sheet->reportType = type;
        sheet->reportId = id;
        root->presentViewController(ZUNUINavigationController::initWithRootViewController(sheet), false, nullptr);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    bool marked(long row) {
        auto cell = std::dynamic_pointer_cast<ZUNUIReportTableViewCell>(accountTestCell(sheet->tableView(), 0, row));
        return cell && !cell->selectedImageView()->isHidden();
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<ZUNReportTableViewController> sheet;
};

TEST_F(ZUNReportSheetTest, ChoosingMovesTheMarkAndEnablesCommit) {
    open(ZUNReportTableViewController::initWithReportReason(), "comment", "c1");
    EXPECT_EQ(sheet->title(), "选择举报原因");
    EXPECT_EQ(sheet->contents(), (std::vector<std::string>{"色情", "诈骗", "广告", "侵权", "敏感信息", "其他"}));
    EXPECT_FALSE(sheet->commitButton()->isEnabled());
    for (long row = 0; row < 6; ++row) EXPECT_FALSE(marked(row));

    ASSERT_TRUE(accountTestTapRow(sheet->tableView(), 0, 1));
    EXPECT_TRUE(marked(1));
    EXPECT_TRUE(sheet->commitButton()->isEnabled());
    EXPECT_EQ(sheet->getReason(), "cheat");
    ASSERT_TRUE(accountTestTapRow(sheet->tableView(), 0, 5));
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(5));
    EXPECT_FALSE(sheet->tableView()->indexPathForSelectedRow().has_value());

    // "取消" closes without sending.
    ASSERT_TRUE(properNavigationItem(*sheet)->leftBarButtonItem()->simulateTap());
    advance(1);
    runUntilIdle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ZUNReportSheetTest, CommitSendsTheReasonToTheEscapedPathAndClosesAtOnce) {
    struct Case {
        bool content;
        std::string type, id;
        long row;
        std::string path, reason;
    };
    const std::vector<Case> cases{
        {true, "user", "u/1?x", 2, "/reports/user/u%2F1%3Fx", "user_image"},
        {false, "comment", "c9", 5, "/reports/comment/c9", "other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.answer("POST", c.path, Json{{"status", "ok"}});
        open(c.content ? ZUNReportTableViewController::initWithReportContent()
                       : ZUNReportTableViewController::initWithReportReason(),
             c.type, c.id);
        ASSERT_TRUE(accountTestTapRow(sheet->tableView(), 0, c.row));
        ASSERT_TRUE(PlatformTouchSimulator::tap(sheet->commitButton()));
        // The sheet closes without waiting for the answer.
        advance(1);
        runUntilIdle();
        EXPECT_EQ(root->presentedViewController(), nullptr);
        runUntil([&] { return ZUNProgressHUD::currentStatus() == std::optional<std::string>("举报成功"); }, 10);
        const auto requests = server.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().path, c.path);
        EXPECT_EQ(requests.back().body, (Json{{"reason", c.reason}}));
        ZUNProgressHUD::dismiss();
        runUntilIdle();
    }
}

TEST_F(ZUNReportSheetTest, RefusalShowsTheServersMessage) {
    server.answer("POST", "/reports/forum-thread/t1", Json{{"status", "forbidden"}, {"message", "已经举报过了"}});
    open(ZUNReportTableViewController::initWithReportReason(), "forum-thread", "t1");
    ASSERT_TRUE(accountTestTapRow(sheet->tableView(), 0, 0));
    ASSERT_TRUE(PlatformTouchSimulator::tap(sheet->commitButton()));
    EXPECT_TRUE(
        runUntil([&] { return ZUNProgressHUD::currentStatus() == std::optional<std::string>("已经举报过了"); }, 10));
}

}  // namespace
