// The mine tab: rows from the configuration with their hints and the diamond
// row, login before opening, the header's place and taps, and a new
// background picture through the file service and the application server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeFileUploadService.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/Lists/Cells/ZUNDefaultStyleTableViewCell.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/MySpace/Gifts/ZUNMyGiftsTableViewController.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainHeaderView.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainServices.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainTableViewController.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using Mine = ZUNMySpaceMainTableViewController;

Json row(const std::string& type, const std::string& text) {
    return {{"text", text}, {"entry", {{"type", type}, {"title", text}}}};
}

// The mine tab's rows as the configuration package gives them (before
// anything reads the file).
void offerRows(const Json& groups) {
    const auto file =
        std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "config/switches/opened-entrances.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << Json{{"iOS", {{"funcs", {{"my", groups}}}}}}.dump();
}

class MySpaceMainTab : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        useFileService(files, sandboxRoot() / "AppBundle", "tok-1");
        ZUNMyGiftsTableViewController::registerScreen();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ZUNMySpaceMainServices::shared() = ZUNMySpaceMainServices();
        ZUNImageCache::sharedImageCache()->waitForDiskWork();
        ApplicationServerTest::TearDown();
    }
    void logIn(Json profile = Json{{"_id", "me"}, {"nickname", "小明"}}) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d-me", "t-me"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            JSONAdapter::modelOfClass<ZUNUserInfoModel>(profile));
        runUntilIdle();
    }
    std::shared_ptr<Mine> show() {
        auto mine = std::make_shared<Mine>();
        navigation = UINavigationController::initWithRootViewController(mine);
        window->setRootViewController(navigation);
        runUntilIdle();
        mine->tableView()->layoutIfNeeded();
        return mine;
    }
    static std::shared_ptr<ZUNDefaultStyleTableViewCell> cellOf(const std::shared_ptr<Mine>& mine,
                                                                const std::string& type) {
        auto path = mine->indexPathWithType(type);
        if (!path) return nullptr;
        mine->tableView()->scrollToRowAtIndexPath(*path, UITableViewScrollPositionNone, false);
        mine->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUNDefaultStyleTableViewCell>(mine->tableView()->cellForRowAtIndexPath(*path));
    }
    // The class the top screen was made for (a screen not registered in these
    // tests shows as its placeholder, marked with the name).
    std::string topClass() const {
        auto top = navigation->topViewController();
        if (auto placeholder = std::dynamic_pointer_cast<ZUNUnavailableScreenViewController>(top))
            return placeholder->screenClassName();
        return ZUNScreenRegistry::screenClassName(top);
    }
    // Lets pushes and pops finish.
    static void finishTransitions() { settleScreens(); }
    static void logOut() {
        ZUNLoginManager::manager()->loginDidFinishWithUser(nullptr);
        runUntilIdle();
    }

    FakeFileUploadService files;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(MySpaceMainTab, RowsComeFromTheConfigurationAndTheFirstOfATypeIsFound) {
    offerRows(Json::array({Json::array({row("my_message", "我的消息"), row("my_gift", "我的礼包")}),
                           Json::array({row("my-diamond", "我的钻石"), row("my_gift", "又一个礼包")}),
                           Json::array({row("setting", "设置")})}));
    logIn();
    auto mine = show();
    ASSERT_EQ(mine->itemGroupArray().size(), 3u);
    EXPECT_EQ(mine->tableView()->numberOfSections(), 3);
    EXPECT_EQ(mine->tableView()->numberOfRowsInSection(1), 2);
    EXPECT_EQ(mine->indexPathWithType("my_gift"), NSIndexPath::indexPathForRow(1, 0));
    EXPECT_EQ(mine->indexPathWithType("setting"), NSIndexPath::indexPathForRow(0, 2));
    EXPECT_FALSE(mine->indexPathWithType(""));
    EXPECT_FALSE(mine->indexPathWithType("my_zone"));
    auto gift = cellOf(mine, "my_gift");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->textLabel()->text(), "我的礼包");
    EXPECT_EQ(mine->index(), -1);
    // Every row's content fills its row, where a finger finds its title.
    for (const auto& cell : mine->tableView()->visibleCells())
        EXPECT_EQ(NSStringFromCGRect(cell->contentView()->frame()), NSStringFromCGRect(cell->bounds()));
}

TEST_F(MySpaceMainTab, ANoRowsConfigurationShowsTheHeaderOverAnEmptyList) {
    // (The bundle's own package has rows, which stand in for a package without the file.)
    offerRows(Json::array());
    logIn();
    auto mine = show();
    EXPECT_TRUE(mine->itemGroupArray().empty());
    EXPECT_EQ(mine->tableView()->numberOfSections(), 0);
    EXPECT_EQ(mine->headerView()->superview(), mine->tableView());
}

TEST_F(MySpaceMainTab, HintsFollowTheBadgeCounters) {
    offerRows(
        Json::array({Json::array({row("push", "推送"), row("my_message", "消息"), row("system_notification", "通知"),
                                  row("my_upload", "上传"), row("my_friend", "好友"), row("my_zone", "专区")})}));
    logIn();
    auto mine = show();
    auto badges = ZUNMySpaceBadgeManager::manager();
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* type;
        std::uint64_t number;  // the badge's number while shown (1 for a dot or the mark)
        bool shown;
        long style;  // the badge view's style while shown: 0 a dot, 1 a number, 3 the alert mark
    };
    const Case cases[] = {
        {"3 unread chats and a new notification: the number",
         [&] {
             badges->setChatBadge(3);
             badges->setSystemNotificationBadge(1);
         },
         "my_message", 3, true, 1},
        {"no unread chats, a new message: a dot",
         [&] {
             badges->setChatBadge(0);
             badges->setSystemNotificationBadge(0);
             badges->setMessageBadge(2);
         },
         "my_message", 1, true, 0},
        {"nothing new", [&] { badges->setMessageBadge(0); }, "my_message", 0, false, 0},
        {"uploads: the alert mark, never a number", [&] { badges->setUploadBadge(7); }, "my_upload", 1, true, 3},
        {"friend requests: the number", [&] { badges->setFriendRequestBadge(4); }, "my_friend", 4, true, 1},
        {"pushes: a dot", [&] { badges->setPushBadge(9); }, "push", 1, true, 0},
        {"notifications: a dot", [&] { badges->setSystemNotificationBadge(2); }, "system_notification", 1, true, 0},
        {"another row shows no hint", [&] { badges->setPushBadge(1); }, "my_zone", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        runUntilIdle();
        auto cell = cellOf(mine, c.type);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->badgeView()->badgeNumber() > 0, c.shown);
        if (c.shown) {
            EXPECT_EQ(cell->badgeView()->badgeNumber(), c.number);
            EXPECT_EQ(cell->badgeView()->style(), c.style);
        }
        // A badge lays out its row's content view on its own, after the
        // rows' layout: the rows keep their content views where they put them.
        for (const auto& row : mine->tableView()->visibleCells())
            EXPECT_EQ(NSStringFromCGRect(row->contentView()->frame()), NSStringFromCGRect(row->bounds()));
    }
}

TEST_F(MySpaceMainTab, TheDiamondRowCountsDiamondsAndTasksForALoggedInUser) {
    EXPECT_EQ(Mine::diamondText(0, 0), "0钻石");
    EXPECT_EQ(Mine::diamondText(12, 2), "12钻石｜2任务可做");
    EXPECT_EQ(Mine::diamondText(5, 0), "5钻石");
    offerRows(Json::array({Json::array({row("my-diamond", "我的钻石")})}));
    logIn();
    auto mine = show();
    auto cell = cellOf(mine, "my-diamond");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->detailTextLabel()->text(), "0钻石");  // no asset manager yet: 0
    std::int64_t diamonds = 12, tasks = 2;
    ZUNMySpaceMainServices::shared().diamondCount = [&] { return diamonds; };
    ZUNMySpaceMainServices::shared().remainTaskCount = [&] { return tasks; };
    // Other asset types are ignored; diamonds and tasks refresh the row.
    NSNotificationCenter::defaultCenter()->postNotificationName(
        "ZUNUserAssetModelChangedNotificationName", nullptr,
        Json{{"ZUNUserAssetModelChangedNotificationUserAssetTypeKey", 1}});
    EXPECT_EQ(cell->detailTextLabel()->text(), "0钻石");
    NSNotificationCenter::defaultCenter()->postNotificationName(
        "ZUNUserAssetModelChangedNotificationName", nullptr,
        Json{{"ZUNUserAssetModelChangedNotificationUserAssetTypeKey", 0}});
    EXPECT_EQ(cell->detailTextLabel()->text(), "12钻石｜2任务可做");
    tasks = 0;
    NSNotificationCenter::defaultCenter()->postNotificationName("ZUNUserAssetModelRemainTaskChangedNotificationName",
                                                                nullptr, Json::object());
    EXPECT_EQ(cell->detailTextLabel()->text(), "12钻石");
}

TEST_F(MySpaceMainTab, OnlyTheSettingsRowOpensWithoutALogin) {
    offerRows(Json::array({Json::array({row("my_gift", "我的礼包"), row("setting", "设置")})}));
    auto mine = show();
    // Logged out: the gift row asks for a login (not available here, so it
    // ends as cancelled) and stays on the tab, its row deselected.
    const auto gift = *mine->indexPathWithType("my_gift");
    ASSERT_TRUE(mine->tableView()->platformTapRowAtIndexPath(gift));
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), mine);
    EXPECT_FALSE(mine->tableView()->indexPathForSelectedRow());
    // The settings row opens without one (its screen is not registered here: the placeholder).
    ASSERT_TRUE(mine->tableView()->platformTapRowAtIndexPath(*mine->indexPathWithType("setting")));
    finishTransitions();
    EXPECT_EQ(topClass(), "ZUNMySpaceAccountSettingsTableViewController");
    navigation->popToRootViewControllerAnimated(false);
    finishTransitions();
    // Logged in, the gift row opens its list.
    server.answer("GET", "/gifts/mine/", Json{{"status", "ok"}, {"gifts", Json::array()}});
    logIn();
    ASSERT_TRUE(mine->tableView()->platformTapRowAtIndexPath(gift));
    finishTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNMyGiftsTableViewController>(navigation->topViewController()));
}

TEST_F(MySpaceMainTab, HeaderTapsOpenTheirScreensByName) {
    logIn(Json{{"_id", "me"}, {"nickname", "小明"}, {"status_cert", "pass"}});
    auto mine = show();
    auto header = mine->headerView();
    struct Case {
        const char* name;
        std::function<void()> tap;
        const char* screen;
    };
    const Case cases[] = {
        {"avatar", [&] { header->headerTouchedBlock(); }, "ZUNUserInfoTableViewController"},
        {"verification badge", [&] { header->authenticationBlock(); }, "ZUNPersonAuthenticationViewController"},
        {"giveable flowers", [&] { header->rewardedFlowerTouchedBlock(); }, "ZUNPresentFlowerAccountViewController"},
        {"received flowers", [&] { header->receivedFlowerTouchedBlock(); }, "ZUNPresentFlowerAccountViewController"},
        {"voice bubble", [&] { header->voicebubbleBlock()(); }, "ZUNMySpaceVoiceViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tap();
        finishTransitions();
        EXPECT_EQ(topClass(), c.screen);
        navigation->popToRootViewControllerAnimated(false);
        finishTransitions();
    }
    // A visitor's avatar tap asks for a login and opens nothing.
    logOut();
    header->headerTouchedBlock();
    finishTransitions();
    EXPECT_EQ(navigation->topViewController(), mine);
}

TEST_F(MySpaceMainTab, TheHeaderSitsAboveTheRowsAndStretchesWhenPulled) {
    offerRows(Json::array({Json::array({row("my_gift", "礼包"), row("setting", "设置")})}));
    logIn();
    auto mine = show();
    const CGFloat h = mine->headerView()->intrinsicContentSize().height;
    EXPECT_DOUBLE_EQ(mine->tableView()->contentInset().top, h);
    struct Case {
        CGFloat offsetY;
        CGRect frame;
    };
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    for (const Case& c : {Case{-h, CGRectMake(0, -h, width, h)}, Case{-h - 80, CGRectMake(0, -h - 80, width, h + 80)},
                          Case{40, CGRectMake(0, -h, width, h)}}) {
        SCOPED_TRACE(c.offsetY);
        mine->tableView()->setContentOffset(CGPointMake(0, c.offsetY));
        mine->updateHeaderViewFrame();
        EXPECT_EQ(mine->headerView()->frame(), c.frame);
    }
    // A logout shrinks the header to its logged-out height.
    logOut();
    EXPECT_DOUBLE_EQ(mine->headerView()->intrinsicContentSize().height,
                     ZUNHomepageStyleSheet::currentStyleSheet()->unloginHeightOfHeader());
    EXPECT_EQ(mine->headerView()->nicknameLabel()->text(), "点击登录");
}

// As the root tab bar holds it: no navigation bar, the header at the top of
// the screen, and the list scrolls its last row, "设置", out above the tab bar
// where a finger reaches it.
TEST_F(MySpaceMainTab, InItsTabTheHeaderIsAtTheTopAndTheLastRowScrollsAboveTheTabBar) {
    Json groups = Json::array();
    for (int g = 0; g < 3; ++g) {
        Json group = Json::array();
        for (int r = 0; r < 3; ++r) group.push_back(row("my_gift", "礼包" + std::to_string(g * 3 + r)));
        groups.push_back(group);
    }
    groups.push_back(Json::array({row("setting", "设置")}));
    offerRows(groups);
    logIn();
    auto mine = std::make_shared<Mine>();
    auto tabNavigation = ZUNUINavigationController::initWithRootViewController(mine);
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({tabNavigation});
    window->setRootViewController(tabs);
    runUntilIdle();
    window->layoutIfNeeded();

    EXPECT_TRUE(tabNavigation->isNavigationBarHidden());
    auto& table = *mine->tableView();
    EXPECT_EQ(mine->view()->convertRect(mine->view()->bounds(), nullptr), window->bounds());
    EXPECT_EQ(mine->headerView()->convertRect(mine->headerView()->bounds(), nullptr).origin.y, 0);

    table.setContentOffset(table.maximumContentOffset());
    table.layoutIfNeeded();
    auto settings = table.cellForRowAtIndexPath(*mine->indexPathWithType("setting"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->textLabel()->text(), "设置");
    const CGRect onScreen = settings->convertRect(settings->bounds(), nullptr);
    const CGFloat tabBarTop = tabs->tabBar()->convertRect(tabs->tabBar()->bounds(), nullptr).origin.y;
    EXPECT_LE(CGRectGetMaxY(onScreen), tabBarTop + 1e-9) << NSStringFromCGRect(onScreen);
    auto hit = window->hitTest(CGPointMake(CGRectGetMidX(onScreen), CGRectGetMidY(onScreen)), nullptr);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isDescendantOfView(settings));
}

TEST_F(MySpaceMainTab, ABackgroundPictureIsScaledToAtMost1080Wide) {
    struct Case {
        std::size_t width, height;
        CGSize uploaded;
    };
    for (const Case& c : {Case{3000, 2000, CGSizeMake(1080, 720)}, Case{800, 600, CGSizeMake(800, 600)}}) {
        auto picked = UIImage::imageWithRGBAData(c.width, c.height, std::vector<uint8_t>(c.width * c.height * 4, 90));
        auto scaled = Mine::scaledBackgroundImage(picked);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->size(), c.uploaded);
    }
}

TEST_F(MySpaceMainTab, ANewBackgroundIsSavedAndStaysThroughTheNextRedraw) {
    server.answer("GET", "/filepicker/gen-token/type/image", Json{{"status", "ok"}, {"token", "tok-1"}});
    server.answer("PUT", "/user-info/background", Json{{"status", "ok"}});
    logIn(Json{{"_id", "me"}, {"nickname", "小明"}, {"background", "http://127.0.0.1:9/old.jpg"}});
    auto mine = show();
    mine->changeBackgroundWithImage(UIImage::imageWithRGBAData(40, 30, std::vector<uint8_t>(40 * 30 * 4, 120)));
    ASSERT_TRUE(runUntil([&] {
        for (const auto& r : server.requests())
            if (r.method == "PUT" && r.path == "/user-info/background") return true;
        return false;
    }));
    // The answer to the save ends the progress.
    ASSERT_TRUE(runUntil([] { return !ZUNProgressHUD::isVisible(); }));
    runUntilIdle();
    ASSERT_EQ(files.storedURLs().size(), 1u);
    const std::string stored = files.storedURLs().front();
    for (const auto& r : server.requests()) {
        if (r.path == "/user-info/background") {
            EXPECT_EQ(r.body, (Json{{"background", stored}}));
        }
    }
    // The profile record keeps the new picture: a later redraw asks for it,
    // not for the old one.
    auto info = ZUNUserInfoManager::manager()->userInfo();
    ASSERT_TRUE(info->backgroundURL);
    EXPECT_EQ(info->backgroundURL->absoluteString(), stored);
    mine->updateUserInfo();
}

}  // namespace
