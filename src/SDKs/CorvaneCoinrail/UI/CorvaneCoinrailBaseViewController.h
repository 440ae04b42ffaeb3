#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIViewController.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"

class UILabel;

// The status-bar style of every SDK screen: light content on the dark bar
// the host's theme asks for, the default style on a light one.
UIStatusBarStyle CorvaneCoinrailStatusBarStyle();
// The nib of a screen class: the class name, "-lan" appended while the
// status bar is landscape (left or right).
std::string CorvaneCoinrailNibName(const std::string& className);
// Closes the SDK dialog: the configured root view controller dismisses what
// it presents (else the presenter of the given screen's stack does), then
// completion runs. Nothing to dismiss: completion runs on the next turn.
void CorvaneCoinrailDismissSDKDialog(const std::shared_ptr<UIViewController>& from, bool animated,
                                     std::function<void()> completion);

// The frame of every SDK screen: the host's delegates, route type and
// parameters (screens opened by the router) or flow status (screens opened
// by the flow presenters), the keyboard hooks, error alerts, how a screen
// closes and how a login ends, and the openers of the login screens and the
// SDK's web pages. Screens are built in code; `nibName` names the layout the
// opener chose (the class name, "-lan" in landscape).
//
// Closing: `dismiss` pops a screen pushed into an existing stack; a screen
// that is the first of its stack (opened modally by the router, a presenter,
// the manager or the security centre) closes the whole SDK dialog and tells
// the delegate `userDialogDidFinish`, whatever route type its opener gave.
//
// Main thread only.
class CorvaneCoinrailBaseViewController : public UIViewController, public UIAlertViewDelegate {
public:
    CorvaneCoinrailBaseViewController() = default;

    std::shared_ptr<CorvaneCoinrailDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<CorvaneCoinrailDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<CorvaneCoinrailBackgroundLoginDelegate> backgroundDelegate() const {
        return backgroundDelegate_.lock();
    }
    void setBackgroundDelegate(const std::shared_ptr<CorvaneCoinrailBackgroundLoginDelegate>& delegate) {
        backgroundDelegate_ = delegate;
    }
    long currentStatus = 0;
    Json params;  // null: none
    long routeType = 0;
    std::string nibName;

    // What the screen registry hands a new screen: the nib, the parameters
    // and the route type. The base takes "currentStatus" (a number) into
    // currentStatus and keeps the rest in params; subclasses take their own
    // keys and call the base.
    virtual void configureFromRoute(const std::string& nib, const Json& routeParams, long type);

    void viewDidLoad() override;
    virtual void dismiss();
    // Prefetches the avatar for the welcome banner, closes the SDK dialog
    // (animated), then tells the delegate userDialogDidFinish and, with a
    // user, userDidLogin.
    void loginSuccessWithUser(const std::shared_ptr<CorvaneCoinrailUser>& user);
    void viewWillAppear(bool animated) override;
    virtual void keyboardWillShow() {}
    virtual void keyboardWillHide() {}
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override;
    // A block alert "提示" with the message and the single button "确定".
    void promptErrorMsg(const std::string& message);
    // The label is not used: the message goes to promptErrorMsg.
    void showErrorMessage(const std::string& message, const std::shared_ptr<UILabel>& label);
    void showErrorMsgInHUD(const std::string& message);
    // A plain alert "提示" with the cancel button "返回", this screen its delegate.
    void showAlertViewWithMessage(const std::string& message);
    // The returning-user screen when accounts are saved, else the channel
    // grid or the new-user mail login, as the root of a new SDK stack (bar
    // hidden) presented over the current context.
    CorvaneCoinrailRouteResult gotoLoginViewControllerFromViewController(const std::shared_ptr<UIViewController>& from);
    CorvaneCoinrailRouteResult gotoLoginWebViewControllerWithURLString(const std::string& url,
                                                                       const std::optional<std::string>& title,
                                                                       const std::optional<std::string>& urlType);
    CorvaneCoinrailRouteResult pushLoginWebViewControllerWithURLString(const std::string& url,
                                                                       const std::optional<std::string>& title,
                                                                       const std::optional<std::string>& urlType);
    CorvaneCoinrailRouteResult gotoMavenWebViewControllerWithURLString(const std::string& url,
                                                                       const std::optional<std::string>& title,
                                                                       const std::optional<std::string>& urlType);
    CorvaneCoinrailRouteResult pushMavenWebViewControllerWithURLString(const std::string& url,
                                                                       const std::optional<std::string>& title,
                                                                       const std::optional<std::string>& urlType);
    bool prefersStatusBarHidden() const override { return false; }
    UIStatusBarStyle preferredStatusBarStyle() const override;

    // True while the screen is the first of its navigation stack.
    bool isRootOfNavigationStack() const;
    // Closes the SDK dialog (animated), then tells the delegate userDialogDidFinish
    // and posts "DialogDismiss" (the scheduler then runs a pending game login).
    void dismissStack();

private:
    CorvaneCoinrailRouteResult openWebPage(const std::string& className, const std::string& url,
                                           const std::optional<std::string>& title,
                                           const std::optional<std::string>& urlType, bool push);
    std::weak_ptr<CorvaneCoinrailDelegate> delegate_;
    std::weak_ptr<CorvaneCoinrailBackgroundLoginDelegate> backgroundDelegate_;
};

// Registers a screen class with the SDK's screen registry: the factory makes
// a Screen and hands it the nib, parameters and route type.
template <typename Screen>
void CorvaneCoinrailRegisterScreen(const std::string& className) {
    CorvaneCoinrailScreenRegistry::registerScreen(
        className, [](const std::string& nib, const Json& params, long type) -> std::shared_ptr<UIViewController> {
            auto screen = std::make_shared<Screen>();
            screen->configureFromRoute(nib, params, type);
            return screen;
        });
}
