#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileFormViewController.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/UIImage+CorvaneCoinrail.h"

namespace {

constexpr CGFloat kMobileFormCornerButton = 44;

void mobileFormMove(const std::vector<std::shared_ptr<UIView>>& views, CGFloat dy, double duration) {
    if (dy == 0) return;
    UIView::animateWithDuration(duration, [views, dy] {
        for (const auto& v : views) {
            if (!v) continue;
            CGRect f = v->frame();
            f.origin.y += dy;
            v->setFrame(f);
        }
    });
}

}  // namespace

bool CorvaneCoinrailMobileFormViewController::isLandscape() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto app = UIApplication::sharedApplication();
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    return orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
}

CGFloat CorvaneCoinrailMobileFormViewController::cardLiftForKeyboard() {
    const auto idiom = UI_USER_INTERFACE_IDIOM();
    if (!isLandscape()) return idiom == UIUserInterfaceIdiomPhone ? 80 : 0;
    if (idiom == UIUserInterfaceIdiomPhone) return 62;
    if (idiom == UIUserInterfaceIdiomPad) return 90;
    return 0;
}

CGSize CorvaneCoinrailMobileFormViewController::panelSize() const {
    return isLandscape() ? CGSizeMake(400, 260) : CGSizeMake(310, 340);
}

void CorvaneCoinrailMobileFormViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    const auto root = view();
    root->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    const CGRect bounds = root->bounds();
    const CGSize size = panelSize();
    backgroundView_ = std::make_shared<UIControl>(CGRectMake(std::floor((bounds.size.width - size.width) / 2),
                                                             std::floor((bounds.size.height - size.height) / 2),
                                                             size.width, size.height));
    backgroundView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                         UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    CorvaneCoinrailTheme::renderBackgroundView(backgroundView_);
    root->addSubview(backgroundView_);
    const auto me = self<CorvaneCoinrailMobileFormViewController>();
    CorvaneCoinrailAddScreenAction(backgroundView_, me, &CorvaneCoinrailMobileFormViewController::backgroundTapped,
                                   UIControlEventTouchUpInside, "backgroundTapped");

    errorLabel_ = std::make_shared<UILabel>(CGRectMake(11, size.height - 30, size.width - 22, 24));
    CorvaneCoinrailTheme::renderErrorMessageLabel(errorLabel_);
    backgroundView_->addSubview(errorLabel_);

    backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backButton_->setFrame(CGRectMake(0, 0, kMobileFormCornerButton, kMobileFormCornerButton));
    backButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_back.png"), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(backButton_, me, &CorvaneCoinrailMobileFormViewController::goBack,
                                   UIControlEventTouchUpInside, "goBack");
    backgroundView_->addSubview(backButton_);

    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    const CGRect panel = backgroundView_->frame();
    closeButton_->setFrame(CGRectMake(panel.origin.x + panel.size.width - kMobileFormCornerButton, panel.origin.y,
                                      kMobileFormCornerButton, kMobileFormCornerButton));
    closeButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_close.png"), UIControlStateNormal);
    CorvaneCoinrailAddScreenAction(closeButton_, me, &CorvaneCoinrailMobileFormViewController::close,
                                   UIControlEventTouchUpInside, "close");
    root->addSubview(closeButton_);

    setupViews();
}

void CorvaneCoinrailMobileFormViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    if (isLandscape()) CorvaneCoinrailTheme::renderCloseButton(closeButton_, backgroundView_);
}

std::shared_ptr<UIButton> CorvaneCoinrailMobileFormViewController::addPanelButton(const std::string& title,
                                                                                  CGRect frame,
                                                                                  std::function<void()> action,
                                                                                  const std::string& actionId) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    button->setBackgroundImage(CorvaneCoinrail_imageWithColor(CorvaneCoinrailTheme::greenButtonColor()),
                               UIControlStateNormal);
    button->addTarget(
        self<NSObject>(), [action = std::move(action)](const std::shared_ptr<UIControl>&) { action(); },
        UIControlEventTouchUpInside, actionId);
    backgroundView_->addSubview(button);
    return button;
}

void CorvaneCoinrailMobileFormViewController::keyboardWillShow() {
    if (lifted_) return;
    lifted_ = true;
    appliedLift_ = liftForKeyboard();
    mobileFormMove({backgroundView_, closeButton_}, -appliedLift_, 0.2);
}

void CorvaneCoinrailMobileFormViewController::keyboardWillHide() {
    if (!lifted_) return;
    lifted_ = false;
    mobileFormMove({backgroundView_, closeButton_}, appliedLift_, 0.3);
    appliedLift_ = 0;
}

void CorvaneCoinrailMobileFormViewController::backgroundTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    backgroundView_->endEditing(true);
}

void CorvaneCoinrailMobileFormViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}

void CorvaneCoinrailMobileFormViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    closeDialog();
}

void CorvaneCoinrailMobileFormViewController::closeDialog(std::function<void()> after) {
    ZUN_ASSERT_MAIN_THREAD();
    if (currentStatus != 3) {
        dismissStack();
        return;
    }
    auto finished = [after = std::move(after)] {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            CorvaneCoinrailScheduler::kDialogDismissNotification);
        if (after) after();
    };
    const auto presenter = presentingViewController();
    if (!presenter) {
        dispatch_async(dispatch_get_main_queue(), std::move(finished));
        return;
    }
    presenter->dismissViewControllerAnimated(true, std::move(finished));
}
