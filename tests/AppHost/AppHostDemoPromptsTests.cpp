#include "PlatformTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppHost/AppHost.h"
#include "AppHost/AppHostApplication.h"
#include "AppHost/ApplicationServer/AppHostDemoServer.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPromptsResources = ZUN_TEST_RESOURCES_DIR;

// The demo user's own photo on the wall dw1, and its deletion.
constexpr const char* kOwnPhotoRoutes = R"([
    {"method": "GET", "path": "/walls/dw1/images/dwp-own-1",
     "answer": {"status": "ok", "image": {"_id": "dwp-own-1", "url": "{pictures}/lake.png", "desc": "湖边的合影",
                "like_count": 1, "comment_count": 0, "have_liked": false, "time": 1481900000,
                "user": {"_id": "u-demo-80012026", "nickname": "温泉旅人"},
                "share_data": {"title": "湖边", "url": "https://lantingmail.com/walls/dw1/dwp-own-1"}}}},
    {"method": "DELETE", "path": "/walls/dw1/images/dwp-own-1", "answer": {"status": "ok"}}
])";

// The prompts a person meets, played through the app host as the tour plays
// it (the app's own delegate, the demo server, the manual clock): what shows
// over the screen is in the tree's "alert:" part and a tap on its button's
// title takes it away, telling the screen that showed it.
class AppHostDemoPrompts : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        const fs::path fixtures = sandboxRoot() / "fixtures";
        fs::copy(kPromptsResources / "demo-server", fixtures, fs::copy_options::recursive);
        std::ofstream(fixtures / "zz-own-photo.json") << kOwnPhotoRoutes;
        AppHost::Options options;
        options.home = sandboxRoot() / "demo-home";
        options.demoServer = fixtures;
        options.manualClock = true;
        host = std::make_unique<AppHost>(options);
        host->setApplication(AppHostTheApplication());
    }
    void TearDown() override {
        host.reset();
        PlatformTest::TearDown();
    }
    // One command's result; "error: ..." when it failed.
    std::string run(const std::string& line) {
        const auto result = host->commands().execute(line);
        return (result.ok ? "" : "error: ") + result.message;
    }
    // The lines in order; false (the failure recorded) at the first that fails.
    bool play(const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            const std::string out = run(line);
            if (out.rfind("error: ", 0) == 0) {
                ADD_FAILURE() << line << ": " << out;
                return false;
            }
        }
        return true;
    }
    // From the launch to the login SDK's mail login (the mine tab's login),
    // the account and the password typed and the login pressed.
    bool logInWith(const std::string& password) {
        return play({"launch",
                     "wait-idle",
                     "advance 1",
                     "wait-idle",
                     "tap 我",
                     "wait-idle",
                     "advance 1",
                     "wait-idle",
                     "tap 点击登录",
                     "wait-idle",
                     "advance 1",
                     "wait-idle",
                     "tap 澜庭邮箱",
                     "advance 1",
                     "wait-idle",
                     "tap 澜庭邮箱帐号",
                     std::string("type ") + AppHostDemoServer::kDemoMailAccount,
                     "tap 密码",
                     "type " + password,
                     "tap 登录",
                     "wait-idle",
                     "advance 1",
                     "wait-idle"});
    }
    // The part of the tree after "alert:" (empty when no alert shows).
    std::string alertPart() {
        const std::string tree = run("tree");
        const auto start = tree.find("\nalert:\n");
        if (start == std::string::npos) return "";
        const auto end = tree.find("\nkeyboard:\n", start + 1);
        return tree.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    std::size_t deletesServed() {
        const auto requests = host->demoServer()->server().requests();
        return std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.method == "DELETE" && request.path == "/walls/dw1/images/dwp-own-1" && request.accepted();
        });
    }
    std::unique_ptr<AppHost> host;
};

TEST_F(AppHostDemoPrompts, AWrongPasswordsPromptShowsOverTheLoginAndItsButtonTakesItAway) {
    ASSERT_TRUE(logInWith("lanting2025"));
    const std::string alert = alertPart();
    EXPECT_NE(alert.find("<PlatformAlertBox;"), std::string::npos) << alert;
    EXPECT_NE(alert.find("text = \"提示\""), std::string::npos) << alert;
    EXPECT_NE(alert.find("title = \"确定\""), std::string::npos) << alert;
    EXPECT_EQ(run("tap 确定"), "tapped UIButton [a0.0.2] (now gone)");
    EXPECT_EQ(alertPart(), "");
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
    EXPECT_EQ(run("tree").rfind("screen: CorvaneCoinrailEmailLoginViewController\n", 0), 0u)
        << "the login screen stays for another try";
}

// A number the account system has no account for: the phone screen goes on
// to the SMS-code login, and the code logs in without a prompt, as the SDK
// server knows the account the account server just made.
TEST_F(AppHostDemoPrompts, ANewPhoneNumberLogsInWithTheSMSCode) {
    ASSERT_TRUE(play({"launch",       "wait-idle", "advance 1",    "wait-idle",        "tap 我",           "wait-idle",
                      "advance 1",    "wait-idle", "tap 点击登录", "wait-idle",        "advance 1",        "wait-idle",
                      "tap 手机帐号", "advance 1", "wait-idle",    "tap 请输入手机号", "type 13800138000", "tap 下一步",
                      "wait-idle",    "advance 1", "wait-idle"}));
    ASSERT_EQ(run("tree").rfind("screen: CorvaneCoinrailMobileSMSLoginViewController\n", 0), 0u);
    ASSERT_TRUE(play({"type 123456", "tap 登录", "wait-idle", "advance 1", "wait-idle", "advance 1", "wait-idle"}));
    EXPECT_EQ(alertPart(), "");
    EXPECT_EQ(run("tree").rfind("screen: ZUNMySpaceMainTableViewController\n", 0), 0u)
        << "the login closes on the mine tab";
    EXPECT_EQ(host->demoServer()->coinrail().calls("by_mobile").size(), 1u);
    EXPECT_TRUE(host->demoServer()->coinrail().rejections().empty());
    EXPECT_TRUE(host->demoServer()->coinrailAccount().rejections().empty());
}

TEST_F(AppHostDemoPrompts, TheOwnerDeletesAWallPhotoWithTheTrashAndTheSheetsDelete) {
    ASSERT_TRUE(logInWith(AppHostDemoServer::kDemoMailPassword));
    ASSERT_TRUE(play({"advance 1", "wait-idle",
                      R"(open-screen ZUNWallImageViewController {"wall_image_id": "dwp-own-1", "wall_id": "dw1"})",
                      "wait-idle", "advance 1", "wait-idle"}));
    // The trash at the right of the bar: the button that shows the delete
    // picture.
    const std::string tree = run("tree");
    const auto picture = tree.find("image = \"btn_delete_normal\"");
    ASSERT_NE(picture, std::string::npos) << "the owner's page offers the trash:\n" << tree;
    const auto open = tree.rfind('[', picture);
    std::string trash = tree.substr(open + 1, tree.find(']', open) - open - 1);
    trash = trash.substr(0, trash.rfind('.'));
    ASSERT_EQ(run("tap " + trash), "tapped UIButton [" + trash + "]");
    run("advance 1");
    std::string sheet = alertPart();
    EXPECT_NE(sheet.find("text = \"确定删除图片？\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("title = \"删除\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("title = \"取消\""), std::string::npos) << sheet;

    // 取消 only takes the sheet away.
    EXPECT_EQ(run("tap 取消").rfind("tapped UIButton [a", 0), 0u);
    ASSERT_TRUE(play({"wait-idle", "advance 1", "wait-idle"}));
    EXPECT_EQ(alertPart(), "");
    EXPECT_EQ(deletesServed(), 0u);
    EXPECT_EQ(run("tree").rfind("screen: ZUNWallImageViewController\n", 0), 0u);

    // 删除 deletes the photo on the server, and the page goes.
    ASSERT_EQ(run("tap " + trash), "tapped UIButton [" + trash + "]");
    run("advance 1");
    EXPECT_EQ(run("tap 删除").rfind("tapped UIButton [a", 0), 0u);
    ASSERT_TRUE(play({"wait-idle", "advance 1", "wait-idle"}));
    EXPECT_EQ(alertPart(), "");
    EXPECT_EQ(deletesServed(), 1u);
    EXPECT_EQ(run("tree").find("screen: ZUNWallImageViewController\n"), std::string::npos);
}

}  // namespace
