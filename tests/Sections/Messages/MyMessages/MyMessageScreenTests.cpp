// The my-messages list against the strict fake server: stored unseen
// messages, the first page and its two modes, marking read, new messages at
// the top, paging, deleting and replying; and the row.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StyleSheets/Areas/ZUNMyMessageStyleSheet.h"
#include "MessagesTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageModel.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageTableViewCell.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageViewController.h"
#include "Sections/Messages/Store/ZUNMySpaceDataBase.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Screen = ZUNMyMessageViewController;

class MyMessageScreenTest : public MessagesServerTest {
protected:
    void SetUp() override {
        MessagesServerTest::SetUp();
        logIn("u1");
    }
    // The list in front on a navigation controller.
    std::shared_ptr<Screen> showScreen() {
        auto screen = std::make_shared<Screen>();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        AppWindowTestDelegate::install(window);
        window->setRootViewController(ZUNUINavigationController::initWithRootViewController(screen));
        window->makeKeyAndVisible();
        EXPECT_TRUE(settle([&] { return screen->isViewLoaded(); }));
        return screen;
    }
    std::size_t asked() const { return routes->requests(FakeMessageRoutes::kMine).size(); }
    static bool loadMoreEnabled(const std::shared_ptr<Screen>& screen) {
        return zun_infiniteScrollingEnabled(*screen->tableView());
    }
    static bool buttonShown(const std::shared_ptr<Screen>& screen) {
        return screen->tableView()->tableFooterView() == screen->buttonFooter() && !screen->buttonFooter()->isHidden();
    }
    static int badge() { return ZUNMySpaceBadgeManager::manager()->messageBadge(); }

    std::shared_ptr<UIWindow> window;
};

TEST_F(MyMessageScreenTest, StoredUnseenMessagesAreShownWithoutAskingAndThenMarkedRead) {
    Screen::setLocalVersion("v1");
    ASSERT_TRUE(
        ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "v2"}, {"items", FakeMessageRoutes::items("m", 2)}}));
    ZUNMySpaceBadgeManager::manager()->setMessageBadge(1);
    auto screen = showScreen();
    ASSERT_TRUE(settle([&] { return screen->isAppearing(); }));
    EXPECT_EQ(asked(), 0u);
    ASSERT_EQ(screen->dataSource().size(), 2u);
    EXPECT_TRUE(buttonShown(screen));
    EXPECT_FALSE(loadMoreEnabled(screen));
    EXPECT_FALSE(ZUNMySpaceDataBase::hasNewMessage());
    // On screen with the top in view: read.
    EXPECT_EQ(Screen::getLocalVersion(), "v2");
    EXPECT_EQ(badge(), 0);
}

TEST_F(MyMessageScreenTest, TheFirstPageShowsWhatIsNewOrTheWholeList) {
    struct Case {
        const char* name;
        std::optional<std::string> readVersion;
        std::optional<Json> serverVersion;
        int items;
        bool newMode;
        std::size_t requests;
    };
    const Case cases[] = {
        {"nothing read yet", std::nullopt, Json("v1"), 2, true, 1},
        {"a newer version", "v1", Json("v2"), 2, true, 1},
        {"the read version", "v2", Json("v2"), 2, false, 1},
        {"nothing new", "v2", Json("v2"), 0, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = asked();
        if (c.readVersion) {
            Screen::setLocalVersion(*c.readVersion);
        } else {
            Screen::removeLocalVersion();
        }
        routes->setList(FakeMessageRoutes::kMine, c.serverVersion, FakeMessageRoutes::items("m", c.items));
        auto screen = showScreen();
        ASSERT_TRUE(settle([&] { return asked() >= before + c.requests; }));
        auto sent = routes->requests(FakeMessageRoutes::kMine);
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
        ASSERT_EQ(sent.size(), c.requests);
        EXPECT_EQ(sent.front().queryItem("last_version"), c.readVersion);
        EXPECT_EQ(sent.front().queryItem("start"), std::nullopt);
        if (c.items == 0) {
            EXPECT_TRUE(screen->dataSource().empty());
            EXPECT_EQ(screen->loadingView()->status(), ZUNLoadingView::Empty);
        } else {
            EXPECT_EQ(screen->dataSource().size(), static_cast<std::size_t>(c.items));
            EXPECT_EQ(buttonShown(screen), c.newMode);
            EXPECT_EQ(loadMoreEnabled(screen), !c.newMode);
            EXPECT_EQ(screen->heightCache().size(), screen->dataSource().size());
        }
        window.reset();
        runUntilIdle();
    }
}

TEST_F(MyMessageScreenTest, TheButtonLeadsToPagesOfTen) {
    Screen::setLocalVersion("v1");
    routes->setList(FakeMessageRoutes::kMine, Json("v2"), FakeMessageRoutes::items("m", 2));
    auto screen = showScreen();
    ASSERT_TRUE(settle([&] { return screen->dataSource().size() == 2; }));
    routes->setList(FakeMessageRoutes::kMine, Json("v2"), FakeMessageRoutes::items("p", 10));
    screen->lookupPreviousMessages();
    ASSERT_TRUE(settle([&] { return screen->dataSource().size() == 12; }));
    EXPECT_FALSE(buttonShown(screen));
    EXPECT_EQ(routes->requests(FakeMessageRoutes::kMine).back().queryItem("start"), "2");
    EXPECT_EQ(zun_infiniteScrollingState(*screen->tableView()), ZUNInfiniteScrollingView::Normal) << "a full page";
    routes->setList(FakeMessageRoutes::kMine, Json("v2"), FakeMessageRoutes::items("q", 9));
    screen->loadMoreData();
    ASSERT_TRUE(settle([&] { return screen->dataSource().size() == 21; }));
    EXPECT_EQ(zun_infiniteScrollingState(*screen->tableView()), ZUNInfiniteScrollingView::NoMoreData);
    EXPECT_EQ(screen->heightCache().size(), 21u);
}

TEST_F(MyMessageScreenTest, NewMessagesComeInAtTheTopAndKeepTheRowsOnScreenInPlace) {
    Screen::setLocalVersion("8");
    routes->setList(FakeMessageRoutes::kMine, Json("9"), FakeMessageRoutes::items("m", 10));
    auto screen = showScreen();
    ASSERT_TRUE(settle([&] { return screen->dataSource().size() == 10; }));
    auto table = screen->tableView();
    table->layoutIfNeeded();
    // The user looks further down the list.
    table->setContentOffset(CGPointMake(0, 300));
    const CGFloat fromBottom = table->contentSize().height - table->contentOffset().y;

    routes->setList(FakeMessageRoutes::kMine, Json("10"), FakeMessageRoutes::items("n", 2));
    ZUNMySpaceBadgeManager::manager()->setMessageBadge(1);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNMyMessageViewControllerNewMessageNotification);
    ASSERT_TRUE(settle([&] { return screen->dataSource().size() == 12; }));
    EXPECT_EQ(routes->requests(FakeMessageRoutes::kMine).back().queryItem("last_version"), "9");
    EXPECT_EQ(screen->dataSource().front()->identify, "n1");
    EXPECT_EQ(screen->targetVersion(), "10") << "10 is newer than 9";
    EXPECT_DOUBLE_EQ(table->contentSize().height - table->contentOffset().y, fromBottom);
    EXPECT_EQ(Screen::getLocalVersion(), "9") << "the first page was read; the new top is not on screen";

    // A late answer with an older version changes nothing.
    routes->setList(FakeMessageRoutes::kMine, Json("9"), FakeMessageRoutes::items("late", 1));
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNMyMessageViewControllerNewMessageNotification);
    ASSERT_TRUE(settle([&] { return asked() == 3; }));
    EXPECT_EQ(screen->dataSource().size(), 12u);
}

TEST_F(MyMessageScreenTest, DeletingTheLastNewMessageTurnsToTheWholeList) {
    Screen::setLocalVersion("v1");
    routes->setList(FakeMessageRoutes::kMine, Json("v2"), FakeMessageRoutes::items("m", 1));
    server.answer("DELETE", "/messages/notifications/m1", Json{{"status", "ok"}});
    auto screen = showScreen();
    ASSERT_TRUE(settle([&] { return screen->dataSource().size() == 1; }));
    routes->setList(FakeMessageRoutes::kMine, Json("v2"), FakeMessageRoutes::items("o", 3));
    screen->commitEditingStyle(*screen->tableView(), UITableViewCellEditingStyleDelete,
                               NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(settle([&] { return screen->dataSource().size() == 3; }));
    EXPECT_EQ(screen->dataSource().front()->identify, "o1");
    EXPECT_TRUE(loadMoreEnabled(screen));
    EXPECT_EQ(screen->heightCache().size(), 3u);
}

TEST_F(MyMessageScreenTest, AFailedDeleteShowsTheServersWordsAndKeepsTheRow) {
    routes->setList(FakeMessageRoutes::kMine, Json("v2"), FakeMessageRoutes::items("m", 2));
    server.answer("DELETE", "/messages/notifications/m2", Json{{"status", "gone"}, {"message", "消息不存在"}});
    auto screen = showScreen();
    ASSERT_TRUE(settle([&] { return screen->dataSource().size() == 2; }));
    screen->commitEditingStyle(*screen->tableView(), UITableViewCellEditingStyleDelete,
                               NSIndexPath::indexPathForRow(1, 0));
    ASSERT_TRUE(settle([&] { return ZUNProgressHUD::currentStatus() == std::optional<std::string>("消息不存在"); }));
    EXPECT_EQ(screen->dataSource().size(), 2u);
}

TEST_F(MyMessageScreenTest, OnlyACommentOrReplyWithItsTargetOpensTheComposer) {
    Json items = Json::array();
    const Json fullInfo{{"type", "article"}, {"target_id", "a1"}, {"_id", "c1"}};
    items.push_back(Json{{"_id", "like"}, {"time", 1}, {"content", {{"event", "赞了你"}}}, {"comment_info", fullInfo}});
    items.push_back(Json{{"_id", "partial"},
                         {"time", 1},
                         {"content", {{"event", "评论了你"}}},
                         {"comment_info", {{"type", "article"}, {"target_id", "a1"}}}});
    items.push_back(Json{{"_id", "reply"},
                         {"time", 1},
                         {"content", {{"event", "回复了你"}, {"nickname", "阿兰"}}},
                         {"comment_info", fullInfo}});
    routes->setList(FakeMessageRoutes::kMine, Json("v2"), items);
    auto screen = showScreen();
    ASSERT_TRUE(settle([&] { return screen->dataSource().size() == 3; }));
    auto input = screen->inputCommentViewController();
    ASSERT_TRUE(input);
    for (NSInteger row : {0, 1}) {
        screen->didSelectRowAtIndexPath(*screen->tableView(), NSIndexPath::indexPathForRow(row, 0));
        EXPECT_FALSE(input->targetCommentModelToReply()) << "row " << row;
    }
    screen->didSelectRowAtIndexPath(*screen->tableView(), NSIndexPath::indexPathForRow(2, 0));
    ASSERT_TRUE(input->targetCommentModelToReply());
    EXPECT_EQ(input->targetCommentModelToReply()->identifier, "c1");
    EXPECT_EQ(input->targetCommentModelToReply()->user->nickname, "阿兰");
}

// The row, from the model alone.
class MyMessageCellTest : public PlatformTest {};

TEST_F(MyMessageCellTest, HeightsFollowTitleAndPictures) {
    const auto css = ZUNMyMessageStyleSheet::currentStyleSheet();
    ZUNMyMessageModel bare;
    const CGFloat base = 2 * css->lengthOfGlobalLeftRightMargin() + css->avartaImageSize().height +
                         css->lengthOfVerticalSpacing2() + css->upArrowButtonVerticalMarginOnTop() +
                         css->upArrowButtonHeight();
    EXPECT_EQ(ZUNMyMessageTableViewCell::cellHeightWithTextLayout(nullptr, &bare), base);
    EXPECT_EQ(ZUNMyMessageTableViewCell::cellHeightWithTextLayout(nullptr, nullptr), 0);

    ZUNMyMessageModel pictured;
    pictured.images = Json::array({"https://img.lantingmail.com/1.jpg", "https://img.lantingmail.com/2.jpg"});
    EXPECT_EQ(ZUNMyMessageTableViewCell::cellHeightWithTextLayout(nullptr, &pictured),
              base + css->imageSize().height + css->lengthOfVerticalSpacing1());
    EXPECT_EQ(ZUNMyMessageTableViewCell::imagesStripWidth(2),
              2 * css->imageSize().width + css->lengthOfHorizontalSpacing2());

    ZUNMyMessageModel titled;
    titled.title = "写得真好";
    const auto layout = Screen::textLayoutForModel(titled);
    ASSERT_TRUE(layout);
    EXPECT_GT(ZUNMyMessageTableViewCell::titleHeighWithTextLayout(layout, &titled), 0);
    EXPECT_EQ(ZUNMyMessageTableViewCell::cellHeightWithTextLayout(layout, &titled),
              base + ZUNMyMessageTableViewCell::titleHeighWithTextLayout(layout, &titled));
}

TEST_F(MyMessageCellTest, TheCountShowsFromTwoPicturesAndTheBubbleTextIsCut) {
    auto cell = ZUNMyMessageTableViewCell::create(UITableViewCellStyleDefault, "c");
    auto model = std::make_shared<ZUNMyMessageModel>();
    model->targetImageCount = 3;
    cell->updateInfo(model);
    EXPECT_FALSE(cell->avataImageCountLabel()->isHidden());
    EXPECT_EQ(cell->avataImageCountLabel()->text(), "共3张");
    model->targetImageCount = 1;
    cell->updateInfo(model);
    EXPECT_TRUE(cell->avataImageCountLabel()->isHidden());
    model->targetImageCount = 3;
    cell->updateInfo(model);
    EXPECT_FALSE(cell->avataImageCountLabel()->isHidden()) << "a reused row shows it again";

    EXPECT_EQ(ZUNMyMessageTableViewCell::bubbleText(std::string(200, 'a')), std::string(150, 'a'));
    EXPECT_EQ(ZUNMyMessageTableViewCell::bubbleText(std::string("short")), "short");
    // A character outside the basic plane is two code units: never cut in half.
    const std::string astral = std::string(149, 'a') + "\xF0\x9F\x98\x80" + "tail";
    EXPECT_EQ(ZUNMyMessageTableViewCell::bubbleText(astral), std::string(149, 'a'));
}

TEST_F(MyMessageCellTest, TheHeaderAnswersOnlyWithAUserAndLikesShowNoHighlight) {
    auto cell = ZUNMyMessageTableViewCell::create(UITableViewCellStyleDefault, "c");
    auto model = std::make_shared<ZUNMyMessageModel>();
    model->behavior = "赞了你";
    cell->updateInfo(model);
    EXPECT_FALSE(cell->headerControl()->isEnabled());
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);
    model->behavior = "评论了你";
    model->whoId = "u2";
    cell->updateInfo(model);
    EXPECT_TRUE(cell->headerControl()->isEnabled());
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleDefault);
}

}  // namespace
