#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeZoneRootRoutes.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleViewController.h"
#include "Sections/Zones/RoleList/ZUNRoleListTableViewCell.h"
#include "Sections/Zones/RoleList/ZUNRoleListTableViewController.h"

namespace {

using RoleList = ZUNRoleListTableViewController;

Json role(const std::string& id, const std::string& name, std::optional<std::string> level, Json entry) {
    Json object = {{"role_id", id}, {"name", name},     {"icon", "http://127.0.0.1:9/roles/" + id + ".png"},
                   {"level", 30},   {"server", "一区"}, {"entry", std::move(entry)}};
    if (level) object["level_str"] = *level;
    return object;
}

// An entry the router opens (a web page).
Json pageEntry(const std::string& title) {
    return {{"type", "article"},
            {"params", {{"article_id", "role-" + title}}},
            {"webview_uri", "html://html/ps/html/article_detail.html"},
            {"title", title}};
}

class RoleListPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        RoleList::registerScreen();
        ZUNArticleViewController::registerScreen();
    }
    std::shared_ptr<RoleList> open(const std::string& code) {
        auto page = std::dynamic_pointer_cast<RoleList>(
            ZUNScreenRegistry::make("ZUNRoleListTableViewController", Json{{"game_code", code}}));
        navigation = UINavigationController::initWithRootViewController(page);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        (void)page->view();
        return page;
    }
    std::shared_ptr<ZUNRoleListTableViewCell> row(const std::shared_ptr<RoleList>& page, NSInteger index) {
        return std::dynamic_pointer_cast<ZUNRoleListTableViewCell>(
            page->cellForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(index, 0)));
    }
    void expectStrict(const std::string& code) {
        EXPECT_EQ(routes.unexpected({FakeZoneRootRoutes::rolesPath(code)}), std::vector<std::string>());
        EXPECT_EQ(routes.refused, 0);
    }

    FakeZoneRootRoutes routes{server};
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(RoleListPage, ListsTheGamesRolesAndOpensOnlyTheRowsWithAScreen) {
    routes.serveRoles("g 1", Json{{"status", "ok"},
                                  {"roles",
                                   {role("r1", "剑客", "30级", pageEntry("剑客的主页")),
                                    role("r2", "法师", std::nullopt, Json::object())}}});
    auto page = open("g 1");
    EXPECT_EQ(page->title(), "角色列表");
    ASSERT_TRUE(runUntil([&] { return page->dataSource().size() == 2 && page->loadingView()->isHidden(); }, 10));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(page->heightForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(1, 0)),
              ZUNSpecialAreaStyleSheet::currentStyleSheet()->heightOfRoleListCell());

    auto first = row(page, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->roleNameLabel()->text(), "剑客");
    EXPECT_EQ(first->levelLabel()->text(), "30级");
    EXPECT_EQ(first->serverLabel()->text(), "一区");
    EXPECT_TRUE(first->hasDetail());
    EXPECT_FALSE(first->rightIconImageView()->isHidden());
    auto second = row(page, 1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->levelLabel()->text().has_value() && !second->levelLabel()->text()->empty());
    EXPECT_FALSE(second->hasDetail());
    EXPECT_TRUE(second->rightIconImageView()->isHidden());

    page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(1, 0));
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), page);
    page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(0, 0));
    runUntilIdle();
    ASSERT_NE(navigation->topViewController(), page);
    EXPECT_EQ(navigation->topViewController()->title(), "剑客的主页");
    expectStrict("g 1");
}

TEST_F(RoleListPage, AnswersWithoutRolesEndLikeAnEmptySuccess) {
    for (const Json& roles : {Json::array(), Json("roles"), Json()}) {
        SCOPED_TRACE(roles.dump());
        const std::string code = "e" + std::to_string(server.requestCount());
        Json answer = {{"status", "ok"}};
        if (!roles.is_null()) answer["roles"] = roles;
        routes.serveRoles(code, answer);
        auto page = open(code);
        ASSERT_TRUE(runUntil([&] { return routes.asked(FakeZoneRootRoutes::rolesPath(code)) == 1; }, 10));
        ASSERT_TRUE(runUntil([&] { return page->loadingView()->isHidden(); }, 10));
        EXPECT_TRUE(page->dataSource().empty());
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    }
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(RoleListPage, AFailureShowsTheFailedLookWhoseTapAsksAgain) {
    routes.serveRoles("f1", Json{{"status", "ok"}, {"roles", {role("r1", "剑客", "30级", Json::object())}}});
    server.setFailure("GET", FakeZoneRootRoutes::rolesPath("f1"), FakeApplicationServer::Failure::ServerErrorHTML);
    auto page = open("f1");
    ASSERT_TRUE(runUntil([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }, 10));
    EXPECT_FALSE(page->loadingView()->isHidden());
    server.setFailure("GET", FakeZoneRootRoutes::rolesPath("f1"), FakeApplicationServer::Failure::None);
    page->loadingViewDidTap(*page->loadingView());
    ASSERT_TRUE(runUntil([&] { return page->dataSource().size() == 1 && page->loadingView()->isHidden(); }, 10));
    EXPECT_EQ(routes.asked(FakeZoneRootRoutes::rolesPath("f1")), 2u);
    expectStrict("f1");
}

}  // namespace
