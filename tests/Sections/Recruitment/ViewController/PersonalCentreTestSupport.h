#pragma once
#include <memory>
#include <optional>
#include <string>

#include "../View/RecruitmentTestWindow.h"
#include "FakeRecruitmentAccount.h"
#include "FakeRecruitmentServer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/View/HRTipsView.h"

// A personal-centre screen on a navigation stack over the fake recruitment
// server, with one user's data (account).
class PersonalCentreTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
        AppInfo::share()->setHost(server.host());
        AppInfo::share()->setPassport("玩家甲");
        // The token-app host's account, bound to that passport.
        AppInfo::share()->setLockpipSN("SN20160314");
        AppInfo::share()->setBindedPassport("玩家甲");
    }
    void TearDown() override {
        for (const auto& rejection : server.rejections()) ADD_FAILURE() << rejection.target << ": " << rejection.reason;
        PlatformTest::TearDown();
    }
    // The screen as the first screen of a navigation stack, loaded and shown.
    void show(const std::shared_ptr<UIViewController>& screen) {
        navigation = UINavigationController::initWithRootViewController(screen);
        app->mainWindow->setRootViewController(navigation);
        advance(1);
        app->mainWindow->layoutIfNeeded();
    }
    size_t callsOf(const std::string& operation) const {
        size_t count = 0;
        for (const auto& call : server.calls()) count += call.operation == operation;
        return count;
    }
    // Waits for the count-th call of the operation and for its answer.
    bool answered(const std::string& operation, size_t count) {
        return runUntil([&] { return callsOf(operation) >= count; }) && settle([] { return true; });
    }
    std::optional<std::string> tip() const {
        const auto shown = HRTipsView::current();
        return shown ? std::optional<std::string>(shown->tips()) : std::nullopt;
    }
    // The text a "not available" screen shows, or none for another screen.
    static std::optional<std::string> unavailableText(const std::shared_ptr<UIViewController>& screen) {
        if (!screen) return std::nullopt;
        for (const auto& view : screen->view()->subviews()) {
            auto label = std::dynamic_pointer_cast<UILabel>(view);
            if (label && label->text() && label->text()->rfind("暂不可用：", 0) == 0) return label->text();
        }
        return std::nullopt;
    }

    FakeRecruitmentServer server;
    FakeRecruitmentAccount account{server};
    std::shared_ptr<RecruitmentTestAppDelegate> app;
    std::shared_ptr<UINavigationController> navigation;
};
