#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailEmailLoginViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformTextInput.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailSuggestionTableViewCell.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr CGFloat kEmailLoginFieldHeight = 44;
constexpr size_t kEmailLoginVisibleSuggestions = 5;
constexpr const char* kEmailLoginUnavailable = "该功能暂不可用";

std::shared_ptr<UITextField> emailLoginField(const std::string& placeholder) {
    auto field = std::make_shared<UITextField>();
    field->setPlaceholder(placeholder);
    field->setFont(UIFont::systemFontOfSize(15));
    field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    field->traits().autocorrectionType = UITextAutocorrectionType::No;
    field->traits().autocapitalizationType = UITextAutocapitalizationType::None;
    return field;
}

std::shared_ptr<UIButton> emailLoginLinkButton(const std::string& title) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithRed(160 / 255.0, 164 / 255.0, 166 / 255.0, 1), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    return button;
}

}  // namespace

std::vector<std::string> CorvaneCoinrailEmailLoginViewController::suggestionsForText(
    const std::string& text, const std::vector<std::string>& domains) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::string> list;
    if (text.empty()) return list;
    const std::string prefix = text.substr(0, text.find('@'));
    for (const auto& domain : domains) {
        std::string address = prefix + "@" + domain;
        if (address.rfind(text, 0) == 0) list.push_back(std::move(address));
    }
    return list;
}

std::optional<std::string> CorvaneCoinrailEmailLoginViewController::forgetPasswordURLString() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string registerPage = CorvaneCoinrailDeployment::current().passmereMobileRegister;
    if (registerPage.empty()) return std::nullopt;
    const auto base = NSURL::URLWithString(registerPage);
    if (!base || !base->host()) return std::nullopt;
    const auto page = NSURL::URLWithString("/reg/reg_mob2_retake_pw.jsp", base);
    if (!page) return std::nullopt;
    return page->absoluteString();
}

const std::vector<std::string>& CorvaneCoinrailEmailLoginViewController::defaultSuggestionSuffix() {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrailUtils::mailLoginDomains();
}

void CorvaneCoinrailEmailLoginViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                                 long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    if (!routeParams.is_object()) return;
    if (const auto it = routeParams.find("username"); it != routeParams.end() && it->is_string())
        defaultUsername_ = it->get<std::string>();
}

void CorvaneCoinrailEmailLoginViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    loginModel_ = CorvaneCoinrailLoginModel::sharedModel();
    theme_ = CorvaneCoinrailTheme::sharedInstance();
    suggestionSuffix_ = defaultSuggestionSuffix();
    suggestionList_.clear();
    const auto me = self<CorvaneCoinrailEmailLoginViewController>();
    std::weak_ptr<CorvaneCoinrailEmailLoginViewController> weak = me;
    const auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat width = root->bounds().size.width;

    background_ = std::make_shared<UIControl>(root->bounds());
    background_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    background_->addTarget(me, bindWeak(weak, &CorvaneCoinrailEmailLoginViewController::backgroundTapped),
                           UIControlEventTouchUpInside, "backgroundTapped:");
    root->addSubview(background_);

    usernameTextField_ = emailLoginField("澜庭邮箱帐号");
    usernameTextField_->setFrame(CGRectMake(20, 20, width - 40, kEmailLoginFieldHeight));
    usernameTextField_->setKeyboardType(UIKeyboardType::EmailAddress);
    line1_ = std::make_shared<UIView>(CGRectMake(20, 20 + kEmailLoginFieldHeight, width - 40, 1));
    passwordTextField_ = emailLoginField("密码");
    passwordTextField_->setFrame(CGRectMake(20, 30 + kEmailLoginFieldHeight, width - 40, kEmailLoginFieldHeight));
    passwordTextField_->setSecureTextEntry(true);
    passwordTextField_->setReturnKeyType(UIReturnKeyType::Go);
    line2_ = std::make_shared<UIView>(CGRectMake(20, 30 + 2 * kEmailLoginFieldHeight, width - 40, 1));
    loginButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    loginButton_->setFrame(CGRectMake(20, 50 + 2 * kEmailLoginFieldHeight, width - 40, kEmailLoginFieldHeight));
    loginButton_->setTitle(std::string("登录"), UIControlStateNormal);
    forgetPasswordButton_ = emailLoginLinkButton("忘记密码");
    forgetPasswordButton_->setFrame(CGRectMake(20, 60 + 3 * kEmailLoginFieldHeight, 80, 30));
    registerButton_ = emailLoginLinkButton("快速注册");
    registerButton_->setFrame(CGRectMake(width - 100, 60 + 3 * kEmailLoginFieldHeight, 80, 30));
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{usernameTextField_, line1_, passwordTextField_, line2_,
                                                                 loginButton_, forgetPasswordButton_, registerButton_})
        root->addSubview(view);
    const auto connect = [&me, &weak](const std::shared_ptr<UIControl>& control, UIControlEvents events,
                                      void (CorvaneCoinrailEmailLoginViewController::*action)(), const char* id) {
        control->addTarget(
            me,
            [weak, action](const std::shared_ptr<UIControl>&) {
                if (const auto strong = weak.lock()) ((*strong).*action)();
            },
            events, id);
    };
    connect(loginButton_, UIControlEventTouchUpInside, &CorvaneCoinrailEmailLoginViewController::loginButtonPress,
            "loginButtonPress:");
    connect(forgetPasswordButton_, UIControlEventTouchUpInside,
            &CorvaneCoinrailEmailLoginViewController::forgetPassword, "forgetPassword:");
    connect(registerButton_, UIControlEventTouchUpInside, &CorvaneCoinrailEmailLoginViewController::registerButtonPress,
            "registerButtonPress:");
    connect(usernameTextField_, UIControlEventEditingChanged,
            &CorvaneCoinrailEmailLoginViewController::textFieldDidChange, "textFieldDidChange:");
    connect(passwordTextField_, UIControlEventEditingChanged,
            &CorvaneCoinrailEmailLoginViewController::textFieldDidChange, "textFieldDidChange:");

    setTitle(std::string("澜庭邮箱登录"));
    theme_->renderNavigationController(me);
    const bool pushed = routeType == 0 && !isRootOfNavigationStack();
    navigationButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    navigationButton_->setFrame(CGRectMake(0, 0, 44, 44));
    navigationButton_->setImage(
        CorvaneCoinrailTheme::image(pushed ? theme_->backgroundImageNameOfBackButtonInNavigationBar()
                                           : theme_->backgroundImageNameOfCancelButtonInNavigationBar()),
        UIControlStateNormal);
    navigationButton_->imageView()->setContentMode(UIViewContentModeTop);
    navigationButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    CorvaneCoinrailAddScreenAction(navigationButton_, me, &CorvaneCoinrailEmailLoginViewController::dismiss,
                                   UIControlEventTouchUpInside, "dismiss");
    auto space = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
    space->setWidth(PlatformDevice::compareSystemVersion("7.0") != NSOrderedAscending ? -3 : 0);
    navigationItem()->setLeftBarButtonItems({space, UIBarButtonItem::initWithCustomView(navigationButton_)});

    theme_->renderButton(loginButton_);
    theme_->renderSplitLine(line1_);
    theme_->renderSplitLine(line2_);
    usernameTextField_->setDelegate(me);
    passwordTextField_->setDelegate(me);
    usernameTextField_->setReturnKeyType(UIReturnKeyType::Next);
    if (defaultUsername_) usernameTextField_->setText(*defaultUsername_);
}

void CorvaneCoinrailEmailLoginViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    usernameTextField_->becomeFirstResponder();
}

void CorvaneCoinrailEmailLoginViewController::viewDidLayoutSubviews() {
    CorvaneCoinrailBaseViewController::viewDidLayoutSubviews();
    const auto root = view();
    const CGRect field = usernameTextField_->frame();
    const CGRect frame =
        CGRectMake(0, line1_->frame().origin.y + 1, root->bounds().size.width, 5 * field.size.height + 10);
    if (!backgroundViewForTableView_) {
        std::weak_ptr<CorvaneCoinrailEmailLoginViewController> weak = self<CorvaneCoinrailEmailLoginViewController>();
        // The backdrop catches taps around the list; the list lies on it.
        backgroundViewForTableView_ = std::make_shared<UIControl>(frame);
        backgroundViewForTableView_->setBackgroundColor(UIColor::whiteColor());
        backgroundViewForTableView_->setHidden(true);
        backgroundViewForTableView_->addTarget(
            shared_from_this(), bindWeak(weak, &CorvaneCoinrailEmailLoginViewController::backgroundTapped),
            UIControlEventTouchUpInside, "backgroundTapped:");
        root->addSubview(backgroundViewForTableView_);
        suggestionTableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
        suggestionTableView_->setSeparatorStyle(0);
        suggestionTableView_->setDataSource(self<CorvaneCoinrailEmailLoginViewController>());
        suggestionTableView_->setDelegate(self<CorvaneCoinrailEmailLoginViewController>());
        root->addSubview(suggestionTableView_);
    }
    backgroundViewForTableView_->setFrame(frame);
    updateSuggestionTableHeight();
}

void CorvaneCoinrailEmailLoginViewController::updateSuggestionTableHeight() {
    if (!suggestionTableView_ || !backgroundViewForTableView_) return;
    const CGRect field = usernameTextField_->frame();
    const CGRect backdrop = backgroundViewForTableView_->frame();
    const auto rows = std::min(suggestionList_.size(), kEmailLoginVisibleSuggestions);
    // The field's frame values inside the backdrop.
    suggestionTableView_->setFrame(CGRectMake(backdrop.origin.x + field.origin.x, backdrop.origin.y + field.origin.y,
                                              field.size.width, static_cast<CGFloat>(rows) * field.size.height));
    suggestionTableView_->setHidden(backgroundViewForTableView_->isHidden());
}

void CorvaneCoinrailEmailLoginViewController::updateSuggestionList(const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    suggestionList_ = suggestionsForText(text, suggestionSuffix_);
    if (!suggestionTableView_) return;
    suggestionTableView_->reloadData();
    const bool hide = suggestionList_.empty() || (suggestionList_.size() == 1 && suggestionList_.front() == text);
    backgroundViewForTableView_->setHidden(hide);
    suggestionTableView_->setHidden(hide);
}

void CorvaneCoinrailEmailLoginViewController::textFieldDidChange() {
    ZUN_ASSERT_MAIN_THREAD();
    loginButton_->setEnabled(!usernameTextField_->text().empty() && !passwordTextField_->text().empty());
}

bool CorvaneCoinrailEmailLoginViewController::textFieldShouldChangeCharactersInRange(
    const std::shared_ptr<UITextField>& field, NSRange range, const std::string& replacement) {
    if (field == usernameTextField_) {
        const auto next = PlatformTextInput::replacing(field->text(), range, replacement);
        updateSuggestionList(next.value_or(field->text()));
    }
    updateSuggestionTableHeight();
    return true;
}

void CorvaneCoinrailEmailLoginViewController::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& field) {
    const bool address = field == usernameTextField_;
    line1_->setBackgroundColor(address ? theme_->splitLineHighlightColor : theme_->splitLineColor);
    line2_->setBackgroundColor(address ? theme_->splitLineColor : theme_->splitLineHighlightColor);
}

void CorvaneCoinrailEmailLoginViewController::textFieldDidEndEditing(const std::shared_ptr<UITextField>&) {
    line1_->setBackgroundColor(theme_->splitLineColor);
    line2_->setBackgroundColor(theme_->splitLineColor);
}

bool CorvaneCoinrailEmailLoginViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>& field) {
    if (field == usernameTextField_) {
        passwordTextField_->becomeFirstResponder();
        backgroundViewForTableView_->setHidden(true);
        suggestionTableView_->setHidden(true);
        return true;
    }
    field->resignFirstResponder();
    loginButtonPress();
    return true;
}

bool CorvaneCoinrailEmailLoginViewController::textFieldShouldClear(const std::shared_ptr<UITextField>& field) {
    if (field == usernameTextField_) updateSuggestionList("");
    return true;
}

NSInteger CorvaneCoinrailEmailLoginViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(suggestionList_.size());
}

CGFloat CorvaneCoinrailEmailLoginViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return usernameTextField_->frame().size.height;
}

std::shared_ptr<UITableViewCell> CorvaneCoinrailEmailLoginViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                                NSIndexPath indexPath) {
    auto cell = CorvaneCoinrailSuggestionTableViewCell::dequeueFromTableView(tableView);
    const auto row = static_cast<size_t>(indexPath.row);
    cell->usernameLabel()->setText(row < suggestionList_.size() ? suggestionList_[row] : std::string());
    cell->setShowSeparatorLine(true);
    return cell;
}

void CorvaneCoinrailEmailLoginViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    if (row < suggestionList_.size()) usernameTextField_->setText(suggestionList_[row]);
    passwordTextField_->becomeFirstResponder();
    backgroundViewForTableView_->setHidden(true);
    suggestionTableView_->setHidden(true);
    tableView.deselectRowAtIndexPath(indexPath, true);
    textFieldDidChange();
}

void CorvaneCoinrailEmailLoginViewController::backgroundTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    usernameTextField_->resignFirstResponder();
    passwordTextField_->resignFirstResponder();
    if (backgroundViewForTableView_) backgroundViewForTableView_->setHidden(true);
    if (suggestionTableView_) suggestionTableView_->setHidden(true);
}

void CorvaneCoinrailEmailLoginViewController::loginButtonPress() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string address = usernameTextField_->text();
    const std::string password = passwordTextField_->text();
    if (!loginButton_->isEnabled() || address.empty() || password.empty()) return;
    // The clear mask keeps a second tap from sending a second login.
    ZUNProgressHUD::showWithStatus("登录中...", ZUNProgressHUDMaskType::Clear);
    std::weak_ptr<CorvaneCoinrailEmailLoginViewController> weak = self<CorvaneCoinrailEmailLoginViewController>();
    loginModel_->login(
        address, password,
        [weak](const std::shared_ptr<CorvaneCoinrailUser>& user) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            strong->loginSuccessWithUser(user);
            strong->usernameTextField_->resignFirstResponder();
            strong->passwordTextField_->resignFirstResponder();
        },
        [weak](const std::string& message) {
            ZUNProgressHUD::dismiss();
            if (const auto strong = weak.lock()) strong->promptErrorMsg(message);
        });
}

void CorvaneCoinrailEmailLoginViewController::pushWebLogin(const std::string& url, const std::string& title) {
    const auto result = CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(
        std::string("webLogin"), self<UIViewController>(), Json{{"urlString", url}, {"title", title}}, 0);
    if (result != CorvaneCoinrailRouteResult::Opened) promptErrorMsg(kEmailLoginUnavailable);
}

void CorvaneCoinrailEmailLoginViewController::forgetPassword() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto url = forgetPasswordURLString();
    if (!url) {
        promptErrorMsg(kEmailLoginUnavailable);
        return;
    }
    pushWebLogin(*url, "忘记密码");
}

void CorvaneCoinrailEmailLoginViewController::registerButtonPress() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!CorvaneCoinrailConfig::sharedInstance()->enablePassmereRegister) return;
    std::weak_ptr<CorvaneCoinrailEmailLoginViewController> weak = self<CorvaneCoinrailEmailLoginViewController>();
    loginModel_->getRegisterURLString(
        false, false,
        [weak](const std::optional<std::string>& url) {
            const auto strong = weak.lock();
            if (!strong) return;
            if (!url || url->empty()) {
                strong->promptErrorMsg(kEmailLoginUnavailable);
                return;
            }
            strong->pushWebLogin(*url, "快速注册");
        },
        bindWeak(weak, &CorvaneCoinrailEmailLoginViewController::promptErrorMsg));
}
