#include <gtest/gtest.h>

#include "PersonalCentreTestSupport.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"
#include "Sections/Recruitment/ViewController/LockpipBindingVC.h"

namespace {

class RecruitmentWebBindingTest : public PersonalCentreTest {
protected:
    std::shared_ptr<LockpipBindingVC> open() {
        root = std::make_shared<BaseVC>();
        show(root);
        auto screen = std::make_shared<LockpipBindingVC>();
        navigation->pushViewController(screen, false);
        runUntilIdle();
        return screen;
    }
    std::shared_ptr<BaseVC> root;
};

TEST_F(RecruitmentWebBindingTest, ThePageEndsWithTheRedirectAndTheStateIsTaken) {
    AppInfo::share()->setAppName("lockpip");
    AppInfo::share()->setLockpipBindingState(1);
    auto screen = open();
    EXPECT_EQ(screen->title(), "绑定通行证");
    ASSERT_TRUE(runUntil([&] { return navigation->topViewController() == root; }));
    EXPECT_EQ(AppInfo::share()->lockpipBindingState(), 2);
    ASSERT_EQ(callsOf("lockpipLogin/login"), 1u);
    const auto call = server.calls().back();
    EXPECT_EQ(call.identity.account, "SN20160314") << "the token-app account in the lockpip host";
    EXPECT_EQ(call.identity.appName, "lockpip");
}

TEST_F(RecruitmentWebBindingTest, TheGameHostsPageIdentifiesThePassport) {
    AppInfo::share()->setLockpipBindingState(2);
    server.setBindingPage("<html><body><p>解绑</p></body></html>");
    auto screen = open();
    EXPECT_EQ(screen->title(), "解绑通行证");
    ASSERT_TRUE(runUntil([&] { return callsOf("lockpipLogin/login") == 1; }));
    EXPECT_EQ(server.calls().back().identity.account, "玩家甲");
    EXPECT_EQ(navigation->topViewController(), screen) << "no redirect yet";
}

TEST_F(RecruitmentWebBindingTest, OnlyANavigationToTheSchemeItselfCounts) {
    struct Case {
        const char* url;
        bool closes;
        std::int32_t state;  // from 0
    };
    const Case cases[] = {
        {"recruitement://returnfromLockpipBinding?bindingresult=1", true, 2},
        {"recruitement://returnfromLockpipBinding?unbindresult=1", true, 1},
        {"recruitement://returnfromLockpipBinding?bindingresult=1&from=page", true, 2},
        {"recruitement://returnfromLockpipBinding", true, 0},
        {"recruitement://returnfromLockpipBinding?bindingresult=0", true, 0},
        {"https://jobs.example.com/next?to=recruitement://returnfromLockpipBinding?bindingresult=1", false, 0},
        {"https://jobs.example.com/recruitement://returnfromLockpipBinding?unbindresult=1", false, 0},
        {"recruitement://elsewhere?bindingresult=1", false, 0},
    };
    server.setBindingPage("<html><body></body></html>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        AppInfo::share()->setLockpipBindingState(0);
        auto screen = open();
        const auto url = NSURL::URLWithString(c.url);
        ASSERT_TRUE(url);
        EXPECT_TRUE(
            screen->shouldStartLoadWithRequest(*screen->webView(), NSURLRequest(*url), UIWebViewNavigationType::Other));
        advance(1);
        EXPECT_EQ(navigation->topViewController() == root, c.closes);
        EXPECT_EQ(AppInfo::share()->lockpipBindingState(), c.state);
    }
}

}  // namespace
