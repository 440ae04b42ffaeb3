#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBindGuestUserViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformTextInput.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailEmailLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailSuggestionTableViewCell.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailURLMasking.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr CGFloat kBindGuestPanelWidth = 280;
constexpr CGFloat kBindGuestPanelHeight = 250;
constexpr const char* kBindGuestUnavailable = "该功能暂不可用";

bool bindGuestIsLandscape() {
    const auto app = UIApplication::sharedApplication();
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    return orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
}

std::shared_ptr<UITextField> bindGuestField(const std::string& placeholder, CGRect frame) {
    auto field = std::make_shared<UITextField>(frame);
    field->setPlaceholder(placeholder);
    field->setFont(UIFont::systemFontOfSize(15));
    field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    field->traits().autocorrectionType = UITextAutocorrectionType::No;
    field->traits().autocapitalizationType = UITextAutocapitalizationType::None;
    return field;
}

std::shared_ptr<UIButton> bindGuestButton(const std::string& title, CGRect frame) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(CorvaneCoinrailTheme::textGreenColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    return button;
}

}  // namespace

const std::vector<std::string>& CorvaneCoinrailBindGuestUserViewController::defaultSuggestionSuffix() {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrailUtils::mailDomains();
}

CGFloat CorvaneCoinrailBindGuestUserViewController::keyboardLift(CGFloat screenHeight, bool landscape, bool phone) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!phone) return 0;
    if (landscape) return screenHeight < 400 ? 62 : 40;
    return screenHeight < 481 ? 40 : 0;
}

CorvaneCoinrailBindGuestUserViewController::CorvaneCoinrailBindGuestUserViewController() = default;

void CorvaneCoinrailBindGuestUserViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                                    long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    if (!routeParams.is_object()) return;
    if (const auto it = routeParams.find("hasBackButton"); it != routeParams.end() && it->is_boolean())
        hasBackButton_ = it->get<bool>();
}

void CorvaneCoinrailBindGuestUserViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    const auto me = self<CorvaneCoinrailBindGuestUserViewController>();
    std::weak_ptr<CorvaneCoinrailBindGuestUserViewController> weak = me;
    const auto root = view();
    const CGRect bounds = root->bounds();
    root->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));

    background_ = std::make_shared<UIControl>(bounds);
    background_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(background_);

    contentView_ = std::make_shared<UIView>(CGRectMake(0, 0, kBindGuestPanelWidth, kBindGuestPanelHeight));
    contentView_->setCenter(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)));
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                      UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(contentView_);

    usernameWrapperView_ = std::make_shared<UIView>(CGRectMake(20, 44, 240, 40));
    usernameTextField_ = bindGuestField("澜庭邮箱帐号", CGRectMake(10, 0, 220, 40));
    usernameTextField_->setKeyboardType(UIKeyboardType::EmailAddress);
    usernameTextField_->setReturnKeyType(UIReturnKeyType::Next);
    usernameWrapperView_->addSubview(usernameTextField_);
    passwordWrapperView_ = std::make_shared<UIView>(CGRectMake(20, 94, 240, 40));
    passwordTextField_ = bindGuestField("密码", CGRectMake(10, 0, 220, 40));
    passwordTextField_->setSecureTextEntry(true);
    passwordTextField_->setReturnKeyType(UIReturnKeyType::Done);
    passwordWrapperView_->addSubview(passwordTextField_);
    errorLabel_ = std::make_shared<UILabel>(CGRectMake(20, 138, 240, 20));
    errorLabel_->setFont(UIFont::systemFontOfSize(12));
    bindButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    bindButton_->setFrame(CGRectMake(20, 162, 240, 40));
    bindButton_->setTitle(std::string("绑定"), UIControlStateNormal);
    splitLineView_ = std::make_shared<UIView>(CGRectMake(20, 210, 240, 1));
    registerButton_ = bindGuestButton("注册帐号", CGRectMake(20, 214, 100, 30));
    forgetPasswordButton_ = bindGuestButton("忘记密码", CGRectMake(160, 214, 100, 30));
    backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backButton_->setFrame(CGRectMake(0, 0, 44, 44));
    backButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_back.png"), UIControlStateNormal);
    backButton_->setTitle(std::string("返回"), UIControlStateNormal);
    for (const auto& view :
         std::vector<std::shared_ptr<UIView>>{usernameWrapperView_, passwordWrapperView_, errorLabel_, bindButton_,
                                              splitLineView_, registerButton_, forgetPasswordButton_, backButton_})
        contentView_->addSubview(view);
    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_close.png"), UIControlStateNormal);
    closeButton_->setTitle(std::string("关闭"), UIControlStateNormal);
    const CGRect panel = contentView_->frame();
    closeButton_->setFrame(CGRectMake(CGRectGetMaxX(panel) - 44, panel.origin.y, 44, 44));
    root->addSubview(closeButton_);

    const auto connect = [&me, &weak](const std::shared_ptr<UIControl>& control,
                                      void (CorvaneCoinrailBindGuestUserViewController::*action)(), const char* id) {
        control->addTarget(
            me,
            [weak, action](const std::shared_ptr<UIControl>&) {
                if (const auto strong = weak.lock()) ((*strong).*action)();
            },
            UIControlEventTouchUpInside, id);
    };
    connect(background_, &CorvaneCoinrailBindGuestUserViewController::backgroundTapped, "backgroundTapped:");
    connect(registerButton_, &CorvaneCoinrailBindGuestUserViewController::registerPressed, "registerPressed:");
    connect(forgetPasswordButton_, &CorvaneCoinrailBindGuestUserViewController::forgetPassword, "forgetPassword:");
    connect(backButton_, &CorvaneCoinrailBindGuestUserViewController::backButtonPressed, "backButtonPressed:");
    connect(closeButton_, &CorvaneCoinrailBindGuestUserViewController::cancelAndDismiss, "cancelAndDismiss:");
    bindButton_->addTarget(
        me,
        [weak](const std::shared_ptr<UIControl>& sender) {
            if (const auto strong = weak.lock()) strong->bindPressed(std::dynamic_pointer_cast<UIButton>(sender));
        },
        UIControlEventTouchUpInside, "bindPressed:");

    CorvaneCoinrailTheme::renderTextFieldWrapperView(usernameWrapperView_);
    CorvaneCoinrailTheme::renderTextFieldWrapperView(passwordWrapperView_);
    CorvaneCoinrailTheme::renderBackgroundView(contentView_);
    CorvaneCoinrailTheme::renderErrorMessageLabel(errorLabel_);
    CorvaneCoinrailTheme::sharedInstance()->renderSplitLine(splitLineView_);
    usernameTextField_->setDelegate(me);
    passwordTextField_->setDelegate(me);
    bindButton_->setBackgroundImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/btn-login.png"),
                                    UIControlStateNormal);
    backButton_->setHidden(!hasBackButton_);

    const CGRect wrapper = usernameWrapperView_->frame();
    suggestionTableView_ = std::make_shared<UITableView>(
        CGRectMake(wrapper.origin.x, CGRectGetMaxY(wrapper) + 2, wrapper.size.width, 0), UITableViewStylePlain);
    CorvaneCoinrailTheme::renderAccountTableView(suggestionTableView_);
    suggestionTableView_->setDataSource(me);
    suggestionTableView_->setDelegate(me);
    suggestionTableView_->setHidden(true);
    contentView_->addSubview(suggestionTableView_);
    suggestionSuffix_ = defaultSuggestionSuffix();
    suggestionList_.clear();

    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    const auto current = model->currentUsername();
    const auto type = current
                          ? CorvaneCoinrail_text(CorvaneCoinrail_member(model->getAllUserLoginInfo(), *current), "type")
                          : std::nullopt;
    usernameTextField_->setText(current && type && *type != "guest" ? *current : std::string());
}

void CorvaneCoinrailBindGuestUserViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    if (!bindGuestIsLandscape()) return;
    closeButton_->setHidden(false);
    const CGRect panel = contentView_->frame();
    CGRect frame = closeButton_->frame();
    frame.origin = CGPointMake(panel.origin.x + panel.size.width, panel.origin.y);
    closeButton_->setFrame(frame);
}

void CorvaneCoinrailBindGuestUserViewController::keyboardWillShow() {
    const CGFloat viewCentre = CGRectGetMidY(view()->bounds());
    if (viewCentre - contentView_->center().y > 1) return;
    const auto screen = UIScreen::mainScreen();
    const CGFloat height = screen ? screen->bounds().size.height : 0;
    const CGFloat lift =
        keyboardLift(height, bindGuestIsLandscape(), UI_USER_INTERFACE_IDIOM() != UIUserInterfaceIdiomPad);
    if (lift <= 0) return;
    UIView::animateWithDuration(0.2, [this, lift] {
        CGPoint centre = contentView_->center();
        centre.y -= lift;
        contentView_->setCenter(centre);
        CGPoint close = closeButton_->center();
        close.y -= lift;
        closeButton_->setCenter(close);
    });
}

void CorvaneCoinrailBindGuestUserViewController::keyboardWillHide() {
    const CGFloat viewCentre = CGRectGetMidY(view()->bounds());
    const CGFloat d = std::trunc(viewCentre - contentView_->center().y);
    if (d < 2) return;
    UIView::animateWithDuration(0.3, [this, viewCentre, d] {
        CGPoint centre = contentView_->center();
        centre.y = viewCentre;
        contentView_->setCenter(centre);
        CGPoint close = closeButton_->center();
        close.y += d;
        closeButton_->setCenter(close);
    });
}

void CorvaneCoinrailBindGuestUserViewController::updateSuggestionList(const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    suggestionList_ = CorvaneCoinrailEmailLoginViewController::suggestionsForText(text, suggestionSuffix_);
    suggestionTableView_->reloadData();
    suggestionTableView_->setHidden(suggestionList_.empty() ||
                                    (suggestionList_.size() == 1 && suggestionList_.front() == text));
}

void CorvaneCoinrailBindGuestUserViewController::updateSuggestionHeight() {
    const CGFloat h = usernameWrapperView_->frame().size.height;
    const size_t n = suggestionList_.size();
    CGRect frame = suggestionTableView_->frame();
    frame.size.height = n <= 2 ? static_cast<CGFloat>(n) * h : 2.5 * h;
    suggestionTableView_->setFrame(frame);
}

bool CorvaneCoinrailBindGuestUserViewController::textFieldShouldChangeCharactersInRange(
    const std::shared_ptr<UITextField>& field, NSRange range, const std::string& replacement) {
    if (field == usernameTextField_)
        updateSuggestionList(PlatformTextInput::replacing(field->text(), range, replacement).value_or(field->text()));
    updateSuggestionHeight();
    return true;
}

bool CorvaneCoinrailBindGuestUserViewController::textFieldShouldClear(const std::shared_ptr<UITextField>& field) {
    if (field == usernameTextField_) updateSuggestionList("");
    return true;
}

bool CorvaneCoinrailBindGuestUserViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>& field) {
    if (field == usernameTextField_)
        passwordTextField_->becomeFirstResponder();
    else
        field->resignFirstResponder();
    return true;
}

NSInteger CorvaneCoinrailBindGuestUserViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(suggestionList_.size());
}

CGFloat CorvaneCoinrailBindGuestUserViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return usernameWrapperView_->frame().size.height;
}

std::shared_ptr<UITableViewCell> CorvaneCoinrailBindGuestUserViewController::cellForRowAtIndexPath(
    UITableView& tableView, NSIndexPath indexPath) {
    auto cell = CorvaneCoinrailSuggestionTableViewCell::dequeueFromTableView(tableView);
    const auto row = static_cast<size_t>(indexPath.row);
    cell->usernameLabel()->setText(row < suggestionList_.size() ? suggestionList_[row] : std::string());
    return cell;
}

void CorvaneCoinrailBindGuestUserViewController::didSelectRowAtIndexPath(UITableView& tableView,
                                                                         NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    if (row < suggestionList_.size()) usernameTextField_->setText(suggestionList_[row]);
    suggestionTableView_->setHidden(true);
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void CorvaneCoinrailBindGuestUserViewController::backgroundTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    usernameTextField_->resignFirstResponder();
    passwordTextField_->resignFirstResponder();
}

void CorvaneCoinrailBindGuestUserViewController::bindPressed(const std::shared_ptr<UIButton>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    if (sender) sender->setEnabled(false);
    const std::string address = usernameTextField_->text();
    const std::string password = passwordTextField_->text();
    usernameTextField_->resignFirstResponder();
    passwordTextField_->resignFirstResponder();
    std::optional<std::string> problem;
    if (address.empty())
        problem = "请输入要绑定的澜庭邮箱";
    else if (address.find('@') == std::string::npos)
        problem = "请输入完整的帐号 如: " + address + "@" + kMailDomain;
    else if (password.empty())
        problem = "请输入登录密码";
    if (problem) {
        showErrorMessage(*problem, errorLabel_);
        if (sender) sender->setEnabled(true);
        return;
    }
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    std::weak_ptr<CorvaneCoinrailBindGuestUserViewController> weak = self<CorvaneCoinrailBindGuestUserViewController>();
    std::weak_ptr<UIButton> weakSender = sender;
    CorvaneCoinrailLoginModel::sharedModel()->bindGuestUser(
        address, password,
        [weak, weakSender](const std::shared_ptr<CorvaneCoinrailUser>& user) {
            if (const auto button = weakSender.lock()) button->setEnabled(true);
            ZUNProgressHUD::dismiss();
            CorvaneCoinrailScheduler::sharedInstance()->loginGame();
            const auto strong = weak.lock();
            if (strong) {
                if (const auto delegate = strong->delegate()) delegate->guestUserDidBind(user);
                strong->dismiss();
            }
            CorvaneCoinrailConfig::sharedInstance()->resetGuestGuideInfo();
        },
        [weak, weakSender, address](const std::string& message) {
            if (const auto button = weakSender.lock()) button->setEnabled(true);
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            strong->showErrorMessage(message, strong->errorLabel_);
            strong->usernameTextField_->setText(address);
        });
}

void CorvaneCoinrailBindGuestUserViewController::openWebPage(const std::string& url, const std::string& title,
                                                             const std::optional<std::string>& urlType) {
    if (gotoLoginWebViewControllerWithURLString(url, title, urlType) != CorvaneCoinrailRouteResult::Opened)
        showErrorMessage(kBindGuestUnavailable, errorLabel_);
}

void CorvaneCoinrailBindGuestUserViewController::registerPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!CorvaneCoinrailConfig::sharedInstance()->enablePassmereRegister) return;
    std::weak_ptr<CorvaneCoinrailBindGuestUserViewController> weak = self<CorvaneCoinrailBindGuestUserViewController>();
    CorvaneCoinrailLoginModel::sharedModel()->getRegisterURLString(
        true, false,
        [weak](const std::optional<std::string>& url) {
            const auto strong = weak.lock();
            if (!strong) return;
            if (!url || url->empty()) {
                strong->showErrorMessage(kBindGuestUnavailable, strong->errorLabel_);
                return;
            }
            // The page's address carries the guest's session: only its masked form is logged.
            if (CorvaneCoinrailLog::debugMode())
                CorvaneCoinrailLog::debug("register url is " + CorvaneCoinrailMaskedURLForLog(*url));
            strong->openWebPage(*url, "快速注册", std::string("register"));
        },
        [weak](const std::string& message) {
            if (const auto strong = weak.lock()) strong->showErrorMessage(message, strong->errorLabel_);
        });
}

void CorvaneCoinrailBindGuestUserViewController::forgetPassword() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto url = CorvaneCoinrailEmailLoginViewController::forgetPasswordURLString();
    if (!url) {
        showErrorMessage(kBindGuestUnavailable, errorLabel_);
        return;
    }
    openWebPage(*url, "忘记密码", std::nullopt);
}

void CorvaneCoinrailBindGuestUserViewController::backButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    NSNotificationCenter::defaultCenter()->postNotificationName(CorvaneCoinrailScheduler::kDialogDismissNotification);
    const auto presenter = presentingViewController();
    if (presenter) presenter->dismissViewControllerAnimated(false, nullptr);
}

void CorvaneCoinrailBindGuestUserViewController::cancelAndDismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    if (dismissBlock_) dismissBlock_();
    dismiss();
}
