#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "General/Account/ZUNUserInfoNicknameHandler.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "General/Validators/ZUNInputValidatorLimitationModel.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "RunLoopPump.h"
#include "Sections/MySpace/UserInfo/ZUNGender.h"
#include "Sections/MySpace/UserInfo/ZUNMySpaceChangeNicknameViewController.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoManifestoHandler.h"

namespace {

void installValidators(const Json& validators) {
    const auto file = std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "config/validators.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << validators.dump();
}

Json limits(int min, int max, std::optional<std::string> regex = std::nullopt) {
    Json entry{{"length", {{"min", min}, {"max", max}}}};
    if (regex) entry["regex"] = *regex;
    return entry;
}

// The rules every test here installs (the configuration is read once per
// process).
void installUserInfoValidators() {
    installValidators(Json{{"nickname", limits(2, 12, "^[a-zA-Z0-9_\\p{Han}\\p{So}]+$")},
                           {"manifesto", limits(0, 12, "^[a-z\\s]+$")}});
}

// MARK: - Rules

class ZUNUserInfoRulesTest : public ApplicationServerTest {};

TEST_F(ZUNUserInfoRulesTest, ErrorTextsCountCharactersAsTheRulesDo) {
    installUserInfoValidators();
    struct Case {
        std::string text;
        std::optional<std::string> nickname;
    };
    const Case cases[] = {
        {"a", "最少为2个字符"},
        {"   ", "最少为2个字符"},
        {"abcdefghijklm", "最多为12个字符"},
        {std::string(12 * 4, '\0'), std::nullopt},  // replaced below by 12 emoji
        {"ab!", "只能包含中英文、数字和下划线"},
        {"阿明_01", std::nullopt},
    };
    for (auto c : cases) {
        if (c.text.size() == 48) {
            c.text.clear();
            for (int i = 0; i < 12; ++i) c.text += "😀";
        }
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZUNUserInfoNicknameHandler::handler()->errorHintForNickname(c.text), c.nickname);
    }
    EXPECT_EQ(ZUNUserInfoManifestoHandler::handler()->errorHintForManifesto("hello!"),
              std::optional<std::string>("只能包含中英文、数字、下划线和标点符号"));
    EXPECT_EQ(ZUNUserInfoManifestoHandler::handler()->maxLength(), 12);
}

// A package update that brings a new validators file reaches the rules (and
// every other reader of the limits) without a restart.
TEST_F(ZUNUserInfoRulesTest, ANewValidatorsFileAppliesFromTheNextCheckOn) {
    installUserInfoValidators();
    EXPECT_EQ(ZUNUserInfoNicknameHandler::handler()->maxLength(), 12);
    EXPECT_EQ(ZUNUserInfoManifestoHandler::handler()->maxLength(), 12);
    installValidators(Json{{"nickname", limits(3, 8)}, {"manifesto", limits(0, 30)}, {"comment", limits(1, 5)}});
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNStaticFilesManagerUpdateFilesSucceedNotification, nullptr,
        Json{{ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey, {"config/validators.json"}}});
    ASSERT_TRUE(runUntil([] { return ZUNUserInfoNicknameHandler::handler()->maxLength() == 8; }));
    EXPECT_EQ(ZUNUserInfoNicknameHandler::handler()->errorHintForNickname("ab"),
              std::optional<std::string>("最少为3个字符"));
    EXPECT_EQ(ZUNUserInfoNicknameHandler::handler()->errorHintForNickname("ab!"), std::nullopt);  // no pattern now
    EXPECT_EQ(ZUNUserInfoManifestoHandler::handler()->maxLength(), 30);
    const auto validators = ZUNInputValidatorModel::currentModel();
    ASSERT_TRUE(validators && validators->comment);
    EXPECT_EQ(validators->comment->maxLength, 5);
}

// MARK: - Gender

class ZUNGenderTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        Flurry::resetRecording();
        server.answer("GET", "/shortcut/user-info/", Json{{"status", "ok"}, {"_id", "u1"}});
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    }
    static void profileWithGender(const Json& gender) {
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON(Json{{"_id", "u1"}, {"gender", gender}}));
    }
};

TEST_F(ZUNGenderTest, TypesTextsAndCheckedMenuTitles) {
    // The device: a 375-point screen, iOS 9.
    struct Case {
        Json gender;
        std::int64_t type;
        std::string text;
        bool maleChecked, femaleChecked;
    };
    for (const auto& c : {Case{"male", 0, "男", true, false}, Case{"female", 1, "女", false, true},
                          Case{"other", 2, "请选择", false, false}, Case{nullptr, 2, "请选择", false, false}}) {
        SCOPED_TRACE(c.gender.dump());
        profileWithGender(c.gender);
        EXPECT_EQ(ZUNGender::getGenderType(), c.type);
        EXPECT_EQ(ZUNGender::genderStringFromType(c.type), c.text);
        EXPECT_EQ(ZUNGender::getMale(),
                  c.maleChecked ? std::string(29, ' ') + "男" + std::string(25, ' ') + "✓" : "男");
        EXPECT_EQ(ZUNGender::getFemale(),
                  c.femaleChecked ? std::string(29, ' ') + "女" + std::string(25, ' ') + "✓" : "女");
    }
    EXPECT_EQ(ZUNGender::genderStringFromType(3), std::nullopt);
    EXPECT_EQ(ZUNGender::blankStringWithCount(0), "");
    EXPECT_EQ(ZUNGender::blankStringWithCount(-3), "");
}

TEST_F(ZUNGenderTest, SavingSendsMaleOrFemaleAndNothingForUnset) {
    server.answer("PUT", "/user-info/gender", Json{{"status", "ok"}});
    struct Case {
        std::int64_t type;
        std::optional<std::string> sent;
    };
    for (const auto& c : {Case{0, "male"}, Case{1, "female"}, Case{2, std::nullopt}}) {
        SCOPED_TRACE(c.type);
        const auto before = server.requests().size();
        bool succeeded = false;
        ZUNGender::setGenderType(
            c.type, [&] { succeeded = true; }, nullptr);
        ASSERT_TRUE(advanceUntil([&] { return succeeded; }));
        const auto requests = server.requests();
        if (c.sent) {
            ASSERT_EQ(requests.size(), before + 1);
            EXPECT_EQ(requests.back().body, (Json{{"gender", *c.sent}}));
        } else {
            EXPECT_EQ(requests.size(), before);
        }
    }
}

// MARK: - Name editor

class ZUNNameEditorTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        installUserInfoValidators();
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON(Json{{"_id", "u1"}, {"nickname", "阿明"}}));
        server.answer("GET", "/shortcut/user-info/", Json{{"status", "ok"}, {"_id", "u1"}, {"nickname", "阿明"}});
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        AppWindowTestDelegate::install(window);
    }
    void open(std::int64_t type) {
        editor = ZUNMySpaceChangeNicknameViewController::initWithTextType(type);
        navigation->pushViewController(editor, false);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    // The user's typing: the field's text, then its change notification.
    void type(const std::string& text) {
        editor->nicknameTextField()->setText(text);
        NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidChangeNotification,
                                                                    editor->nicknameTextField());
        runUntilIdle();
    }
    bool hintIsRed() const {
        return editor->hintLabel()->textColor()->CGColor() ==
               ZUNMySpaceStyleSheet::currentStyleSheet()->colorOfRedTint()->CGColor();
    }
    static std::string emoji(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "😀";
        return text;
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<ZUNMySpaceChangeNicknameViewController> editor;
};

TEST_F(ZUNNameEditorTest, CounterAndSaveButtonCountCharacters) {
    open(0);
    EXPECT_EQ(editor->hintLabel()->text(), std::optional<std::string>("2/12"));
    struct Case {
        std::string text;
        std::string counter;
        bool red, enabled;
    };
    const Case cases[] = {
        {"", "0/12", false, false},
        {emoji(7), "7/12", false, true},
        {emoji(12), "12/12", false, true},
        {emoji(12) + "a", "13/12", true, false},
        {"abcdefghijkl", "12/12", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        type(c.text);
        EXPECT_EQ(editor->hintLabel()->text(), std::optional<std::string>(c.counter));
        EXPECT_EQ(hintIsRed(), c.red);
        EXPECT_EQ(editor->confirmButton()->isEnabled(), c.enabled);
    }
    // The manifesto may be emptied.
    navigation->popToRootViewControllerAnimated(false);
    runUntilIdle();
    open(1);
    type("");
    EXPECT_TRUE(editor->confirmButton()->isEnabled());
}

TEST_F(ZUNNameEditorTest, ANameWithEmojiAtTheLimitIsSavedAndTheRecordTakesIt) {
    server.answer("PUT", "/user-info/nickname", Json{{"status", "ok"}});
    open(0);
    const std::string name = "小明" + emoji(10);
    type(name);
    editor->confirmButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(advanceUntil([&] { return navigation->viewControllers().size() == 1; }));
    bool sent = false;
    for (const auto& request : server.requests())
        if (request.path == "/user-info/nickname") sent = request.body == Json{{"nickname", name}};
    EXPECT_TRUE(sent);
}

TEST_F(ZUNNameEditorTest, ARefusalShowsTheServersMessageAndKeepsTheText) {
    server.answer("PUT", "/user-info/nickname", Json{{"status", "duplicate"}, {"message", "昵称已被占用"}});
    open(0);
    type("阿明明");
    editor->saveNickname();
    ASSERT_TRUE(
        advanceUntil([&] { return editor->hintLabel()->text() == std::optional<std::string>("昵称已被占用"); }));
    EXPECT_TRUE(hintIsRed());
    EXPECT_EQ(editor->nicknameTextField()->text(), std::optional<std::string>("阿明明"));
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(ZUNNameEditorTest, AManifestoIsSentTrimmed) {
    server.answer("PUT", "/user-info/manifesto", Json{{"status", "ok"}});
    open(1);
    type("  hi\n");
    editor->saveNickname();
    ASSERT_TRUE(advanceUntil([&] {
        for (const auto& request : server.requests())
            if (request.path == "/user-info/manifesto") return true;
        return false;
    }));
    for (const auto& request : server.requests())
        if (request.path == "/user-info/manifesto") {
            EXPECT_EQ(request.body, (Json{{"manifesto", "hi"}}));
        }
}

TEST_F(ZUNNameEditorTest, BackAsksOnlyWhenTheTextChanged) {
    struct Case {
        std::optional<std::string> typed;
        bool asks;
    };
    for (const auto& c : {Case{std::nullopt, false}, Case{"阿明 ", true}, Case{"阿明", false}}) {
        SCOPED_TRACE(c.typed.value_or("untouched"));
        navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
        open(0);
        if (c.typed) type(*c.typed);
        editor->goBack();
        advance(0.5);
        runUntilIdle();
        EXPECT_EQ(PlatformAlertRecorder::frontmostAlert() != nullptr, c.asks);
        EXPECT_EQ(navigation->viewControllers().size(), c.asks ? 2u : 1u);
        if (auto alert = PlatformAlertRecorder::frontmostAlert()) alert->tapButtonAtIndex(0);
        advance(0.5);
    }
}

}  // namespace
