#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "Platform/UIKit/PlatformAlertBox.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformStoryboardRegistry.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIStoryboard.h"
#include "Platform/UIKit/UITextField.h"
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

// The alert's view shows its title, message and buttons; a finger on a
// button runs that action once the alert is gone, as tapButtonAtIndex does.
TEST_F(Alerts, AFingerOnAnAlertControllersButtonRunsItsAction) {
    struct Case {
        const char* name;
        UIAlertControllerStyle style;
        std::vector<std::pair<std::string, UIAlertActionStyle>> actions;
        std::string tapped;
    };
    const std::vector<Case> cases = {
        {"two side by side",
         UIAlertControllerStyleAlert,
         {{"取消", UIAlertActionStyleCancel}, {"确定", UIAlertActionStyleDefault}},
         "确定"},
        {"the cancel one of two",
         UIAlertControllerStyleAlert,
         {{"确定", UIAlertActionStyleDefault}, {"取消", UIAlertActionStyleCancel}},
         "取消"},
        {"three stacked",
         UIAlertControllerStyleAlert,
         {{"一", UIAlertActionStyleDefault}, {"二", UIAlertActionStyleDestructive}, {"三", UIAlertActionStyleCancel}},
         "二"},
        {"an action sheet's cancel box",
         UIAlertControllerStyleActionSheet,
         {{"删除", UIAlertActionStyleDestructive}, {"取消", UIAlertActionStyleCancel}},
         "取消"},
        {"an action sheet's action",
         UIAlertControllerStyleActionSheet,
         {{"拍照", UIAlertActionStyleDefault}, {"相册", UIAlertActionStyleDefault}, {"取消", UIAlertActionStyleCancel}},
         "相册"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<UIWindow>();
        auto root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        auto alert = UIAlertController::alertControllerWithTitle("标题", "说明", c.style);
        std::vector<std::string> ran;
        for (const auto& [title, style] : c.actions) {
            alert->addAction(UIAlertAction::actionWithTitle(title, style, [&ran, &root](const auto& action) {
                ran.push_back(*action->title() + (root->presentedViewController() ? " presented" : ""));
            }));
        }
        root->presentViewController(alert, true, nullptr);
        advance(0.3);
        ASSERT_EQ(PlatformViewsShowingText(window, "标题").size(), 1u);
        ASSERT_EQ(PlatformViewsShowingText(window, "说明").size(), 1u);
        auto buttons = PlatformViewsShowingText(window, c.tapped);
        ASSERT_EQ(buttons.size(), 1u);
        // Every button lies inside the screen and apart from the others.
        std::vector<CGRect> frames;
        for (const auto& [title, style] : c.actions) {
            auto shown = PlatformViewsShowingText(window, title);
            ASSERT_EQ(shown.size(), 1u) << title;
            const CGRect frame = shown[0]->convertRect(shown[0]->bounds(), window);
            EXPECT_TRUE(CGRectContainsRect(window->bounds(), frame)) << title;
            for (const auto& other : frames)
                EXPECT_FALSE(CGRectIntersectsRect(CGRectInset(frame, 1, 1), other)) << title;
            frames.push_back(frame);
        }
        // A finger on the dimmed screen beside the box does nothing.
        PlatformTouchSimulator finger(window);
        finger.down(CGPointMake(2, 30));
        finger.up();
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(root->presentedViewController(), alert);

        const CGRect frame = buttons[0]->convertRect(buttons[0]->bounds(), window);
        finger.down(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
        finger.up();
        EXPECT_EQ(ran, (std::vector<std::string>{c.tapped}));
        EXPECT_FALSE(root->presentedViewController());
        EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
    }
}

TEST_F(Alerts, AnAlertControllersButtonTakesNoTapWhileComingUpOrDisabled) {
    auto window = std::make_shared<UIWindow>();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto alert = UIAlertController::alertControllerWithTitle(std::nullopt, "说明", UIAlertControllerStyleAlert);
    std::vector<std::string> ran;
    auto record = [&ran](const auto& action) { ran.push_back(*action->title()); };
    auto disabled = UIAlertAction::actionWithTitle("发送", UIAlertActionStyleDefault, record);
    disabled->setEnabled(false);
    alert->addAction(disabled);
    alert->addAction(UIAlertAction::actionWithTitle("好", UIAlertActionStyleDefault, record));
    root->presentViewController(alert, true, nullptr);
    auto tapText = [&window](const std::string& text) {
        auto shown = PlatformViewsShowingText(window, text);
        ASSERT_EQ(shown.size(), 1u) << text;
        const CGRect frame = shown[0]->convertRect(shown[0]->bounds(), window);
        PlatformTouchSimulator finger(window);
        finger.down(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
        finger.up();
    };
    tapText("好");  // the presentation is still running
    EXPECT_TRUE(ran.empty());
    advance(0.3);
    tapText("发送");
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(root->presentedViewController(), alert);
    tapText("好");
    EXPECT_EQ(ran, (std::vector<std::string>{"好"}));
}

class SheetDelegate : public UIActionSheetDelegate {
public:
    std::vector<std::string> calls;
    void actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>&, long i) override {
        calls.push_back("clicked " + std::to_string(i));
    }
    void actionSheetWillDismissWithButtonIndex(const std::shared_ptr<UIActionSheet>&, long i) override {
        calls.push_back("willDismiss " + std::to_string(i));
    }
    void actionSheetDidDismissWithButtonIndex(const std::shared_ptr<UIActionSheet>&, long i) override {
        calls.push_back("didDismiss " + std::to_string(i));
    }
};

// A finger at the centre of the view (in its window), through the window a
// finger there touches.
void fingerOn(const std::shared_ptr<UIView>& view) {
    auto window = view->window();
    const CGRect frame = view->convertRect(view->bounds(), window);
    const CGPoint centre = CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
    PlatformTouchSimulator finger(PlatformWindowTouchedAt(centre));
    finger.down(centre);
    finger.up();
}

// The older alert and sheet are on screen as the device draws them, in the
// alerts' window above the app's (never the key window): the title shows, the
// buttons lie apart inside the screen, a finger on the dimmed screen does
// nothing and one on a button tells the delegate as a tap through the
// recorder does; the box leaves with the alert.
TEST_F(Alerts, AlertViewsAndActionSheetsAreDrawnAboveTheAppAndTakeFingers) {
    struct Case {
        const char* name;
        bool sheet;
        std::optional<std::string> cancel;
        std::optional<std::string> destructive;
        std::vector<std::string> others;
        std::string tapped;
        long index;
    };
    const std::vector<Case> cases = {
        {"an alert's other of two", false, "取消", std::nullopt, {"确定"}, "确定", 1},
        {"an alert's cancel of two", false, "取消", std::nullopt, {"确定"}, "取消", 0},
        {"an alert's only button", false, "确定", std::nullopt, {}, "确定", 0},
        {"an alert's third of three", false, "取消", std::nullopt, {"一", "二"}, "二", 2},
        {"a sheet's destructive button", true, "取消", "删除", {"举报"}, "删除", 0},
        {"a sheet's cancel button", true, "取消", "删除", {"举报"}, "取消", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        auto alertDelegate = std::make_shared<AlertDelegate>();
        auto sheetDelegate = std::make_shared<SheetDelegate>();
        std::shared_ptr<UIAlertView> alert;
        std::shared_ptr<UIActionSheet> sheet;
        if (c.sheet) {
            sheet = std::make_shared<UIActionSheet>("标题", sheetDelegate, c.cancel, c.destructive, c.others);
            sheet->showInView(window);
        } else {
            alert = std::make_shared<UIAlertView>("标题", "说明", alertDelegate, c.cancel, c.others);
            alert->show();
        }
        auto alerts = PlatformAlertWindow::window();
        ASSERT_NE(alerts, nullptr);
        EXPECT_EQ(alerts->windowLevel(), UIWindowLevelAlert);
        EXPECT_EQ(UIWindow::keyWindow(), window);
        EXPECT_EQ(PlatformViewsShowingText(alerts, "标题").size(), 1u);
        EXPECT_EQ(PlatformViewsShowingText(alerts, "说明").size(), c.sheet ? 0u : 1u);
        std::vector<std::string> titles = c.others;
        for (const auto& title : {c.cancel, c.destructive})
            if (title) titles.push_back(*title);
        std::vector<CGRect> frames;
        for (const auto& title : titles) {
            auto shown = PlatformViewsShowingText(alerts, title);
            ASSERT_EQ(shown.size(), 1u) << title;
            const CGRect frame = shown[0]->convertRect(shown[0]->bounds(), alerts);
            EXPECT_TRUE(CGRectContainsRect(alerts->bounds(), frame)) << title;
            for (const auto& other : frames)
                EXPECT_FALSE(CGRectIntersectsRect(CGRectInset(frame, 1, 1), other)) << title;
            frames.push_back(frame);
        }
        PlatformTouchSimulator beside(PlatformWindowTouchedAt(CGPointMake(2, 30)));
        EXPECT_EQ(PlatformWindowTouchedAt(CGPointMake(2, 30)), alerts) << "the dimmed screen takes the finger";
        beside.down(CGPointMake(2, 30));
        beside.up();
        EXPECT_TRUE(alertDelegate->calls.empty());
        EXPECT_TRUE(sheetDelegate->calls.empty());

        auto button = PlatformViewsShowingText(alerts, c.tapped);
        ASSERT_EQ(button.size(), 1u);
        fingerOn(button[0]);
        const std::string i = std::to_string(c.index);
        EXPECT_EQ(c.sheet ? sheetDelegate->calls : alertDelegate->calls,
                  (std::vector<std::string>{"clicked " + i, "willDismiss " + i, "didDismiss " + i}));
        EXPECT_EQ(PlatformAlertWindow::window(), nullptr);
        EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
    }
}

class EnableWhenThree : public AlertDelegate {
public:
    bool alertViewShouldEnableFirstOtherButton(const std::shared_ptr<UIAlertView>& alert) override {
        return alert->textFieldAtIndex(0)->text().size() >= 3;
    }
};

// A prompt's fields are in its box, the first one taking the keyboard; the box
// stands in the screen above the keyboard; its first other button is drawn
// disabled, taking no finger, until the delegate enables it.
TEST_F(Alerts, APromptsFieldsAreInItsBoxAboveTheKeyboard) {
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto delegate = std::make_shared<EnableWhenThree>();
    auto alert = std::make_shared<UIAlertView>("登录", std::nullopt, delegate, "取消", std::vector<std::string>{"好"});
    alert->setAlertViewStyle(UIAlertViewStyleLoginAndPasswordInput);
    alert->show();
    auto alerts = PlatformAlertWindow::window();
    ASSERT_NE(alerts, nullptr);
    auto login = alert->textFieldAtIndex(0);
    auto password = alert->textFieldAtIndex(1);
    ASSERT_EQ(login->window(), alerts);
    ASSERT_EQ(password->window(), alerts);
    EXPECT_TRUE(login->isFirstResponder());
    ASSERT_TRUE(PlatformKeyboard::isVisible());
    const CGRect loginFrame = login->convertRect(login->bounds(), alerts);
    const CGRect passwordFrame = password->convertRect(password->bounds(), alerts);
    EXPECT_LE(CGRectGetMaxY(loginFrame), CGRectGetMinY(passwordFrame)) << "one under the other";
    auto ok = std::dynamic_pointer_cast<UIButton>(PlatformViewsShowingText(alerts, "好").at(0));
    ASSERT_NE(ok, nullptr);
    const CGRect okFrame = ok->convertRect(ok->bounds(), alerts);
    EXPECT_LT(CGRectGetMaxY(passwordFrame), CGRectGetMinY(okFrame)) << "the fields above the buttons";
    EXPECT_LE(CGRectGetMaxY(okFrame), CGRectGetMinY(PlatformKeyboard::frame())) << "above the keyboard";

    EXPECT_FALSE(ok->isEnabled());
    fingerOn(ok);
    EXPECT_TRUE(delegate->calls.empty());
    login->insertText("abc");
    EXPECT_TRUE(ok->isEnabled());
    fingerOn(ok);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked 1", "willDismiss 1", "didDismiss 1"}));
    EXPECT_FALSE(login->isFirstResponder());
    EXPECT_EQ(PlatformAlertWindow::window(), nullptr);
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
