// The game-role privacy switch against the strict fake application server:
// the text value it sends, what a failure turns back, what the profile says.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "FrameExpectations.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "HomepageTestSupport.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Homepages/ViewController/ZUNPrivacyViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class PrivacyTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        // A key window for the HUD's messages.
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->setRootViewController(std::make_shared<UIViewController>());
        window->makeKeyAndVisible();
        AppWindowTestDelegate::install(window);
    }
    void TearDown() override {
        (void)settle([] { return true; });
        window.reset();
        ApplicationServerTest::TearDown();
    }
    std::shared_ptr<UIWindow> window;
    void logInWithPrivacy(const Json& privacy) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u-me", "d", "t"));
        auto user = ZUNUserInfoModel::modelFromJSON({{"_id", "u-me"}, {"privacy", privacy}});
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        runUntilIdle();
    }
    std::shared_ptr<ZUNUIRightSwitchTableViewCell> row(const std::shared_ptr<ZUNPrivacyViewController>& screen) {
        return std::dynamic_pointer_cast<ZUNUIRightSwitchTableViewCell>(
            screen->cellForRowAtIndexPath(*screen->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    }
    // The user turns the switch.
    static void turn(const std::shared_ptr<ZUNUIRightSwitchTableViewCell>& cell, bool on) {
        cell->switchControl()->setOn(on);
        cell->switchChanged();
    }
    std::vector<Json> sentBodies() const {
        std::vector<Json> bodies;
        for (const auto& request : server.requests())
            if (request.method == "PUT" && request.path == "/user-info/privacy") bodies.push_back(request.body);
        return bodies;
    }
};

TEST_F(PrivacyTest, TheSwitchShowsTheProfilesValue) {
    struct Case {
        Json privacy;
        bool on;
    };
    for (const auto& c : std::vector<Case>{{{{"allow_access_roles", true}}, true},
                                           {{{"allow_access_roles", false}}, false},
                                           {Json::object(), false},
                                           {nullptr, false}}) {
        SCOPED_TRACE(c.privacy.dump());
        logInWithPrivacy(c.privacy);
        auto screen = std::make_shared<ZUNPrivacyViewController>();
        (void)screen->view();
        EXPECT_EQ(screen->numberOfSectionsInTableView(*screen->tableView()), 1);
        auto cell = row(screen);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), "允许别人看到我的游戏角色");
        EXPECT_EQ(cell->switchControl()->isOn(), c.on);
    }
}

// The my-space lengths: a 32/3-point header, a 448/9-point row and a
// 0.1-point footer (the grouped table's own 18 and 44 otherwise).
TEST_F(PrivacyTest, TheRowHasTheMySpaceHeightsBetweenItsHeaderAndFooter) {
    logInWithPrivacy({{"allow_access_roles", true}});
    auto screen = std::make_shared<ZUNPrivacyViewController>();
    window->setRootViewController(UINavigationController::initWithRootViewController(screen));
    window->layoutIfNeeded();
    auto& table = *screen->tableView();
    table.layoutIfNeeded();
    const CGFloat width = table.bounds().size.width;
    const auto& css = ZUNHomepageStyleSheet::currentStyleSheet();
    const CGFloat header = css->heightForHeaderInSectionOfMySpace(), row = css->heightForRowOfMySpace();
    EXPECT_NEAR(header, 32.0 / 3, 1e-9);
    EXPECT_NEAR(row, 448.0 / 9, 1e-9);
    EXPECT_EQ(table.rectForHeaderInSection(0), CGRectMake(0, 0, width, header));
    auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(RectsNear(cell->frame(), CGRectMake(0, header, width, row)));
    EXPECT_TRUE(RectsNear(table.rectForFooterInSection(0), CGRectMake(0, header + row, width, 0.1)));
}

TEST_F(PrivacyTest, ChangesSendTheValueAsTextAndAFailureTurnsTheSwitchBack) {
    logInWithPrivacy({{"allow_access_roles", false}});
    server.answer("PUT", "/user-info/privacy", Json{{"status", "ok"}});
    auto screen = std::make_shared<ZUNPrivacyViewController>();
    (void)screen->view();
    auto cell = row(screen);

    turn(cell, true);
    ASSERT_TRUE(runUntil([&] { return sentBodies().size() == 1; }));
    EXPECT_EQ(sentBodies()[0], (Json{{"allow_access_roles", "true"}}));
    (void)settle([] { return true; });
    EXPECT_TRUE(cell->switchControl()->isOn());

    server.setFailure("PUT", "/user-info/privacy", FakeApplicationServer::Failure::ServerErrorHTML);
    turn(cell, false);
    ASSERT_TRUE(runUntil([&] { return sentBodies().size() == 2; }));
    EXPECT_EQ(sentBodies()[1], (Json{{"allow_access_roles", "false"}}));
    ASSERT_TRUE(runUntil([&] { return cell->switchControl()->isOn(); })) << "turned back after the failure";
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "设置失败");
}

TEST_F(PrivacyTest, TheRowIsAlwaysOfTheValueOneStyle) {
    auto cell = ZUNUIRightSwitchTableViewCell::initWithStyle(UITableViewCellStyleDefault, std::string("id"));
    EXPECT_EQ(cell->style(), UITableViewCellStyleValue1);
    EXPECT_EQ(cell->reuseIdentifier(), "id");
}

}  // namespace
