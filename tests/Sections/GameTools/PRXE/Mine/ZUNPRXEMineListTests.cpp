#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNCharacterLimitTextField.h"
#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "LineupTestSupport.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/GameTools/PRXE/Army/ZUNPRXEArmConfigCollectionViewController.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRaidersTableViewCell.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralCollectionViewCell.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNGeneralCollocationViewController.h"
#include "Sections/GameTools/PRXE/Mine/ZUNDeployGeneralMineTableViewController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEHeroFormModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"
#include "Sections/GameTools/PRXE/Publish/ZUNPRXEUploadHeroFormViewController.h"

namespace {

using MineList = ZUNDeployGeneralMineTableViewController;

const Json kPRXEMineSlots = Json::parse(R"([{"id":"1","pos":1},{"id":"101","pos":2}])");

Json prxeMineServerLineup(const std::string& id, const std::string& title = "") {
    Json object = LineupServerTest::lineupObject(id, 0, false, "u1");
    object["lineup"] = kPRXEMineSlots;
    if (!title.empty()) object["title"] = title;
    return object;
}

Json prxeMineServerLineups(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back(prxeMineServerLineup("m" + std::to_string(i)));
    return list;
}

class PRXEMineList : public LineupServerTest {
protected:
    void SetUp() override {
        LineupServerTest::SetUp();
        ZUNGeneralCollocationViewController::registerScreen();
        ZUNPRXEArmConfigCollectionViewController::registerScreen();
        MineList::installInLineupHome();
        lineups.acceptPublishing("g10");
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        lineups.holdPages(false);
        lineups.holdPublishing(false);
        ZUNGeneralCollocationSubViewController::setMineListFactory(nullptr);
        LineupServerTest::TearDown();
    }
    // Two generals, one with an innate tactic, in the static-files package.
    static void writeGameData() {
        const auto folder = std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "u9-res/game/prxe";
        std::filesystem::create_directories(folder);
        Json heroes = Json::array({{{"id", 1}, {"name", "赵云"}, {"quality", 5}, {"type", "骑"}, {"cost", 3}},
                                   {{"id", 2}, {"name", "张飞"}, {"quality", 4}, {"type", "步"}, {"cost", 3}}});
        heroes[0]["methodDetail"] = Json{{"id", 101}, {"name", "白马义从"}, {"soldierType", "骑"}, {"skillCount", 1}};
        std::ofstream(folder / "heroes.json") << Json{{"heroes", heroes}}.dump();
        std::ofstream(folder / "skills.json")
            << Json{{"skills",
                     Json::array({{{"id", 101}, {"name", "白马义从"}, {"soldierType", "骑"}, {"skillCount", 1}}})}}
                   .dump();
    }
    void setLists(const Json& mine) {
        for (const char* kind : {"recommend", "players/newest", "players/hotest"})
            lineups.setList("g10", kind, Json::array());
        lineups.setList("g10", "mine", mine);
    }
    // A line-up home in the window, on the given tab.
    std::shared_ptr<ZUNGeneralCollocationViewController> openHome(std::uint64_t startType) {
        auto home = ZUNGeneralCollocationViewController::initWithType(startType);
        navigation = UINavigationController::initWithRootViewController(home);
        window->setRootViewController(navigation);
        runUntilIdle();
        return home;
    }
    static std::shared_ptr<MineList> mineList(const std::shared_ptr<ZUNGeneralCollocationViewController>& home) {
        return std::dynamic_pointer_cast<MineList>(
            home->generalCollocationSubViewControllers().at(ZUNPRXELineupListMine)->deployGeneralTableViewController());
    }
    void settleScreens() { ::settleScreens(window); }
    // Sends the army through the publishing form on the navigation stack.
    void publish(const std::shared_ptr<UINavigationController>& stack, const std::string& title,
                 const std::string& description, const Json& slots = kPRXEMineSlots) {
        auto record = std::make_shared<ZUNPRXEHeroFormModel>();
        record->setLineup(slots);
        auto form = std::make_shared<ZUNPRXEUploadHeroFormViewController>();
        form->setHeroFormModel(record);
        stack->pushViewController(form, false);
        settleScreens();
        form->titleTextField()->setText(title);
        form->detailTextView()->textView()->setText(description);
        form->touchSend();
        settleScreens();
    }
    static std::vector<std::string> titles(const std::shared_ptr<MineList>& list) {
        std::vector<std::string> found;
        for (const auto& row : list->dataSource()) found.push_back(row->lineupName.value_or(""));
        return found;
    }
    // The row's cell on screen, scrolled to.
    std::shared_ptr<ZUNPRXELineupRaidersTableViewCell> cell(const std::shared_ptr<MineList>& list, NSInteger row) {
        window->layoutIfNeeded();
        list->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPositionTop,
                                                  false);
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUNPRXELineupRaidersTableViewCell>(
            list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    // What the server took since the case began.
    std::vector<Json> published() const {
        auto all = lineups.published();
        return std::vector<Json>(all.begin() + static_cast<std::ptrdiff_t>(publishedBefore), all.end());
    }
    // The starts of the own list asked since the case began.
    std::vector<std::string> mineStarts() const {
        auto all = lineups.startsAskedOf(FakeLineupRoutes::listPath("g10", "mine"));
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(startsBefore), all.end());
    }
    // A tap on a button of a row's retry bar, taken once the bar lets it.
    void tapBar(const std::shared_ptr<UIButton>& button) {
        ASSERT_TRUE(PlatformTouchSimulator::tap(button));
        settleScreens();
    }
    bool failedTasks(const std::shared_ptr<MineList>& list, std::size_t count) {
        return settle([&] {
            const auto& tasks = list->lineupRaidersUploadTasks();
            return static_cast<std::size_t>(std::count_if(tasks.begin(), tasks.end(), [](const auto& task) {
                       return task->state == ZUNPRXELineupRaidersUploadTask::Failed;
                   })) == count;
        });
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UINavigationController> navigation;
    std::size_t publishedBefore = 0;
    std::size_t startsBefore = 0;
};

// The publishing queue of the own list, against the strict server: each case
// opens the line-up home on the own tab with the server's own list, then
// publishes through the publishing form.
TEST_F(PRXEMineList, PublishingQueue) {
    struct Case {
        const char* name;
        Json mine;           // the server's own line-ups
        bool holdFirstPage;  // the server holds the lists' first pages until the case releases them
        bool refusePublishing;
        std::function<void(const std::shared_ptr<ZUNGeneralCollocationViewController>&,
                           const std::shared_ptr<MineList>&)>
            run;
    };
    const std::vector<Case> cases = {
        {"pending rows newest first, above the published ones", prxeMineServerLineups(2), false, true,
         [this](const auto&, const auto& list) {
             publish(navigation, "一", "甲");
             ASSERT_TRUE(failedTasks(list, 1));
             publish(navigation, "二", "乙");
             ASSERT_TRUE(failedTasks(list, 2));
             EXPECT_EQ(titles(list), (std::vector<std::string>{"二", "一", "阵容m0", "阵容m1"}));
             auto pending = cell(list, 0);
             ASSERT_TRUE(pending);
             EXPECT_EQ(list->dataSource()[0]->player->userId, "u1");
             EXPECT_TRUE(pending->userHeaderControl()->publishDateLabel()->isHidden());
             EXPECT_FALSE(pending->resendAndCancelView()->isHidden());
             EXPECT_FALSE(pending->thisMaskView()->isHidden());
             auto published = cell(list, 2);
             ASSERT_TRUE(published);
             EXPECT_FALSE(published->userHeaderControl()->publishDateLabel()->isHidden());
             EXPECT_TRUE(published->resendAndCancelView()->isHidden());
         }},
        {"retry sends the same payload; the accepted line-up comes back as the server's row", Json::array(), false,
         true,
         [this](const auto&, const auto& list) {
             publish(navigation, "  铁骑 ", "先登\n");
             ASSERT_TRUE(failedTasks(list, 1));
             lineups.refusePublishing(false);
             lineups.setList("g10", "mine", Json::array({prxeMineServerLineup("new1", "铁骑")}));
             auto failed = cell(list, 0);
             ASSERT_TRUE(failed);
             tapBar(failed->resendAndCancelView()->retryButton());
             ASSERT_TRUE(
                 settle([&] { return list->dataSource().size() == 1 && list->dataSource()[0]->identifier == "new1"; }));
             const Json sent = {{"title", "铁骑"}, {"desc", "先登"}, {"lineup", kPRXEMineSlots}};
             EXPECT_EQ(published(), (std::vector<Json>{sent, sent}));
             EXPECT_TRUE(list->lineupRaidersUploadTasks().empty());
             EXPECT_FALSE(cell(list, 0)->userHeaderControl()->publishDateLabel()->isHidden());
         }},
        {"an accepted publish leaves no pending row behind when the reload fails",
         Json::array({prxeMineServerLineup("m0")}), false, false,
         [this](const auto&, const auto& list) {
             const std::string minePath = FakeLineupRoutes::listPath("g10", "mine");
             server.setFailure("GET", minePath, FakeApplicationServer::Failure::ServerErrorHTML);
             publish(navigation, "成", "");
             ASSERT_TRUE(settle([&] { return published().size() == 1 && mineStarts().size() == 2; }));
             server.setFailure("GET", minePath, FakeApplicationServer::Failure::None);
             EXPECT_TRUE(list->lineupRaidersUploadTasks().empty());
             EXPECT_EQ(titles(list), (std::vector<std::string>{"阵容m0"}));
             EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
         }},
        {"cancel drops the row and shows the empty text", Json::array(), false, true,
         [this](const auto&, const auto& list) {
             publish(navigation, "弃", "");
             ASSERT_TRUE(failedTasks(list, 1));
             auto failed = cell(list, 0);
             ASSERT_TRUE(failed);
             tapBar(failed->resendAndCancelView()->removeButton());
             EXPECT_TRUE(list->dataSource().empty());
             EXPECT_TRUE(list->lineupRaidersUploadTasks().empty());
             EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
             EXPECT_EQ(list->loadingView()->status(), ZUNLoadingView::Empty);
             EXPECT_EQ(list->loadingView()->titleLabel()->text(), MineList::kEmptyTitle);
             EXPECT_EQ(published().size(), 1u);
         }},
        {"one publish reaching two lists is sent once; the same content again is a new publish", Json::array(), false,
         true,
         [this](const auto&, const auto& list) {
             auto other = ZUNGeneralCollocationViewController::initWithType(ZUNPRXELineupListMine);
             auto otherStack = UINavigationController::initWithRootViewController(other);
             otherStack->view();
             auto otherList = mineList(other);
             ASSERT_TRUE(otherList);
             ASSERT_TRUE(settle([&] { return otherList->loadingView()->status() == ZUNLoadingView::Empty; }));
             publish(navigation, "同", "一");
             ASSERT_TRUE(failedTasks(list, 1));
             runUntilIdle();
             EXPECT_EQ(published().size(), 1u);
             EXPECT_TRUE(otherList->lineupRaidersUploadTasks().empty());

             tapBar(cell(list, 0)->resendAndCancelView()->removeButton());
             publish(navigation, "同", "一");
             ASSERT_TRUE(failedTasks(list, 1));
             EXPECT_EQ(published().size(), 2u);
             EXPECT_EQ(published()[0], published()[1]);
         }},
        {"a publish made before the first page shows when the page comes", Json::array({prxeMineServerLineup("m0")}),
         true, true,
         [this](const auto&, const auto& list) {
             publish(navigation, "早", "");
             EXPECT_EQ(titles(list), (std::vector<std::string>{"早"}));
             EXPECT_EQ(mineStarts(), std::vector<std::string>{"0"});
             lineups.holdPages(false);
             ASSERT_TRUE(settle([&] { return list->dataSource().size() == 2; }));
             ASSERT_TRUE(failedTasks(list, 1));
             EXPECT_EQ(titles(list), (std::vector<std::string>{"早", "阵容m0"}));
             EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
         }},
        {"the next page starts after the server's rows", prxeMineServerLineups(12), false, true,
         [this](const auto&, const auto& list) {
             publish(navigation, "新", "");
             ASSERT_TRUE(failedTasks(list, 1));
             ASSERT_EQ(list->dataSource().size(), 11u);
             zun_triggerInfiniteScrolling(*list->tableView());
             ASSERT_TRUE(settle([&] { return list->dataSource().size() == 13; }));
             EXPECT_EQ(mineStarts(), (std::vector<std::string>{"0", "10"}));
             EXPECT_EQ(titles(list).front(), "新");
             EXPECT_EQ(titles(list).back(), "阵容m11");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publishedBefore = lineups.published().size();
        startsBefore = lineups.startsAskedOf(FakeLineupRoutes::listPath("g10", "mine")).size();
        setLists(c.mine);
        lineups.refusePublishing(c.refusePublishing);
        lineups.holdPages(c.holdFirstPage);
        auto home = openHome(ZUNPRXELineupListMine);
        auto list = mineList(home);
        ASSERT_TRUE(list);
        ASSERT_TRUE(runUntil([&] { return !mineStarts().empty(); }));
        if (!c.holdFirstPage) {
            const std::size_t rows = std::min<std::size_t>(c.mine.size(), 10);
            ASSERT_TRUE(settle([&] {
                return list->dataSource().size() == rows &&
                       (rows > 0 || list->loadingView()->status() == ZUNLoadingView::Empty);
            }));
        }
        c.run(home, list);
        lineups.holdPages(false);
        // Let the answers under way reach the list before the next case.
        runUntilIdle();
        EXPECT_EQ(lineups.refused, 0);
    }
}

// From the home's add button to the own list, by taps: the camp general
// picked, "完成", the form's Send; the row shows pending at once on
// "我的配将" and becomes the server's once the server took the line-up.
TEST_F(PRXEMineList, AComposedArmyShowsPendingThenAsTheServersRow) {
    writeGameData();
    setLists(Json::array());
    auto home = openHome(ZUNPRXELineupListLatest);
    auto list = mineList(home);
    ASSERT_TRUE(list);
    ASSERT_TRUE(settle([&] { return list->loadingView()->status() == ZUNLoadingView::Empty; }));
    lineups.setList("g10", "mine", Json::array({prxeMineServerLineup("p1", "铁骑")}));
    lineups.holdPublishing(true);

    window->layoutIfNeeded();
    ASSERT_TRUE(PlatformTouchSimulator::tap(home->currentHeroCollectionViewController()->addLineupButton()));
    settleScreens();
    auto army = std::dynamic_pointer_cast<ZUNPRXEArmConfigCollectionViewController>(navigation->topViewController());
    ASSERT_TRUE(army);
    ASSERT_TRUE(army->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    settleScreens();
    auto picker = std::dynamic_pointer_cast<ZUNPRXEGeneralDBViewController>(navigation->topViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(runUntil([&] { return picker->currentModels().size() == 2; }, 10));
    settleScreens();
    const auto& cards = picker->currentModels();
    const auto zhao =
        std::find_if(cards.begin(), cards.end(), [](const auto& general) { return general->identifier == 1; });
    ASSERT_NE(zhao, cards.end());
    auto card =
        std::dynamic_pointer_cast<ZUNPRXEGeneralCollectionViewCell>(picker->collectionView()->cellForItemAtIndexPath(
            NSIndexPath::indexPathForItem(static_cast<NSInteger>(zhao - cards.begin()), 0)));
    ASSERT_TRUE(card);
    ASSERT_TRUE(PlatformTouchSimulator::tap(card->pickButton()));
    settleScreens();
    ASSERT_EQ(navigation->topViewController(), army);
    ASSERT_TRUE(army->navigationItem()->rightBarButtonItem()->simulateTap());
    settleScreens();
    auto form = std::dynamic_pointer_cast<ZUNPRXEUploadHeroFormViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    form->titleTextField()->setText("铁骑");
    form->detailTextView()->textView()->setText("先登");
    form->touchSend();
    settleScreens();

    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_EQ(home->selectedIndexPath().section, 2);
    EXPECT_EQ(home->currentHeroCollectionViewController()->type(), ZUNPRXELineupListMine);
    EXPECT_EQ(titles(list), (std::vector<std::string>{"铁骑"}));
    ASSERT_EQ(list->lineupRaidersUploadTasks().size(), 1u);
    auto pending = cell(list, 0);
    ASSERT_TRUE(pending);
    EXPECT_TRUE(pending->userHeaderControl()->publishDateLabel()->isHidden());
    EXPECT_TRUE(pending->resendAndCancelView()->isHidden());

    lineups.holdPublishing(false);
    ASSERT_TRUE(settle([&] { return list->dataSource().size() == 1 && list->dataSource()[0]->identifier == "p1"; }));
    EXPECT_EQ(lineups.published(),
              (std::vector<Json>{{{"title", "铁骑"}, {"desc", "先登"}, {"lineup", kPRXEMineSlots}}}));
    EXPECT_TRUE(list->lineupRaidersUploadTasks().empty());
    EXPECT_EQ(lineups.refused, 0);
}

}  // namespace
