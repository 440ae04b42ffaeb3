#include "Sections/MySpace/UserInfo/ZUNMySpaceChangeNicknameViewController.h"

#include "General/Account/ZUNUserInfoNicknameHandler.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "General/Validators/ZUNInputValidatorLimitationModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoManifestoHandler.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::shared_ptr<ZUNInputValidatorLimitationModel> limitsForType(std::int64_t type) {
    return type == 0 ? ZUNUserInfoNicknameHandler::handler()->limitationModel()
                     : ZUNUserInfoManifestoHandler::handler()->limitationModel();
}

std::string trimmed(const std::string& text) {
    return stringByTrimmingWhitespaceAndNewlines(text);
}

}  // namespace

std::shared_ptr<ZUNMySpaceChangeNicknameViewController> ZUNMySpaceChangeNicknameViewController::initWithTextType(
    std::int64_t textType) {
    return std::make_shared<ZUNMySpaceChangeNicknameViewController>(textType);
}

ZUNMySpaceChangeNicknameViewController::ZUNMySpaceChangeNicknameViewController(std::int64_t textType)
    : textType_(textType) {}

ZUNMySpaceChangeNicknameViewController::~ZUNMySpaceChangeNicknameViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

bool ZUNMySpaceChangeNicknameViewController::hasLimits() const {
    return limitsForType(textType_) != nullptr;
}

std::int64_t ZUNMySpaceChangeNicknameViewController::maxLength() const {
    const auto limits = limitsForType(textType_);
    return limits ? limits->maxLength : 0;
}

std::int64_t ZUNMySpaceChangeNicknameViewController::textLength() const {
    // Counted as the rules count: composed characters.
    return nickname_ ? static_cast<std::int64_t>(composedCharacterCount(*nickname_)) : 0;
}

void ZUNMySpaceChangeNicknameViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    const auto sheet = ZUNMySpaceStyleSheet::currentStyleSheet();
    setTitle(textType_ == 0 ? "昵称" : "交友宣言");
    const auto profile = ZUNUserInfoManager::manager()->userInfo();
    if (profile) nickname_ = textType_ == 0 ? profile->nickname : profile->manifesto;
    originalNickname_ = nickname_;

    const auto self = NSObject::self<ZUNMySpaceChangeNicknameViewController>();
    const std::weak_ptr<ZUNMySpaceChangeNicknameViewController> weakSelf = self;
    backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backButton_->setImage(UIImage::imageNamed("btn_back_normal"), UIControlStateNormal);
    backButton_->sizeToFit();
    backButton_->addTarget(self, bindWeak(weakSelf, &ZUNMySpaceChangeNicknameViewController::goBack),
                           UIControlEventTouchUpInside);
    auto space = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
    space->setWidth(-8);
    navigationItem()->setLeftBarButtonItems(
        std::vector<std::shared_ptr<UIBarButtonItem>>{space, UIBarButtonItem::initWithCustomView(backButton_)});

    const auto root = view();
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    nicknameTextField_ = ZUNTextField::initWithFrame(CGRectZero);
    nicknameTextField_->setText(nickname_);
    nicknameTextField_->setReturnKeyType(UIReturnKeyType::Done);
    nicknameTextField_->traits().autocapitalizationType = UITextAutocapitalizationType::None;
    nicknameTextField_->traits().enablesReturnKeyAutomatically = true;
    nicknameTextField_->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self));
    root->addSubview(nicknameTextField_);
    const CGFloat fieldBottom = sheet->nicknameTextFieldTop() + sheet->lengthOfNavigationBarHeight();
    const CGFloat fieldHeight = sheet->nicknameTextFieldHeight();
    ConstraintBuilder::make(nicknameTextField_, [&](ConstraintMaker& make) {
        make.left().equalTo(root).offset(margin);
        make.right().equalTo(root).offset(-margin);
        make.bottom().equalTo(ViewAttribute::top(root)).offset(fieldBottom);
        make.height().equalTo(fieldHeight);
    });
    UIView* field = nicknameTextField_.get();

    hintLabel_ = std::make_shared<UILabel>();
    hintLabel_->setFont(sheet->fontOfH6());
    hintLabel_->setNumberOfLines(0);
    root->addSubview(hintLabel_);
    const CGFloat hintGap = sheet->lengthOfVerticalSpacing3();
    ConstraintBuilder::make(hintLabel_, [&](ConstraintMaker& make) {
        make.left().right().equalTo(field);
        make.top().equalTo(ViewAttribute::bottom(field)).offset(hintGap);
    });
    resetHintLabel();

    confirmButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applySolidStyleWithTintColor(*confirmButton_, *sheet->colorOfBlueTint());
    confirmButton_->titleLabel()->setFont(sheet->fontOfH2());
    confirmButton_->setTitle("保 存", UIControlStateNormal);
    confirmButton_->addTarget(self, bindWeak(weakSelf, &ZUNMySpaceChangeNicknameViewController::saveNickname),
                              UIControlEventTouchUpInside);
    root->addSubview(confirmButton_);
    const CGFloat buttonTop = sheet->confirmButtonTop();
    const CGFloat buttonHeight = sheet->confirmButtonHeight();
    ConstraintBuilder::make(confirmButton_, [&](ConstraintMaker& make) {
        make.left().right().equalTo(field);
        make.top().equalTo(ViewAttribute::bottom(field)).offset(buttonTop);
        make.height().equalTo(buttonHeight);
    });
    updateConfirmButtonState();
}

void ZUNMySpaceChangeNicknameViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    nicknameTextField_->becomeFirstResponder();
    NSNotificationCenter::defaultCenter()->addObserver(NSObject::self<ZUNMySpaceChangeNicknameViewController>(),
                                                       &ZUNMySpaceChangeNicknameViewController::textDidChange,
                                                       UITextFieldTextDidChangeNotification, nicknameTextField_);
}

void ZUNMySpaceChangeNicknameViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    // A field takes the focus only once it is in a window.
    if (!nicknameTextField_->isFirstResponder()) nicknameTextField_->becomeFirstResponder();
}

void ZUNMySpaceChangeNicknameViewController::viewWillDisappear(bool animated) {
    ZUNUIViewController::viewWillDisappear(animated);
    nicknameTextField_->resignFirstResponder();
}

void ZUNMySpaceChangeNicknameViewController::viewDidDisappear(bool animated) {
    ZUNUIViewController::viewDidDisappear(animated);
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

bool ZUNMySpaceChangeNicknameViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>&) {
    saveNickname();
    return false;
}

void ZUNMySpaceChangeNicknameViewController::textDidChange(const NSNotification&) {
    nickname_ = nicknameTextField_->text();
    resetHintLabel();
    updateConfirmButtonState();
}

void ZUNMySpaceChangeNicknameViewController::resetHintLabel() {
    const auto n = textLength();
    const auto m = maxLength();
    const std::string counter = std::to_string(n) + "/" + std::to_string(m);
    // Without configured limits every length is accepted.
    if (hasLimits() && n > m) {
        setHintLabelErrorText(counter);
    } else {
        setHintLabelHintText(counter);
    }
}

void ZUNMySpaceChangeNicknameViewController::updateConfirmButtonState() {
    const auto n = textLength();
    const bool fits = !hasLimits() || n <= maxLength();
    confirmButton_->setEnabled(textType_ == 0 ? (n > 0 && fits) : fits);
}

void ZUNMySpaceChangeNicknameViewController::setHintLabelHintText(const std::string& text) {
    hintLabel_->setTextColor(ZUNMySpaceStyleSheet::currentStyleSheet()->colorOfDarkText());
    hintLabel_->setText(text);
}

void ZUNMySpaceChangeNicknameViewController::setHintLabelErrorText(const std::string& text) {
    nicknameTextField_->becomeFirstResponder();
    const std::weak_ptr<ZUNMySpaceChangeNicknameViewController> weakSelf =
        NSObject::self<ZUNMySpaceChangeNicknameViewController>();
    dispatch_async(dispatch_get_main_queue(), [weakSelf, text] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        const auto red = ZUNMySpaceStyleSheet::currentStyleSheet()->colorOfRedTint();
        strong->nicknameTextField_->setUnderlineCurrentColor(red);
        strong->hintLabel_->setTextColor(red);
        strong->hintLabel_->setText(text);
    });
}

void ZUNMySpaceChangeNicknameViewController::saveNickname() {
    ZUN_ASSERT_MAIN_THREAD();
    if (spinner_) return;  // a save is under way
    nicknameTextField_->resignFirstResponder();
    const std::string text = nickname_.value_or("");
    const auto error = textType_ == 0 ? ZUNUserInfoNicknameHandler::handler()->errorHintForNickname(text)
                                      : ZUNUserInfoManifestoHandler::handler()->errorHintForManifesto(text);
    if (error) {
        setHintLabelErrorText(*error);
        return;
    }
    putNicknameToServer();
}

void ZUNMySpaceChangeNicknameViewController::putNicknameToServer() {
    nickname_ = nicknameTextField_->text();
    const auto sheet = ZUNMySpaceStyleSheet::currentStyleSheet();
    spinner_ = std::make_shared<ZUNSpinningAnimationView>(confirmButton_->frame(), sheet->colorOfBlueTint(),
                                                          view()->backgroundColor());
    view()->insertSubviewAboveSubview(spinner_, confirmButton_);
    if (nicknameChangedBlock) nicknameChangedBlock();
    const std::weak_ptr<ZUNMySpaceChangeNicknameViewController> weakSelf =
        NSObject::self<ZUNMySpaceChangeNicknameViewController>();
    const std::string text = nickname_.value_or("");
    const std::int64_t type = textType_;
    spinner_->startSpinWithCompletionBlock([weakSelf, text, type] {
        auto success = [weakSelf, text, type](const auto&) {
            auto strong = weakSelf.lock();
            if (!strong || !strong->spinner_) return;
            strong->spinner_->endSpinShowTickWithCompletionBlock([weakSelf, text, type] {
                auto strong = weakSelf.lock();
                if (!strong) return;
                const auto manager = ZUNUserInfoManager::manager();
                if (const auto profile = manager->userInfo()) {
                    auto copy = std::make_shared<ZUNUserInfoModel>(*profile);
                    if (type == 0) {
                        copy->nickname = text;
                    } else {
                        copy->manifesto = text;
                    }
                    manager->notifyUserInfoDidChangeWithUserInfo(copy);
                }
                manager->refresh();
                if (auto navigation = strong->navigationController()) navigation->popViewControllerAnimated(true);
            });
        };
        auto failure = [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& answer) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            strong->setHintLabelErrorText(answer && answer->message() ? *answer->message() : std::string());
            strong->removeSpinner();
        };
        if (type == 0) {
            ZUNHTTPInterfaceManager::manager()->mySpaceChangeNickname(text, success, failure);
        } else {
            ZUNHTTPInterfaceManager::manager()->manifesto(trimmed(text), success, failure);
        }
    });
}

void ZUNMySpaceChangeNicknameViewController::removeSpinner() {
    const auto spinner = spinner_;
    spinner_ = nullptr;
    if (!spinner) return;
    spinner->endSpinWithCompletionBlock([spinner] { spinner->removeFromSuperview(); });
}

void ZUNMySpaceChangeNicknameViewController::goBack() {
    if (nickname_.value_or("") == originalNickname_.value_or("")) {
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    const std::weak_ptr<ZUNMySpaceChangeNicknameViewController> weakSelf =
        NSObject::self<ZUNMySpaceChangeNicknameViewController>();
    auto alert = std::make_shared<ZUNAlertView>(std::nullopt, "确定退出此次编辑？");
    alert->addButtonWithTitle("取消", nullptr);
    alert->addButtonWithTitle("确定", [weakSelf] {
        auto strong = weakSelf.lock();
        if (strong && strong->navigationController()) strong->navigationController()->popViewControllerAnimated(true);
    });
    alert->show();
}
