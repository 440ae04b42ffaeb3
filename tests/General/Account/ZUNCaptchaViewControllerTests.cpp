#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Account/ZUNAccountScreens.h"
#include "General/Account/ZUNCaptchaViewController.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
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
