// The system-notification list against the strict fake server: the first
// page and its two modes, marking read, new notifications at the top,
// deleting; and the row's sizes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StyleSheets/Areas/ZUNSystemNotificationStyleSheet.h"
#include "MessagesTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Messages/System/ZUNSystemNotificationModel.h"
#include "Sections/Messages/System/ZUNSystemNotificationTableViewCell.h"
#include "Sections/Messages/System/ZUNSystemNotificationViewController.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using SystemScreen = ZUNSystemNotificationViewController;

class SystemNotificationScreenTest : public MessagesServerTest {
protected:
    void SetUp() override {
        MessagesServerTest::SetUp();
        logIn("u1");
    }
    // The list in front on a navigation controller, its first answers in.
    std::shared_ptr<SystemScreen> showScreen(std::size_t earlierRequests = 0) {
        auto screen = std::make_shared<SystemScreen>(UITableViewStylePlain);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        AppWindowTestDelegate::install(window);
        window->setRootViewController(ZUNUINavigationController::initWithRootViewController(screen));
        window->makeKeyAndVisible();
        EXPECT_TRUE(
            settle([&] { return routes->requests(FakeMessageRoutes::kNotifications).size() > earlierRequests; }));
        return screen;
    }
    static bool loadMoreEnabled(const std::shared_ptr<SystemScreen>& screen) {
        return zun_infiniteScrollingEnabled(*screen->tableView());
    }
    static bool buttonShown(const std::shared_ptr<SystemScreen>& screen) {
        return screen->tableView()->tableFooterView() == screen->buttonFooter() && !screen->buttonFooter()->isHidden();
    }
    static int badge() { return ZUNMySpaceBadgeManager::manager()->systemNotificationBadge(); }

    std::shared_ptr<UIWindow> window;
};

TEST_F(SystemNotificationScreenTest, TheFirstPageShowsWhatIsNewOrTheWholeList) {
    struct Case {
        const char* name;
        std::optional<std::string> readVersion;
        std::optional<Json> serverVersion;
        int items;
        std::size_t rows;
        bool newMode;
        std::size_t requests;
    };
    const Case cases[] = {
        // Something new: only that, with the button.
        {"new version", "9", Json("10"), 2, 2, true, 1},
        {"nothing read yet", std::nullopt, Json("1"), 2, 2, true, 1},
        // The version the user read: the whole list with load-more.
        {"same version", "10", Json("10"), 2, 2, false, 1},
        {"no version", "9", std::nullopt, 3, 3, false, 1},
        // Nothing since the read version: asked again without it.
        {"nothing new", "9", Json("9"), 0, 0, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = routes->requests(FakeMessageRoutes::kNotifications).size();
        if (c.readVersion) {
            SystemScreen::setLocalVersion(*c.readVersion);
        } else {
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(SystemScreen::localVersionKey());
        }
        routes->setList(FakeMessageRoutes::kNotifications, c.serverVersion, FakeMessageRoutes::items("s", c.items));
        auto screen = showScreen(before);
        ASSERT_TRUE(
            settle([&] { return routes->requests(FakeMessageRoutes::kNotifications).size() >= before + c.requests; }));
        auto sent = routes->requests(FakeMessageRoutes::kNotifications);
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
        ASSERT_EQ(sent.size(), c.requests);
        EXPECT_EQ(sent.front().queryItem("last_version"), c.readVersion);
        EXPECT_EQ(sent.back().queryItem("start"), std::nullopt) << "the first page sends no paging";
        if (c.requests == 2) {
            EXPECT_EQ(sent.back().queryItem("last_version"), std::nullopt);
        }
        EXPECT_EQ(screen->dataSource().size(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(buttonShown(screen), c.newMode);
            EXPECT_EQ(loadMoreEnabled(screen), !c.newMode);
        }
        window.reset();
        runUntilIdle();
    }
}

TEST_F(SystemNotificationScreenTest, AnEmptyListSaysSo) {
    routes->setList(FakeMessageRoutes::kNotifications, Json("1"), Json::array());
    auto screen = showScreen();
    EXPECT_EQ(screen->loadingView()->status(), ZUNLoadingView::Empty);
    EXPECT_FALSE(screen->loadingView()->isHidden());
}

TEST_F(SystemNotificationScreenTest, TheTopOnScreenMarksTheListRead) {
    SystemScreen::setLocalVersion("9");
    ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(1);
    routes->setList(FakeMessageRoutes::kNotifications, Json("10"), FakeMessageRoutes::items("s", 2));
    auto screen = showScreen();
    runUntilIdle();
    EXPECT_EQ(screen->targetVersion(), "10");
    EXPECT_EQ(SystemScreen::getLocalVersion(), "10");
    EXPECT_EQ(badge(), 0);
}

TEST_F(SystemNotificationScreenTest, NewNotificationsComeInAtTheTopWhenTheirVersionIsNewer) {
    SystemScreen::setLocalVersion("8");
    routes->setList(FakeMessageRoutes::kNotifications, Json("9"), FakeMessageRoutes::items("s", 2));
    auto screen = showScreen();
    ASSERT_EQ(screen->targetVersion(), "9");
    // "10" is newer than "9", though it sorts before it as text.
    routes->setList(FakeMessageRoutes::kNotifications, Json("10"), FakeMessageRoutes::items("n", 1));
    ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(1);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNNewSystemNotificationNotificationName,
                                                                SystemScreen::notificationSender());
    ASSERT_TRUE(settle([&] { return routes->requests(FakeMessageRoutes::kNotifications).size() == 2; }));
    const auto update = routes->requests(FakeMessageRoutes::kNotifications).back();
    EXPECT_EQ(update.queryItem("last_version"), "9");
    ASSERT_EQ(screen->dataSource().size(), 3u);
    EXPECT_EQ(screen->dataSource().front()->identify, "n1");
    EXPECT_EQ(screen->targetVersion(), "10");

    // An answer that is not newer came late: nothing changes.
    routes->setList(FakeMessageRoutes::kNotifications, Json("9"), FakeMessageRoutes::items("old", 1));
    ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(1);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNNewSystemNotificationNotificationName,
                                                                SystemScreen::notificationSender());
    ASSERT_TRUE(settle([&] { return routes->requests(FakeMessageRoutes::kNotifications).size() == 3; }));
    EXPECT_EQ(screen->dataSource().size(), 3u);
    EXPECT_EQ(screen->targetVersion(), "10");
}

TEST_F(SystemNotificationScreenTest, DeletingTheLastNewNotificationTurnsToTheWholeList) {
    SystemScreen::setLocalVersion("9");
    routes->setList(FakeMessageRoutes::kNotifications, Json("10"), FakeMessageRoutes::items("s", 1));
    server.answer("DELETE", "/messages/notifications/s1", Json{{"status", "ok"}});
    auto screen = showScreen();
    ASSERT_TRUE(buttonShown(screen));
    routes->setList(FakeMessageRoutes::kNotifications, Json("10"), FakeMessageRoutes::items("o", 9));
    auto table = screen->tableView();
    screen->commitEditingStyle(*table, UITableViewCellEditingStyleDelete, NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(settle([&] { return screen->dataSource().size() == 9; }));
    EXPECT_FALSE(buttonShown(screen));
    EXPECT_TRUE(loadMoreEnabled(screen));
    EXPECT_EQ(zun_infiniteScrollingState(*table), ZUNInfiniteScrollingView::NoMoreData) << "9 of a page of 10";
    const auto page = routes->requests(FakeMessageRoutes::kNotifications).back();
    EXPECT_EQ(page.queryItem("last_version"), std::nullopt);
}

TEST_F(SystemNotificationScreenTest, AFailedDeleteKeepsTheRow) {
    routes->setList(FakeMessageRoutes::kNotifications, Json("10"), FakeMessageRoutes::items("s", 2));
    server.setFailure("DELETE", "/messages/notifications/s2", FakeApplicationServer::Failure::ServerErrorHTML);
    auto screen = showScreen();
    screen->commitEditingStyle(*screen->tableView(), UITableViewCellEditingStyleDelete,
                               NSIndexPath::indexPathForRow(1, 0));
    ASSERT_TRUE(settle([&] { return ZUNProgressHUD::currentStatus() == std::optional<std::string>("删除失败"); }));
    EXPECT_EQ(screen->dataSource().size(), 2u);
}

TEST_F(SystemNotificationScreenTest, ARowWithoutAnIdIsNotDeletedAndNothingIsAsked) {
    routes->setList(FakeMessageRoutes::kNotifications, Json("10"),
                    Json::array({Json{{"content", "标题"}, {"detail", "正文"}, {"time", 1}}}));
    auto screen = showScreen();
    ASSERT_EQ(screen->dataSource().size(), 1u);
    const auto before = server.requests().size();
    screen->commitEditingStyle(*screen->tableView(), UITableViewCellEditingStyleDelete,
                               NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(settle([&] { return ZUNProgressHUD::currentStatus() == std::optional<std::string>("删除失败"); }));
    EXPECT_EQ(server.requests().size(), before) << "no DELETE of the whole box";
    EXPECT_EQ(screen->dataSource().size(), 1u);
}

// The row, from the model alone.
class SystemNotificationCellTest : public PlatformTest {};

TEST_F(SystemNotificationCellTest, SizesFollowTheTextAndThePicture) {
    const auto css = ZUNSystemNotificationStyleSheet::currentStyleSheet();
    ZUNSystemNotificationModel empty;
    empty.detail = "";
    EXPECT_EQ(ZUNSystemNotificationTableViewCell::contentTextViewWidth(empty), 0);
    EXPECT_EQ(ZUNSystemNotificationTableViewCell::arrawImageViewHeight(empty), css->defaultUpArrawHeight());
    EXPECT_EQ(ZUNSystemNotificationTableViewCell::cellHeight(empty),
              css->constantHeightExceptUpArraw() + css->defaultUpArrawHeight());

    ZUNSystemNotificationModel text;
    text.detail = "一条通知";
    ZUNSystemNotificationModel pictured = text;
    pictured.imageURL = NSURL::URLWithString("https://img.lantingmail.com/n.jpg");
    EXPECT_EQ(ZUNSystemNotificationTableViewCell::contentTextViewWidth(text) -
                  ZUNSystemNotificationTableViewCell::contentTextViewWidth(pictured),
              css->avatarSize() + css->marginToTextContent());

    ZUNSystemNotificationModel tall;
    tall.detail = std::string(40, 'x') + "\n\n\n\n\n\n\n\n" + std::string(40, 'y');
    const CGFloat tallText = ZUNSystemNotificationTableViewCell::contentTextViewHeight(tall);
    ASSERT_GT(tallText, css->avatarSize());
    EXPECT_EQ(ZUNSystemNotificationTableViewCell::arrawImageViewHeight(tall), tallText + css->vGapToUpArraw());
}

TEST_F(SystemNotificationCellTest, ARowWithoutPictureShrinksItAndMovesTheText) {
    const auto css = ZUNSystemNotificationStyleSheet::currentStyleSheet();
    auto cell = ZUNSystemNotificationTableViewCell::create(UITableViewCellStyleDefault, "c");
    auto pictured = std::make_shared<ZUNSystemNotificationModel>();
    pictured->detail = "正文";
    pictured->imageURL = NSURL::URLWithString("https://img.lantingmail.com/n.jpg");
    pictured->entry = Json{{"type", "article"}};
    cell->updateInfo(pictured);
    EXPECT_EQ(cell->avatarSizeConstant().width, css->avatarSize());
    EXPECT_EQ(cell->contentLeadingConstant(), css->marginToUpArraw() + css->avatarSize() + css->marginToTextContent());
    EXPECT_FALSE(cell->contentTextView()->isUserInteractionEnabled()) << "taps reach the bubble";

    // The same cell reused for a notification without picture or entry.
    auto plain = std::make_shared<ZUNSystemNotificationModel>();
    plain->detail = "";
    cell->updateInfo(plain);
    EXPECT_DOUBLE_EQ(cell->avatarSizeConstant().width, 0.001);
    EXPECT_EQ(cell->contentLeadingConstant(), css->marginToUpArraw());
    EXPECT_EQ(cell->contentTextViewSizeConstant().width, 0);
    EXPECT_EQ(cell->contentTextViewSizeConstant().height, css->contentTextViewExternHeight());
    EXPECT_EQ(cell->upArrowHeightConstant(), css->defaultUpArrawHeight());
    EXPECT_TRUE(cell->contentTextView()->isUserInteractionEnabled());
}

}  // namespace
