/*
 * Builds the bar items of the payment and user-centre screens, measures text, answers questions
 * about the device, and opens screens by name. The functions keep no state of their own: what they
 * build is handed to the screen's navigation item, its navigation controller's bar or its stack.
 * Each one asserts the main thread before touching UIKit.
 */
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentViews.h"

#include <cfloat>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

std::shared_ptr<UIButton> CorvaneCoinrailRenderPaymentBar(
    const std::shared_ptr<CorvaneCoinrailBaseViewController>& screen, const std::string& title,
    std::function<void()> back) {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // The left edge is at 10 - 22 = -12, so the centre falls at -12 + 22 = 10 and the button
    // reaches 12 points past the holder's left side.
    button->setFrame(CGRectMake(10 - 22, 0, 44, 44));
    button->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/web-back.png"), UIControlStateNormal);
    // The button keeps this closure and the screen's navigation item keeps the button, so a `back`
    // that captures the screen by shared_ptr would keep the screen alive in a cycle; capture it
    // weakly.
    button->addTarget(
        screen, [back = std::move(back)](const std::shared_ptr<UIControl>&) { back(); }, UIControlEventTouchUpInside,
        "cancelAndDismiss:");
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 80, 44));
    holder->addSubview(button);
    screen->navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithCustomView(holder));
    // The bar belongs to the navigation controller, so this styling is shared by the screens on
    // its stack. A screen that is not on a stack yet gets its back button and title but leaves the
    // bar untouched.
    if (const auto navigation = screen->navigationController()) {
        const auto bar = navigation->navigationBar();
        bar->setTranslucent(false);
        bar->setBackgroundImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/navbar.png"), UIBarMetricsDefault);
        bar->setTitleTextAttributes({{NSForegroundColorAttributeName, UIColor::blackColor()},
                                     {NSFontAttributeName, UIFont::systemFontOfSize(17)}});
    }
    screen->setTitle(title);
    return button;
}

std::shared_ptr<UIButton> CorvaneCoinrailRenderSwitchAccountButton(
    const std::shared_ptr<CorvaneCoinrailBaseViewController>& screen, std::function<void()> action,
    unsigned long events) {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 60, 44));
    button->setTitle(std::string("切换帐号"), UIControlStateNormal);
    button->setTitleColor(CorvaneCoinrailTheme::greenTextColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    button->addTarget(
        screen, [action = std::move(action)](const std::shared_ptr<UIControl>&) { action(); }, events,
        "accountButtonPressed:");
    screen->navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(button));
    return button;
}

CGFloat CorvaneCoinrailTextWidth(const std::string& text, const std::shared_ptr<UIFont>& font) {
    ZUN_ASSERT_MAIN_THREAD();
    NSAttributeDictionary attributes{{NSFontAttributeName, font ? font : UIFont::systemFontOfSize(17)}};
    // Without a bound on the width the text never wraps; a text with line breaks of its own gives
    // the width of its widest line.
    return boundingRectWithSize(text, CGSizeMake(FLT_MAX, FLT_MAX), NSStringDrawingUsesLineFragmentOrigin, attributes)
        .size.width;
}

bool CorvaneCoinrailDeviceIsPad() {
    ZUN_ASSERT_MAIN_THREAD();
    return UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPad;
}

bool CorvaneCoinrailStatusBarIsLandscape() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto app = UIApplication::sharedApplication();
    // Without an application object the answer is portrait, hence false.
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    return orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
}

std::shared_ptr<UIViewController> CorvaneCoinrailPushScreen(
    const std::shared_ptr<CorvaneCoinrailBaseViewController>& opener, const std::string& className,
    const std::string& nib, const Json& params) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = opener ? opener->navigationController() : nullptr;
    // Checked before the screen is made, so none is built without a stack to take it. A null
    // opener ends here too.
    if (!navigation) return nullptr;
    const auto screen = CorvaneCoinrailScreenRegistry::make(className, nib, params, 0);
    if (!screen) return nullptr;
    // The delegate is set before the push, so that code the push runs in the new screen already
    // finds it. A screen that does not derive from the SDK's base is pushed without one.
    if (const auto base = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(screen))
        base->setDelegate(opener->delegate());
    navigation->pushViewController(screen, true);
    return screen;
}
