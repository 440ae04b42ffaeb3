#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../Base/Login/ZUNLoginTestSupport.h"
#include "AccountTestSupport.h"
#include "FakeApplicationServer.h"
#include "FakeFileUploadService.h"
#include "General/Account/ZUNAccountScreenServices.h"
#include "General/Account/ZUNLoginFirstTimeSettingViewController.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "RunLoopPump.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "TextTyping.h"

namespace {

// Hands back a fixed photo as the picker and cutter would.
class FirstTimePhotoServices : public ZUNAccountScreenServices {
public:
    bool pickAvatarPhoto(const std::shared_ptr<UIViewController>&, PhotoCompletion completion) override {
        ++picks;
        completion(photo);
        return true;
    }
    std::shared_ptr<UIImage> photo = UIImage::imageWithRGBAData(4, 4, std::vector<uint8_t>(64, 200));
    int picks = 0;
};

class ZUNFirstTimeSettingTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        useFileService(files, sandboxRoot() / "AppBundle", "tok-1");
        ZUNAccountScreenServices::setShared(photos);
        NSNotificationCenter::defaultCenter()->addObserver(
            observer, [this](const NSNotification& note) { announced.push_back(note.userInfo()); },
            ZUNLoginManager::kUserInfoHasGetFromLoginNotification);
    }
    void TearDown() override {
        ZUNImageCache::sharedImageCache()->waitForDiskWork();
        loginTestDrainBackgroundWork();
        ApplicationServerTest::TearDown();
    }
    void open(Json profile) {
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        auto root = std::make_shared<UIViewController>();
        navigation = ZUNUINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen = std::make_shared<ZUNLoginFirstTimeSettingViewController>();
        screen->user = std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "me@lantingmail.com");
        screen->userInfo = ZUNUserInfoModel::modelFromJSON(profile);
        screen->finishBlock = [this] { ++finishes; };
        navigation->pushViewController(screen, false);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    void typeNickname(const std::string& text) {
        auto field = screen->nicknameTextField();
        field->becomeFirstResponder();
        retypeText(*field, text);
    }
    void confirm() {
        ASSERT_TRUE(screen->confirmButton()->isEnabled());
        screen->confirmButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        advance(1);  // the spinner runs
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> result;
        for (const auto& request : server.requests()) result.push_back(request.method + " " + request.path);
        return result;
    }
    FakeFileUploadService files;
    std::shared_ptr<FirstTimePhotoServices> photos = std::make_shared<FirstTimePhotoServices>();
    std::shared_ptr<NSObject> observer = std::make_shared<NSObject>();
    std::vector<Json> announced;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<ZUNLoginFirstTimeSettingViewController> screen;
    int finishes = 0;
};

const Json kProfile{{"_id", "u1"}, {"nickname", "旧名字"}, {"avatar", "http://127.0.0.1:1/old.jpg"}, {"inform", true}};

TEST_F(ZUNFirstTimeSettingTest, NicknameOnlyKeepsTheProfilesAvatarAndFinishesOnce) {
    server.answer("PUT", "/user-info/nickname", Json{{"status", "ok"}});
    open(kProfile);
    EXPECT_EQ(screen->nicknameTextField()->text(), "旧名字");
    EXPECT_TRUE(screen->confirmButton()->isEnabled());
    typeNickname("新名字");
    confirm();
    // A second press while the first commit runs starts nothing.
    screen->confirmButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(accountTestSettle([&] { return !announced.empty(); }));
    advance(2);
    runUntilIdle();
    EXPECT_EQ(paths(), std::vector<std::string>{"PUT /user-info/nickname"});
    EXPECT_EQ(server.requests()[0].body, (Json{{"nickname", "新名字"}}));
    EXPECT_EQ(server.requests()[0].header("COINRAIL-USER-ID"), "u1");
    ASSERT_EQ(announced.size(), 1u);
    const Json& profile = announced[0][ZUNLoginManager::kUserInfoKey];
    EXPECT_EQ(profile["nickname"], "新名字");
    EXPECT_EQ(profile["avatar"], "http://127.0.0.1:1/old.jpg");
    EXPECT_EQ(profile["inform"], false);
    EXPECT_EQ(announced[0][ZUNLoginManager::kPassmereKey], "me@lantingmail.com");
    EXPECT_EQ(finishes, 1);
    // Skip after the finish does not end the screen again.
    screen->skip();
    runUntilIdle();
    EXPECT_EQ(finishes, 1);
}

TEST_F(ZUNFirstTimeSettingTest, PickedPhotoIsUploadedInOrderAndAnnounced) {
    server.answer("PUT", "/user-info/nickname", Json{{"status", "ok"}});
    server.answer("GET", "/filepicker/gen-token/type/image", Json{{"status", "ok"}, {"token", "tok-1"}});
    server.answer("PUT", "/user-info/avatar", Json{{"status", "ok"}});
    open(kProfile);
    ASSERT_TRUE(PlatformTouchSimulator::tap(screen->avatarImageView()));
    EXPECT_EQ(photos->picks, 1);
    EXPECT_FALSE(screen->useDefaultAvarta());
    EXPECT_EQ(screen->avatarImageView()->image(), photos->photo);
    confirm();
    ASSERT_TRUE(accountTestSettle([&] { return !announced.empty(); }));
    EXPECT_EQ(paths(), (std::vector<std::string>{"PUT /user-info/nickname", "GET /filepicker/gen-token/type/image",
                                                 "PUT /user-info/avatar"}));
    EXPECT_EQ(files.uploadCount(), 1);
    // The upload token is a secret: the URL cache keeps no answer that holds it.
    EXPECT_FALSE(NSURLCache::sharedURLCache()->cachedResponseForRequest(
        NSURLRequest(*NSURL::URLWithString(server.baseURL() + "/filepicker/gen-token/type/image"))));
    const std::string url = server.requests()[2].body["avatar"].get<std::string>();
    EXPECT_FALSE(url.empty());
    EXPECT_EQ(announced[0][ZUNLoginManager::kUserInfoKey]["avatar"], url);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(finishes, 1);
}

TEST_F(ZUNFirstTimeSettingTest, FailuresReturnToEditing) {
    struct Case {
        const char* name;
        Json nicknameAnswer;
        Json tokenAnswer;
        Json avatarAnswer;
        std::string label;  // error label text
        std::string hud;    // error HUD text
    };
    const std::vector<Case> cases{
        {"refused", Json{{"status", "bad"}, {"message", "含有敏感词"}}, nullptr, nullptr, "含有敏感词", ""},
        {"duplicate without advices", Json{{"status", "duplicate nickname"}, {"message", "已被注册"}}, nullptr, nullptr,
         "已被注册", ""},
        {"token without token", Json{{"status", "ok"}}, Json{{"status", "ok"}}, nullptr, "",
         "连接服务器错误，请稍候再试"},
        {"avatar refused", Json{{"status", "ok"}}, Json{{"status", "ok"}, {"token", "tok-1"}},
         Json{{"status", "bad"}, {"message", "no"}}, "", "设置头像失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("PUT", "/user-info/nickname", c.nicknameAnswer);
        if (!c.tokenAnswer.is_null()) server.answer("GET", "/filepicker/gen-token/type/image", c.tokenAnswer);
        if (!c.avatarAnswer.is_null()) server.answer("PUT", "/user-info/avatar", c.avatarAnswer);
        announced.clear();
        open(kProfile);
        if (!c.tokenAnswer.is_null()) {
            ASSERT_TRUE(PlatformTouchSimulator::tap(screen->avatarImageView()));
        }
        typeNickname("新名字");
        confirm();
        EXPECT_TRUE(runUntil([&] { return !screen->isCommitting(); }, 20));
        advance(1);
        runUntilIdle();
        EXPECT_EQ(screen->nicknameErrorLabel()->text().value_or(""), c.label);
        if (!c.hud.empty()) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), c.hud);
        }
        EXPECT_EQ(screen->confirmAnimationView(), nullptr);
        EXPECT_TRUE(announced.empty());
        EXPECT_EQ(finishes, 0);
        ZUNProgressHUD::dismiss();
        runUntilIdle();
    }
}

TEST_F(ZUNFirstTimeSettingTest, RulesSuggestionsAndSkip) {
    server.answer("PUT", "/user-info/nickname",
                  Json{{"status", "duplicate nickname"}, {"advices", {"新名字1", "新名字2"}}});
    open(kProfile);
    // Blanks count as length 0: the configured minimum stops it before any request.
    typeNickname("   ");
    confirm();
    EXPECT_EQ(screen->nicknameErrorLabel()->text(), "最少为2个字符");
    EXPECT_EQ(server.requestCount(), 0u);

    typeNickname("新名字");
    EXPECT_EQ(screen->nicknameErrorLabel()->text().value_or(""), "");
    confirm();
    ASSERT_TRUE(runUntil([&] { return !screen->nicknameSuggestionTableView()->isHidden(); }, 10));
    EXPECT_EQ(screen->nicknameSuggestionTableView()->numberOfRowsInSection(0), 3);
    ASSERT_TRUE(screen->nicknameSuggestionTableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
    EXPECT_EQ(screen->nicknameTextField()->text(), "新名字2");
    EXPECT_TRUE(screen->nicknameSuggestionTableView()->isHidden());

    screen->skip();
    runUntilIdle();
    EXPECT_EQ(finishes, 1);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_FALSE(announced[0].contains(ZUNLoginManager::kPassmereKey));
    EXPECT_EQ(announced[0][ZUNLoginManager::kUserInfoKey]["inform"], true);
    EXPECT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(paths().back(), "POST /user-info/clear-inform");
}

}  // namespace
