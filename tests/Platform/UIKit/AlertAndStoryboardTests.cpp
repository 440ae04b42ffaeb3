#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformStoryboardRegistry.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UIAlertController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIStoryboard.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

using Alerts = PlatformTest;

class AlertDelegate : public UIAlertViewDelegate {
public:
    std::vector<std::string> calls;
    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>&, long i) override {
        calls.push_back("clicked " + std::to_string(i));
    }
    void alertViewWillDismissWithButtonIndex(const std::shared_ptr<UIAlertView>&, long i) override {
        calls.push_back("willDismiss " + std::to_string(i));
    }
    void alertViewDidDismissWithButtonIndex(const std::shared_ptr<UIAlertView>&, long i) override {
        calls.push_back("didDismiss " + std::to_string(i));
    }
};

TEST_F(Alerts, AlertViewIsRecordedAndTapsReachItsDelegate) {
    auto delegate = std::make_shared<AlertDelegate>();
    auto alert =
        std::make_shared<UIAlertView>("Title", "Message", delegate, "取消", std::vector<std::string>{"确定", "More"});
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_FALSE(PlatformAlertRecorder::tapButtonAtIndex(0));  // nothing shown
    alert->show();
    ASSERT_EQ(PlatformAlertRecorder::shownAlerts().size(), 1u);
    const auto record = PlatformAlertRecorder::shownAlerts()[0];
    EXPECT_EQ(record.kind, "alertView");
    EXPECT_EQ(record.buttonTitles, (std::vector<std::string>{"取消", "确定", "More"}));
    EXPECT_FALSE(PlatformAlertRecorder::tapButtonAtIndex(3));
    EXPECT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(1));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked 1", "willDismiss 1", "didDismiss 1"}));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
}

TEST_F(Alerts, AlertControllerIsDismissedBeforeItsActionRuns) {
    auto window = std::make_shared<UIWindow>();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();

    auto alert =
        UIAlertController::alertControllerWithTitle("Delete?", std::nullopt, UIAlertControllerStyleActionSheet);
    std::vector<std::string> ran;
    alert->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyleCancel, nullptr));
    alert->addAction(UIAlertAction::actionWithTitle("Cancel again", UIAlertActionStyleCancel, nullptr));  // refused
    alert->addAction(UIAlertAction::actionWithTitle("Delete", UIAlertActionStyleDestructive, [&](const auto& action) {
        ran.push_back(*action->title() + (root->presentedViewController() ? " while presented" : " after dismissal"));
    }));
    EXPECT_EQ(alert->actions().size(), 2u);
    root->presentViewController(alert, true, nullptr);
    EXPECT_FALSE(PlatformAlertRecorder::tapButtonAtIndex(1));  // still coming up
    advance(0.3);
    ASSERT_EQ(PlatformAlertRecorder::visibleAlerts().size(), 1u);
    EXPECT_EQ(root->appearanceState(), PlatformAppearanceState::appeared);  // stays under the alert
    const auto record = PlatformAlertRecorder::shownAlerts()[0];
    EXPECT_EQ(record.kind, "actionSheet");
    EXPECT_EQ(record.title, "Delete?");
    EXPECT_EQ(record.cancelButtonIndex, 0);
    EXPECT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(1));
    EXPECT_EQ(ran, (std::vector<std::string>{"Delete after dismissal"}));
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
}

using Storyboards = PlatformTest;

TEST_F(Storyboards, ScenesComeFromTheRegistryAndUnknownOnesAreErrors) {
    auto log = std::make_shared<Log>();
    PlatformStoryboardRegistry::registerScene("Main", "Home",
                                              [&] { return std::make_shared<LoggingController>("Home", log); });
    PlatformStoryboardRegistry::registerScene("Main", "Broken", [] { return nullptr; });

    EXPECT_EQ(UIStoryboard::storyboardWithName("Nowhere"), nullptr);
    auto main = UIStoryboard::storyboardWithName("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->instantiateInitialViewController(), nullptr);  // none set yet
    auto home = std::dynamic_pointer_cast<LoggingController>(main->instantiateViewControllerWithIdentifier("Home"));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->name(), "Home");
    EXPECT_NE(main->instantiateViewControllerWithIdentifier("Home"), home);  // a new one each time
    EXPECT_EQ(main->instantiateViewControllerWithIdentifier("Missing"), nullptr);
    EXPECT_EQ(main->instantiateViewControllerWithIdentifier("Broken"), nullptr);
    EXPECT_EQ(platformUIKitLogMessages().size(), 4u);

    PlatformStoryboardRegistry::setInitialScene("Main", "Home");
    EXPECT_NE(main->instantiateInitialViewController(), nullptr);
}

}  // namespace
