#include "General/Account/ZUNLoginViewController.h"

#include <nlohmann/json.hpp>

#include "General/Account/ZUNAccountDesign.h"
#include "General/Account/ZUNAccountScreenServices.h"
#include "General/Account/ZUNPasswordManagerExtension.h"
#include "General/Additions/NSString+Enhanced.h"
#include "General/Base/Login/ZUNLoginFlowServices.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScrollView.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ZUNKeyboardAvoidingScrollView.h"

namespace {

std::optional<std::string> loginScreenText(const Json& dictionary, const char* key) {
    if (!dictionary.is_object()) return std::nullopt;
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

const std::vector<std::string>& ZUNLoginViewController::passmereMailDomains() {
    return CorvaneCoinrailUtils::mailLoginDomains();
}

ZUNLoginViewController::ZUNLoginViewController() = default;

ZUNLoginViewController::~ZUNLoginViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<CorvaneCoinrailManager> ZUNLoginViewController::sharedCorvaneCoinrailManager() {
    static const std::shared_ptr<CorvaneCoinrailManager> shared = [] {
        auto manager = CorvaneCoinrailManager::sharedManagerWithGameId(ZUNLoginManager::kCoinrailGameId);
        manager->setEnvironment("Production");
        return manager;
    }();
    return shared;
}

// --- Building the screen ---

void ZUNLoginViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    setTitle(kTitle);
    const auto self = NSObject::self<ZUNLoginViewController>();
    const std::weak_ptr<ZUNLoginViewController> weakSelf = self;
    properNavigationItem(*this)->setLeftBarButtonItem(UIBarButtonItem::initWithTitle(
        "取消", UIBarButtonItemStylePlain, weakSelf, bindWeak(weakSelf, &ZUNLoginViewController::clickCancelButton)));

    passmereHasError_ = false;
    scrollView_ = std::make_shared<ZUNKeyboardAvoidingScrollView>();
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    view()->addSubview(scrollView_);
    UIView* root = view().get();
    ConstraintBuilder::make(scrollView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });

    setupLoginButton();
    setupHelperButton();
    setupErrorLabel();
    setupPasswordTextField();
    setupPassmereTextField();
    setupConstraints();
    updateLoginButtonState();
    setupPasswordManagerExtension();

    NSNotificationCenter::defaultCenter()->addObserver(self, &ZUNLoginViewController::captchaNotification,
                                                       ZUNLoginManager::kCaptchaNotification);
}

void ZUNLoginViewController::setupLoginButton() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    loginButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applySolidStyleWithTintColor(*loginButton_, *sheet->colorOfBlueTint());
    loginButton_->titleLabel()->setFont(sheet->fontOfH2());
    loginButton_->setTitle("登 录", UIControlStateNormal);
    loginButton_->addTarget(NSObject::self<ZUNLoginViewController>(),
                            bindWeak(weakSelf, &ZUNLoginViewController::clickLoginButton), UIControlEventTouchUpInside);
    scrollView_->addSubview(loginButton_);
}

std::shared_ptr<UIButton> ZUNLoginViewController::makeLinkButton(const std::string& title,
                                                                 void (ZUNLoginViewController::*action)()) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->titleLabel()->setFont(sheet->fontOfH4());
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(sheet->colorOfBlueTint(), UIControlStateNormal);
    button->setTitleColor(sheet->colorOfBlueTint()->colorWithAlphaComponent(0.6), UIControlStateHighlighted);
    button->addTarget(
        NSObject::self<ZUNLoginViewController>(),
        [weakSelf, action](const std::shared_ptr<UIControl>&) {
            if (auto strong = weakSelf.lock()) ((*strong).*action)();
        },
        UIControlEventTouchUpInside);
    scrollView_->addSubview(button);
    return button;
}

void ZUNLoginViewController::setupHelperButton() {
    forgetPasswordButton_ = makeLinkButton("忘记密码？", &ZUNLoginViewController::forgetPassword);
    registerNewUserButton_ = makeLinkButton("注册澜庭通行证", &ZUNLoginViewController::registerNewUser);
}

void ZUNLoginViewController::setupErrorLabel() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    errorLabelUnderPassmere_ = std::make_shared<UILabel>();
    errorLabelUnderPassmere_->setTextColor(sheet->colorOfRedTint());
    errorLabelUnderPassmere_->setFont(sheet->fontOfH6());
    errorLabelUnderPassmere_->setNumberOfLines(1);
    scrollView_->addSubview(errorLabelUnderPassmere_);
    errorLabelUnderPassword_ = std::make_shared<UILabel>();
    errorLabelUnderPassword_->setTextColor(sheet->colorOfRedTint());
    errorLabelUnderPassword_->setFont(sheet->fontOfH6());
    errorLabelUnderPassword_->setNumberOfLines(2);
    scrollView_->addSubview(errorLabelUnderPassword_);
}

void ZUNLoginViewController::setupPasswordTextField() {
    passwordTextField_ = ZUNTextField::initWithFrame(CGRectZero);
    passwordTextField_->setSecureTextEntry(true);
    passwordTextField_->setReturnKeyType(UIReturnKeyType::Done);
    passwordTextField_->traits().enablesReturnKeyAutomatically = true;
    passwordTextField_->setPlaceholder("密码");
    passwordTextField_->setDelegate(
        std::static_pointer_cast<UITextFieldDelegate>(NSObject::self<ZUNLoginViewController>()));
    scrollView_->addSubview(passwordTextField_);
}

void ZUNLoginViewController::setupPassmereTextField() {
    const auto self = NSObject::self<ZUNLoginViewController>();
    passmereTextField_ = ZUNTextField::initWithFrame(CGRectZero);
    passmereTextField_->setKeyboardType(UIKeyboardType::URL);
    passmereTextField_->traits().autocapitalizationType = UITextAutocapitalizationType::None;
    passmereTextField_->setReturnKeyType(UIReturnKeyType::Next);
    passmereTextField_->traits().enablesReturnKeyAutomatically = true;
    passmereTextField_->setPlaceholder("邮箱");
    passmereTextField_->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self));
    scrollView_->addSubview(passmereTextField_);

    // Added last, so the list lies above every other control.
    autoBindPassmere_ = ZUNLoginAutoCompleteSuffixView::initWithInputField(passmereTextField_, passmereMailDomains());
    autoBindPassmere_->setMaxDisplayHeight(ZUNAccountDesignLength(400));
    autoBindPassmere_->recentPassmereArray = recentLoginPassmereArray;
    autoBindPassmere_->setRoundedBorder(false);
    autoBindPassmere_->setAutoCompleteSuffixViewdelegate(
        std::static_pointer_cast<AutoCompleteSuffixViewDelegate>(self));
    scrollView_->addSubview(autoBindPassmere_);
}

void ZUNLoginViewController::setupConstraints() {
    UIView* root = view().get();
    UIView* scroll = scrollView_.get();
    const CGFloat inset = ZUNAccountDesignLength(32);
    ConstraintBuilder::make(passmereTextField_, [&](ConstraintMaker& make) {
        make.left().equalTo(root).offset(inset);
        make.left().equalTo(scroll).offset(inset);
        make.right().equalTo(root).offset(-inset);
        make.right().equalTo(scroll).offset(-inset);
        make.bottom().equalTo(ViewAttribute::top(scroll)).offset(ZUNAccountDesignLength(154));
        make.height().equalTo(ZUNAccountDesignLength(106));
    });
    UIView* account = passmereTextField_.get();
    ConstraintBuilder::make(passwordTextField_, [&](ConstraintMaker& make) {
        make.left().right().equalTo(account);
        make.bottom().equalTo(ViewAttribute::bottom(account)).offset(ZUNAccountDesignLength(154));
        make.height().equalTo(ZUNAccountDesignLength(106));
    });
    UIView* password = passwordTextField_.get();
    ConstraintBuilder::make(loginButton_, [&](ConstraintMaker& make) {
        make.left().right().equalTo(account);
        make.top().equalTo(ViewAttribute::bottom(password)).offset(ZUNAccountDesignLength(80));
        make.height().equalTo(ZUNAccountDesignLength(96));
    });
    UIView* button = loginButton_.get();
    ConstraintBuilder::make(forgetPasswordButton_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(button));
        make.top().equalTo(ViewAttribute::bottom(button)).offset(ZUNAccountDesignLength(46));
        make.bottom().equalTo(scroll).offset(-ZUNAccountDesignLength(150));
    });
    UIView* forget = forgetPasswordButton_.get();
    ConstraintBuilder::make(registerNewUserButton_, [&](ConstraintMaker& make) {
        make.right().equalTo(ViewAttribute::right(button));
        make.centerY().equalTo(ViewAttribute::centerY(forget));
    });
    ConstraintBuilder::make(errorLabelUnderPassword_, [&](ConstraintMaker& make) {
        make.left().right().equalTo(password);
        make.bottom().equalTo(ViewAttribute::top(button)).offset(-ZUNAccountDesignLength(8));
    });
    ConstraintBuilder::make(errorLabelUnderPassmere_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(account));
        make.top().equalTo(ViewAttribute::bottom(account)).offset(ZUNAccountDesignLength(12));
    });
}

void ZUNLoginViewController::setupPasswordManagerExtension() {
    if (!ZUNPasswordManagerExtension::isZUNAppAvailable()) return;
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    properNavigationItem(*this)->setRightBarButtonItem(UIBarButtonItem::initWithImage(
        UIImage::imageNamed(ZUNPasswordManagerExtension::kNavigationBarLightImageName), UIBarButtonItemStylePlain,
        std::weak_ptr<NSObject>(), bindWeak(weakSelf, &ZUNLoginViewController::clickPasswordManagerExtensionButton)));
}

// --- Appearance ---

void ZUNLoginViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    const auto self = NSObject::self<ZUNLoginViewController>();
    const auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(self, &ZUNLoginViewController::passmereOrPasswordTextFieldDidChange,
                        UITextFieldTextDidChangeNotification);
    center->addObserver(self, &ZUNLoginViewController::passmereOrPasswordTextFieldDidEndEditing,
                        UITextFieldTextDidEndEditingNotification);
}

void ZUNLoginViewController::viewWillDisappear(bool animated) {
    ZUNUIViewController::viewWillDisappear(animated);
    const auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this, UITextFieldTextDidChangeNotification);
    center->removeObserver(this, UITextFieldTextDidEndEditingNotification);
}

void ZUNLoginViewController::viewDidDisappear(bool animated) {
    ZUNUIViewController::viewDidDisappear(animated);
    removeLoginAnimationView();
}

// --- Checks ---

bool ZUNLoginViewController::checkPassmereValidation() const {
    const std::string account = passmereTextField_->text();
    return account.empty() || seemsToBeEmail(account);
}

void ZUNLoginViewController::updatePassmereErrorMessage() {
    if (checkPassmereValidation()) {
        passmereHasError_ = false;
        errorLabelUnderPassmere_->setText("");
        return;
    }
    passmereHasError_ = true;
    errorLabelUnderPassmere_->setText(kFormatErrorMessage);
    passmereTextField_->setUnderlineCurrentColor(ZUNStyleSheet::currentStyleSheet()->colorOfRedTint());
    updateLoginButtonState();
}

void ZUNLoginViewController::updateLoginButtonState() {
    loginButton_->setEnabled(!passmereTextField_->text().empty() && !passwordTextField_->text().empty() &&
                             !passmereHasError_);
}

// --- Text events ---

void ZUNLoginViewController::passmereOrPasswordTextFieldDidChange(const NSNotification& notification) {
    passmereHasError_ = !checkPassmereValidation();
    updateLoginButtonState();
    errorLabelUnderPassword_->setText("");
    if (notification.object() == passmereTextField_) errorLabelUnderPassmere_->setText("");
}

void ZUNLoginViewController::passmereOrPasswordTextFieldDidEndEditing(const NSNotification& notification) {
    if (notification.object() != passmereTextField_) return;
    autoBindPassmere_->setHidden(true);
    // After the field's own end-of-editing styling, so an error keeps the
    // underline red.
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    dispatch_async(dispatch_get_main_queue(), [weakSelf] {
        if (auto strong = weakSelf.lock()) {
            strong->updatePassmereErrorMessage();
            strong->updateLoginButtonState();
        }
    });
}

bool ZUNLoginViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    if (textField == passmereTextField_) {
        passmereTextField_->resignFirstResponder();
        passwordTextField_->becomeFirstResponder();
    } else if (textField == passwordTextField_) {
        passwordTextField_->resignFirstResponder();
        login();
    }
    return false;
}

void ZUNLoginViewController::autoCompleteSuffixViewDidSelectItemWithSuffix(AutoCompleteSuffixView&,
                                                                           const std::string&) {
    passwordTextField_->becomeFirstResponder();
}

void ZUNLoginViewController::dismissKeyboard() {
    for (const auto& field : {passmereTextField_, passwordTextField_})
        if (field && field->isFirstResponder() && field->canResignFirstResponder()) field->resignFirstResponder();
}

// --- Login ---

void ZUNLoginViewController::clickLoginButton() {
    dismissKeyboard();
    login();
}

void ZUNLoginViewController::login() {
    ZUN_ASSERT_MAIN_THREAD();
    updatePassmereErrorMessage();
    if (!checkPassmereValidation()) return;
    // One attempt at a time: the spinner covers the button, but Return and
    // the password manager still arrive here.
    if (loginAnimationView_) return;
    createLoginAnimationView();
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    const std::string account = passmereTextField_->text();
    const std::string password = passwordTextField_->text();
    loginAnimationView_->startSpinWithCompletionBlock([weakSelf, account, password] {
        if (!weakSelf.lock()) return;
        sharedCorvaneCoinrailManager()->backgroundLogin(
            account, password,
            [weakSelf, account](const std::shared_ptr<CorvaneCoinrailUser>& coinrailUser) {
                const auto strong = weakSelf.lock();
                if (!strong) return;
                const auto user = ZUNLoginUser::initWithCoinrailUser(coinrailUser);
                if (!user) {
                    strong->endLoginAttemptWithErrorMessage(ZUNLoginManager::kLoginFailedMessage, true);
                    return;
                }
                user->displayName =
                    coinrailUser->username && !coinrailUser->username->empty() ? *coinrailUser->username : account;
                strong->loginUser_ = user;
                strong->continueLoginWithUser(user, false);
            },
            [weakSelf](const std::string& message) {
                if (const auto strong = weakSelf.lock()) strong->endLoginAttemptWithErrorMessage(message, true);
            });
    });
}

void ZUNLoginViewController::endLoginAttemptWithErrorMessage(const std::string& message, bool inLabel) {
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    auto show = [weakSelf, message, inLabel] {
        const auto strong = weakSelf.lock();
        if (!strong) return;
        strong->removeLoginAnimationView();
        if (inLabel) {
            strong->errorLabelUnderPassword_->setText(message);
        } else {
            ZUNProgressHUD::showErrorWithStatus(message);
        }
    };
    const auto spinner = loginAnimationView_;
    if (!spinner) {
        show();
        return;
    }
    spinner->endSpinWithCompletionBlock(std::move(show));
}

void ZUNLoginViewController::createLoginAnimationView() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    loginAnimationView_ = std::make_shared<ZUNSpinningAnimationView>(loginButton_->frame(), sheet->colorOfBlueTint(),
                                                                     sheet->colorOfBackground());
    scrollView_->addSubview(loginAnimationView_);
}

void ZUNLoginViewController::removeLoginAnimationView() {
    if (!loginAnimationView_) return;
    loginAnimationView_->removeFromSuperview();
    loginAnimationView_.reset();
}

void ZUNLoginViewController::clickCancelButton() {
    ZUN_ASSERT_MAIN_THREAD();
    dismissKeyboard();
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    const auto navigation = navigationController();
    UIViewController& closing = navigation ? static_cast<UIViewController&>(*navigation) : *this;
    closing.dismissViewControllerAnimated(true, [weakSelf] {
        const auto strong = weakSelf.lock();
        if (strong && strong->cancelBlock) strong->cancelBlock();
    });
}

void ZUNLoginViewController::forgetPassword() {
    if (zun_checkAndShowNetworkFailure()) return;
    const auto navigation = navigationController();
    if (!navigation) return;
    navigation->pushViewController(
        ZUNAccountScreenServices::screenOrUnavailable("ZUNLoginForgetPasswordViewController", nullptr), true);
}

void ZUNLoginViewController::registerNewUser() {
    if (zun_checkAndShowNetworkFailure()) return;
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    corvanePassportRegisterSuccess(
        [weakSelf](const std::shared_ptr<UIViewController>& page) {
            const auto strong = weakSelf.lock();
            if (!strong || !page) return;
            if (const auto navigation = strong->navigationController()) navigation->pushViewController(page, true);
        },
        [](const std::string& message) { ZUNProgressHUD::showErrorWithStatus(message); });
}

void ZUNLoginViewController::corvanePassportRegisterSuccess(
    std::function<void(const std::shared_ptr<UIViewController>&)> success,
    std::function<void(const std::string&)> failure) {
    const auto manager = sharedCorvaneCoinrailManager();
    if (!manager->backgroundLoginDelegate())
        manager->setBackgroundLoginDelegate(
            std::static_pointer_cast<CorvaneCoinrailBackgroundLoginDelegate>(NSObject::self<ZUNLoginViewController>()));
    manager->corvanePassportRegisterSuccess(std::move(success), std::move(failure));
}

void ZUNLoginViewController::clickPasswordManagerExtensionButton(const std::shared_ptr<UIBarButtonItem>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    PlatformPasswordManagerExtension::sharedExtension()->findLoginForURLString(
        kPasswordManagerURLString, NSObject::self<ZUNLoginViewController>(), sender,
        [weakSelf](const Json& login, const NSErrorPtr&) {
            const auto strong = weakSelf.lock();
            if (!strong || !login.is_object() || login.empty()) return;
            strong->passmereTextField_->setText(loginScreenText(login, "username").value_or(""));
            strong->passwordTextField_->setText(loginScreenText(login, "password").value_or(""));
            strong->clickLoginButton();
        });
}

// --- After the SDK reported a user ---

void ZUNLoginViewController::userLoginSuccess(const Json& userInfo) {
    auto coinrailUser = std::make_shared<CorvaneCoinrailUser>();
    coinrailUser->uid = loginScreenText(userInfo, "uid");
    coinrailUser->token = loginScreenText(userInfo, "token");
    coinrailUser->deviceId = loginScreenText(userInfo, "deviceId");
    coinrailUser->userType = loginScreenText(userInfo, "userType");
    coinrailUser->setOriginGuestUid(loginScreenText(userInfo, "originGuestUid"));
    const auto displayName = loginScreenText(userInfo, "username").value_or("");
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    // The SDK may report from any thread: everything else runs on the main queue.
    dispatch_async(dispatch_get_main_queue(), [weakSelf, coinrailUser, displayName] {
        const auto strong = weakSelf.lock();
        if (!strong) return;
        const auto user = ZUNLoginUser::initWithCoinrailUser(coinrailUser);
        if (!user) {
            // A report without credentials logs nobody in.
            strong->endLoginAttemptWithErrorMessage(ZUNLoginManager::kLoginFailedMessage, false);
            return;
        }
        user->displayName = displayName;
        strong->loginUser_ = user;
        // The registration page that reported it.
        if (const auto navigation = strong->navigationController()) navigation->popViewControllerAnimated(false);
        strong->continueLoginWithUser(user, true);
    });
}

void ZUNLoginViewController::userLoginFail(const std::string& message) {
    dispatch_async(dispatch_get_main_queue(), [message] { ZUNProgressHUD::showErrorWithStatus(message); });
}

void ZUNLoginViewController::continueLoginWithUser(const std::shared_ptr<ZUNLoginUser>& user, bool isFromRegist) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    openFirstTimeLoginControllerIfNeededForUser(
        user, isFromRegist, bindWeak(weakSelf, &ZUNLoginViewController::openFirstTimeLoginControllerWithUserInfo),
        bindWeak(weakSelf, &ZUNLoginViewController::postLoginNotificationAndInvokeFinishBlockWithUserInfo),
        bindWeak(weakSelf, &ZUNLoginViewController::openCaptchaViewControllerWithEntry),
        [weakSelf](const std::shared_ptr<HTTPRequestOperation>&, const std::string& message) {
            // The screen stays; the button is usable again.
            if (const auto strong = weakSelf.lock()) strong->endLoginAttemptWithErrorMessage(message, false);
        });
}

void ZUNLoginViewController::openFirstTimeLoginControllerIfNeededForUser(
    const std::shared_ptr<ZUNLoginUser>& user, bool isFromRegist, UserInfoBlock firstTimeLoginBlock,
    UserInfoBlock notFirstTimeLoginBlock, CaptchaBlock needCaptchaBlock, FailureBlock failure) {
    ZUNLoginManager::manager()->openFirstTimeLoginControllerIfNeededForUser(
        user, isFromRegist, std::move(firstTimeLoginBlock), std::move(notFirstTimeLoginBlock),
        std::move(needCaptchaBlock), std::move(failure));
}

void ZUNLoginViewController::openFirstTimeLoginControllerWithUserInfo(
    const std::shared_ptr<ZUNUserInfoModel>& userInfo) {
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    auto open = [weakSelf, userInfo] {
        const auto strong = weakSelf.lock();
        if (!strong) return;
        strong->removeLoginAnimationView();
        strong->openFirstTimeLoginControllerWithUser(strong->loginUser_, userInfo,
                                                     strong->getFinishBlockWithLoginUser(strong->loginUser_));
    };
    if (const auto spinner = loginAnimationView_) {
        spinner->endSpinShowTickWithCompletionBlock(std::move(open));
    } else {
        open();
    }
}

void ZUNLoginViewController::openFirstTimeLoginControllerWithUser(const std::shared_ptr<ZUNLoginUser>& user,
                                                                  const std::shared_ptr<ZUNUserInfoModel>& userInfo,
                                                                  FinishBlock finishBlock) {
    const auto screen =
        ZUNLoginManager::manager()->flowServices()->firstTimeLoginController(user, userInfo, std::move(finishBlock));
    const auto navigation = navigationController();
    if (!screen || !navigation) {
        ZUNAccountScreenServices::showNotAvailable("the first-time settings screen");
        return;
    }
    navigation->pushViewController(screen, true);
}

void ZUNLoginViewController::postLoginNotificationAndInvokeFinishBlockWithUserInfo(
    const std::shared_ptr<ZUNUserInfoModel>& userInfo) {
    if (!userInfo) return;
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    auto announce = [weakSelf, userInfo] {
        const auto strong = weakSelf.lock();
        if (!strong) return;
        strong->removeLoginAnimationView();
        const auto user = strong->loginUser_;
        Json info = Json::object();
        const Json profile = ZUNLoginManager::manager()->flowServices()->JSONFromUserInfoModel(*userInfo);
        if (!profile.is_null()) info[ZUNLoginManager::kUserInfoKey] = profile;
        if (user && !user->displayName.empty()) info[ZUNLoginManager::kPassmereKey] = user->displayName;
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNLoginManager::kUserInfoHasGetFromLoginNotification, strong, info);
        // Listeners of the notification run before the screen starts to close.
        dispatch_async(dispatch_get_main_queue(), strong->getFinishBlockWithLoginUser(user));
    };
    if (const auto spinner = loginAnimationView_) {
        spinner->endSpinShowTickWithCompletionBlock(std::move(announce));
    } else {
        announce();
    }
}

ZUNLoginViewController::FinishBlock ZUNLoginViewController::getFinishBlockWithLoginUser(
    const std::shared_ptr<ZUNLoginUser>& user) {
    const std::weak_ptr<ZUNLoginViewController> weakSelf = NSObject::self<ZUNLoginViewController>();
    auto ran = std::make_shared<bool>(false);
    return [weakSelf, user, ran] {
        // The first-time screen may finish twice; the login closes once.
        if (*ran) return;
        *ran = true;
        const auto strong = weakSelf.lock();
        if (!strong) return;
        const auto navigation = strong->navigationController();
        UIViewController& closing = navigation ? static_cast<UIViewController&>(*navigation) : *strong;
        closing.dismissViewControllerAnimated(true, [weakSelf, user] {
            const auto screen = weakSelf.lock();
            if (screen && screen->loginBlock) screen->loginBlock(user);
            ZUNUserInfoManager::manager()->refresh();
        });
    };
}

void ZUNLoginViewController::openCaptchaViewControllerWithEntry(const Json& entry) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto page = ZUNLoginManager::manager()->flowServices()->captchaController(entry);
    const auto navigation = navigationController();
    if (!page || !navigation) {
        ZUNAccountScreenServices::showNotAvailable("the captcha page");
        removeLoginAnimationView();
        return;
    }
    captchaPage_ = page;
    captchaPending_ = true;
    navigation->pushViewController(page, true);
}

void ZUNLoginViewController::captchaNotification(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto page = captchaPage_.lock();
    // Only the captcha page opened for this screen's login is heard.
    if (!captchaPending_ || !page || notification.object().get() != static_cast<NSObject*>(page.get())) return;
    if (!notification.userInfo().is_object() || !loginUser_) return;
    const auto services = ZUNLoginManager::manager()->flowServices();
    const auto model = services->userInfoModelFromJSON(notification.userInfo());
    if (!model) return;
    captchaPending_ = false;
    captchaPage_.reset();
    if (services->shouldOpenFirstTimeLogin(*model)) {
        openFirstTimeLoginControllerWithUserInfo(model);
    } else {
        postLoginNotificationAndInvokeFinishBlockWithUserInfo(model);
    }
}
