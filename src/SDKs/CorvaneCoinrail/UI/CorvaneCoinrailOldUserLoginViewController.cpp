#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailOldUserLoginViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringCompare.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNewUserLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailSuggestionTableViewCell.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboLoginModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr CGFloat kOldUserPanelWidth = 290;
constexpr CGFloat kOldUserPanelHeight = 240;
constexpr CGFloat kOldUserWrapperHeight = 40;

std::string oldUserLoginRecordType(const Json& record) {
    if (!record.is_object()) return {};
    const auto type = record.find("type");
    return type != record.end() && type->is_string() ? type->get<std::string>() : std::string();
}

// The name as the player sees it: a mobile account by its phone number.
std::string oldUserLoginDisplayName(const std::string& name, const Json& record) {
    if (oldUserLoginRecordType(record) == "mobile")
        return CorvaneCoinrailUtils::phoneNumberFromYdAccount(name).value_or(name);
    return name;
}

}  // namespace

void CorvaneCoinrailOldUserLoginViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    loginTypeIconNames = {{"guest", "CorvaneCoinrail.bundle/icon-guest.png"},
                          {"sinaweibo", "CorvaneCoinrail.bundle/icon-sina"},
                          {"mobile", "CorvaneCoinrail.bundle/icon-mobile"},
                          {"corvane", "CorvaneCoinrail.bundle/icon-yi-red.png"}};
    model = CorvaneCoinrailLoginModel::sharedModel();
    setupViews();
}

void CorvaneCoinrailOldUserLoginViewController::setupViews() {
    const auto root = view();
    const auto me = self<CorvaneCoinrailOldUserLoginViewController>();
    std::weak_ptr<CorvaneCoinrailOldUserLoginViewController> weak = me;
    const auto button = [&](CGRect frame, const std::optional<std::string>& title,
                            void (CorvaneCoinrailOldUserLoginViewController::*action)(), const char* id) {
        auto b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->setFrame(frame);
        if (title) {
            b->setTitle(*title, UIControlStateNormal);
            b->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        }
        b->addTarget(
            nullptr,
            [weak, action](const std::shared_ptr<UIControl>&) {
                if (const auto strong = weak.lock()) ((*strong).*action)();
            },
            UIControlEventTouchUpInside, id);
        return b;
    };

    addCardPanel(kOldUserPanelWidth, kOldUserPanelHeight);

    titleImageView = std::make_shared<UIImageView>(CGRectMake(95, 10, 100, 36));
    titleImageView->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/logo.png"));
    contentView->addSubview(titleImageView);
    backButton = button(CGRectMake(5, 5, 36, 36), std::nullopt,
                        &CorvaneCoinrailOldUserLoginViewController::backAndCancel, "backAndCancel");
    backButton->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon_back.png"), UIControlStateNormal);
    contentView->addSubview(backButton);

    usernameWrapperView = std::make_shared<UIView>(CGRectMake(15, 60, 260, kOldUserWrapperHeight));
    usernameIcon = std::make_shared<UIImageView>(CGRectMake(8, 10, 20, 20));
    usernameTextField = std::make_shared<UITextField>(CGRectMake(36, 0, 184, kOldUserWrapperHeight));
    showTableViewButton = button(CGRectMake(220, 0, 40, kOldUserWrapperHeight), std::nullopt,
                                 &CorvaneCoinrailOldUserLoginViewController::pressShowTVButton, "pressShowTVButton");
    showTableViewButton->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon-arrow-down.png"),
                                  UIControlStateNormal);
    usernameWrapperView->addSubview(usernameIcon);
    usernameWrapperView->addSubview(usernameTextField);
    usernameWrapperView->addSubview(showTableViewButton);
    contentView->addSubview(usernameWrapperView);

    loginButton = button(CGRectMake(15, 120, 260, kOldUserWrapperHeight), std::string("登录"),
                         &CorvaneCoinrailOldUserLoginViewController::loginPressed, "loginPressed");
    loginButton->setBackgroundImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/btn-login.png"),
                                    UIControlStateNormal);
    contentView->addSubview(loginButton);
    splitView = std::make_shared<UIView>(CGRectMake(15, 175, 260, 1));
    contentView->addSubview(splitView);
    otherAccountButton = button(CGRectMake(15, 185, 260, 40), std::string("使用其他帐号登录"),
                                &CorvaneCoinrailOldUserLoginViewController::loginByOtherAccount, "loginByOtherAccount");
    otherAccountButton->setTitleColor(CorvaneCoinrailTheme::grayColor(), UIControlStateNormal);
    contentView->addSubview(otherAccountButton);

    closeButton = button(CGRectMake(0, 0, 30, 30), std::nullopt,
                         &CorvaneCoinrailOldUserLoginViewController::cancelAndDismiss, "cancelAndDismiss");
    closeButton->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon-close.png"), UIControlStateNormal);
    closeButton->setHidden(true);
    root->addSubview(closeButton);

    CorvaneCoinrailTheme::renderTextFieldWrapperView(usernameWrapperView);
    CorvaneCoinrailTheme::sharedInstance()->renderSplitLine(splitView);
    usernameTextField->setDelegate(me);

    // The current account, else (none, or no longer saved) the last of the list.
    std::optional<std::string> first = model->currentUsername();
    const auto names = sortedAccountNames();
    if (!first || std::find(names.begin(), names.end(), *first) == names.end())
        first = names.empty() ? std::nullopt : std::optional<std::string>(names.back());
    updateUsernameTextFieldAndTitle(first);
    backButton->setHidden(true);

    usersTableView = addDropDownList(usernameWrapperView, calculateUserTableViewHeight());
    showTableViewButton->setHidden(sortedAccountNames().empty());
}

void CorvaneCoinrailOldUserLoginViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    // Back to the SDK screen that opened this login, when one did.
    const auto navigation = navigationController();
    const auto presenter = navigation ? navigation->presentingViewController() : nullptr;
    backButton->setHidden(!std::dynamic_pointer_cast<CorvaneCoinrailNavigationController>(presenter));
    placeCloseButton(closeButton, contentView);
}

std::vector<std::string> CorvaneCoinrailOldUserLoginViewController::sortedAccountNames() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::string> names;
    const Json accounts = CorvaneCoinrailLoginModel::sharedModel()->getAllUserLoginInfo();
    if (accounts.is_object())
        for (auto it = accounts.begin(); it != accounts.end(); ++it) names.push_back(it.key());
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return compare(a, b, NSCaseInsensitiveSearch) == NSOrderedAscending;
    });
    return names;
}

void CorvaneCoinrailOldUserLoginViewController::updateUsernameTextFieldAndTitle(
    const std::optional<std::string>& username) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!username) return;
    const Json accounts = CorvaneCoinrailLoginModel::sharedModel()->getAllUserLoginInfo();
    if (!accounts.is_object() || !accounts.contains(*username)) return;
    const Json& record = accounts[*username];
    usernameTextField->setText(oldUserLoginDisplayName(*username, record));
    const auto icon = loginTypeIconNames.find(oldUserLoginRecordType(record));
    usernameIconName = icon != loginTypeIconNames.end() ? icon->second : std::string();
    usernameIcon->setImage(usernameIconName.empty() ? nullptr : CorvaneCoinrailTheme::image(usernameIconName));
}

CGFloat CorvaneCoinrailOldUserLoginViewController::calculateUserTableViewHeight() const {
    ZUN_ASSERT_MAIN_THREAD();
    return dropDownListHeight(sortedAccountNames().size(), usernameWrapperView->frame().size.height);
}

void CorvaneCoinrailOldUserLoginViewController::updateUserTextFieldAndTable() {
    ZUN_ASSERT_MAIN_THREAD();
    CGRect frame = usersTableView->frame();
    frame.size.height = calculateUserTableViewHeight();
    usersTableView->setFrame(frame);
    usersTableView->reloadData();
    const auto names = sortedAccountNames();
    if (!names.empty()) updateUsernameTextFieldAndTitle(names.front());
    if (names.empty()) {
        usersTableView->setHidden(true);
        showTableViewButton->setHidden(true);
        gotoLoginViewControllerFromViewController(self<UIViewController>());
    }
}

NSInteger CorvaneCoinrailOldUserLoginViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    const auto count = sortedAccountNames().size();
    if (count == 0) usersTableView->setHidden(true);
    return static_cast<NSInteger>(count);
}

std::shared_ptr<UITableViewCell> CorvaneCoinrailOldUserLoginViewController::cellForRowAtIndexPath(
    UITableView& table, NSIndexPath indexPath) {
    auto cell = CorvaneCoinrailSuggestionTableViewCell::dequeueFromTableView(table);
    const auto names = sortedAccountNames();
    const auto row = static_cast<size_t>(indexPath.row);
    const Json accounts = CorvaneCoinrailLoginModel::sharedModel()->getAllUserLoginInfo();
    cell->usernameLabel()->setText(row < names.size() ? oldUserLoginDisplayName(names[row], accounts[names[row]])
                                                      : std::string());
    auto remove = std::dynamic_pointer_cast<UIButton>(cell->accessoryView());
    if (!remove) {
        remove = UIButton::buttonWithType(UIButtonTypeCustom);
        remove->setFrame(CGRectMake(0, 0, 30, 30));
        remove->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/icon-delete.png"), UIControlStateNormal);
        std::weak_ptr<CorvaneCoinrailOldUserLoginViewController> weak =
            self<CorvaneCoinrailOldUserLoginViewController>();
        remove->addTarget(nullptr, bindWeak(weak, &CorvaneCoinrailOldUserLoginViewController::deleteUserInfo),
                          UIControlEventTouchUpInside, "deleteUserInfo");
        cell->setAccessoryView(remove);
    }
    remove->setTag(indexPath.row);
    return cell;
}

void CorvaneCoinrailOldUserLoginViewController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    const auto names = sortedAccountNames();
    const auto row = static_cast<size_t>(indexPath.row);
    updateUsernameTextFieldAndTitle(row < names.size() ? names[row] : std::string());
    usersTableView->setHidden(true);
    table.deselectRowAtIndexPath(indexPath, true);
}

void CorvaneCoinrailOldUserLoginViewController::deleteUserInfo(const std::shared_ptr<UIControl>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto names = sortedAccountNames();
    const auto index = sender ? sender->tag() : -1;
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return;
    model->removeLogin(names[static_cast<size_t>(index)]);
    updateUserTextFieldAndTable();
}

void CorvaneCoinrailOldUserLoginViewController::pressShowTVButton() {
    ZUN_ASSERT_MAIN_THREAD();
    usersTableView->setHidden(!usersTableView->isHidden());
}

void CorvaneCoinrailOldUserLoginViewController::backgroundTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    usersTableView->setHidden(true);
}

void CorvaneCoinrailOldUserLoginViewController::showHUD() {
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
}

void CorvaneCoinrailOldUserLoginViewController::loginPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    const Json accounts = model->getAllUserLoginInfo();
    if (!accounts.is_object()) return;
    std::string name = usernameTextField->text();
    if (!accounts.contains(name)) {
        name = CorvaneCoinrailUtils::ydAccountFromPhoneNumber(name);
        if (!accounts.contains(name)) return;
    }
    const std::string type = oldUserLoginRecordType(accounts[name]);
    showHUD();
    std::weak_ptr<CorvaneCoinrailOldUserLoginViewController> weak = self<CorvaneCoinrailOldUserLoginViewController>();
    const auto scheduler = CorvaneCoinrailScheduler::sharedInstance();

    if (type == "mobile") {
        scheduler->setCurrentOperatingPhoneNumber(CorvaneCoinrailUtils::phoneNumberFromYdAccount(name));
        model->mobileCheckToken(
            name,
            [weak, name](const std::shared_ptr<CorvaneCoinrailUser>&, bool needSDKLogin) {
                ZUNProgressHUD::dismiss();
                const auto strong = weak.lock();
                if (!strong) return;
                if (!needSDKLogin) {
                    strong->finishMobileLogin();
                    return;
                }
                strong->model->mobileLoginSDKServer(
                    name, bindWeak(weak, &CorvaneCoinrailOldUserLoginViewController::finishMobileLogin),
                    [weak](long code, const std::string& message) {
                        const auto again = weak.lock();
                        if (!again) return;
                        if (!CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(
                                code, again->self<UIViewController>()))
                            CorvaneCoinrailCommon::showErrorMsgInProgressHUD(message);
                    });
            },
            [weak](long code, const std::string& message) {
                ZUNProgressHUD::dismiss();
                const auto strong = weak.lock();
                if (!strong) return;
                if (!CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(
                        code, strong->self<UIViewController>()))
                    strong->showErrorMsgInHUD(message);
            });
        return;
    }

    model->checkTokenFromServer(
        name,
        [weak, type](const std::shared_ptr<CorvaneCoinrailUser>&) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            if (type == "guest" && CorvaneCoinrailConfig::sharedInstance()->isGuestNeedBind()) {
                const auto leave = bindWeak(weak, &CorvaneCoinrailOldUserLoginViewController::leaveForGameLogin);
                CorvaneCoinrailCommon::guideForGuestLoginFromViewController(strong->self<UIViewController>(), leave,
                                                                            leave);
                return;
            }
            strong->leaveForGameLogin();
        },
        [weak, type, name](long code, const std::string& message) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            if (code != 1306) {
                strong->showErrorMessage(message, nullptr);
                return;
            }
            if (type == "corvane") {
                strong->gotoNewUserLoginViewController(message, name);
            } else if (type == "sinaweibo") {
                strong->showHUD();
                CorvaneCoinrailWeiboLoginModel::sharedModel()->sinaWeiboLogin(
                    [weak](const std::shared_ptr<CorvaneCoinrailUser>&) {
                        ZUNProgressHUD::dismiss();
                        if (const auto again = weak.lock()) again->leaveForGameLogin();
                    },
                    [weak](const std::string& failure) {
                        ZUNProgressHUD::dismiss();
                        CorvaneCoinrailLog::debug("weibo login failed: " + failure);
                        if (const auto again = weak.lock()) again->showErrorMsgInHUD(failure);
                    });
            } else {
                strong->updateUserTextFieldAndTable();
                strong->showErrorMessage(message, nullptr);
            }
        });
}

void CorvaneCoinrailOldUserLoginViewController::finishMobileLogin() {
    std::weak_ptr<CorvaneCoinrailOldUserLoginViewController> weak = self<CorvaneCoinrailOldUserLoginViewController>();
    CorvaneCoinrailAccountData::sharedInstance()->checkTimeAndUpdateVerifyStatus(
        [weak] {
            const auto strong = weak.lock();
            if (!strong) return;
            if (CorvaneCoinrailScheduler::sharedInstance()->presentGuideFromViewController(
                    strong->self<UIViewController>()))
                return;
            strong->leaveForGameLogin();
        },
        [weak](long code, std::string message) {
            const auto strong = weak.lock();
            if (!strong) return;
            if (!CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(
                    code, strong->self<UIViewController>()))
                CorvaneCoinrailCommon::showErrorMsgInProgressHUD(message);
        });
}

void CorvaneCoinrailOldUserLoginViewController::leaveForGameLogin() {
    CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss = 1;
    // The scheduler finishes the game login once the dialog has gone: it
    // hears that from "DialogDismiss".
    dismissStack();
}

CorvaneCoinrailRouteResult CorvaneCoinrailOldUserLoginViewController::gotoNewUserLoginViewController(
    const std::optional<std::string>& message, const std::optional<std::string>& username) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (!navigation) return CorvaneCoinrailRouteResult::Refused;
    Json routeParams{{"hasBackButton", true}};
    if (message) routeParams["errorMessageFromPreviousView"] = *message;
    if (username) routeParams["defaultUsername"] = *username;
    const std::string className = CorvaneCoinrailNewUserLoginViewController::kClassName;
    const auto screen =
        CorvaneCoinrailScreenRegistry::make(className, CorvaneCoinrailNibName(className), routeParams, 0);
    if (!screen) return CorvaneCoinrailRouteResult::NotAvailable;
    if (const auto base = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(screen))
        base->setDelegate(delegate());
    navigation->pushViewController(screen, false);
    return CorvaneCoinrailRouteResult::Opened;
}

void CorvaneCoinrailOldUserLoginViewController::loginByOtherAccount() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    if (!(config->enableSinaWeiboLogin || config->enableLumoLogin || config->enableGuestLogin ||
          config->enableMobileLogin)) {
        gotoNewUserLoginViewController(std::nullopt, std::nullopt);
        return;
    }
    const auto navigation = navigationController();
    if (!navigation) return;
    const std::string className = "CorvaneCoinrailMainLoginViewController";
    const auto screen = CorvaneCoinrailScreenRegistry::make(className, CorvaneCoinrailNibName(className),
                                                            Json{{"hasBackButton", true}}, 0);
    if (!screen) return;  // not registered: the registry logged it
    if (const auto base = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(screen))
        base->setDelegate(delegate());
    navigation->pushViewController(screen, false);
}

void CorvaneCoinrailOldUserLoginViewController::cancelAndDismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}

void CorvaneCoinrailOldUserLoginViewController::backAndCancel() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (const auto presenter = navigation ? navigation->presentingViewController() : nullptr)
        presenter->dismissViewControllerAnimated(true, nullptr);
}
