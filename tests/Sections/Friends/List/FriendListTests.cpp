// The friend list against the strict fake application server: sections and
// their order, the section index threshold, the empty state, reloads on
// friendship changes and the picker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/Friends/List/ZUNFriendListViewController.h"
#include "Sections/Friends/Search/ZUNFriendModel.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

namespace {

Json friendListRecord(const std::string& id, const std::string& nickname, const Json& initial) {
    Json record{{"user", {{"_id", id}, {"nickname", nickname}}}, {"pinyin", Json::array()}};
    if (!initial.is_null()) record["initial"] = initial;
    return record;
}

class FriendListTest : public ApplicationServerTest {
protected:
    void answerFriends(const Json& friends) {
        server.answer("GET", "/friends/", Json{{"status", "ok"}, {"friends", friends}});
    }
    std::shared_ptr<ZUNFriendListViewController> show(bool selectionMode = false) {
        auto list = std::make_shared<ZUNFriendListViewController>(selectionMode);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        AppWindowTestDelegate::install(window);
        window->setRootViewController(ZUNUINavigationController::initWithRootViewController(list));
        window->makeKeyAndVisible();
        EXPECT_TRUE(server.waitForRequests(1));
        settleRequests(1);
        return list;
    }
    // Waits until `count` list requests were answered and applied.
    void settleRequests(std::size_t count) {
        EXPECT_TRUE(server.waitForRequests(count));
        EXPECT_TRUE(settle([] { return true; }));
    }
    std::vector<std::string> nicknamesIn(const ZUNFriendListViewController& list, const std::string& title) {
        std::vector<std::string> names;
        for (const auto& member : list.dataMap().at(title)) names.push_back(member->nickname());
        return names;
    }
    std::shared_ptr<UIWindow> window;
};

TEST_F(FriendListTest, SectionsSortByTitleWithHashFirstAndFriendsByNicknameIgnoringCase) {
    answerFriends(Json::array({friendListRecord("1", "bob", "B"), friendListRecord("2", "Zed", nullptr),
                               friendListRecord("3", "Anna", "A"), friendListRecord("4", "alice", "A"),
                               friendListRecord("5", "Bea", "B"), friendListRecord("6", "7up", "")}));
    auto list = show();
    EXPECT_EQ(list->sectionTitles(), (std::vector<std::string>{"#", "A", "B"}));
    EXPECT_EQ(nicknamesIn(*list, "#"), (std::vector<std::string>{"7up", "Zed"}));
    EXPECT_EQ(nicknamesIn(*list, "A"), (std::vector<std::string>{"alice", "Anna"}));
    EXPECT_EQ(nicknamesIn(*list, "B"), (std::vector<std::string>{"Bea", "bob"}));
    auto& table = *list->tableView();
    EXPECT_EQ(table.numberOfSections(), 4);
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(table.numberOfRowsInSection(2), 2);
    EXPECT_FALSE(list->searchBar()->isHidden());
    EXPECT_TRUE(list->sectionIndexTitlesForTableView(table).empty());
}

// The search bar stands under the navigation bar, the first row under the
// search bar, whether the list's view was loaded in its navigation controller
// or before it was pushed there (as the entry router does).
TEST_F(FriendListTest, TheSearchBarStandsBelowTheNavigationBarAndTheRowsBelowIt) {
    answerFriends(Json::array({friendListRecord("1", "bob", "B")}));
    for (const bool loadedBeforeThePush : {false, true}) {
        SCOPED_TRACE(loadedBeforeThePush);
        std::shared_ptr<ZUNFriendListViewController> list;
        if (loadedBeforeThePush) {
            list = std::make_shared<ZUNFriendListViewController>(false);
            (void)list->view();
            auto navigation =
                ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
            window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
            AppWindowTestDelegate::install(window);
            window->setRootViewController(navigation);
            window->makeKeyAndVisible();
            navigation->pushViewController(list, false);
            settleRequests(2);
        } else {
            list = show();
        }
        settleScreens(window);
        const auto bar = list->searchBar();
        ASSERT_FALSE(bar->isHidden());
        const CGRect barFrame = bar->convertRect(bar->bounds(), window);
        const auto navigationBar = list->navigationController()->navigationBar();
        const CGRect navigationFrame = navigationBar->convertRect(navigationBar->bounds(), window);
        EXPECT_DOUBLE_EQ(barFrame.origin.y, CGRectGetMaxY(navigationFrame));
        EXPECT_DOUBLE_EQ(list->tableView()->contentInset().top, CGRectGetMaxY(barFrame));
    }
}

TEST_F(FriendListTest, TheSectionIndexShowsFromTwentyFriends) {
    for (const int count : {19, 20}) {
        SCOPED_TRACE(count);
        Json friends = Json::array();
        for (int i = 0; i < count; ++i) {
            friends.push_back(friendListRecord(std::to_string(i), "n" + std::to_string(i), i % 2 ? "A" : "B"));
        }
        auto list = std::make_shared<ZUNFriendListViewController>();
        std::vector<std::shared_ptr<ZUNFriendModel>> models = ZUNFriendModel::modelsFromJSONArray(friends);
        list->setupData(models);
        const auto titles = list->sectionIndexTitlesForTableView(*std::make_shared<UITableView>(CGRectZero));
        EXPECT_EQ(titles.empty(), count < 20);
    }
}

TEST_F(FriendListTest, WithoutFriendsTheSearchBarHidesAndTheEntryCardShows) {
    answerFriends(Json::array());
    auto list = show();
    EXPECT_TRUE(list->searchBar()->isHidden());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(list->findFriendEntryContainerView());
    EXPECT_EQ(list->tableView()->tableFooterView(), list->findFriendEntryContainerView());
    advance(0.3);
    EXPECT_EQ(list->findFriendEntryContainerView()->alpha(), 1);
}

TEST_F(FriendListTest, ARelationChangeToFriendOrNoneReloadsEveryList) {
    answerFriends(Json::array({friendListRecord("1", "bob", "B")}));
    auto list = show();
    ASSERT_EQ(list->friendTotalCount(), 1);
    answerFriends(Json::array({friendListRecord("1", "bob", "B"), friendListRecord("2", "amy", "A")}));

    const auto before = server.requestCount();
    ZUNFriendRelations::postFriendListChangedNotification(std::string("2"), std::string("requesting"), nullptr);
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), before);

    ZUNFriendRelations::postFriendListChangedNotification(std::string("2"), std::string("friend"), nullptr);
    settleRequests(before + 1);
    EXPECT_EQ(list->friendTotalCount(), 2);
    EXPECT_EQ(list->sectionTitles(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(FriendListTest, ThePickerHasNoRequestsRowAndCancelGivesNoUserAfterTheDismissal) {
    answerFriends(Json::array({friendListRecord("1", "bob", "B")}));
    auto host = std::make_shared<UIViewController>();
    window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    AppWindowTestDelegate::install(window);
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    std::vector<std::shared_ptr<ZUNUserInfoModel>> picked;
    bool called = false;
    ZUNFriendListViewController::pickFriendFromViewController(host, [&](const auto& user) {
        called = true;
        picked.push_back(user);
    });
    advance(1);
    settleRequests(1);
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(host->presentedViewController());
    ASSERT_TRUE(navigation);
    auto list = std::dynamic_pointer_cast<ZUNFriendListViewController>(navigation->topViewController());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->selectionMode());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);

    auto cancel = list->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->title(), "取消");
    list->selectedBlock(nullptr);
    EXPECT_FALSE(called);
    advance(1);
    runUntilIdle();
    ASSERT_TRUE(called);
    EXPECT_EQ(picked, std::vector<std::shared_ptr<ZUNUserInfoModel>>{nullptr});
    EXPECT_FALSE(host->presentedViewController());
}

}  // namespace
