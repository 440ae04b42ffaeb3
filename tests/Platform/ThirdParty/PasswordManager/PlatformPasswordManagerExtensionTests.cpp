#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Platform/ThirdParty/PasswordManager/PlatformPasswordManagerExtension.h"
#include "Platform/UIKit/UIViewController.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"

namespace {

class PasswordManagerStandIn : public PlatformTest {
protected:
    struct Answer {
        int calls = 0;
        Json login;
        NSErrorPtr error;
    };
    PlatformPasswordManagerExtension::LoginCompletion record(Answer& answer) {
        return [&answer](const Json& login, const NSErrorPtr& error) {
            ++answer.calls;
            answer.login = login;
            answer.error = error;
        };
    }
    std::shared_ptr<PlatformPasswordManagerExtension> extension = PlatformPasswordManagerExtension::sharedExtension();
    std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
};

TEST_F(PasswordManagerStandIn, WithoutTheExtensionOrAScreenNothingIsFilledIn) {
    EXPECT_FALSE(extension->isAppExtensionAvailable());
    struct Case {
        bool installed;
        bool withScreen;
        long code;
    };
    for (const Case& c : {Case{false, true, PlatformPasswordManagerExtension::kNotAvailable},
                          Case{true, false, PlatformPasswordManagerExtension::kNoPresentingScreen}}) {
        if (c.installed) extension->install();
        extension->saveLogin("http://m.example.com/m/", "ann@example.com", "pw");
        Answer answer;
        extension->findLoginForURLString("http://m.example.com/m/", c.withScreen ? screen : nullptr, nullptr,
                                         record(answer));
        // Never at once: the answer comes in a later turn.
        EXPECT_EQ(answer.calls, 0);
        runUntilIdle();
        EXPECT_EQ(answer.calls, 1);
        EXPECT_TRUE(answer.login.empty());
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->code(), c.code);
        EXPECT_TRUE(extension->pendingRequests().empty());
    }
}

TEST_F(PasswordManagerStandIn, SheetOffersTheHostsLoginsAndAnswersTheUsersChoiceOnce) {
    extension->install();
    EXPECT_TRUE(extension->isAppExtensionAvailable());
    extension->saveLogin("http://m.example.com/login", "ann@example.com", "old");
    extension->saveLogin("https://m.example.com/other", "ann@example.com", "new");  // same host and name: replaces
    extension->saveLogin("http://m.example.com/", "bob@example.com", "pw2");
    extension->saveLogin("http://elsewhere.example.org/", "eve@example.com", "pw3");

    Answer answer;
    auto sender = std::make_shared<NSObject>();
    extension->findLoginForURLString("http://m.example.com/m/", screen, sender, record(answer));
    ASSERT_EQ(extension->pendingRequests().size(), 1u);
    const auto& request = extension->pendingRequests()[0];
    EXPECT_EQ(request.from.lock(), screen);
    EXPECT_EQ(request.sender.lock(), sender);
    ASSERT_EQ(request.logins.size(), 2u);
    EXPECT_EQ(request.logins[0]["password"], "new");
    EXPECT_EQ(request.logins[1]["username"], "bob@example.com");
    runUntilIdle();
    EXPECT_EQ(answer.calls, 0);  // the sheet waits for the user

    EXPECT_FALSE(extension->chooseLogin(2));
    EXPECT_TRUE(extension->chooseLogin(1));
    runUntilIdle();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.login["username"], "bob@example.com");
    EXPECT_EQ(answer.login["password"], "pw2");
    EXPECT_FALSE(answer.error);
    EXPECT_FALSE(extension->cancel());
    runUntilIdle();
    EXPECT_EQ(answer.calls, 1);
}

TEST_F(PasswordManagerStandIn, CancelAndUninstallCloseTheSheetWithoutALogin) {
    extension->install();
    Answer first, second;
    extension->findLoginForURLString("http://m.example.com/m/", screen, nullptr, record(first));
    extension->findLoginForURLString("http://m.example.com/m/", screen, nullptr, record(second));
    EXPECT_TRUE(extension->cancel());
    extension->uninstall();
    runUntilIdle();
    for (const Answer* answer : {&first, &second}) {
        EXPECT_EQ(answer->calls, 1);
        EXPECT_TRUE(answer->login.empty());
        ASSERT_TRUE(answer->error);
        EXPECT_EQ(answer->error->code(), PlatformPasswordManagerExtension::kCancelledByUser);
    }
    EXPECT_FALSE(extension->isAppExtensionAvailable());
}

}  // namespace
