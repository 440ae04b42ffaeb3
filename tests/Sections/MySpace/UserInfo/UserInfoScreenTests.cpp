#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "FakeFileUploadService.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNRegion.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "RunLoopPump.h"
#include "ScreenTesting.h"
#include "Sections/Friends/FindFriends/Entry/ZUNFriendCompleteInformationViewController.h"
#include "Sections/MySpace/Location/ZUNPositionViewController.h"
#include "Sections/MySpace/UserInfo/ZUNMySpaceChangeNicknameViewController.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoAvatarChanger.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoCompletionViewController.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewCell.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"

namespace {

const Json kProfile{{"_id", "u1"},
                    {"nickname", "阿明"},
                    {"is_default_nickname", false},
                    {"is_default_avatar", true},
                    {"gender", "male"}};

// A logged-in user "u1" in a window with a navigation stack; the application
// server and the file service as strict fakes.
class ZUNUserInfoScreenTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNFriendCompleteInformationViewController::registerScreen();
        useFileService(files, sandboxRoot() / "AppBundle", "tok-image");
        const auto validators =
            std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "config/validators.json";
        std::filesystem::create_directories(validators.parent_path());
        std::ofstream(validators, std::ios::binary) << R"({"nickname": {"length": {"min": 2, "max": 12}}})";
        server.answer("GET", "/games/", Json{{"status", "ok"}, {"games", Json::array()}});
        server.answer("GET", "/filepicker/gen-token/type/image", Json{{"status", "ok"}, {"token", "tok-image"}});
        answerProfile(kProfile);
        ZUNLoginManager::manager()->setCurrentUser(
            std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "ming@lantingmail.com"));
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        AppWindowTestDelegate::install(window);
    }
    // The profile now held, and the one the server answers a refresh with.
    void answerProfile(Json profile) {
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(ZUNUserInfoModel::modelFromJSON(profile));
        profile["status"] = "ok";
        server.answer("GET", "/shortcut/user-info/", profile);
        runUntilIdle();
    }
    void open(std::int64_t type) {
        screen = ZUNUserInfoTableViewController::initWithEntranceType(type);
        navigation->pushViewController(screen, false);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    void tapRow(NSInteger section, NSInteger row) {
        screen->didSelectRowAtIndexPath(*screen->tableView(), NSIndexPath::indexPathForRow(row, section));
        runUntilIdle();
        advance(0.5);
        runUntilIdle();
    }
    std::shared_ptr<ZUNUserInfoTableViewCell> row(NSInteger section, NSInteger row) {
        return std::dynamic_pointer_cast<ZUNUserInfoTableViewCell>(
            screen->cellForRowAtIndexPath(*screen->tableView(), NSIndexPath::indexPathForRow(row, section)));
    }
    std::vector<Json> bodiesOf(const std::string& method, const std::string& path) const {
        std::vector<Json> bodies;
        for (const auto& request : server.requests())
            if (request.method == method && request.path == path) bodies.push_back(request.body);
        return bodies;
    }

    FakeFileUploadService files;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<ZUNUserInfoTableViewController> screen;
};

TEST_F(ZUNUserInfoScreenTest, FullAndShortFormsListTheirRows) {
    struct Case {
        std::int64_t type;
        std::vector<NSInteger> rows;
        std::string avatarText, nicknameText;
        bool starred;
    };
    for (const auto& c :
         {Case{1, {1, 6, 1, 1, 1, 1}, "", "阿明", false}, Case{0, {4, 1, 1}, "请上传自定义头像", "阿明", true}}) {
        SCOPED_TRACE(c.type);
        navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
        open(c.type);
        ASSERT_EQ(screen->numberOfSectionsInTableView(*screen->tableView()), static_cast<NSInteger>(c.rows.size()));
        for (std::size_t s = 0; s < c.rows.size(); ++s)
            EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView(), static_cast<NSInteger>(s)), c.rows[s]);
        const NSInteger section = c.type == 1 ? 1 : 0;
        EXPECT_EQ(row(section, 0)->detailTextLabel()->text().value_or(""), c.avatarText);
        EXPECT_EQ(row(section, 1)->detailTextLabel()->text().value_or(""), c.nicknameText);
        EXPECT_EQ(row(section, 0)->textLabel()->text(), std::optional<std::string>(c.starred ? "头像 ＊" : "头像"));
        EXPECT_EQ(row(section, 2)->textLabel()->text(), std::optional<std::string>(c.starred ? "性别 ＊" : "性别"));
        EXPECT_EQ(row(section, 3)->detailTextLabel()->text(), std::optional<std::string>("请选择"));
    }
    EXPECT_EQ(screen->titleLabel()->text(), std::optional<std::string>("我的资料完善度：30%"));
    open(1);
    EXPECT_EQ(row(0, 0)->detailTextLabel()->text(), std::optional<std::string>("m***@lantingmail.com"));
}

TEST_F(ZUNUserInfoScreenTest, TheVerificationStateDecidesWhetherThePickerOpens) {
    struct Case {
        const char* status;
        std::optional<std::string> alert;
        const char* button;  // tapped on the alert
        bool pickerOpens;
    };
    const Case cases[] = {
        {"pass", "替换头像将重新审核“真人认证”", "取消", false},
        {"pass", "替换头像将重新审核“真人认证”", "确定", true},
        {"init", "真人认证审核中，暂时无法更换头像", "确定", false},
        {"reject", std::nullopt, "", true},
        {"", std::nullopt, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.button);
        Json profile = kProfile;
        profile["status_cert"] = c.status;
        answerProfile(profile);
        navigation->dismissViewControllerAnimated(false, nullptr);
        navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
        advance(1);
        open(1);
        tapRow(1, 0);
        const auto alert = PlatformAlertRecorder::frontmostAlert();
        EXPECT_EQ(alert ? std::optional<std::string>(alert->alertRecord().title) : std::nullopt, c.alert);
        if (c.alert) {
            ASSERT_TRUE(tapAlertButton(c.button));
            runUntilIdle();
            advance(1);
            runUntilIdle();
        }
        EXPECT_EQ(navigation->presentedViewController() != nullptr, c.pickerOpens);
    }
}

TEST_F(ZUNUserInfoScreenTest, ACropIsUploadedAtMostSixHundredFortyAndShowsFromTheCache) {
    server.answer("PUT", "/user-info/avatar", Json{{"status", "ok"}});
    open(1);
    struct Case {
        double side;
        double uploaded;
    };
    for (const auto& c : {Case{2000, 640}, Case{500, 500}}) {
        SCOPED_TRACE(c.side);
        const auto before = files.storedURLs().size();
        screen->avatarChanger()->avatarPhotoPicked(
            std::make_shared<ZUNAPCImageAsset>(std::make_shared<UIImage>(CGSizeMake(c.side, c.side), 1)));
        ASSERT_TRUE(advanceUntil([&] { return bodiesOf("PUT", "/user-info/avatar").size() == before + 1; }));
        const auto urls = files.storedURLs();
        ASSERT_EQ(urls.size(), before + 1);
        const auto stored = files.storedFile(urls.back());
        ASSERT_TRUE(stored);
        const auto image = UIImage::imageWithData(*stored);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size().width, c.uploaded);
        EXPECT_EQ(image->size().height, c.uploaded);
        EXPECT_EQ(bodiesOf("PUT", "/user-info/avatar").back(), (Json{{"avatar", urls.back()}}));
        ASSERT_TRUE(advanceUntil(
            [&] { return ZUNImageCache::sharedImageCache()->imageFromMemoryCacheForKey(urls.back()) != nullptr; }));
    }
    // The refreshed profile carries the new address: its row shows the
    // cached picture, nothing is downloaded.
    // (The refresh each save asks for has been answered.)
    ASSERT_TRUE(advanceUntil([] { return !ZUNUserInfoManager::manager()->shouldRefresh(); }));
    const std::string url = files.storedURLs().back();
    Json profile = kProfile;
    profile["avatar"] = url;
    profile["is_default_avatar"] = false;
    answerProfile(profile);
    const auto downloadsBefore = files.requests().size();
    auto avatarCell = std::dynamic_pointer_cast<ZUNMySpaceUserInfoAvatarTableViewCell>(row(1, 0));
    ASSERT_TRUE(avatarCell);
    // The default picture shows until the cached one lands.
    ASSERT_TRUE(advanceUntil([&] {
        const auto shown = avatarCell->avatarImageView()->image();
        return shown && shown->size().width == 500;
    }));
    EXPECT_EQ(files.requests().size(), downloadsBefore);
}

TEST_F(ZUNUserInfoScreenTest, ANameWithEmojiAtTheLimitIsSavedFromTheNicknameRow) {
    server.answer("PUT", "/user-info/nickname", Json{{"status", "ok"}});
    open(1);
    tapRow(1, 1);
    auto editor = std::dynamic_pointer_cast<ZUNMySpaceChangeNicknameViewController>(navigation->topViewController());
    ASSERT_TRUE(editor);
    std::string name = "阿明";
    for (int i = 0; i < 10; ++i) name += "🐼";
    editor->nicknameTextField()->setText(name);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidChangeNotification,
                                                                editor->nicknameTextField());
    runUntilIdle();
    EXPECT_EQ(editor->hintLabel()->text(), std::optional<std::string>("12/12"));
    ASSERT_TRUE(editor->confirmButton()->isEnabled());
    Json renamed = kProfile;
    renamed["nickname"] = name;
    renamed["status"] = "ok";
    server.answer("GET", "/shortcut/user-info/", renamed);
    editor->confirmButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(advanceUntil([&] { return navigation->topViewController() == screen; }));
    EXPECT_EQ(bodiesOf("PUT", "/user-info/nickname"), (std::vector<Json>{Json{{"nickname", name}}}));
    EXPECT_EQ(row(1, 1)->detailTextLabel()->text(), std::optional<std::string>(name));
}

// MARK: - Completion before finding friends

class ZUNUserInfoCompletionTest : public ZUNUserInfoScreenTest {
protected:
    std::shared_ptr<ZUNUserInfoCompletionViewController> present() {
        auto page = std::make_shared<ZUNUserInfoCompletionViewController>();
        navigation->pushViewController(page, false);
        runUntilIdle();
        window->layoutIfNeeded();
        return page;
    }
};

TEST_F(ZUNUserInfoCompletionTest, ListsOnlyWhatIsMissingAndEnablesFindingOnceComplete) {
    Json profile = kProfile;
    profile["is_default_avatar"] = false;
    profile["gender"] = "unknown";
    answerProfile(profile);
    const auto page = present();
    ASSERT_EQ(page->dataSource().size(), 1u);
    EXPECT_EQ(page->dataSource()[0], ZUNUserInfoCompletionViewController::Row::Gender);
    EXPECT_FALSE(page->friendButton()->isEnabled());

    profile["gender"] = "female";
    answerProfile(profile);
    ASSERT_TRUE(advanceUntil([&] { return page->friendButton()->isEnabled(); }, 2));
    EXPECT_EQ(page->dataSource().size(), 1u);  // rows stay as set up
    int found = 0;
    page->findFriendBlock = [&] { ++found; };
    page->friendButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(found, 1);

    // "退出" without a callback goes back.
    page->quitButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(advanceUntil([&] { return navigation->topViewController() != page; }, 2));
}

}  // namespace

namespace {

// MARK: - Row pictures

TEST(ZUNUserInfoRowPictures, UpToThreePicturesThenACount) {
    struct Case {
        std::size_t count;
        std::size_t shown;
        std::optional<std::string> detail;
    };
    const double width = UIScreen::mainScreen()->bounds().size.width;
    for (const auto& c : {Case{2, 2, std::nullopt}, Case{3, 3, std::nullopt}, Case{5, 3, "等5个"}}) {
        SCOPED_TRACE(c.count);
        auto cell = std::make_shared<ZUNUserInfoTableViewCell>();
        cell->setFrame(CGRectMake(0, 0, width, 50));
        std::vector<std::string> icons;
        for (std::size_t i = 0; i < c.count; ++i)
            icons.push_back("http://127.0.0.1:9/icon" + std::to_string(i) + ".png");
        cell->setShowedIcons(icons);
        cell->layoutIfNeeded();
        ASSERT_EQ(cell->iconImageViews().size(), 3u);
        std::size_t visible = 0;
        for (const auto& view : cell->iconImageViews()) visible += view->isHidden() ? 0 : 1;
        EXPECT_EQ(visible, c.shown);
        EXPECT_EQ(cell->detailTextLabel()->text(), c.detail);
        // The first picture ends W × 20 / 720 before the arrow, or further
        // left by the count's width.
        const CGRect arrow = cell->indicatorImageView()->frame();
        const CGRect first = cell->iconImageViews()[0]->frame();
        if (c.detail) {
            EXPECT_LT(CGRectGetMaxX(first), CGRectGetMinX(arrow) - width * 40 / 720);
        } else {
            EXPECT_NEAR(CGRectGetMaxX(first), CGRectGetMinX(arrow) - width * 20 / 720, 0.5);
        }
        EXPECT_LT(CGRectGetMaxX(cell->iconImageViews()[1]->frame()), CGRectGetMinX(first));
    }
    auto empty = std::make_shared<ZUNUserInfoTableViewCell>();
    empty->setShowedIcons({});
    EXPECT_TRUE(empty->iconImageViews().empty());
}

}  // namespace

// MARK: - Saving edits

TEST_F(ZUNUserInfoScreenTest, ARegionRefusedOfflineShowsAtOnceThenTheOldOneWithSetFailed) {
    server.setFailure("PUT", "/user-info/region", FakeApplicationServer::Failure::DropConnection);
    open(1);
    tapRow(1, 3);
    auto picker = std::dynamic_pointer_cast<ZUNPositionViewController>(navigation->topViewController());
    ASSERT_TRUE(picker);
    auto cell = std::dynamic_pointer_cast<ZUNUserInfoTableViewCell>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 1)));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(picker->complete);
    picker->complete(ZUNRegion::regionFromArray({"广东", "广州", "天河区"}));
    EXPECT_EQ(cell->detailTextLabel()->text(), std::optional<std::string>("广东 广州 天河区"));
    ASSERT_TRUE(advanceUntil([&] { return navigation->topViewController() == screen; }));
    ASSERT_TRUE(advanceUntil([] { return ZUNProgressHUD::currentStatus() == std::optional<std::string>("设置失败"); }));
    auto shown = std::dynamic_pointer_cast<ZUNUserInfoTableViewCell>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 1)));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->detailTextLabel()->text(), std::optional<std::string>("请选择"));
}

TEST_F(ZUNUserInfoScreenTest, TheTitleCountsUpAndACompleteProfileOnTheFullPageTellsSo) {
    Json almost = kProfile;
    almost["is_default_avatar"] = false;
    almost["avatar"] = "http://127.0.0.1:9/a.png";
    almost["region"] = {{"country", "中国"}, {"province", "广东"}, {"city", "广州"}};
    almost["liked_games"] = Json::array({"prxe"});
    answerProfile(almost);  // 80 %
    struct Case {
        std::int64_t type;
        bool tells;
    };
    for (const auto& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.type);
        answerProfile(almost);
        navigation->dismissViewControllerAnimated(false, nullptr);
        navigation->popToRootViewControllerAnimated(false);
        advance(1);
        runUntilIdle();
        open(c.type);
        EXPECT_EQ(screen->titleLabel()->text(), std::optional<std::string>("我的资料完善度：80%"));
        Json complete = almost;
        complete["manifesto"] = "一起玩";
        answerProfile(complete);
        advance(0.6);
        runUntilIdle();
        // Half-way through the 1.25 s count.
        const auto midway = screen->titleLabel()->text().value_or("");
        EXPECT_NE(midway, "我的资料完善度：80%");
        EXPECT_NE(midway, "我的资料完善度：100%");
        advance(1);
        runUntilIdle();
        EXPECT_EQ(screen->titleLabel()->text(), std::optional<std::string>("我的资料完善度：100%"));
        EXPECT_EQ(screen->presentedViewController() != nullptr, c.tells);
    }
}
