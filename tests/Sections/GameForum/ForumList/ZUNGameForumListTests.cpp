#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameForum/ForumList/ZUNGameForumListModel.h"
#include "Sections/GameForum/ForumList/ZUNGameForumListTableViewCell.h"
#include "Sections/GameForum/ForumList/ZUNGameForumListViewController.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

using List = ZUNGameForumListViewController;

Json forumJSON(const std::string& game, std::vector<std::string> newest = {}) {
    Json threads = Json::array();
    for (std::size_t i = 0; i < newest.size(); ++i)
        threads.push_back({{"_id", game + std::to_string(i)}, {"game_id", game}, {"title", newest[i]}});
    return {
        {"game", {{"_id", game}, {"name", "游戏" + game}, {"icon", "https://img.lantingmail.com/" + game + ".png"}}},
        {"threads_count", 12},
        {"comment_count", 34},
        {"newest_threads", threads}};
}

std::vector<std::string> gamesOf(const List::Forums& forums) {
    std::vector<std::string> ids;
    for (const auto& forum : forums) ids.push_back(forum->gameInfo ? forum->gameInfo->identifier.value_or("") : "");
    return ids;
}

class ForumList : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        server.answer("GET", "/forums/", [this](const FakeApplicationRequest&) {
            return Json{{"status", "ok"}, {"forums", forums}};
        });
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    std::shared_ptr<List> open() {
        auto list = List::initWithEntryParams(Json::object());
        navigation->pushViewController(list, false);
        EXPECT_TRUE(settle([&] {
            return !list->datasource().empty() || list->loadingView()->status() == ZUNLoadingView::Failed ||
                   server.requestCount() > 0;
        }));
        runUntilIdle();
        return list;
    }
    Json forums = Json::array({forumJSON("x"), forumJSON("y", {"新闻"}), forumJSON("z")});
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUNUINavigationController> navigation;
};

TEST_F(ForumList, TheLastForumWithNewestPostsComesFirst) {
    struct Case {
        Json forums;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {Json::array({forumJSON("x"), forumJSON("y", {"a"}), forumJSON("z")}), {"y", "x", "z"}},
        {Json::array({forumJSON("x"), forumJSON("y", {"a"}), forumJSON("z", {"b"})}), {"z", "x", "y"}},
        {Json::array({forumJSON("x"), forumJSON("y")}), {"x", "y"}},
        {Json::array(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gamesOf(List::sortedByNewestThread(ZUNGameForumListModel::modelsFromJSONArray(c.forums))), c.order)
            << c.forums.dump();
}

TEST_F(ForumList, AsksWithTheLastVisitedForumOnlyWhenThereIsOne) {
    for (const std::optional<std::string>& last : {std::optional<std::string>(), std::optional<std::string>("g7")}) {
        if (last) (void)NSUserDefaults::standardUserDefaults()->setObject(*last, "ZUNGameForum_LastVisitGameId");
        const auto before = server.requestCount();
        auto list = open();
        ASSERT_TRUE(runUntil([&] { return server.requestCount() > before; }));
        const auto request = server.requests().back();
        EXPECT_EQ(request.path, "/forums/");
        EXPECT_EQ(request.queryItem("start"), "0");
        EXPECT_EQ(request.queryItem("span"), "40");
        EXPECT_EQ(request.queryItem("game_id"), last);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// Row 0 is the extended cell with at most three newest posts; an empty title
// is not shown but still counts in the row's height.
TEST_F(ForumList, TheFirstRowShowsUpToThreeNewestPosts) {
    forums = Json::array({forumJSON("x"), forumJSON("y", {"一", "", "三", "四"})});
    auto list = open();
    ASSERT_TRUE(settle([&] { return list->datasource().size() == 2; }));
    list->view()->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<ZUNGameForumExtendListTableViewCell>(
        list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nameLabel()->text(), std::optional<std::string>("游戏y"));
    EXPECT_EQ(first->threadsLabel()->text(), std::optional<std::string>("帖子：12"));
    EXPECT_EQ(first->commentLabel()->text(), std::optional<std::string>("评论：34"));
    EXPECT_EQ(first->threads(), (std::vector<std::string>{"一", "三", "四"}));
    std::vector<std::string> shown;
    for (const auto& line : first->threadsViews())
        shown.push_back(line->textLayout() ? line->textLayout()->text()->string() : "");
    EXPECT_EQ(shown, (std::vector<std::string>{"[新帖] 一", "[新帖] 三", "[新帖] 四"}));
    const auto& sheet = ZUNGameForumStyleSheet::currentStyleSheet();
    const CGFloat bare = std::ceil(2 * sheet->imageToCellTop() + sheet->gameForumListIconSize().height) + 1;
    const CGFloat height = list->heightForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(0, 0));
    EXPECT_GT(height, bare + 4 * sheet->threadBetweenLabels());  // four lines counted
    EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(1, 0)),
              sheet->gameForumListBaseHeight());
    auto second = list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    EXPECT_FALSE(std::dynamic_pointer_cast<ZUNGameForumExtendListTableViewCell>(second));
    // Without newest posts the first row is the icon with its margins.
    ZUNGameForumListModel plain;
    EXPECT_EQ(ZUNGameForumExtendListTableViewCell::estimatedHeightWithWidth(375, plain), bare);
}

TEST_F(ForumList, ARowOpensItsForumAndAFailureOffersARetry) {
    std::vector<Json> opened;
    ZUNScreenRegistry::registerScreen("ZUNGameForumViewController", [&](const Json& arguments) {
        opened.push_back(arguments);
        return std::make_shared<UIViewController>();
    });
    server.setFailure("GET", "/forums/", FakeApplicationServer::Failure::ServerErrorHTML);
    auto list = open();
    ASSERT_TRUE(settle([&] { return list->loadingView()->status() == ZUNLoadingView::Failed; }));
    server.setFailure("GET", "/forums/", FakeApplicationServer::Failure::None);
    list->loadingViewDidTap(*list->loadingView());
    ASSERT_TRUE(settle([&] { return list->datasource().size() == 3; }));
    list->didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(1, 0));
    runUntilIdle();
    EXPECT_EQ(opened, std::vector<Json>{Json({{"game_id", "x"}})});
}

TEST_F(ForumList, TheWebFormOpensItsPageWithTheLastVisitedForum) {
    auto page = ZUNGameForumListViewControllerWebVersion::initWithEntryParams(Json::object());
    EXPECT_EQ(page->url(), ZUNEntryHandler::templateAddress("forum_list.html"));
    EXPECT_TRUE(page->dataForSetup().is_null());
    EXPECT_EQ(page->title(), std::optional<std::string>("游戏圈"));
    (void)NSUserDefaults::standardUserDefaults()->setObject(std::string("g7"), "ZUNGameForum_LastVisitGameId");
    auto visited = ZUNGameForumListViewControllerWebVersion::initWithEntryParams(Json::object());
    EXPECT_EQ(visited->dataForSetup(), (Json{{"game_id", "g7"}}));
}

}  // namespace
