#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginChannelViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboLoginModel.h"

namespace {

bool channelIsIOS7OrLater() {
    return PlatformDevice::compareSystemVersion("7.0") != NSOrderedAscending;
}

// One channel: the icon button over its caption button, both running the action.
void channelMakeButtons(const std::shared_ptr<CorvaneCoinrailLoginChannelViewController>& screen,
                        const std::shared_ptr<UIView>& container, CGFloat x, const std::string& image,
                        const std::string& caption, void (CorvaneCoinrailLoginChannelViewController::*action)(),
                        const char* actionName, std::shared_ptr<UIButton>& icon, std::shared_ptr<UIButton>& text) {
    std::weak_ptr<CorvaneCoinrailLoginChannelViewController> weak = screen;
    const auto run = [weak, action](const std::shared_ptr<UIControl>&) {
        if (const auto strong = weak.lock()) ((*strong).*action)();
    };
    icon = UIButton::buttonWithType(UIButtonTypeCustom);
    icon->setFrame(CGRectMake(x + 20, 0, 60, 60));
    icon->setImage(CorvaneCoinrailTheme::image(image), UIControlStateNormal);
    icon->setAccessibilityLabel(caption);
    icon->addTarget(screen, run, UIControlEventTouchUpInside, actionName);
    container->addSubview(icon);
    text = UIButton::buttonWithType(UIButtonTypeCustom);
    text->setFrame(CGRectMake(x, 66, 100, 24));
    text->setTitle(caption, UIControlStateNormal);
    text->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    // Dark on the white page (a custom button's title is white otherwise).
    text->setTitleColor(UIColor::colorWithWhite(0.2, 1), UIControlStateNormal);
    text->addTarget(screen, run, UIControlEventTouchUpInside, actionName);
    container->addSubview(text);
}

}  // namespace

void CorvaneCoinrailLoginChannelViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    setupView();
}

void CorvaneCoinrailLoginChannelViewController::setupNavbar() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto me = self<CorvaneCoinrailLoginChannelViewController>();
    if (const auto navigation = navigationController()) navigation->navigationBar()->setBarStyle(UIBarStyleBlack);
    setTitle(std::string("帐号登录"));
    const auto theme = CorvaneCoinrailTheme::sharedInstance();
    theme->renderNavigationController(me);
    leftButtonImageName_ = routeType == 0 ? theme->backgroundImageNameOfBackButtonInNavigationBar()
                                          : theme->backgroundImageNameOfCancelButtonInNavigationBar();
    leftButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    leftButton_->setFrame(CGRectMake(0, 0, 44, 44));
    leftButton_->setImage(CorvaneCoinrailTheme::image(leftButtonImageName_), UIControlStateNormal);
    // A picture button: what it does, for the screen reader (and a finger that names it).
    leftButton_->setAccessibilityLabel(std::string(routeType == 0 ? "返回" : "关闭"));
    if (const auto image = leftButton_->imageView()) image->setContentMode(UIViewContentModeTop);
    leftButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    std::weak_ptr<CorvaneCoinrailLoginChannelViewController> weak = me;
    CorvaneCoinrailAddScreenAction(leftButton_, me, &CorvaneCoinrailLoginChannelViewController::close,
                                   UIControlEventTouchUpInside, "close");
    auto space = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
    space->setWidth(channelIsIOS7OrLater() ? -3 : 0);
    navigationItem()->setLeftBarButtonItems({space, UIBarButtonItem::initWithCustomView(leftButton_)});
}

void CorvaneCoinrailLoginChannelViewController::setupView() {
    ZUN_ASSERT_MAIN_THREAD();
    setupNavbar();
    const auto root = view();
    // A full screen of its own under the bar, white like the SDK's other bar screens.
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat width = 300;
    containerView_ =
        std::make_shared<UIView>(CGRectMake((root->bounds().size.width - width) / 2, kContainerTop, width, 90));
    containerView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    root->addSubview(containerView_);
    const auto me = self<CorvaneCoinrailLoginChannelViewController>();
    channelMakeButtons(me, containerView_, 0, "CorvaneCoinrail.bundle/login-corvane.png", "澜庭邮箱",
                       &CorvaneCoinrailLoginChannelViewController::qwdsLogin, "qwdsLogin:", qwdsButton1_, qwdsButton2_);
    channelMakeButtons(me, containerView_, 100, "CorvaneCoinrail.bundle/login-mobile.png", "手机帐号",
                       &CorvaneCoinrailLoginChannelViewController::phoneLogin, "phoneLogin:", phoneButton1_,
                       phoneButton2_);
    channelMakeButtons(me, containerView_, 200, "CorvaneCoinrail.bundle/login-weibo.png", "新浪微博",
                       &CorvaneCoinrailLoginChannelViewController::sinaLogin, "sinaLogin:", sinaButton1_, sinaButton2_);

    const auto config = CorvaneCoinrailConfig::sharedInstance();
    if (config->enableMobileLogin) {
        if (!config->enableSinaWeiboLogin) {
            sinaButton1_->setHidden(true);
            sinaButton2_->setHidden(true);
        }
    } else {
        // The microblog takes the mobile slot.
        sinaButton1_->setFrame(phoneButton1_->frame());
        sinaButton2_->setFrame(phoneButton2_->frame());
        phoneButton1_->setHidden(true);
        phoneButton2_->setHidden(true);
    }
}

void CorvaneCoinrailLoginChannelViewController::viewDidLayoutSubviews() {
    CorvaneCoinrailBaseViewController::viewDidLayoutSubviews();
    if (!containerView_) return;
    const CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    CGRect frame = containerView_->frame();
    if (height < 500)
        frame.origin.y = 20;
    else if (height > 700)
        frame.origin.y = 150;
    else
        return;
    containerView_->setFrame(frame);
}

void CorvaneCoinrailLoginChannelViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    if (routeType != 1 || !channelIsIOS7OrLater()) return;
    if (const auto navigation = navigationController())
        navigation->interactivePopGestureRecognizer()->setEnabled(false);
}

void CorvaneCoinrailLoginChannelViewController::qwdsLogin() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(std::string("emailLogin"),
                                                                     self<UIViewController>(), Json::object(), 0);
}

void CorvaneCoinrailLoginChannelViewController::phoneLogin() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(std::string("inputPhone"),
                                                                     self<UIViewController>(), Json::object(), 0);
}

void CorvaneCoinrailLoginChannelViewController::sinaLogin() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    std::weak_ptr<CorvaneCoinrailLoginChannelViewController> weak = self<CorvaneCoinrailLoginChannelViewController>();
    if (config->weiboLoginType == 0) {
        CorvaneCoinrailLoginModel::sharedModel()->getOauthLoginURLString(
            3,
            [weak](const std::optional<std::string>& url) {
                if (const auto screen = weak.lock())
                    screen->gotoLoginWebViewControllerWithURLString(url.value_or(""), std::string("微博登录"),
                                                                    std::string("sinaweibo"));
            },
            bindWeak(weak, &CorvaneCoinrailLoginChannelViewController::promptErrorMsg));
    } else if (config->weiboLoginType == 1) {
        CorvaneCoinrailWeiboLoginModel::sharedModel()->sinaWeiboLogin(
            bindWeak(weak, &CorvaneCoinrailLoginChannelViewController::loginSuccessWithUser),
            [weak](const std::string& message) {
                CorvaneCoinrailLog::debug("weibo login failed: " + message);
                if (const auto screen = weak.lock()) screen->promptErrorMsg(message);
            });
    }
}

void CorvaneCoinrailLoginChannelViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    // A pushed screen pops; the first screen of a presented stack closes the
    // SDK dialog (popping it would leave it on screen).
    dismiss();
}
