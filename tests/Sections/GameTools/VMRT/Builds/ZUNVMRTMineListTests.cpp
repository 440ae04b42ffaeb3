#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewCell.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTMineListTableViewController.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishNotification.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "VMRTBuildsTestSupport.h"

namespace {

using Mine = ZUNVMRTMineListTableViewController;

std::shared_ptr<ZUNVMRTPublishModel> vmrtMinePublish(const std::string& name, std::uint64_t level = 60) {
    auto publish = std::make_shared<ZUNVMRTPublishModel>();
    publish->name = name;
    publish->desc = "说明" + name;
    publish->attribute = ZUNVMRTBasicAttributeModel::modelFromJSON(
        {{"school", {{"id", 1}, {"name", "青岚"}}}, {"level", level}, {"scene", "野外"}});
    publish->skill = std::make_shared<ZUNVMRTSkillModel>();
    publish->skill->positiveSkills.push_back(
        ZUNVMRTSkillItemModel::modelFromJSON({{"id", "a1"}, {"name", "烈焰"}, {"lv", "2"}}));
    return publish;
}

class VMRTMineList : public VMRTBuildsTest {
protected:
    void SetUp() override {
        VMRTBuildsTest::SetUp();
        // Levels 10 to 100 may be published.
        const std::filesystem::path file =
            std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "config/misc/l10_lineup.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << Json{{"schools", Json::array({{{"id", 1}, {"name", "青岚"}}})},
                                    {"levels", {{"min", 10}, {"max", 100}}},
                                    {"scenes", Json::array({"野外"})}}
                                   .dump();
        acceptVMRTPublishing();
    }

public:
    std::shared_ptr<Mine> openMine(bool waitForFirstPage = true) {
        auto list = Mine::initWithType(2);
        navigation = UINavigationController::initWithRootViewController(list);
        window->setRootViewController(navigation);
        if (waitForFirstPage) runUntilIdle();
        return list;
    }
    static bool shows(const std::shared_ptr<Mine>& list, std::size_t rows) {
        return settle([&] {
            return list->dataSource().size() == rows &&
                   list->tableView()->numberOfRowsInSection(0) == static_cast<NSInteger>(rows);
        });
    }
    static std::shared_ptr<ZUNVMRTListTableViewCell> rowOf(const std::shared_ptr<Mine>& list, NSInteger index) {
        return std::static_pointer_cast<ZUNVMRTListTableViewCell>(
            list->cellForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(index, 0)));
    }
    static std::vector<std::string> titles(const std::shared_ptr<Mine>& list) {
        std::vector<std::string> names;
        for (const auto& record : list->dataSource()) names.push_back(record->lineupName.value_or("?"));
        return names;
    }
    // Posts the publish and waits for its upload to be answered.
    bool publish(const std::shared_ptr<ZUNVMRTPublishModel>& build, std::size_t uploadsAfter) {
        ZUNVMRTSimulatorPublishModelNote::post(build);
        return settle([&] { return publishedBuilds().size() == uploadsAfter; });
    }
    bool failed(const std::shared_ptr<Mine>& list, std::size_t count) {
        return settle([&] {
            std::size_t failures = 0;
            for (const auto& task : list->uploadTasks()) failures += task->state == ZUNVMRTUploadTask::Failed;
            return failures == count;
        });
    }
};

// The publishing queue of the player's own list, scenario by scenario.
TEST_F(VMRTMineList, PublishingQueue) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"the pending rows sit above the server's, newest first; a sent build comes back from the server",
         [this] {
             lineups.setList("l10", "mine", builds("m", 2, "u1"));
             auto list = openMine();
             ASSERT_TRUE(shows(list, 2));
             refusePublishingBuilds(true);
             ASSERT_TRUE(publish(vmrtMinePublish("甲"), 1));
             ASSERT_TRUE(publish(vmrtMinePublish("乙"), 2));
             ASSERT_TRUE(failed(list, 2));
             ASSERT_TRUE(shows(list, 4));
             EXPECT_EQ(titles(list), (std::vector<std::string>{"乙", "甲", "搭配m0", "搭配m1"}));
             auto pending = rowOf(list, 0);
             EXPECT_TRUE(pending->userHeaderControl()->publishDateLabel()->isHidden());
             EXPECT_FALSE(pending->thisMaskView()->isHidden());
             EXPECT_FALSE(pending->resendAndCancelView()->isHidden());
             auto server = rowOf(list, 2);
             EXPECT_FALSE(server->userHeaderControl()->publishDateLabel()->isHidden());
             EXPECT_TRUE(server->thisMaskView()->isHidden());
             EXPECT_TRUE(server->resendAndCancelView()->isHidden());

             refusePublishingBuilds(false);
             Json mine = builds("m", 2, "u1");
             mine.insert(mine.begin(), buildObject("new", 0, 0, "u1"));
             lineups.setList("l10", "mine", mine);
             auto fresh = list->dataSource()[1]->lineupName == "甲" ? list->uploadTasks()[0] : nullptr;
             ASSERT_TRUE(fresh);
             list->doUploadTask(fresh);
             ASSERT_TRUE(settle([&] { return list->uploadTasks().size() == 1; }));
             ASSERT_TRUE(shows(list, 4));
             EXPECT_EQ(titles(list), (std::vector<std::string>{"乙", "搭配new", "搭配m0", "搭配m1"}));
         }},
        {"a sent build's pending row goes even when the server's first page does not bring it back",
         [this] {
             lineups.setList("l10", "mine", Json::array());
             auto list = openMine();
             ASSERT_TRUE(settle([&] { return list->loadingView()->status() == ZUNLoadingView::Empty; }));
             ZUNVMRTSimulatorPublishModelNote::post(vmrtMinePublish("甲"));
             ASSERT_TRUE(settle([&] { return publishedBuilds().size() == 1 && list->uploadTasks().empty(); }));
             ASSERT_TRUE(shows(list, 0));
             EXPECT_EQ(list->loadingView()->status(), ZUNLoadingView::Empty);

             lineups.setList("l10", "mine", builds("m", 1, "u1"));
             list->refreshDataAndRemoveAll(false);
             list->loadData();
             ASSERT_TRUE(shows(list, 1));
             lineups.setList("l10", "mine", Json::array());
             ZUNVMRTSimulatorPublishModelNote::post(vmrtMinePublish("乙"));
             ASSERT_TRUE(settle([&] { return publishedBuilds().size() == 2 && list->uploadTasks().empty(); }));
             ASSERT_TRUE(shows(list, 1));
             EXPECT_EQ(titles(list), (std::vector<std::string>{"搭配m0"}));
         }},
        {"a resend sends the same body again",
         [this] {
             lineups.setList("l10", "mine", builds("m", 1, "u1"));
             auto list = openMine();
             ASSERT_TRUE(shows(list, 1));
             refusePublishingBuilds(true);
             ASSERT_TRUE(publish(vmrtMinePublish("甲"), 1));
             ASSERT_TRUE(failed(list, 1));
             auto pending = rowOf(list, 0);
             ASSERT_TRUE(pending->touchRetryButtonBlock());
             pending->touchRetryButtonBlock()();
             ASSERT_TRUE(settle([&] { return publishedBuilds().size() == 2; }));
             EXPECT_EQ(publishedBuilds()[0], publishedBuilds()[1]);
             EXPECT_EQ(publishedBuilds()[0]["attributes"]["level"], 60);
             ASSERT_TRUE(failed(list, 1));
             EXPECT_FALSE(list->uploadTasks()[0]->taskFirstTimeUploadFlag);
         }},
        {"a cancel drops the row; with nothing left the list says it is empty",
         [this] {
             lineups.setList("l10", "mine", builds("m", 1, "u1"));
             auto list = openMine();
             ASSERT_TRUE(shows(list, 1));
             refusePublishingBuilds(true);
             ASSERT_TRUE(publish(vmrtMinePublish("甲"), 1));
             ASSERT_TRUE(failed(list, 1));
             NSNotificationCenter::defaultCenter()->postNotificationName(ZUNVMRTDeletLineupNotification, nullptr,
                                                                         Json{{ZUNVMRTDeletLineupIDKey, "m0"}});
             ASSERT_TRUE(shows(list, 1));
             rowOf(list, 0)->touchCancelButtonBlock()();
             ASSERT_TRUE(shows(list, 0));
             EXPECT_TRUE(list->uploadTasks().empty());
             EXPECT_EQ(list->loadingView()->status(), ZUNLoadingView::Empty);
             EXPECT_EQ(list->loadingView()->titleLabel()->text(), ZUNVMRTListTableViewController::kEmptyTitle);
         }},
        {"one publish heard by two lists is sent once; the same content published again is sent again",
         [this] {
             lineups.setList("l10", "mine", builds("m", 1, "u1"));
             auto other = Mine::initWithType(2);
             (void)other->view();
             auto list = openMine();
             ASSERT_TRUE(shows(list, 1));
             ASSERT_TRUE(settle([&] { return other->dataSource().size() == 1; }));
             refusePublishingBuilds(true);
             ASSERT_TRUE(publish(vmrtMinePublish("甲"), 1));
             runUntilIdle();
             EXPECT_EQ(publishedBuilds().size(), 1u);
             EXPECT_EQ(list->uploadTasks().size() + other->uploadTasks().size(), 1u);
             auto taker = list->uploadTasks().empty() ? other : list;
             ASSERT_TRUE(failed(taker, 1));
             taker->tableView()->reloadData();
             rowOf(taker, 0)->touchCancelButtonBlock()();
             ASSERT_TRUE(publish(vmrtMinePublish("甲"), 2));
             EXPECT_EQ(publishedBuilds()[0], publishedBuilds()[1]);
         }},
        {"a publish made before the first page shows once the page has come",
         [this] {
             lineups.setList("l10", "mine", builds("m", 2, "u1"));
             refusePublishingBuilds(true);
             auto list = openMine(false);
             (void)list->view();
             EXPECT_FALSE(list->hasDataSource());
             ZUNVMRTSimulatorPublishModelNote::post(vmrtMinePublish("甲"));
             EXPECT_TRUE(list->dataSource().empty());
             ASSERT_TRUE(shows(list, 3));
             ASSERT_TRUE(failed(list, 1));
             EXPECT_EQ(titles(list), (std::vector<std::string>{"甲", "搭配m0", "搭配m1"}));
         }},
        {"a publish into an empty list shows its row; failed, it is resent as it was or cancelled",
         [this] {
             lineups.setList("l10", "mine", Json::array());
             auto list = openMine();
             ASSERT_TRUE(settle([&] { return list->loadingView()->status() == ZUNLoadingView::Empty; }));
             refusePublishingBuilds(true);
             ZUNVMRTSimulatorPublishModelNote::post(vmrtMinePublish("甲"));
             ASSERT_TRUE(shows(list, 1));
             EXPECT_TRUE(rowOf(list, 0)->userHeaderControl()->publishDateLabel()->isHidden());
             EXPECT_NE(list->loadingView()->status(), ZUNLoadingView::Empty);
             ASSERT_TRUE(settle([&] { return publishedBuilds().size() == 1; }));
             ASSERT_TRUE(failed(list, 1));
             ASSERT_TRUE(shows(list, 1));
             auto failedRow = rowOf(list, 0);
             EXPECT_FALSE(failedRow->thisMaskView()->isHidden());
             EXPECT_FALSE(failedRow->resendAndCancelView()->isHidden());
             ASSERT_TRUE(failedRow->touchRetryButtonBlock());
             failedRow->touchRetryButtonBlock()();
             ASSERT_TRUE(settle([&] { return publishedBuilds().size() == 2; }));
             EXPECT_EQ(publishedBuilds()[0], publishedBuilds()[1]);
             ASSERT_TRUE(failed(list, 1));
             ASSERT_TRUE(shows(list, 1));
             rowOf(list, 0)->touchCancelButtonBlock()();
             ASSERT_TRUE(shows(list, 0));
             EXPECT_TRUE(list->uploadTasks().empty());
             EXPECT_EQ(list->loadingView()->status(), ZUNLoadingView::Empty);
             EXPECT_EQ(list->loadingView()->titleLabel()->text(), ZUNVMRTListTableViewController::kEmptyTitle);
         }},
        {"a publish made before an empty first page shows once that page has come",
         [this] {
             lineups.setList("l10", "mine", Json::array());
             refusePublishingBuilds(true);
             auto list = openMine(false);
             (void)list->view();
             EXPECT_FALSE(list->hasDataSource());
             ZUNVMRTSimulatorPublishModelNote::post(vmrtMinePublish("甲"));
             EXPECT_TRUE(list->dataSource().empty());
             ASSERT_TRUE(shows(list, 1));
             ASSERT_TRUE(failed(list, 1));
             ASSERT_TRUE(shows(list, 1));
             EXPECT_EQ(titles(list), (std::vector<std::string>{"甲"}));
             EXPECT_FALSE(rowOf(list, 0)->resendAndCancelView()->isHidden());
         }},
        {"the next page starts after the server's rows",
         [this] {
             lineups.setList("l10", "mine", builds("m", 12, "u1"));
             auto list = openMine();
             ASSERT_TRUE(shows(list, 10));
             refusePublishingBuilds(true);
             ASSERT_TRUE(publish(vmrtMinePublish("甲"), 1));
             ASSERT_TRUE(failed(list, 1));
             ASSERT_TRUE(shows(list, 11));
             zun_triggerInfiniteScrolling(*list->tableView());
             ASSERT_TRUE(shows(list, 13));
             EXPECT_EQ(lineups.startsAskedOf(FakeLineupRoutes::listPath("l10", "mine")).back(), "10");
             EXPECT_EQ(list->dataSource()[0]->lineupName, "甲");
             EXPECT_EQ(list->dataSource()[12]->identifier, "m11");
         }},
        {"a level outside the bounds is refused and nothing is sent",
         [this] {
             lineups.setList("l10", "mine", builds("m", 1, "u1"));
             auto list = openMine();
             ASSERT_TRUE(shows(list, 1));
             for (const std::uint64_t level : {5u, 101u}) {
                 ZUNVMRTSimulatorPublishModelNote::post(vmrtMinePublish("甲", level));
                 runUntilIdle();
                 EXPECT_EQ(ZUNProgressHUD::currentStatus(),
                           std::optional<std::string>("等级需在10~100级之间，未能发布"));
             }
             EXPECT_TRUE(list->uploadTasks().empty());
             EXPECT_EQ(list->dataSource().size(), 1u);
             EXPECT_TRUE(publishedBuilds().empty());
             ASSERT_TRUE(publish(vmrtMinePublish("乙", 100), 1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vmrtPublished.clear();
        refuseVMRTPublishing = false;
        navigation.reset();
        window->setRootViewController(nullptr);
        runUntilIdle();
        c.run();
        runUntilIdle();
    }
    EXPECT_EQ(lineups.refused, 0);
}

}  // namespace
