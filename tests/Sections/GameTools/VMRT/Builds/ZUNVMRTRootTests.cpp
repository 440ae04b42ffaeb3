#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoLoginFlowServices.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIControl.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"
#include "Sections/GameTools/PRXE/Model/NSUserDefaults+PRXE.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListWrapperViewController.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTMineListTableViewController.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTRootViewController.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishNotification.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "VMRTBuildsTestSupport.h"

namespace {

using Root = ZUNVMRTRootViewController;
using Wrapper = ZUNVMRTListWrapperViewController;

class VMRTRoot : public VMRTBuildsTest {
protected:
    void SetUp() override {
        VMRTBuildsTest::SetUp();
        Root::registerScreen();
        lineups.setList("l10", "recommend", builds("r", 2));
        lineups.setList("l10", "players/newest", builds("n", 3));
        lineups.setList("l10", "mine", builds("m", 1, "u1"));
    }
    std::shared_ptr<Root> open() {
        auto root = std::dynamic_pointer_cast<Root>(ZUNScreenRegistry::make(Root::kScreenName, Json::object()));
        EXPECT_TRUE(root);
        navigation = UINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        runUntilIdle();
        return root;
    }
    static void tapTab(const std::shared_ptr<Root>& root, long tab) {
        root->sectionSegmentedControl()->setSelectedSegmentIndex(tab);
        root->sectionSegmentedControl()->sendActionsForControlEvents(UIControlEventValueChanged);
        runUntilIdle();
    }
    // The tab on show: its wrapper is current and the only visible one.
    static bool showsTab(const std::shared_ptr<Root>& root, std::uint64_t tab) {
        return settle([&] {
            auto current = root->currentHeroCollectionViewController();
            if (!current || current->type() != tab || current->view()->isHidden()) return false;
            if (root->sectionSegmentedControl()->selectedSegmentIndex() != static_cast<long>(tab)) return false;
            for (const auto& [path, wrapper] : root->subViewControllers())
                if (wrapper != current && !wrapper->view()->isHidden()) return false;
            return true;
        });
    }
    std::size_t asked(const std::string& kind) const {
        return lineups.startsAskedOf(FakeLineupRoutes::listPath("l10", kind)).size();
    }
};

// The first opening ever shows the recommended builds; every later one the
// players'. Each tab holds its own list, all three loading at once.
TEST_F(VMRTRoot, TheFirstOpeningShowsTheRecommendedBuilds) {
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(ZUNFirstTimeToLaunchVMRTKey);
    for (const std::uint64_t expected : {0u, 1u, 1u}) {
        SCOPED_TRACE(expected);
        auto root = open();
        EXPECT_EQ(root->startType(), expected);
        ASSERT_TRUE(showsTab(root, expected));
        ASSERT_EQ(root->subViewControllers().size(), 3u);
        for (std::uint64_t tab = 0; tab < 3; ++tab) {
            auto wrapper = root->wrapperViewControllerAtIndex(NSIndexPath::indexPathForRow(0, static_cast<long>(tab)));
            ASSERT_TRUE(wrapper);
            EXPECT_EQ(wrapper->type(), tab);
            EXPECT_EQ(wrapper->listTableViewController()->type(), tab);
            EXPECT_EQ(std::dynamic_pointer_cast<ZUNVMRTMineListTableViewController>(
                          wrapper->listTableViewController()) != nullptr,
                      tab == 2);
        }
        EXPECT_EQ(root->sectionSegmentedControl()->numberOfSegments(), 3u);
        EXPECT_FALSE(root->showGroupSegmentedControl());
        EXPECT_TRUE(settle([&] {
            return root->wrapperViewControllerAtIndex(NSIndexPath::indexPathForRow(0, 1))
                       ->listTableViewController()
                       ->dataSource()
                       .size() == 3;
        }));
    }
    EXPECT_EQ(Root::stringFromIndexPath(NSIndexPath::indexPathForRow(0, 2)), "MINE");
    EXPECT_EQ(Root::stringFromIndexPath(NSIndexPath::indexPathForRow(0, 3)), std::nullopt);
    EXPECT_EQ(lineups.refused, 0);
}

// "我的搭配" needs a login: a cancelled one goes back to the tab the user
// came from; a login through the pop-up shows the tab and loads its list
// once more.
TEST_F(VMRTRoot, TheOwnTabNeedsALogin) {
    logOut();
    auto root = open();
    ASSERT_TRUE(showsTab(root, 0));
    tapTab(root, 1);
    ASSERT_TRUE(showsTab(root, 1));
    tapTab(root, 2);
    ASSERT_TRUE(settle([&] { return showsTab(root, 1); }));

    ZUNUserInfoLoginFlowServices::install();
    ZUNLoginManager::manager()->coinrailManager()->setDidUpdateConfig(true);
    CorvaneCoinrailScreenRegistry::registerScreen(
        "CorvaneCoinrailEmailLoginViewController",
        [](const std::string&, const Json&, long) { return std::make_shared<UIViewController>(); });
    server.answer("GET", "/shortcut/user-info/", Json{{"status", "ok"}, {"_id", "u1"}, {"nickname", "u1"}});
    const auto mineAsked = asked("mine");
    tapTab(root, 2);
    auto sdkUser = std::make_shared<CorvaneCoinrailUser>();
    sdkUser->uid = "u1";
    sdkUser->deviceId = "d1";
    sdkUser->token = "t1";
    sdkUser->username = "u1@lantingmail.com";
    ZUNLoginManager::manager()->userDidLogin(sdkUser);
    ASSERT_TRUE(settle([&] { return showsTab(root, 2); }));
    ASSERT_TRUE(settle([&] { return asked("mine") == mineAsked + 1; }));
    runUntilIdle();
    EXPECT_EQ(asked("mine"), mineAsked + 1);
    ZUNLoginManager::manager()->setFlowServices(nullptr);
}

// A publish brings "我的搭配" to the front.
TEST_F(VMRTRoot, APublishShowsTheOwnTab) {
    acceptVMRTPublishing();
    auto root = open();
    ASSERT_TRUE(showsTab(root, 0));
    auto publish = std::make_shared<ZUNVMRTPublishModel>();
    publish->name = "新搭配";
    publish->desc = "说明";
    publish->attribute = ZUNVMRTBasicAttributeModel::modelFromJSON(
        {{"school", {{"id", 1}, {"name", "青岚"}}}, {"level", 60}, {"scene", "野外"}});
    ZUNVMRTSimulatorPublishModelNote::post(publish);
    ASSERT_TRUE(settle([&] { return showsTab(root, 2); }));
    ASSERT_TRUE(settle([&] { return publishedBuilds().size() == 1; }));
}

// The publish button rests at the bottom centre, slides below the bottom
// edge and back; it opens the publish page by its name, which says it is not
// available while no such page is registered.
TEST_F(VMRTRoot, ThePublishButton) {
    auto root = open();
    auto wrapper = root->currentHeroCollectionViewController();
    ASSERT_TRUE(wrapper);
    wrapper->view()->layoutIfNeeded();
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    const CGSize size = wrapper->view()->bounds().size;
    const CGFloat side = css->addButtonWidthHeight();
    const CGRect rest =
        CGRectMake((size.width - side) / 2, size.height - side - css->addButtonBottomMargin(), side, side);
    EXPECT_EQ(wrapper->addLineupButton()->frame(), rest);
    wrapper->hideQuestioningAskingButton();
    advance(1);
    EXPECT_EQ(wrapper->addLineupButton()->frame().origin.y, size.height);
    EXPECT_FALSE(wrapper->addLineupButton()->isHidden());
    wrapper->showQuestioningAskingButton();
    advance(1);
    EXPECT_EQ(wrapper->addLineupButton()->frame(), rest);

    wrapper->addLineupButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>(Wrapper::kPublishNotAvailable));
    EXPECT_EQ(navigation->topViewController(), root);

    ZUNScreenRegistry::registerScreen(Wrapper::kPublishScreen,
                                      [](const Json&) { return std::make_shared<UIViewController>(); });
    wrapper->addLineupButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    ASSERT_TRUE(settle([&] { return navigation->topViewController() != root; }));
    EXPECT_TRUE(ZUNScreenRegistry::isScreenOfClass(navigation->topViewController(), Wrapper::kPublishScreen));
    EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed());
}

}  // namespace
