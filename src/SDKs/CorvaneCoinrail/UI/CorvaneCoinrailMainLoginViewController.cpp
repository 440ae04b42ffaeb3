#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMainLoginViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginContainerView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"
#include "SDKs/CorvaneCoinrail/UI/UIAlertView+Block.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboLoginModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kMainLoginQuickPlay = "快速游戏";

// Binds a view's tap (recogniser) and, for a control, its touch-up to one
// entry of the screen.
void mainLoginBindEntry(const std::shared_ptr<CorvaneCoinrailMainLoginViewController>& screen,
                        const std::shared_ptr<UIView>& tapped, const std::shared_ptr<UIButton>& button,
                        std::function<void()> run) {
    if (tapped) {
        auto recognizer = std::make_shared<UITapGestureRecognizer>(
            screen, [run](const std::shared_ptr<UIGestureRecognizer>&) { run(); });
        tapped->setUserInteractionEnabled(true);
        tapped->addGestureRecognizer(recognizer);
    }
    if (button) {
        button->addTarget(
            screen, [run](const std::shared_ptr<UIControl>&) { run(); }, UIControlEventTouchUpInside, "loginEntry");
    }
}

}  // namespace

void CorvaneCoinrailMainLoginViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                                long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    if (!routeParams.is_object()) return;
    if (const auto it = routeParams.find("hasBackButton"); it != routeParams.end() && it->is_boolean())
        hasBackButton = it->get<bool>();
}

bool CorvaneCoinrailMainLoginViewController::statusBarIsLandscape() {
    const auto app = UIApplication::sharedApplication();
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    return orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
}

void CorvaneCoinrailMainLoginViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    const auto root = view();
    const CGRect bounds = root->bounds();
    const bool landscape = statusBarIsLandscape();
    const CGSize wrapperSize = landscape ? CGSizeMake(400, 200) : CGSizeMake(310, 320);
    wrapperView_ = std::make_shared<UIView>(CGRectMake(
        (bounds.size.width - wrapperSize.width) / 2,
        std::max<CGFloat>(0, (bounds.size.height - wrapperSize.height) / 2), wrapperSize.width, wrapperSize.height));
    wrapperView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                      UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(wrapperView_);

    errorLabel_ = std::make_shared<UILabel>(CGRectMake(0, wrapperSize.height - 30, wrapperSize.width, 20));
    errorLabel_->setTextAlignment(NSTextAlignmentCenter);
    errorLabel_->setFont(UIFont::systemFontOfSize(12));
    errorLabel_->setHidden(true);
    wrapperView_->addSubview(errorLabel_);

    const auto me = self<CorvaneCoinrailMainLoginViewController>();
    std::weak_ptr<CorvaneCoinrailMainLoginViewController> weak = me;
    const auto theme = CorvaneCoinrailTheme::sharedInstance();
    backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backButton_->setFrame(CGRectMake(0, 20, 44, 44));
    backButton_->setImage(CorvaneCoinrailTheme::image(theme->backgroundImageNameOfBackButtonInNavigationBar()),
                          UIControlStateNormal);
    backButton_->setAccessibilityLabel(std::string("返回"));
    backButton_->addTarget(me, bindWeak(weak, &CorvaneCoinrailMainLoginViewController::backButtonPressed),
                           UIControlEventTouchUpInside, "backButtonPressed:");
    root->addSubview(backButton_);

    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setFrame(CGRectMake(0, 0, 30, 30));
    closeButton_->setImage(CorvaneCoinrailTheme::image(theme->backgroundImageNameOfCancelButtonInNavigationBar()),
                           UIControlStateNormal);
    closeButton_->setAccessibilityLabel(std::string("关闭"));
    closeButton_->setHidden(true);
    closeButton_->addTarget(me, bindWeak(weak, &CorvaneCoinrailMainLoginViewController::closeButtonPressed),
                            UIControlEventTouchUpInside, "closeButtonPressed:");
    root->addSubview(closeButton_);

    setupLoginEntryInfo();
    setupViews();
}

void CorvaneCoinrailMainLoginViewController::setupLoginEntryInfo() {
    ZUN_ASSERT_MAIN_THREAD();
    loginEntryInfo_.clear();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    const Json accounts = CorvaneCoinrailLoginModel::sharedModel()->getAllUserLoginInfo();
    bool hasGuest = false;
    if (accounts.is_object()) {
        for (const auto& [name, record] : accounts.items()) {
            if (record.is_object() && record.value("type", std::string()) == "guest") hasGuest = true;
        }
    }
    if (accounts.is_object() && !accounts.empty() && !config->hasLoginGame) {
        config->hasLoginGame = true;
        config->saveData();
    }
    std::weak_ptr<CorvaneCoinrailMainLoginViewController> weak = self<CorvaneCoinrailMainLoginViewController>();
    const auto entry = [&](const char* image, const char* clicked, std::string title,
                           void (CorvaneCoinrailMainLoginViewController::*handler)()) {
        loginEntryInfo_.push_back({image, clicked, std::move(title), [weak, handler] {
                                       if (const auto strong = weak.lock()) ((*strong).*handler)();
                                   }});
    };
    if (config->enableGuestLogin && !hasGuest)
        entry("CorvaneCoinrail.bundle/login-quickstart.png", "CorvaneCoinrail.bundle/login-quickstart-clicked.png",
              config->hasLoginGame ? "游客" : kMainLoginQuickPlay,
              &CorvaneCoinrailMainLoginViewController::handleGuestLogin);
    if (config->enableMobileLogin)
        entry("CorvaneCoinrail.bundle/login-mobile.png", "CorvaneCoinrail.bundle/login-mobile-clicked.png", "手机帐号",
              &CorvaneCoinrailMainLoginViewController::handleMobileLogin);
    entry("CorvaneCoinrail.bundle/login-corvane.png", "CorvaneCoinrail.bundle/login-corvane-clicked.png", "澜庭邮箱",
          &CorvaneCoinrailMainLoginViewController::handleCorvaneLogin);
    if (config->enableLumoLogin)
        entry("CorvaneCoinrail.bundle/login-lumo.png", "CorvaneCoinrail.bundle/login-lumo-clicked.png", "岚讯",
              &CorvaneCoinrailMainLoginViewController::handleLumoLogin);
    if (config->enableSinaWeiboLogin)
        entry("CorvaneCoinrail.bundle/login-weibo.png", "CorvaneCoinrail.bundle/login-weibo-clicked.png", "新浪微博",
              &CorvaneCoinrailMainLoginViewController::handleSinaWeiboLogin);
}

void CorvaneCoinrailMainLoginViewController::runEntry(size_t index) {
    if (index < loginEntryInfo_.size() && loginEntryInfo_[index].action) loginEntryInfo_[index].action();
}

void CorvaneCoinrailMainLoginViewController::setupViews() {
    ZUN_ASSERT_MAIN_THREAD();
    if (statusBarIsLandscape())
        setupViewsInLandscape();
    else
        setupViewsInPortrait();
}

void CorvaneCoinrailMainLoginViewController::setupViewsInPortrait() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto count = static_cast<long>(loginEntryInfo_.size());
    containerView_ = std::make_shared<CorvaneCoinrailLoginContainerView>(CGRectMake(0, 0, 310, 200), count);
    CGRect frame = containerView_->frame();
    frame.origin.y = count < 4 ? 70 : 86;
    containerView_->setFrame(frame);
    wrapperView_->addSubview(containerView_);
    const auto me = self<CorvaneCoinrailMainLoginViewController>();
    std::weak_ptr<CorvaneCoinrailMainLoginViewController> weak = me;
    for (size_t i = 0; i < loginEntryInfo_.size(); ++i) {
        const auto cell = containerView_->cellViewAtIndex(static_cast<long>(i));
        if (!cell) break;
        const auto& entry = loginEntryInfo_[i];
        cell->imageView()->setBackgroundImage(CorvaneCoinrailTheme::image(entry.imageName), UIControlStateNormal);
        cell->imageView()->setBackgroundImage(CorvaneCoinrailTheme::image(entry.imageNameClicked),
                                              UIControlStateHighlighted);
        cell->textView()->setText(entry.title);
        mainLoginBindEntry(me, cell, cell->imageView(),
                           bindWeak(weak, &CorvaneCoinrailMainLoginViewController::runEntry, i));
    }
    backButton_->setHidden(!hasBackButton);
}

std::vector<CGFloat> CorvaneCoinrailMainLoginViewController::landscapeCentres(size_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    switch (count) {
        case 1:
            return {200};
        case 2:
            return {125, 275};
        case 3:
            return {85, 200, 315};
        case 4:
            return {74, 158, 242, 326};
        case 5:
            return {50, 125, 200, 275, 350};
        default:
            return {};
    }
}

void CorvaneCoinrailMainLoginViewController::setupViewsInLandscape() {
    ZUN_ASSERT_MAIN_THREAD();
    landscapeView_ = std::make_shared<UIView>(CGRectMake(0, 80, 400, 100));
    wrapperView_->addSubview(landscapeView_);
    const auto me = self<CorvaneCoinrailMainLoginViewController>();
    std::weak_ptr<CorvaneCoinrailMainLoginViewController> weak = me;
    const auto centres = landscapeCentres(loginEntryInfo_.size());
    for (size_t i = 0; i < centres.size(); ++i) {
        const auto& entry = loginEntryInfo_[i];
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(0, 0, 60, 60));
        button->setCenter(CGPointMake(centres[i], 40));
        button->setBackgroundImage(CorvaneCoinrailTheme::image(entry.imageName), UIControlStateNormal);
        button->setBackgroundImage(CorvaneCoinrailTheme::image(entry.imageNameClicked), UIControlStateHighlighted);
        landscapeView_->addSubview(button);
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 80, 12));
        label->setText(entry.title);
        label->setFont(UIFont::systemFontOfSize(12));
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setCenter(CGPointMake(centres[i], 83));
        landscapeView_->addSubview(label);
        const auto run = bindWeak(weak, &CorvaneCoinrailMainLoginViewController::runEntry, i);
        mainLoginBindEntry(me, label, nullptr, run);
        mainLoginBindEntry(me, nullptr, button, run);
    }
    backButton_->setHidden(!hasBackButton);
}

void CorvaneCoinrailMainLoginViewController::renderCloseButton() {
    ZUN_ASSERT_MAIN_THREAD();
    closeButton_->setHidden(false);
    const CGRect wrapper = wrapperView_->frame();
    CGRect frame = closeButton_->frame();
    frame.origin = CGPointMake(wrapper.origin.x + wrapper.size.width, wrapper.origin.y);
    closeButton_->setFrame(frame);
}

void CorvaneCoinrailMainLoginViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    if (statusBarIsLandscape()) renderCloseButton();
    const auto center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<CorvaneCoinrailMainLoginViewController> weak = self<CorvaneCoinrailMainLoginViewController>();
    center->removeObserver(this, UIApplicationWillEnterForegroundNotification);
    center->addObserver(weak,
                        bindWeak(weak, &CorvaneCoinrailMainLoginViewController::appWillEnterForegroundNotification),
                        UIApplicationWillEnterForegroundNotification);
}

void CorvaneCoinrailMainLoginViewController::viewWillDisappear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillDisappear(animated);
    NSNotificationCenter::defaultCenter()->removeObserver(this, UIApplicationWillEnterForegroundNotification);
}

void CorvaneCoinrailMainLoginViewController::appWillEnterForegroundNotification() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<CorvaneCoinrailMainLoginViewController> weak = self<CorvaneCoinrailMainLoginViewController>();
    foregroundTimer_ = NSTimer::scheduledTimerWithTimeInterval(
        1.0, false, bindWeak(weak, &CorvaneCoinrailMainLoginViewController::handleEnterForegroundNotification));
}

void CorvaneCoinrailMainLoginViewController::handleEnterForegroundNotification() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    if (config->isLoginEnterForground) return;
    if (config->currentLoginType == "sinaweibo") {
        CorvaneCoinrailCommon::showErrorMsgInProgressHUD(CorvaneCoinrailWeiboLoginModel::kLoginFailed);
        config->currentLoginType = "None";
    }
    if (SimpleHUD::isSharedViewVisible()) SimpleHUD::dismissSharedView();
}

void CorvaneCoinrailMainLoginViewController::handleGuestLogin() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<CorvaneCoinrailMainLoginViewController> weak = self<CorvaneCoinrailMainLoginViewController>();
    showWithTitle(std::string("提示"), std::string("选择快速游戏登录后，请尽快绑定一个澜庭帐号, 以防游戏记录丢失！"),
                  std::string("返回"), {kMainLoginQuickPlay},
                  [weak](const std::shared_ptr<UIAlertView>& alert, long index) {
                      const auto strong = weak.lock();
                      if (!strong || !alert || alert->buttonTitleAtIndex(index) != kMainLoginQuickPlay) return;
                      ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
                      CorvaneCoinrailLoginModel::sharedModel()->guestLogin(
                          [weak](const std::shared_ptr<CorvaneCoinrailUser>& user) {
                              ZUNProgressHUD::dismiss();
                              const auto screen = weak.lock();
                              if (!screen) return;
                              if (const auto delegate = screen->delegate(); delegate && user)
                                  delegate->userDidLogin(user);
                              std::string guestName;
                              const Json accounts = CorvaneCoinrailLoginModel::sharedModel()->getAllUserLoginInfo();
                              if (accounts.is_object()) {
                                  for (const auto& [name, record] : accounts.items()) {
                                      if (record.is_object() && record.value("type", std::string()) == "guest") {
                                          guestName = name;
                                          break;
                                      }
                                  }
                              }
                              // A finished login closes the dialog even when this
                              // screen was pushed onto another login screen.
                              screen->dismissStack();
                              SimpleHUD::showMessageInSharedView(guestName + ",欢迎进入游戏！", 2.0);
                          },
                          [weak](const std::string& message) {
                              ZUNProgressHUD::dismiss();
                              CorvaneCoinrailLog::debug("guest login failed: " + message);
                              if (const auto screen = weak.lock())
                                  screen->showErrorMessage(message, screen->errorLabel_);
                          });
                  });
}

void CorvaneCoinrailMainLoginViewController::handleMobileLogin() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto result = CorvaneCoinrailCommon::presentMobileInputMobileNumberFromViewController(
        self<UIViewController>(), true, std::nullopt);
    if (result != CorvaneCoinrailRouteResult::Opened) CorvaneCoinrailLog::debug("the mobile number entry did not open");
}

void CorvaneCoinrailMainLoginViewController::handleCorvaneLogin() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (!navigation) return;
    const std::string className = "CorvaneCoinrailNewUserLoginViewController";
    const auto screen = CorvaneCoinrailScreenRegistry::make(className, CorvaneCoinrailNibName(className),
                                                            Json{{"hasBackButton", true}}, 0);
    if (!screen) return;
    if (const auto base = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(screen))
        base->setDelegate(delegate());
    navigation->pushViewController(screen, false);
}

void CorvaneCoinrailMainLoginViewController::handleLumoLogin() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto host = delegate()) host->loginWithLumo();
    dismissStack();
}

void CorvaneCoinrailMainLoginViewController::handleSinaWeiboLogin() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    config->currentLoginType = "sinaweibo";
    config->isLoginEnterForground = false;
    std::weak_ptr<CorvaneCoinrailMainLoginViewController> weak = self<CorvaneCoinrailMainLoginViewController>();
    if (config->weiboLoginType == 0) {
        CorvaneCoinrailLoginModel::sharedModel()->getOauthLoginURLString(
            3,
            [weak](const std::optional<std::string>& url) {
                if (const auto screen = weak.lock())
                    screen->gotoLoginWebViewControllerWithURLString(url.value_or(""), std::string("微博登录"),
                                                                    std::string("sinaweibo"));
            },
            [weak](const std::string& message) {
                CorvaneCoinrailLog::debug("weibo login failed: " + message);
                if (const auto screen = weak.lock()) screen->showErrorMessage(message, screen->errorLabel_);
            });
    } else if (config->weiboLoginType == 1) {
        ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
        CorvaneCoinrailWeiboLoginModel::sharedModel()->sinaWeiboLogin(
            [weak](const std::shared_ptr<CorvaneCoinrailUser>&) {
                ZUNProgressHUD::dismiss();
                CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss = 1;
                if (const auto screen = weak.lock()) screen->dismissStack();
            },
            [weak](const std::string& message) {
                ZUNProgressHUD::dismiss();
                CorvaneCoinrailLog::debug("weibo login failed: " + message);
                if (const auto screen = weak.lock()) screen->showErrorMsgInHUD(message);
            });
    }
}

void CorvaneCoinrailMainLoginViewController::closeButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}

void CorvaneCoinrailMainLoginViewController::backButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}
