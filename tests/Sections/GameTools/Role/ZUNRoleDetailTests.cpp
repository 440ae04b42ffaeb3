#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRoutePaths.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewCell.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNRoleHeroItem.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Sections/GameTools/Role/ZUNRoleDetailViewController.h"
#include "Sections/Shared/Homepages/Model/ZUNBaseRoleModel.h"
#include "Support/HTTP/HTTPRequestOperation.h"

namespace {

using RolePage = ZUNRoleDetailViewController;

std::string rolePath(const std::string& code, const std::string& id) {
    return "/games/" + fakeRoutePathSegment(code) + "/roles/" + fakeRoutePathSegment(id);
}

Json roleAnswer(Json heroes) {
    return {{"status", "ok"},
            {"name", "青龙"},
            {"icon", "http://127.0.0.1:9/roles/r1.png"},
            {"level", "32"},
            {"server", "一区"},
            {"level_str", "32级"},
            {"heroes", std::move(heroes)}};
}

// The KDLW heroes in memory, as after a database answer.
void loadHeroDatabase() {
    ZUNKDLWHeroModel::loadDataFromJsonObject(
        Json{{"status", "ok"},
             {"heroes", {{{"id", "101"}, {"name", "关羽"}, {"color", "r"}}, {{"id", "102"}, {"name", "张飞"}}}},
             {"classes", Json::array()},
             {"color_map", {{"r", "ff0000"}}}});
}

class RoleDetailPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        RolePage::registerScreen();
    }
    std::shared_ptr<RolePage> open(const std::string& code, const std::string& id) {
        auto page = std::dynamic_pointer_cast<RolePage>(
            ZUNScreenRegistry::make("ZUNRoleDetailViewController", Json{{"game_code", code}, {"role_id", id}}));
        if (!page) return page;
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(page, false);
        runUntilIdle();
        return page;
    }
    // The answer arrived and its parse (0.01 s later on the main loop) ran.
    bool shown(const std::shared_ptr<RolePage>& page) {
        return advanceUntil([&] { return page->character() != nullptr; }, 4, 0.02);
    }
    // Every request went to the given paths.
    void expectOnly(const std::vector<std::string>& paths) {
        for (const auto& request : server.requests()) {
            EXPECT_NE(std::find(paths.begin(), paths.end(), request.path), paths.end()) << request.path;
            EXPECT_TRUE(request.accepted()) << request.rejection;
        }
    }

    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(RoleDetailPage, ShowsTheRoleAndItsHeroesWithTheirLevels) {
    loadHeroDatabase();
    server.answer("GET", rolePath("g3", "r1"),
                  roleAnswer({{{"id", "101"}, {"level", 12}}, {{"id", "999"}, {"level", 3}}}));
    auto page = open("g3", "r1");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "角色详情");
    ASSERT_TRUE(shown(page));
    EXPECT_TRUE(page->loadingView()->isHidden() || page->loadingView()->superview() == nullptr);
    const auto& role = *page->character();
    EXPECT_EQ(role.identifier, "r1");
    EXPECT_EQ(role.name, "青龙");
    EXPECT_EQ(role.level, 32);
    EXPECT_EQ(role.server, "一区");
    ASSERT_EQ(page->heroArray().size(), 2u);

    auto grid = page->detailCollectionView();
    ASSERT_TRUE(grid);
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->numberOfItemsInSection(0), 2);
    auto header = std::dynamic_pointer_cast<ZUNCharacterDetailHeaderView>(
        grid->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, NSIndexPath{0, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->nameLabel()->text(), "青龙");
    EXPECT_EQ(header->serverLabel()->text(), "一区");
    EXPECT_EQ(header->levelButton()->titleForState(UIControlStateNormal), "32级");

    // The known hero arrives on its tile; the unknown one keeps only its badge.
    auto known = std::dynamic_pointer_cast<ZUNActiveHeroCollectionViewCell>(
        grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    auto unknown = std::dynamic_pointer_cast<ZUNActiveHeroCollectionViewCell>(
        grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    ASSERT_TRUE(known && unknown);
    ASSERT_TRUE(runUntil([&] { return known->heroModel() != nullptr; }, 10));
    EXPECT_EQ(known->heroModel()->name, "关羽");
    EXPECT_EQ(known->levelButton()->attributedTitleForState(UIControlStateNormal)->string(), "Lv12");
    runUntilIdle();
    EXPECT_FALSE(unknown->heroModel());
    EXPECT_EQ(unknown->levelButton()->attributedTitleForState(UIControlStateNormal)->string(), "Lv3");
    expectOnly({rolePath("g3", "r1")});
}

// The header is as wide as the screen and 30 points taller; three tiles fit
// across on every width.
TEST_F(RoleDetailPage, TheGridFollowsTheScreenWidth) {
    struct Case {
        CGFloat width;
        CGFloat item;
    };
    for (const auto& c : {Case{320, 89.185185185185}, Case{375, 107.518518518518}}) {
        SCOPED_TRACE(c.width);
        PlatformDevice::setScreen(CGSizeMake(c.width, 667), 2);
        auto page = RolePage::initWithEntryParams(Json{{"game_code", "g3"}, {"role_id", "r1"}});
        page->setupView();
        const auto& layout = *page->layout();
        EXPECT_DOUBLE_EQ(layout.headerReferenceSize().width, c.width);
        EXPECT_DOUBLE_EQ(layout.headerReferenceSize().height, c.width + 30);
        EXPECT_NEAR(layout.itemSize().width, c.item, 1e-9);
        EXPECT_NEAR(layout.itemSize().height, c.item, 1e-9);
        EXPECT_DOUBLE_EQ(layout.minimumInteritemSpacing(), 11);
        EXPECT_DOUBLE_EQ(layout.minimumLineSpacing(), 12);
        EXPECT_NEAR(layout.sectionInset().left + layout.sectionInset().right, 256.0 / 9, 1e-12);
        EXPECT_DOUBLE_EQ(layout.sectionInset().top, 16);
        // Three tiles and two gaps fit in what the insets leave.
        EXPECT_LE(3 * c.item + 2 * 11, c.width - 256.0 / 9 + 1e-9);
    }
}

TEST_F(RoleDetailPage, ARoleWithoutHeroesShowsTheHeaderAlone) {
    Json answer = roleAnswer(Json());
    answer.erase("heroes");
    server.answer("GET", rolePath("g3", "r2"), answer);
    auto page = open("g3", "r2");
    ASSERT_TRUE(shown(page));
    auto grid = page->detailCollectionView();
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(grid->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, NSIndexPath{0, 0}));
}

// An envelope that is not "ok" is a failure, whatever it carries; a tap on
// the failed placeholder asks again.
TEST_F(RoleDetailPage, ARefusedAnswerShowsTheFailedPlaceholderAndATapAsksAgain) {
    loadHeroDatabase();  // the heroes are known: only the role is asked for
    Json refused = roleAnswer({{{"id", "101"}, {"level", 1}}});
    refused["status"] = "role_not_found";
    server.answer("GET", rolePath("g3", "r1"), refused);
    auto page = open("g3", "r1");
    ASSERT_TRUE(settle([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }));
    EXPECT_FALSE(page->character());
    EXPECT_TRUE(page->heroArray().empty());

    server.answer("GET", rolePath("g3", "r1"), roleAnswer({{{"id", "101"}, {"level", 1}}}));
    page->loadingViewDidTap(*page->loadingView());
    ASSERT_TRUE(shown(page));
    EXPECT_EQ(page->heroArray().size(), 1u);
    EXPECT_EQ(server.requestCount(), 2u);
    expectOnly({rolePath("g3", "r1")});
}

// Ids go into the path as one escaped segment each; an empty one asks nothing.
TEST_F(RoleDetailPage, IdsAreEscapedInThePath) {
    loadHeroDatabase();  // the heroes are known: only the role is asked for
    const std::string id = "a/b c?d#e";
    server.answer("GET", rolePath("g 3", id), roleAnswer(Json::array()));
    auto page = open("g 3", id);
    ASSERT_TRUE(shown(page));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/games/g%203/roles/a%2Fb%20c%3Fd%23e");
    EXPECT_FALSE(server.requests()[0].query);

    auto empty = open("g3", "");
    ASSERT_TRUE(runUntil([&] { return empty->loadingView()->status() == ZUNLoadingView::Failed; }, 10));
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(RoleDetailPage, LeavingThePageCancelsTheRequest) {
    // The server holds its answer until the page has been left, however
    // loaded the machine is; the guard lets it go on any way out.
    std::atomic<bool> hold{true};
    std::atomic<bool> arrived{false};
    auto answered = std::make_shared<std::atomic<bool>>(false);
    struct Release {
        std::atomic<bool>& hold;
        ~Release() { hold = false; }
    } release{hold};
    server.answer("GET", rolePath("g3", "r1"),
                  [&hold, &arrived, answered, answer = roleAnswer(Json::array())](const auto&) {
                      arrived = true;
                      while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                      *answered = true;
                      return answer;
                  });
    auto page = open("g3", "r1");
    ASSERT_TRUE(runUntil([&] { return arrived.load(); }, 20));
    auto operation = page->operation();
    ASSERT_TRUE(operation);
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_TRUE(operation->isCancelled());
    hold = false;
    // The server has answered; a transfer the cancel left would be under way
    // until that answer was in.
    ASSERT_TRUE(settle([&] { return answered->load(); }));
    EXPECT_FALSE(page->character());
}

}  // namespace
