#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "LineupTestSupport.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRaidersTableViewCell.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRecommandTableViewCell.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralViewController.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeroFormView.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNGeneralCollocationViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNPRXELineupDetailViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNPRXEListSearchDisplayController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"
#include "TextTyping.h"

namespace {

// A line-up whose camp general is generalId.
Json prxeSearchLineup(const std::string& id, const std::string& generalId, bool recommended = false) {
    Json object = LineupServerTest::lineupObject(id, 3, false, "u2");
    object["recommend"] = recommended;
    object["lineup"] = Json::array({{{"id", generalId}, {"pos", 1}}, {{"id", "901"}, {"pos", 2}}});
    return object;
}

class PRXELineupSearch : public LineupServerTest {
protected:
    void SetUp() override {
        LineupServerTest::SetUp();
        // The game's generals: two names hold "风", one only "Feng".
        const Json heroes = Json::array({{{"id", 101}, {"name", "岚风"}},
                                         {{"id", 104}, {"name", "赤焰"}},
                                         {{"id", 105}, {"name", "风行者"}},
                                         {{"id", 106}, {"name", "Feng"}}});
        const auto file =
            std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "u9-res/game/prxe/heroes.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << Json{{"heroes", heroes}}.dump();

        for (const char* kind : {"recommend", "players/newest", "players/hotest", "mine"})
            lineups.setList("g10", kind, Json::array());
        ZUNGeneralCollocationViewController::registerScreen();
        ZUNPRXELineupDetailViewController::registerScreen();
        window->makeKeyAndVisible();
        home = ZUNGeneralCollocationViewController::initWithType(ZUNPRXELineupListLatest);
        navigation = UINavigationController::initWithRootViewController(home);
        window->setRootViewController(navigation);
        settleScreens();
    }
    void TearDown() override {
        ZUNPRXELineupOperationView::setDetailPageFactory(nullptr);
        LineupServerTest::TearDown();
    }
    void settleScreens() { ::settleScreens(); }
    // The search button, then the text typed key by key.
    std::shared_ptr<ZUNPRXEListSearchDisplayController> typeSearch(const std::string& text) {
        home->startSearch();
        settleScreens();
        auto search = home->listSearchDisplayController();
        if (search) typeCharacters(*home->searchBar()->searchField(), text);
        return search;
    }
    // The keyboard's Search key.
    static void pressSearch(const std::shared_ptr<ZUNPRXEListSearchDisplayController>& search) {
        search->searchBar()->searchField()->pressReturn();
    }
    bool resultsShown(const std::shared_ptr<ZUNPRXEListSearchDisplayController>& search, std::size_t rows) {
        return settle([&] {
            return search->searchResultModels().size() == rows &&
                   search->searchResultsTableView()->numberOfRowsInSection(0) == static_cast<NSInteger>(rows);
        });
    }
    static std::string placeholderTitle(const ZUNPRXEListSearchDisplayController& search) {
        return search.loadingView() ? search.loadingView()->titleLabel()->text().value_or("") : "";
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUNGeneralCollocationViewController> home;
};

// A keyword that is part of several generals' names asks for the line-ups of
// all of them, as the server reads the query; results show in the list cells
// and a row opens the line-up.
TEST_F(PRXELineupSearch, SearchesTheLineupsOfEveryGeneralTheKeywordNames) {
    lineups.setSearchable("g10", Json::array({prxeSearchLineup("a", "101", true), prxeSearchLineup("b", "104"),
                                              prxeSearchLineup("c", "105")}));
    auto search = typeSearch("风");
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->isActive());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(home->preferredStatusBarStyle(), UIStatusBarStyleDefault);
    // Typing alone asks nothing.
    runUntilIdle();
    EXPECT_TRUE(lineups.searchesAsked("g10").empty());

    pressSearch(search);
    ASSERT_TRUE(resultsShown(search, 2));
    const auto asked = lineups.searchesAsked("g10");
    ASSERT_EQ(asked.size(), 1u);
    std::vector<std::string> heroIds;
    for (const auto& [name, value] : asked[0].queryItems())
        if (name == "hero_id") heroIds.push_back(value);
    EXPECT_EQ(heroIds, (std::vector<std::string>{"101", "105"}));
    EXPECT_EQ(asked[0].queryItem("keyword"), "风");
    EXPECT_EQ(asked[0].queryItem("start"), "0");
    EXPECT_EQ(asked[0].queryItem("span"), "10");
    EXPECT_EQ(lineups.refused, 0);

    EXPECT_FALSE(home->searchBar()->isFirstResponderOrEditing());
    EXPECT_TRUE(search->loadingView()->isHidden() || !search->loadingView()->superview());
    auto& table = *search->searchResultsTableView();
    EXPECT_TRUE(zun_infiniteScrollingEnabled(table));
    auto first = search->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0));
    auto second = search->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNPRXELineupRecommandTableViewCell>(first));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNPRXELineupRaidersTableViewCell>(second));
    EXPECT_EQ(search->searchResultModels()[0]->type, ZUNLineupTypeSystem);
    EXPECT_EQ(search->searchResultModels()[1]->type, ZUNLineupTypePlayer);
    EXPECT_EQ(std::dynamic_pointer_cast<ZUNPRXELineupTableViewCell>(second)->operationView()->belongToVC(), home);

    table.layoutIfNeeded();
    search->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0));
    settleScreens();
    auto detail = std::dynamic_pointer_cast<ZUNPRXELineupDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->model()->identifier, "c");
}

// A general of a result's formation opens the general's page, the keyboard
// gone first.
TEST_F(PRXELineupSearch, AGeneralOfAResultOpensItsPageWithoutTheKeyboard) {
    lineups.setSearchable("g10", Json::array({prxeSearchLineup("c", "105")}));
    auto search = typeSearch("风行");
    ASSERT_TRUE(search);
    pressSearch(search);
    ASSERT_TRUE(resultsShown(search, 1));
    home->searchBar()->becomeFirstResponder();
    ASSERT_TRUE(home->searchBar()->isFirstResponderOrEditing());
    auto cell = std::dynamic_pointer_cast<ZUNPRXELineupTableViewCell>(
        search->cellForRowAtIndexPath(*search->searchResultsTableView(), NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell && cell->heroFormView()->touchHeroBlock());
    cell->heroFormView()->touchHeroBlock()(1);
    EXPECT_FALSE(home->searchBar()->isFirstResponderOrEditing());
    settleScreens();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNPRXEGeneralViewController>(navigation->topViewController()));
}

// Pages of ten follow the results received; an empty next page ends the
// footer, and reaching the end costs that one empty request.
TEST_F(PRXELineupSearch, NextPagesStartAfterTheResultsReceived) {
    Json many = Json::array();
    for (int i = 0; i < 12; ++i) many.push_back(prxeSearchLineup("r" + std::to_string(i), "104"));
    lineups.setSearchable("g10", many);
    auto search = typeSearch("赤");
    ASSERT_TRUE(search);
    pressSearch(search);
    ASSERT_TRUE(resultsShown(search, 10));
    auto& table = *search->searchResultsTableView();

    zun_triggerInfiniteScrolling(table);
    ASSERT_TRUE(resultsShown(search, 12));
    EXPECT_EQ(search->startIndex(), 12);
    EXPECT_EQ(zun_infiniteScrollingState(table), ZUNInfiniteScrollingView::Normal);

    zun_triggerInfiniteScrolling(table);
    ASSERT_TRUE(settle([&] { return lineups.searchesAsked("g10").size() == 3; }));
    EXPECT_EQ(zun_infiniteScrollingState(table), ZUNInfiniteScrollingView::NoMoreData);
    EXPECT_EQ(search->searchResultModels().size(), 12u);
    std::vector<std::string> starts;
    for (const auto& request : lineups.searchesAsked("g10")) starts.push_back(request.queryItem("start").value_or("?"));
    EXPECT_EQ(starts, (std::vector<std::string>{"0", "10", "12"}));

    // A failed next page keeps the results and shows the footer's failure.
    lineups.refuseSearchingWith("搜索失败");
    zun_infiniteScrollingSetNormal(table);
    zun_triggerInfiniteScrolling(table);
    ASSERT_TRUE(settle([&] { return lineups.searchesAsked("g10").size() == 4; }));
    EXPECT_EQ(zun_infiniteScrollingState(table), ZUNInfiniteScrollingView::Failed);
    EXPECT_EQ(search->searchResultModels().size(), 12u);
    EXPECT_EQ(lineups.refused, 0);
}

// What the placeholder says: no general of that name (letter case counts;
// nothing is asked), no line-up of those generals, or the server's refusal,
// whose tap searches again.
TEST_F(PRXELineupSearch, EmptyAndFailedSearchesSaySo) {
    lineups.setSearchable("g10", Json::array({prxeSearchLineup("a", "101")}));
    auto search = typeSearch("feng");
    ASSERT_TRUE(search);
    pressSearch(search);
    runUntilIdle();
    EXPECT_EQ(search->loadingView()->status(), ZUNLoadingView::Empty);
    EXPECT_EQ(placeholderTitle(*search), ZUNPRXEListSearchDisplayController::kNoGeneralTitle);
    EXPECT_TRUE(search->ids().is_null());
    EXPECT_TRUE(lineups.searchesAsked("g10").empty());

    home->searchBar()->becomeFirstResponder();
    const auto before = search->loadingView();
    typeCharacters(*home->searchBar()->searchField(), "x");
    // Each key puts a fresh placeholder over the results and clears the
    // system's own "无结果".
    EXPECT_NE(search->loadingView(), before);
    EXPECT_EQ(search->loadingView()->superview(), search->searchResultsTableView());
    ASSERT_TRUE(search->platformNoResultsLabel());
    EXPECT_NE(search->platformNoResultsLabel()->text(), "无结果");
    retypeText(*home->searchBar()->searchField(), "赤焰");
    EXPECT_TRUE(lineups.searchesAsked("g10").empty());
    pressSearch(search);
    ASSERT_TRUE(settle([&] { return lineups.searchesAsked("g10").size() == 1; }));
    EXPECT_EQ(search->loadingView()->status(), ZUNLoadingView::Empty);
    EXPECT_EQ(placeholderTitle(*search), ZUNPRXEListSearchDisplayController::kNoResultTitle);
    EXPECT_TRUE(search->searchResultModels().empty());

    lineups.refuseSearchingWith("搜索太频繁");
    home->searchBar()->becomeFirstResponder();
    pressSearch(search);
    ASSERT_TRUE(settle([&] { return lineups.searchesAsked("g10").size() == 2; }));
    EXPECT_EQ(search->loadingView()->status(), ZUNLoadingView::Failed);
    EXPECT_EQ(placeholderTitle(*search), "搜索太频繁");

    lineups.refuseSearchingWith(std::nullopt);
    lineups.setSearchable("g10", Json::array({prxeSearchLineup("b", "104")}));
    search->loadingViewDidTap(*search->loadingView());
    ASSERT_TRUE(resultsShown(search, 1));
    EXPECT_EQ(lineups.refused, 0);
}

// Cancel ends the search: the home drops it, shows its navigation bar again
// and takes the search bar's delegate back; the next search starts afresh.
TEST_F(PRXELineupSearch, CancelEndsTheSearchAndTheNextOneStartsAfresh) {
    auto search = typeSearch("风");
    ASSERT_TRUE(search);
    std::weak_ptr<ZUNPRXEListSearchDisplayController> weakSearch = search;
    search.reset();
    ASSERT_TRUE(home->searchBar()->clickCancelButton());
    settleScreens();
    EXPECT_FALSE(home->listSearchDisplayController());
    EXPECT_FALSE(home->searchBar()->delegate());
    EXPECT_TRUE(weakSearch.expired());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_EQ(home->preferredStatusBarStyle(), UIStatusBarStyleLightContent);

    auto again = typeSearch("岚");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isActive());
    EXPECT_TRUE(again->searchResultModels().empty());
    EXPECT_TRUE(lineups.searchesAsked("g10").empty());
}

}  // namespace
