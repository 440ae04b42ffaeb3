#include "General/Account/ZUNFeedbackViewController.h"

#include <cmath>

#include "General/Account/ZUNAccountDesign.h"
#include "General/Additions/NSString+Enhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Validators/ZUNInputValidatorLimitationModel.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// The my-space page lengths this screen is laid out with.
constexpr CGFloat kFeedbackHOffset = 8;
CGFloat feedbackContentHeight() {
    return std::round(ZUNAccountDesignLength(5)) + 6 * ZUNStyleSheet::currentStyleSheet()->fontOfH2()->lineHeight();
}
CGFloat feedbackErrorGap() {
    return ZUNAccountDesignLength(80);
}

}  // namespace

ZUNFeedbackViewController::ZUNFeedbackViewController() = default;
ZUNFeedbackViewController::~ZUNFeedbackViewController() = default;

void ZUNFeedbackViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    NSNotificationCenter::defaultCenter()->addObserver(NSObject::self<ZUNFeedbackViewController>(),
                                                       &ZUNFeedbackViewController::emailTextChanged,
                                                       UITextFieldTextDidChangeNotification, emailTextField_);
}

void ZUNFeedbackViewController::createComponents() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    const auto root = view();
    UIView* rootPtr = root.get();
    const auto self = NSObject::self<ZUNFeedbackViewController>();

    emailTextField_ = ZUNTextField::initWithFrame(CGRectZero);
    emailTextField_->setFont(sheet->fontOfH3());
    emailTextField_->setReturnKeyType(UIReturnKeyType::Next);
    emailTextField_->setKeyboardType(UIKeyboardType::EmailAddress);
    emailTextField_->setPlaceholder("邮箱地址");
    emailTextField_->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self));
    root->addSubview(emailTextField_);
    ConstraintBuilder::make(emailTextField_, [&](ConstraintMaker& make) {
        make.leading().equalTo(rootPtr).offset(margin);
        make.trailing().equalTo(rootPtr).offset(-margin);
        make.top().equalTo(rootPtr).offset(2 * margin + sheet->lengthOfNavigationBarHeight());
        make.height().equalTo(sheet->notificationCloseButtonWidth());
    });
    UIView* field = emailTextField_.get();

    emailErrorLabel_ = std::make_shared<UILabel>();
    emailErrorLabel_->setFont(sheet->fontOfH6());
    emailErrorLabel_->setTextColor(sheet->colorOfRedTint());
    root->addSubview(emailErrorLabel_);
    ConstraintBuilder::make(emailErrorLabel_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(field);
        make.top().equalTo(ViewAttribute::bottom(field)).offset(sheet->lengthOfVerticalSpacing3());
    });

    contentTextView_ = ZUNCharacterLimitTextView::initWithFrame(CGRectZero);
    contentTextView_->textView()->setFont(sheet->fontOfH3());
    contentTextView_->textView()->setPlaceholder("反馈内容");
    contentTextView_->textView()->setDelegate(std::static_pointer_cast<UITextViewDelegate>(self));
    root->addSubview(contentTextView_);
    const auto made = ConstraintBuilder::make(contentTextView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(field);
        make.top().equalTo(ViewAttribute::bottom(field)).offset(margin);
        make.height().equalTo(feedbackContentHeight());
    });
    for (const auto& constraint : made)
        if (constraint->firstAttribute() == NSLayoutAttributeTop) contentTopConstraint_ = constraint;
    UIView* content = contentTextView_.get();

    contentErrorLabel_ = std::make_shared<UILabel>();
    contentErrorLabel_->setFont(sheet->fontOfH6());
    contentErrorLabel_->setTextColor(sheet->colorOfRedTint());
    contentErrorLabel_->setAlpha(0);
    root->addSubview(contentErrorLabel_);
    ConstraintBuilder::make(contentErrorLabel_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(field);
        make.top().equalTo(ViewAttribute::bottom(content)).offset(kFeedbackHOffset);
    });

    sendButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    sendButton_->setTitle("发送", UIControlStateNormal);
    sendButton_->setTitleColor(sheet->colorOfLighterText(), UIControlStateNormal);
    sendButton_->setTitleColor(sheet->colorOfLightText(), UIControlStateHighlighted);
    sendButton_->setTitleColor(sheet->colorOfLessLightText(), UIControlStateDisabled);
    sendButton_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    sendButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    const std::weak_ptr<ZUNFeedbackViewController> weakSelf = self;
    sendButton_->addTarget(self, bindWeak(weakSelf, &ZUNFeedbackViewController::touchSend),
                           UIControlEventTouchUpInside);
    sendButton_->sizeToFit();
    sendButton_->setEnabled(false);
    auto container =
        std::make_shared<UIView>(CGRectMake(0, 0, sendButton_->frame().size.width, sendButton_->frame().size.height));
    container->addSubview(sendButton_);
    sendBarButtonItem_ = std::make_shared<UIBarButtonItem>();
    sendBarButtonItem_->setCustomView(container);
    properNavigationItem(*this)->setRightBarButtonItem(sendBarButtonItem_);
    sendBarButtonItem_->setEnabled(false);

    setEmailErrorLabelHidden(true);
    setTitle("反馈意见");
}

void ZUNFeedbackViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    emailTextField_->layoutIfNeeded();
    contentTextView_->layoutIfNeeded();
    setupUI();
}

void ZUNFeedbackViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    // A field can take the focus only once it is on screen: a push puts the
    // view into the window after viewWillAppear.
    if (!emailTextField_->isFirstResponder() && !contentTextView_->textView()->isFirstResponder()) {
        if (ZUNLoginManager::manager()->hasLogin()) {
            contentTextView_->textView()->becomeFirstResponder();
        } else {
            emailTextField_->becomeFirstResponder();
        }
    }
}

void ZUNFeedbackViewController::setupUI() {
    const auto manager = ZUNLoginManager::manager();
    if (manager->hasLogin()) {
        if (const auto user = manager->currentUser()) emailTextField_->setText(user->displayName);
        contentTextView_->textView()->becomeFirstResponder();
    } else {
        emailTextField_->becomeFirstResponder();
    }
    setupSendBarButtonItem();
}

std::string ZUNFeedbackViewController::emailText() const {
    return emailTextField_->text();
}

std::string ZUNFeedbackViewController::contentText() const {
    return contentTextView_->textView()->text();
}

void ZUNFeedbackViewController::setEmailErrorLabelHidden(bool hidden) {
    ZUN_ASSERT_MAIN_THREAD();
    emailErrorLabel_->setAlpha(hidden ? 0 : 1);
    if (contentTopConstraint_)
        contentTopConstraint_->setConstant(hidden ? ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin()
                                                  : feedbackErrorGap());
}

void ZUNFeedbackViewController::setContentErrorLabelHidden(bool hidden) {
    ZUN_ASSERT_MAIN_THREAD();
    contentErrorLabel_->setAlpha(hidden ? 0 : 1);
}

bool ZUNFeedbackViewController::validateInput(bool showError) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto validators = ZUNInputValidatorModel::currentModel();
    const std::string email = emailText();
    std::optional<std::string> message;
    if (!email.empty() && !seemsToBeEmail(email)) {
        message = kEmailFormatMessage;
    } else if (email.empty()) {
        return false;
    } else if (const auto result = validators && validators->feedbackEmail
                                       ? validators->feedbackEmail->checkString(email)
                                       : ZUNInputValidatorResult{};
               result != ZUNInputValidatorResult{}) {
        message = validators->feedbackEmail->defaultDescriptionForResult(result);
    } else {
        const std::string content = contentText();
        if (content.empty()) return false;
        const auto contentResult = validators && validators->feedbackContent
                                       ? validators->feedbackContent->checkString(content)
                                       : ZUNInputValidatorResult{};
        if (contentResult == ZUNInputValidatorResult{}) return true;
        if (showError) {
            contentErrorLabel_->setText(validators->feedbackContent->defaultDescriptionForResult(contentResult));
            setContentErrorLabelHidden(false);
            view()->layoutIfNeeded();
        }
        return false;
    }
    if (showError && message && !message->empty()) {
        emailErrorLabel_->setText(message);
        emailTextField_->setUnderlineCurrentColor(ZUNStyleSheet::currentStyleSheet()->colorOfRedTint());
        setEmailErrorLabelHidden(false);
        view()->layoutIfNeeded();
    }
    return false;
}

void ZUNFeedbackViewController::setupSendBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    const bool valid = validateInput(false);
    sendBarButtonItem_->setEnabled(valid);
    sendButton_->setEnabled(valid);
}

void ZUNFeedbackViewController::emailTextChanged(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    setEmailErrorLabelHidden(true);
    contentTextView_->layoutIfNeeded();
    setupSendBarButtonItem();
}

bool ZUNFeedbackViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>&) {
    contentTextView_->textView()->becomeFirstResponder();
    return true;
}

void ZUNFeedbackViewController::textFieldDidEndEditing(const std::shared_ptr<UITextField>&) {
    validateInput(true);
}

void ZUNFeedbackViewController::textViewDidChange(const std::shared_ptr<UITextView>&) {
    setupSendBarButtonItem();
}

void ZUNFeedbackViewController::touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    ZUNUIViewController::touchesBegan(touches, event);
    emailTextField_->resignFirstResponder();
    contentTextView_->textView()->resignFirstResponder();
}

void ZUNFeedbackViewController::touchSend() {
    ZUN_ASSERT_MAIN_THREAD();
    sendFeedback();
}

void ZUNFeedbackViewController::removeSpinningView() {
    if (spinningView_) spinningView_->removeFromSuperview();
    spinningView_ = nullptr;
}

void ZUNFeedbackViewController::sendFeedback() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!validateInput(false)) return;
    setEmailErrorLabelHidden(true);
    setContentErrorLabelHidden(true);
    removeSpinningView();

    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    spinningView_ = std::make_shared<ZUNSpinningAnimationView>(sendButton_->frame(), sheet->colorOfLighterText(),
                                                               UIColor::clearColor(), 2u);
    if (auto container = sendBarButtonItem_->customView()) container->addSubview(spinningView_);
    sendButton_->setHidden(true);
    view()->setUserInteractionEnabled(false);

    const std::weak_ptr<ZUNFeedbackViewController> weakSelf = NSObject::self<ZUNFeedbackViewController>();
    const auto spinner = spinningView_;
    const std::string content = contentText();
    const std::string email = emailText();
    spinner->startSpinWithCompletionBlock([weakSelf, spinner, content, email] {
        ZUNHTTPInterfaceManager::manager()->feedbackWithContent(
            content, email,
            [weakSelf, spinner](const auto&) {
                spinner->endSpinShowTickThenHideWithCompletionBlock([weakSelf, spinner] {
                    spinner->removeFromSuperview();
                    auto strong = weakSelf.lock();
                    if (!strong) return;
                    strong->view()->setUserInteractionEnabled(true);
                    if (strong->spinningView_ == spinner) strong->spinningView_ = nullptr;
                    strong->goBack();
                });
            },
            [weakSelf, spinner](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
                // A refusal from the server says why; only a failed request
                // is the network's fault.
                const bool refused = failure && !failure->error() && failure->message() && !failure->message()->empty();
                if (refused) {
                    ZUNProgressHUD::showErrorWithStatus(failure->message());
                } else {
                    zun_showNetworkFailure();
                }
                if (auto strong = weakSelf.lock()) {
                    strong->view()->setUserInteractionEnabled(true);
                    strong->view()->layoutIfNeeded();
                }
                spinner->endSpinWithCompletionBlock([weakSelf, spinner] {
                    spinner->removeFromSuperview();
                    auto strong = weakSelf.lock();
                    if (!strong) return;
                    if (strong->spinningView_ == spinner) strong->spinningView_ = nullptr;
                    strong->sendButton_->setHidden(false);
                });
            });
    });
}

void ZUNFeedbackViewController::viewDidDisappear(bool animated) {
    ZUNUIViewController::viewDidDisappear(animated);
    if (isBeingDismissed() || isMovingFromParentViewController()) removeSpinningView();
}
