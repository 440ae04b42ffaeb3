#pragma once
#include <memory>
#include <string>
#include <vector>

#include "../CoinrailTestFixture.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"
#include "ScreenTesting.h"

// What the host heard from the SDK, in order.
class CoinrailUIRecordingDelegate : public CorvaneCoinrailDelegate {
public:
    void userDidLogin(const std::shared_ptr<CorvaneCoinrailUser>& user) override {
        events.push_back("login " + user->uid.value_or(""));
    }
    void userDidLogout(const std::optional<std::string>& uid) override {
        events.push_back("logout " + uid.value_or(""));
    }
    void userDialogDidFinish() override { events.push_back("finish"); }
    void guestUserDidBind(const std::shared_ptr<CorvaneCoinrailUser>&) override { events.push_back("bind"); }
    void loginWithLumo() override { events.push_back("lumo"); }
    void orderDidPay(unsigned long result) override { events.push_back("pay " + std::to_string(result)); }
    std::vector<std::string> events;
};

// A screen standing in for the SDK screens of later parts: what the
// registry handed it stays visible to the test.
class CoinrailUIProbeScreen : public CorvaneCoinrailBaseViewController {};

// The SDK's screens on a window: a host screen of the app is the SDK's root
// view controller, the host's delegate records, the app is active.
class CoinrailUITest : public CoinrailServerTest {
protected:
    void SetUp() override {
        CoinrailServerTest::SetUp();
        host = std::make_shared<UIViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        UIApplication::sharedApplication()->simulateBecomeActive();
        runUntilIdle();
        CorvaneCoinrailConfig::sharedInstance()->rootViewController = host;
        CorvaneCoinrailHostDelegates::setDelegate(recorder);
    }
    void settle() { settleScreens(); }
    // Registers probe screens for the class names.
    static void registerProbes(const std::vector<std::string>& classes) {
        for (const auto& name : classes) CorvaneCoinrailRegisterScreen<CoinrailUIProbeScreen>(name);
    }
    static PlatformAlertRecord frontAlert() {
        const auto alert = PlatformAlertRecorder::frontmostAlert();
        return alert ? alert->alertRecord() : PlatformAlertRecord{};
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIViewController> host;
    std::shared_ptr<CoinrailUIRecordingDelegate> recorder = std::make_shared<CoinrailUIRecordingDelegate>();
};
