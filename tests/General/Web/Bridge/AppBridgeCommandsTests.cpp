#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Configuration/ZUNConfigurationReader.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "Platform/WebKit/UIWebView.h"
#include "PlatformTest.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// A local template page that records every reply it receives.
class AppBridgeCommandsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRect{{0, 0}, {375, 667}});
        window->makeKeyAndVisible();
        webView = std::make_shared<UIWebView>(CGRect{{0, 0}, {320, 480}});
        router = ZUNUIWebViewDelegate::initWithDelegate(std::weak_ptr<UIWebViewDelegate>(), webView);
        webView->setDelegate(router);
        webView->loadHTMLString(
            "<script>var got = []; function cb(v){ got.push(JSON.stringify(v)); }"
            "function cancelled(v){ got.push('cancelled ' + JSON.stringify(v)); }</script>",
            NSURL::URLWithString("html://html/ps/html/t.html"));
        ASSERT_TRUE(
            runUntil([&] { return webView->stringByEvaluatingJavaScriptFromString("typeof got") == "object"; }));
    }
    void TearDown() override {
        ZUNUIWebViewDelegate::setZoneGameProvider(nullptr);
        ZUNLoginManager::manager()->setCurrentUser(nullptr);
        PlatformTest::TearDown();
    }
    // Sends the command as the page would, with the data as JSON.
    void send(const std::string& command, const Json& data) {
        std::string url = command;
        if (!data.is_null()) url += "?data=" + percentEncoded(data.dump());
        router->shouldStartLoadWithRequest(*webView, NSURLRequest(*NSURL::URLWithString(url)),
                                           UIWebViewNavigationType::Other);
    }
    // The replies the page received since the last call.
    std::vector<Json> replies() {
        runUntilIdle();
        const std::string text = webView->stringByEvaluatingJavaScriptFromString("JSON.stringify(got)");
        webView->stringByEvaluatingJavaScriptFromString("got = []");
        std::vector<Json> out;
        for (const auto& each : Json::parse(text)) {
            const std::string reply = each.get<std::string>();
            out.push_back(reply.rfind("cancelled ", 0) == 0 ? Json{{"cancelled", Json::parse(reply.substr(10))}}
                                                            : Json::parse(reply));
        }
        return out;
    }
    static std::string percentEncoded(const std::string& text) {
        static const NSCharacterSet unreserved = NSCharacterSet::characterSetWithCharactersInString(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.");
        return stringByAddingPercentEncodingWithAllowedCharacters(text, unreserved);
    }
    static void logIn(bool withProfile) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
        std::shared_ptr<ZUNUserInfoModel> profile;
        if (withProfile) {
            profile = std::make_shared<ZUNUserInfoModel>();
            profile->userId = "z1";
            profile->nickname = "nick";
            profile->setAvatarURL(NSURL::URLWithString("https://img.example.com/a.png"));
        }
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(profile);
    }
    std::shared_ptr<UIAlertView> frontAlert() const {
        return std::dynamic_pointer_cast<UIAlertView>(PlatformAlertRecorder::frontmostAlert());
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<ZUNUIWebViewDelegate> router;
};

TEST_F(AppBridgeCommandsTest, LoginInformationAndProfile) {
    // Nobody logged in: null answers.
    send("zunjs://login/getinfo", Json{{"callback", "cb"}});
    send("zunjs://login/get_user", Json{{"callback", "cb"}});
    EXPECT_EQ(replies(), (std::vector<Json>{nullptr, nullptr}));

    // Logged in without a profile, in a zone whose game has no chosen role.
    logIn(false);
    ZUNUIWebViewDelegate::setZoneGameProvider([] { return ZUNWebBridgeZoneGame{"g1", std::nullopt}; });
    send("zunjs://login/getinfo", Json{{"callback", "cb"}});
    send("zunjs://login/get_user", Json{{"callback", "cb"}});
    EXPECT_EQ(replies(), (std::vector<Json>{
                             {{"has_login", true}, {"uid", "u1"}, {"device_id", "d1"}, {"token", "t1"}, {"game", "g1"}},
                             nullptr}));

    // With a profile (no verification status) and a role.
    logIn(true);
    ZUNUIWebViewDelegate::setZoneGameProvider([] { return ZUNWebBridgeZoneGame{"g1", "r9"}; });
    send("zunjs://login/get_user", Json{{"callback", "cb"}});
    send("zunjs://login/getinfo", Json{{"callback", "cb"}});
    const Json profile{
        {"nickname", "nick"}, {"avatar", "https://img.example.com/a.png"}, {"zun_uid", "z1"}, {"status_cert", ""}};
    Json info = profile;
    info.update(
        Json{{"has_login", true}, {"uid", "u1"}, {"device_id", "d1"}, {"token", "t1"}, {"game", "g1"}, {"role", "r9"}});
    EXPECT_EQ(replies(), (std::vector<Json>{profile, info}));

    // Without game zones there is no game (and no answer without a callback
    // or without an object).
    ZUNUIWebViewDelegate::setZoneGameProvider(nullptr);
    send("zunjs://login/getinfo", Json{{"callback", "cb"}});
    send("zunjs://login/getinfo", Json::object());
    send("zunjs://login/getinfo", Json::array({"cb"}));
    auto got = replies();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].contains("game"));
}

TEST_F(AppBridgeCommandsTest, HostSignatureInstalledAppsAndCommandList) {
    send("zunjs://login/get_host", Json{{"callback", "cb"}});
    const Json signed_{{"url_path", "/a"}, {"querystring", "x=1"}, {"body", ""}, {"callback", "cb"}};
    send("zunjs://api/signature", signed_);
    auto got = replies();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], Json({{"host", ZUNConfigurationReader::reader()->objectForKey("HOST")}}));
    for (const char* key : {"system_type", "app_version", "device_id", "signature", "random_string"})
        EXPECT_TRUE(got[1].contains(key)) << key;

    UIApplication::sharedApplication()->registerURLHandler("somegame", [](const NSURL&) { return true; });
    send("zunjs://check_game_install", Json{{"identifier", "somegame://"}, {"callback", "cb"}});
    send("zunjs://check_game_install", Json{{"identifier", "othergame://"}, {"callback", "cb"}});
    send("zunjs://check_game_install", Json{{"identifier", ""}, {"callback", "cb"}});
    EXPECT_EQ(replies(), (std::vector<Json>{{{"installed", true}}, {{"installed", false}}}));

    send("qwds-mobile-js://api/check",
         Json{{"apis", {"login/getinfo", "debug", "specialarea/getinfo", "share", "login/getinfo"}},
              {"callback", "cb"}});
    EXPECT_EQ(replies(),
              (std::vector<Json>{
                  {{"login/getinfo", true}, {"debug", true}, {"specialarea/getinfo", true}, {"share", false}}}));
}

TEST_F(AppBridgeCommandsTest, AlertButtonsAnswerThePage) {
    // Only an other button, no text field: done(null).
    send("zunjs://alert/aio",
         Json{{"title", "t"}, {"content", {"message"}}, {"ok_button", {{"label", "OK"}, {"callback", "cb"}}}});
    auto alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "message");
    EXPECT_EQ(alert->numberOfButtons(), 1);
    ASSERT_TRUE(alert->tapButtonAtIndex(0));
    EXPECT_EQ(replies(), (std::vector<Json>{nullptr}));

    // Cancel: its callback with null.
    send("zunjs://alert/aio", Json{{"cancel_button", {{"label", "No"}, {"callback", "cancelled"}}},
                                   {"ok_button", {{"label", "OK"}, {"callback", "cb"}}}});
    alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "");
    ASSERT_TRUE(alert->tapButtonAtIndex(alert->cancelButtonIndex()));
    EXPECT_EQ(replies(), (std::vector<Json>{{{"cancelled", nullptr}}}));

    // Neither label: a cancel button so the alert can be closed.
    send("zunjs://alert/aio", Json{{"title", "stuck?"}});
    alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    ASSERT_TRUE(alert->tapButtonAtIndex(0));
    EXPECT_TRUE(replies().empty());
}

TEST_F(AppBridgeCommandsTest, AlertTextFieldIsCheckedAndSentAsAJSONString) {
    send("zunjs://alert/aio",
         Json{{"content", {"code?"}},
              {"cancel_button", {{"label", "No"}}},
              {"ok_button", {{"label", "OK"}, {"callback", "cb"}}},
              {"input", {{{"type", "number"}, {"label", "six digits"}, {"checkers", {{"pattern", "[0-9]{6}"}}}}}}});
    auto alert = frontAlert();
    ASSERT_TRUE(alert);
    auto field = alert->textFieldAtIndex(0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->keyboardType(), UIKeyboardType::NumberPad);
    EXPECT_EQ(field->placeholder(), "six digits");
    EXPECT_TRUE(field->isFirstResponder());
    const long ok = alert->firstOtherButtonIndex();
    struct Entry {
        std::string text;
        bool enabled;
    };
    for (const auto& entry : std::vector<Entry>{{"12345", false},
                                                {"12345a", false},
                                                {"1234567", false},
                                                {"123456", true},
                                                {" 123456\t", true},
                                                {"", false}}) {
        field->setText("");
        if (!entry.text.empty()) field->insertText(entry.text);
        EXPECT_EQ(router->alertViewShouldEnableFirstOtherButton(alert), entry.enabled) << entry.text;
    }
    // The text goes to the page untrimmed.
    field->insertText(" 123456");
    EXPECT_TRUE(alert->isFirstOtherButtonEnabled());
    ASSERT_TRUE(alert->tapButtonAtIndex(ok));
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("got.join('|')"), "\" 123456\"");

    // A text that would end the call in a quoted script stays one string.
    webView->stringByEvaluatingJavaScriptFromString("got = []");
    send("zunjs://alert/aio", Json{{"ok_button", {{"label", "OK"}, {"callback", "cb"}}},
                                   {"input", {{{"type", "text"}, {"init_value", "x"}}}}});
    alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "x");
    const std::string hostile = "a');got.push('injected');('\\\n\"";
    alert->textFieldAtIndex(0)->setText(hostile);
    ASSERT_TRUE(alert->tapButtonAtIndex(alert->firstOtherButtonIndex()));
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("got.length"), "1");
    EXPECT_EQ(Json::parse(webView->stringByEvaluatingJavaScriptFromString("got[0]")), Json(hostile));

    // A pattern that does not compile enables the button only while empty.
    send("zunjs://alert/aio",
         Json{{"ok_button", {{"label", "OK"}}}, {"input", {{{"type", "email"}, {"checkers", {{"pattern", "(["}}}}}}});
    alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->textFieldAtIndex(0)->keyboardType(), UIKeyboardType::EmailAddress);
    EXPECT_TRUE(router->alertViewShouldEnableFirstOtherButton(alert));
    alert->textFieldAtIndex(0)->setText("a");
    EXPECT_FALSE(router->alertViewShouldEnableFirstOtherButton(alert));
}

// An answer given later goes to the document that asked, never to the one
// that replaced it (here the same page again, at the same address).
TEST_F(AppBridgeCommandsTest, LaterAnswersReachOnlyTheDocumentThatAsked) {
    struct Case {
        std::string name;
        Json data;
        bool cancel;  // which button the user taps
        std::string typed;
    };
    const std::vector<Case> cases = {
        {"ok", Json{{"ok_button", {{"label", "OK"}, {"callback", "cb"}}}}, false, ""},
        {"cancel",
         Json{{"cancel_button", {{"label", "No"}, {"callback", "cancelled"}}}, {"ok_button", {{"label", "OK"}}}}, true,
         ""},
        {"text field", Json{{"ok_button", {{"label", "OK"}, {"callback", "cb"}}}, {"input", {{{"type", "text"}}}}},
         false, "typed"},
    };
    for (const bool replaced : {false, true}) {
        for (const auto& c : cases) {
            send("zunjs://alert/aio", c.data);
            auto alert = frontAlert();
            ASSERT_TRUE(alert) << c.name;
            if (replaced) {
                const auto before = webView->documentNumber();
                webView->loadHTMLString(
                    "<script>var got = []; function cb(v){ got.push(JSON.stringify(v)); }"
                    "function cancelled(v){ got.push('cancelled ' + JSON.stringify(v)); }</script>",
                    NSURL::URLWithString("html://html/ps/html/t.html"));
                ASSERT_TRUE(runUntil([&] { return webView->documentNumber() != before && !webView->isLoading(); }));
            }
            if (!c.typed.empty()) alert->textFieldAtIndex(0)->setText(c.typed);
            ASSERT_TRUE(alert->tapButtonAtIndex(c.cancel ? alert->cancelButtonIndex() : alert->firstOtherButtonIndex()))
                << c.name;
            runUntilIdle();
            EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("got.length"), replaced ? "0" : "1")
                << c.name << (replaced ? ", replaced" : "");
            webView->stringByEvaluatingJavaScriptFromString("got = []");
        }
    }
}

// A callback is the name of a function, called as one: any other text is
// refused, and nothing of it runs.
TEST_F(AppBridgeCommandsTest, CallbacksThatAreNoFunctionNamesAreRefused) {
    webView->stringByEvaluatingJavaScriptFromString(
        "var ns = {inner: {cb: function(v){ got.push('ns ' + JSON.stringify(v)); }}}; var $_a1 = cb;");
    struct Case {
        std::string callback;
        std::string received;  // what the page records
    };
    const std::vector<Case> cases = {
        {"cb", "null"},
        {"ns.inner.cb", "ns null"},
        {"window.cb", "null"},
        {"$_a1", "null"},
        {"got.push('evaluated');cb", ""},
        {"cb;got.push('evaluated')", ""},
        {"cb(1);got.push", ""},
        {"(cb)", ""},
        {"cb()", ""},
        {"window['cb']", ""},
        {"ns..cb", ""},
        {".cb", ""},
        {"cb.", ""},
        {"1cb", ""},
        {"cb cb", ""},
        {" cb", ""},
        {"cb\n", ""},
        {"c\xc3\xa4", ""},
        {"ns.inner", ""},  // a name, but no function
        {"missing", ""},   // no such function
        {"alert/aio", ""},
    };
    for (const auto& c : cases) {
        ZUNAppEventLog::shared().clear();
        send("zunjs://login/getinfo", Json{{"callback", c.callback}});
        runUntilIdle();
        EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("got.join('|')"), c.received) << c.callback;
        webView->stringByEvaluatingJavaScriptFromString("got = []");
        const auto lines = ZUNAppEventLog::shared().linesOfPhase("web");
        const bool isName = c.callback == "ns.inner" || c.callback == "missing" || !c.received.empty();
        EXPECT_EQ(lines.empty(), isName) << c.callback;
    }
}

TEST_F(AppBridgeCommandsTest, CopyAlertCopiesOnlyOnCopy) {
    UIPasteboard::generalPasteboard()->setString("before");
    send("zunjs://alert/copy", Json{{"title", "t"}, {"data", "abc"}});
    auto alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "abc");
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "取消");
    ASSERT_TRUE(alert->tapButtonAtIndex(alert->cancelButtonIndex()));
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "before");
    EXPECT_FALSE(ZUNProgressHUD::isVisible());

    send("zunjs://alert/copy", Json{{"title", "t"}, {"data", "abc"}});
    alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->firstOtherButtonIndex()), "复制");
    ASSERT_TRUE(alert->tapButtonAtIndex(alert->firstOtherButtonIndex()));
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "abc");
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "复制成功");
    EXPECT_TRUE(replies().empty());
}

}  // namespace
