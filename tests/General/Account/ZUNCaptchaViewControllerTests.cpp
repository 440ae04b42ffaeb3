#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "General/Account/ZUNAccountScreens.h"
#include "General/Account/ZUNCaptchaViewController.h"
#include "General/Account/ZUNLoginForgetPasswordViewController.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "PlatformTest.h"

namespace {

class ZUNCaptchaPageTest : public PlatformTest {};

// The page the router builds for a captcha entry: its own title whatever the
// entry's, no back button, and a verified profile posted with the page itself
// as sender (the login flows ignore any other sender).
TEST_F(ZUNCaptchaPageTest, TitledAsItselfWithoutBackAndPostsTheProfileAsItsSender) {
    ZUNAccountScreens::registerScreens();
    const Json entry = {{"type", "captcha"}, {"webview_uri", "html://html/ps/html/captcha.html"}, {"title", "Other"}};
    auto screen = ZUNScreenRegistry::make("ZUNCaptchaViewController",
                                          Json{{"url", entry["webview_uri"]}, {"title", "Other"}, {"entry", entry}});
    auto page = std::dynamic_pointer_cast<ZUNCaptchaViewController>(screen);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title().value_or(""), "验证码");
    EXPECT_EQ(page->entry(), entry);
    auto left = page->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->title().value_or("?"), "");

    std::shared_ptr<NSObject> sender;
    Json profile;
    auto observer = std::make_shared<NSObject>();
    NSNotificationCenter::defaultCenter()->addObserver(
        observer,
        [&](const NSNotification& note) {
            sender = note.object();
            profile = note.userInfo();
        },
        ZUNLoginManager::kCaptchaNotification);
    page->verifiedUserInfo(Json{{"status", "ok"}, {"nickname", "N"}});
    ASSERT_TRUE(runUntil([&] { return sender != nullptr; }));
    EXPECT_EQ(sender, screen);
    EXPECT_EQ(profile.value("nickname", ""), "N");
}

}  // namespace

namespace {

class ZUNAccountWebPagesTest : public PlatformTest {
protected:
    // A bundle whose configuration names this retrieval page (none: no key).
    void useRetakePasswordURL(const std::optional<std::string>& url) {
        const auto bundle = sandboxRoot() / "AccountBundle";
        std::filesystem::create_directories(bundle);
        std::string entries;
        if (url) entries = "<key>PassmereRetakePasswordURL</key><string>" + *url + "</string>";
        std::ofstream(bundle / "configuration.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
                   "</dict></plist>\n";
        PlatformSandbox::setBundlePath(bundle);
    }
};

// The retrieval page loads only an address it may: HTTPS, or plain HTTP on
// the loopback host; otherwise the screen says so and loads nothing.
TEST_F(ZUNAccountWebPagesTest, TheForgottenPasswordPageLoadsOnlyASafeConfiguredAddress) {
    struct Case {
        std::optional<std::string> configured;
        std::string loaded;  // "" for nothing
    };
    const Case cases[] = {
        {std::nullopt, ""},
        {"", ""},
        {"http://passport.example.com/getpasswd/RetakePassword.jsp", ""},
        {"https://passport.example.com/getpasswd/RetakePassword.jsp",
         "https://passport.example.com/getpasswd/RetakePassword.jsp"},
        {"http://127.0.0.1:8080/getpasswd/RetakePassword.jsp", "http://127.0.0.1:8080/getpasswd/RetakePassword.jsp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured.value_or("(no key)"));
        useRetakePasswordURL(c.configured);
        auto screen = std::make_shared<ZUNLoginForgetPasswordViewController>();
        screen->view();
        EXPECT_EQ(screen->title().value_or(""), "忘记密码");
        ASSERT_EQ(screen->webView()->superview(), screen->view());
        const auto request = screen->webView()->request();
        EXPECT_EQ(request && request->URL() ? request->URL()->absoluteString() : "", c.loaded);
        bool saysNotAvailable = false;
        for (const auto& subview : screen->view()->subviews()) {
            auto label = std::dynamic_pointer_cast<UILabel>(subview);
            if (label && label->text() == "该功能暂不可用") saysNotAvailable = true;
        }
        EXPECT_EQ(saysNotAvailable, c.loaded.empty());
    }
}

// The registration container shows its child filling it and closes the
// keyboard as it goes.
TEST_F(ZUNAccountWebPagesTest, TheRegistrationContainerHoldsItsChild) {
    auto child = std::make_shared<UIViewController>();
    auto container = std::make_shared<ZUNLoginRegisterNewUserViewController>(child);
    container->view();
    EXPECT_EQ(child->parentViewController(), container);
    EXPECT_EQ(child->view()->superview(), container->view());
}

}  // namespace
