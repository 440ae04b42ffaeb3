#include <gtest/gtest.h>

#include "General/Router/ZUNScreenRegistry.h"
#include "PRXEDatabaseTestSupport.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseEntryViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralCollectionViewCell.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBSearchDisplayController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillDBViewController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"

namespace {

using GeneralDB = ZUNPRXEGeneralDBViewController;

class PRXEGeneralDBPage : public PRXEDatabaseTest {
protected:
    std::shared_ptr<GeneralDB> open(bool picking = false, std::vector<std::int64_t> blackList = {}) {
        auto page = GeneralDB::initWithSelectionEnabled(picking);
        if (!blackList.empty()) page->setGeneralIdBlackList(std::move(blackList));
        show(page);
        return page;
    }
    std::shared_ptr<ZUNPRXEGeneralCollectionViewCell> card(const std::shared_ptr<GeneralDB>& page, NSInteger item) {
        return std::dynamic_pointer_cast<ZUNPRXEGeneralCollectionViewCell>(
            page->cellForItemAtIndexPath(*page->collectionView(), NSIndexPath::indexPathForItem(item, 0)));
    }
    std::shared_ptr<ZUNPRXEGeneralSearchDisplayTableViewCell> resultRow(const std::shared_ptr<GeneralDB>& page,
                                                                        NSInteger row) {
        auto search = page->generalSearchDisplayController();
        return std::dynamic_pointer_cast<ZUNPRXEGeneralSearchDisplayTableViewCell>(
            search->searchResultsTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    std::vector<std::string> search(const std::shared_ptr<GeneralDB>& page, const std::string& text) {
        auto controller = page->generalSearchDisplayController();
        typeSearch(*controller, text);
        auto table = controller->searchResultsTableView();
        table->layoutIfNeeded();
        return names(controller->searchResultModels());
    }
};

TEST_F(PRXEGeneralDBPage, OffersStarCampArmAndCostFiltersInTheirOrders) {
    writeGameData();
    auto page = open();
    EXPECT_EQ(page->title(), "武将库");
    EXPECT_EQ(offered(*page->remoteParamsManager()), (std::vector<std::vector<std::string>>{
                                                         {"quality", "全部", "五星", "四星", "三星"},
                                                         {"country", "全部", "吴", "蜀", "魏"},
                                                         {"type", "全部", "弓兵", "步兵", "骑兵"},
                                                         {"cost", "全部", "3.5", "3.0", "3.0", "2.5"},
                                                     }));
    const auto& params = page->remoteParamsManager()->params;
    EXPECT_EQ(params[0]->choices[1]->value, "5");
    EXPECT_EQ(params[3]->choices[1]->value, "3.5");
    EXPECT_EQ(params[3]->choices[3]->value, "3");
    EXPECT_EQ(params[1]->choices[0]->titleDisplay, "阵营");
    for (const auto& item : params) EXPECT_EQ(item->current, "*");
    EXPECT_EQ(page->currentModels().size(), 7u);
    EXPECT_FALSE(page->searchBar()->isHidden());
    EXPECT_EQ(page->remoteParameterManagerTop(), 44);
}

TEST_F(PRXEGeneralDBPage, FiltersCombineAndAllLiftsOneFilter) {
    writeGameData();
    struct Case {
        std::vector<std::pair<std::string, std::string>> choices;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {{{"quality", "4"}}, {"张飞", "Alpha", "孙权"}},
        {{{"quality", "4"}, {"type", "骑"}}, {"孙权"}},
        {{{"country", "吴"}}, {"alphabet", "孙权", "Beta Alpha"}},
        // A cost matches within 0.001.
        {{{"cost", "3"}}, {"张飞", "Alpha", "alphabet", "孙权"}},
        {{{"cost", "3.5"}, {"country", "魏"}}, {"曹操"}},
        {{{"quality", "3"}, {"type", "骑"}}, {}},
        {{{"quality", "4"}, {"type", "骑"}, {"quality", "*"}}, {"赵云", "曹操", "孙权"}},
    };
    for (const auto& test : cases) {
        auto page = open();
        for (const auto& [name, value] : test.choices) choose(*page->remoteParamsManager(), name, value);
        EXPECT_EQ(names(page->currentModels()), test.shown) << test.choices.front().second;
        EXPECT_EQ(page->emptyLabel()->isHidden(), !test.shown.empty());
        EXPECT_EQ(page->collectionView()->numberOfItemsInSection(0), static_cast<NSInteger>(test.shown.size()));
    }
}

TEST_F(PRXEGeneralDBPage, NameSearchIgnoresFiltersAndCaseButNeverShowsTheBlackList) {
    writeGameData();
    auto page = open(false, {5});
    choose(*page->remoteParamsManager(), "country", "蜀");
    ASSERT_EQ(names(page->currentModels()), (std::vector<std::string>{"赵云", "张飞"}));
    // "Alpha" starts the name, "Beta Alpha" has it later; "alphabet" is black-listed.
    EXPECT_EQ(search(page, "ALPHA"), (std::vector<std::string>{"Alpha", "Beta Alpha"}));
    auto table = page->generalSearchDisplayController()->searchResultsTableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    auto row = resultRow(page, 0);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->subCells()[1]->isHidden());
    EXPECT_TRUE(row->subCells()[2]->isHidden());
    EXPECT_TRUE(row->touchButtons()[2]->isHidden());
    EXPECT_EQ(row->subCells()[1]->nameLabel()->text(), "Beta Alpha");

    // Clearing the text keeps the last results; a miss shows "无搜索结果".
    EXPECT_EQ(search(page, ""), (std::vector<std::string>{"Alpha", "Beta Alpha"}));
    EXPECT_TRUE(search(page, "无此人").empty());
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->tableFooterView(), page->generalSearchDisplayController()->emptyLabel());
}

TEST_F(PRXEGeneralDBPage, SevenResultsMakeRowsOfThreeThreeAndOne) {
    Json heroes = Json::array();
    for (int i = 1; i <= 7; ++i) heroes.push_back(Json{{"id", i}, {"name", "将" + std::to_string(i)}, {"quality", 3}});
    writeGameFile("heroes.json", Json{{"heroes", heroes}});
    auto page = open();
    ASSERT_EQ(search(page, "将").size(), 7u);
    auto table = page->generalSearchDisplayController()->searchResultsTableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    auto last = resultRow(page, 2);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->subCells()[0]->nameLabel()->text(), "将7");
    for (std::size_t card : {1u, 2u}) {
        EXPECT_TRUE(last->subCells()[card]->isHidden());
        EXPECT_TRUE(last->touchButtons()[card]->isHidden());
    }
    EXPECT_TRUE(resultRow(page, 0)->subCells()[0]->pickButton()->isHidden());
}

TEST_F(PRXEGeneralDBPage, PickingHandsTheGeneralBackFromCardPageAndSearch) {
    writeGameData();
    auto page = open(true, {1});
    std::vector<std::int64_t> picked;
    page->generalModelPickedBlock = [&](const std::shared_ptr<ZUNPRXEGeneralModel>& general) {
        picked.push_back(general->identifier);
    };
    ASSERT_EQ(page->currentModels().front()->identifier, 2);

    // The card's "选择".
    auto first = card(page, 0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->pickButton()->isHidden());
    first->pickButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(picked, (std::vector<std::int64_t>{2}));

    // A tap on the card opens the general's page, whose "选择" picks too.
    ASSERT_TRUE(page->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    advance(0.5);
    auto general = std::dynamic_pointer_cast<ZUNPRXEGeneralViewController>(navigation->topViewController());
    ASSERT_TRUE(general);
    auto choose = general->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(choose);
    EXPECT_EQ(choose->title(), "选择");
    ASSERT_TRUE(choose->simulateTap());
    EXPECT_EQ(picked, (std::vector<std::int64_t>{2, 3}));
    // The list never navigates after a pick.
    EXPECT_EQ(navigation->topViewController(), general);
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_TRUE(page->collectionView()->indexPathsForSelectedItems().empty());

    // A result card's "选择".
    ASSERT_EQ(search(page, "孙"), (std::vector<std::string>{"孙权"}));
    auto row = resultRow(page, 0);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->subCells()[0]->pickButton()->isHidden());
    row->subCells()[0]->pickButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(picked, (std::vector<std::int64_t>{2, 3, 6}));
}

TEST_F(PRXEGeneralDBPage, ATapOpensTheGeneralsTemplatePage) {
    writeGameData();
    auto page = open();
    ASSERT_TRUE(page->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0)));
    advance(0.5);
    auto general = std::dynamic_pointer_cast<ZUNPRXEGeneralViewController>(navigation->topViewController());
    ASSERT_TRUE(general);
    EXPECT_EQ(general->url(), "html://html/ps/html/role_g10.html");
    EXPECT_EQ(general->dataForSetup(), (Json{{"game_code", "g10"}, {"role_id", "3"}}));
    EXPECT_EQ(general->title(), "曹操");
    EXPECT_FALSE(general->navigationItem()->rightBarButtonItem());
    EXPECT_TRUE(card(page, 0)->pickButton()->isHidden());

    // A tap on a search result opens the page too.
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    ASSERT_EQ(search(page, "张"), (std::vector<std::string>{"张飞"}));
    auto row = resultRow(page, 0);
    ASSERT_TRUE(row);
    row->touchButtons()[0]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(0.5);
    general = std::dynamic_pointer_cast<ZUNPRXEGeneralViewController>(navigation->topViewController());
    ASSERT_TRUE(general);
    EXPECT_EQ(general->dataForSetup()["role_id"], "2");
}

TEST_F(PRXEGeneralDBPage, AllButOneBlackListedLeavesNoFiltersAndNoSearch) {
    writeGameData();
    auto page = open(false, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(names(page->currentModels()), (std::vector<std::string>{"Beta Alpha"}));
    EXPECT_TRUE(page->remoteParamsManager()->params.empty());
    EXPECT_TRUE(page->searchBar()->isHidden());
    EXPECT_EQ(page->remoteParameterManagerTop(), 0);

    // A new black list on the loaded grid rebuilds filters and list at once.
    page->setGeneralIdBlackList({1});
    EXPECT_EQ(page->currentModels().size(), 6u);
    EXPECT_EQ(page->remoteParamsManager()->params.size(), 4u);
    EXPECT_FALSE(page->searchBar()->isHidden());
}

TEST_F(PRXEGeneralDBPage, AMissingGeneralFileIsAnEmptyGrid) {
    auto page = open();
    EXPECT_TRUE(page->allModels().empty());
    EXPECT_FALSE(page->currentHasData());
    EXPECT_FALSE(page->emptyLabel()->isHidden());
    EXPECT_EQ(page->emptyLabel()->text(), "没有找到相应的武将");
    EXPECT_TRUE(page->remoteParamsManager()->params.empty());
    EXPECT_TRUE(page->searchBar()->isHidden());
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(0), 0);
}

TEST_F(PRXEGeneralDBPage, TheEntryPageOpensBothDatabasesAndTheScreensAreRegistered) {
    writeGameData();
    ZUNPRXEDatabaseEntryViewController::registerScreens();
    auto entry = std::dynamic_pointer_cast<ZUNPRXEDatabaseEntryViewController>(
        ZUNScreenRegistry::make("ZUNPRXEDatabaseEntryViewController", Json::object()));
    ASSERT_TRUE(entry);
    navigation = UINavigationController::initWithRootViewController(entry);
    window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    entry->view()->layoutIfNeeded();
    EXPECT_EQ(entry->title(), "资料库");
    ASSERT_TRUE(entry->heroImage() && entry->skillImage());
    EXPECT_GT(entry->heroDBButton()->frame().size.height, 0);

    entry->heroDBButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(0.5);
    auto generals = std::dynamic_pointer_cast<GeneralDB>(navigation->topViewController());
    ASSERT_TRUE(generals);
    EXPECT_FALSE(generals->selectionEnabled());
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    entry->skillDBButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(0.5);
    auto skills = std::dynamic_pointer_cast<ZUNPRXESkillDBViewController>(navigation->topViewController());
    ASSERT_TRUE(skills);
    EXPECT_FALSE(skills->selectionEnabled());

    for (const char* name : {"ZUNPRXEGeneralDBViewController", "ZUNPRXESkillDBViewController"}) {
        auto screen = ZUNScreenRegistry::make(name, Json::object());
        EXPECT_TRUE(screen) << name;
    }
}

}  // namespace
