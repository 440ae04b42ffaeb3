#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListCell.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListManager.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListMoreUserCell.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/UIAlertView+Block.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboLoginModel.h"

namespace {

bool accountListIsIOS7OrLater() {
    return PlatformDevice::compareSystemVersion("7.0") != NSOrderedAscending;
}

std::shared_ptr<UIBarButtonItem> accountListFixedSpace(CGFloat width) {
    auto space = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
    space->setWidth(accountListIsIOS7OrLater() ? width : 0);
    return space;
}

// A cell of the identifier, registered on first use in the table.
template <typename Cell>
std::shared_ptr<Cell> accountListDequeue(UITableView& table) {
    auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier));
    if (cell) return cell;
    table.registerClass<Cell>(Cell::kReuseIdentifier);
    return std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier));
}

}  // namespace

const char* CorvaneCoinrailAccountListViewController::loginEntryRoute() {
    return CorvaneCoinrailConfig::sharedInstance()->onlySupportPassmere() ? "emailLogin" : "loginChannel";
}

void CorvaneCoinrailAccountListViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    accountList_ = std::make_shared<CorvaneCoinrailAccountListManager>();
    model_ = CorvaneCoinrailLoginModel::sharedModel();
    const auto me = self<CorvaneCoinrailAccountListViewController>();
    std::weak_ptr<CorvaneCoinrailAccountListViewController> weak = me;
    const auto root = view();

    accountListTableView_ = std::make_shared<UITableView>(CGRectMake(0, 10, root->bounds().size.width, 0));
    accountListTableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    accountListTableView_->setDataSource(me);
    accountListTableView_->setDelegate(me);
    accountListTableView_->setTableFooterView(std::make_shared<UIView>());
    accountListTableView_->setSeparatorStyle(0);
    root->addSubview(accountListTableView_);
    managementStatus_ = false;
    splitLine_ = std::make_shared<UIView>(CGRectMake(0, 0, accountListTableView_->frame().size.width, 1));
    splitLine_->setBackgroundColor(CorvaneCoinrailTheme::sharedInstance()->splitLineColor);
    root->addSubview(splitLine_);

    setTitle(std::string("帐号选择"));
    const auto theme = CorvaneCoinrailTheme::sharedInstance();
    theme->renderNavigationController(me);
    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setFrame(CGRectMake(0, 0, 44, 44));
    closeButton_->setImage(CorvaneCoinrailTheme::image(theme->backgroundImageNameOfCancelButtonInNavigationBar()),
                           UIControlStateNormal);
    closeButton_->imageView()->setContentMode(UIViewContentModeTop);
    closeButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    CorvaneCoinrailAddScreenAction(closeButton_, me, &CorvaneCoinrailAccountListViewController::close,
                                   UIControlEventTouchUpInside, "close");
    navigationItem()->setLeftBarButtonItems(
        {accountListFixedSpace(-3), UIBarButtonItem::initWithCustomView(closeButton_)});

    manageButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    manageButton_->setFrame(CGRectMake(5, 0, 44, 44));
    manageButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    manageButton_->setTitle(std::string("管理"), UIControlStateNormal);
    manageButton_->setTitleColor(CorvaneCoinrailTheme::colour(theme->themeConfig()->fontColorForNavigationBar),
                                 UIControlStateNormal);
    manageButton_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    manageButton_->addTarget(me, bindWeak(weak, &CorvaneCoinrailAccountListViewController::manageAccount),
                             UIControlEventTouchUpInside, "manageAccount:");
    navigationItem()->setRightBarButtonItems(
        {accountListFixedSpace(-2), UIBarButtonItem::initWithCustomView(manageButton_)});
    updateTableViewFrame();
}

void CorvaneCoinrailAccountListViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    if (routeType != 1 || !accountListIsIOS7OrLater()) return;
    if (const auto navigation = navigationController())
        navigation->interactivePopGestureRecognizer()->setEnabled(false);
}

void CorvaneCoinrailAccountListViewController::viewDidLayoutSubviews() {
    CorvaneCoinrailBaseViewController::viewDidLayoutSubviews();
    updateTableViewFrame();
}

void CorvaneCoinrailAccountListViewController::updateTableViewFrame() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!accountListTableView_ || !accountList_) return;
    CGRect frame = accountListTableView_->frame();
    CGFloat height = CorvaneCoinrailAccountListCell::kHeight * static_cast<CGFloat>(accountList_->count());
    if (!managementStatus_) height += CorvaneCoinrailAccountListMoreUserCell::kHeight;
    accountListTableView_->setScrollEnabled(false);
    const CGFloat viewHeight = view()->bounds().size.height;
    if (frame.origin.y + height >= viewHeight) {
        accountListTableView_->setScrollEnabled(true);
        height = viewHeight - frame.origin.y - 10;
    }
    frame.size.height = height;
    accountListTableView_->setFrame(frame);
    if (splitLine_)
        splitLine_->setFrame(CGRectMake(frame.origin.x, frame.origin.y + frame.size.height - 1, frame.size.width, 1));
}

void CorvaneCoinrailAccountListViewController::reloadList() {
    accountListTableView_->reloadData();
}

void CorvaneCoinrailAccountListViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}

void CorvaneCoinrailAccountListViewController::manageAccount() {
    ZUN_ASSERT_MAIN_THREAD();
    if (accountList_->inLoginMode()) return;
    UIView::animateWithDuration(0.2, [this] {
        if (manageButton_->currentTitle() == std::optional<std::string>("管理")) {
            managementStatus_ = true;
            accountList_->setManageMode(true);
            manageButton_->setTitle(std::string("取消"), UIControlStateNormal);
            setTitle(std::string("帐号管理"));
            closeButton_->setHidden(true);
        } else {
            managementStatus_ = false;
            accountList_->setManageMode(false);
            manageButton_->setTitle(std::string("管理"), UIControlStateNormal);
            setTitle(std::string("帐号选择"));
            closeButton_->setHidden(false);
        }
    });
    updateTableViewFrame();
    reloadList();
}

void CorvaneCoinrailAccountListViewController::deleteUser(NSInteger row) {
    ZUN_ASSERT_MAIN_THREAD();
    if (row < 0 || static_cast<size_t>(row) >= accountList_->count()) return;
    const std::string name = CorvaneCoinrail_text(accountList_->userArray()[row], "username").value_or("");
    std::weak_ptr<CorvaneCoinrailAccountListViewController> weak = self<CorvaneCoinrailAccountListViewController>();
    showWithTitle(std::string("提示"), "是否确认将帐号" + name + "删除？", std::string("取消"), {"删除"},
                  [weak, name](const std::shared_ptr<UIAlertView>&, long index) {
                      const auto strong = weak.lock();
                      if (!strong || index != 1) return;
                      // Rows may have moved under the alert: the named account goes.
                      const auto& entries = strong->accountList_->userArray();
                      size_t row = 0;
                      while (row < entries.size() && CorvaneCoinrail_text(entries[row], "username") != name) ++row;
                      if (row == entries.size()) return;
                      strong->accountList_->removeUserAtIndex(row);
                      if (strong->accountList_->count() > 0) {
                          strong->reloadList();
                          strong->updateTableViewFrame();
                          return;
                      }
                      auto presenter = strong->presentingViewController();
                      if (!presenter)
                          presenter = std::dynamic_pointer_cast<UIViewController>(
                              CorvaneCoinrailConfig::sharedInstance()->rootViewController.lock());
                      if (!presenter) {
                          CorvaneCoinrailLog::debug("no presenter to close the account list");
                          return;
                      }
                      std::weak_ptr<UIViewController> weakPresenter = presenter;
                      presenter->dismissViewControllerAnimated(true, [weakPresenter] {
                          if (const auto from = weakPresenter.lock())
                              CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(
                                  std::string(loginEntryRoute()), from, Json::object(), 1);
                      });
                  });
}

NSInteger CorvaneCoinrailAccountListViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(accountList_->count()) + (managementStatus_ ? 0 : 1);
}

CGFloat CorvaneCoinrailAccountListViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return static_cast<size_t>(indexPath.row) < accountList_->count() ? CorvaneCoinrailAccountListCell::kHeight
                                                                      : CorvaneCoinrailAccountListMoreUserCell::kHeight;
}

std::shared_ptr<UITableViewCell> CorvaneCoinrailAccountListViewController::cellForRowAtIndexPath(
    UITableView& tableView, NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= accountList_->count()) return accountListDequeue<CorvaneCoinrailAccountListMoreUserCell>(tableView);
    auto cell = accountListDequeue<CorvaneCoinrailAccountListCell>(tableView);
    const Json& entry = accountList_->userArray()[row];
    cell->renderCellWithInfo(entry);
    const auto button = cell->deleteButton();
    button->setTag(indexPath.row);
    button->removeTarget(shared_from_this(), UIControlEventTouchUpInside, "deleteUser:");
    std::weak_ptr<CorvaneCoinrailAccountListViewController> weak = self<CorvaneCoinrailAccountListViewController>();
    std::weak_ptr<UIButton> weakButton = button;
    button->addTarget(
        shared_from_this(),
        [weak, weakButton](const std::shared_ptr<UIControl>&) {
            const auto strong = weak.lock();
            const auto sender = weakButton.lock();
            if (strong && sender) strong->deleteUser(sender->tag());
        },
        UIControlEventTouchUpInside, "deleteUser:");
    const bool managing = CorvaneCoinrail_bool(entry, "manageMode");
    cell->setSelectionStyle(managing ? UITableViewCellSelectionStyleNone : UITableViewCellSelectionStyleDefault);
    return cell;
}

bool CorvaneCoinrailAccountListViewController::shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    return row >= accountList_->count() || !CorvaneCoinrail_bool(accountList_->userArray()[row], "manageMode");
}

void CorvaneCoinrailAccountListViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= accountList_->count()) {
        CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(std::string(loginEntryRoute()),
                                                                         self<UIViewController>(), Json::object(), 0);
        tableView.deselectRowAtIndexPath(indexPath, false);
        return;
    }
    if (!accountList_->inManageMode() && !accountList_->inLoginMode()) loginWithRow(row);
    tableView.deselectRowAtIndexPath(indexPath, false);
}

void CorvaneCoinrailAccountListViewController::loginWithRow(size_t row) {
    const std::string name = CorvaneCoinrail_text(accountList_->userArray()[row], "username").value_or("");
    accountList_->setLoginMode(true, row);
    reloadList();
    accountListTableView_->setAllowsSelection(false);
    const std::string type =
        CorvaneCoinrail_text(CorvaneCoinrail_member(model_->getAllUserLoginInfo(), name), "type").value_or("");
    std::weak_ptr<CorvaneCoinrailAccountListViewController> weak = self<CorvaneCoinrailAccountListViewController>();
    if (type == "mobile") {
        CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(
            CorvaneCoinrailUtils::phoneNumberFromYdAccount(name));
        auto failed = [weak, row](long code, const std::string& message) {
            const auto strong = weak.lock();
            if (!strong) return;
            strong->loginFailedAtRow(row);
            if (!CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(code, strong))
                strong->promptErrorMsg(message);
        };
        auto succeeded = [weak, row](const std::shared_ptr<CorvaneCoinrailUser>& user) {
            if (const auto strong = weak.lock()) strong->checkTokenSuccWithUser(user, row);
        };
        const auto model = model_;
        model_->mobileCheckToken(
            name,
            [model, name, succeeded, failed](const std::shared_ptr<CorvaneCoinrailUser>& user, bool needSDKLogin) {
                if (!needSDKLogin) {
                    succeeded(user);
                    return;
                }
                model->mobileLoginSDKServer(name, succeeded, failed);
            },
            failed);
        return;
    }
    model_->checkTokenFromServer(
        name,
        [weak, row](const std::shared_ptr<CorvaneCoinrailUser>& user) {
            if (const auto strong = weak.lock()) strong->checkTokenSuccWithUser(user, row);
        },
        [weak, row, name, type](long code, const std::string& message) {
            const auto strong = weak.lock();
            if (!strong) return;
            strong->loginFailedAtRow(row);
            if (code != 1306) {
                strong->showErrorMessage(message, nullptr);
                return;
            }
            if (type == "corvane") {
                std::weak_ptr<CorvaneCoinrailAccountListViewController> again = strong;
                showWithTitle(std::string("提示"), std::string("用户登录已失效，请重新登录"), std::string("取消"),
                              {"登录"}, [again, name](const std::shared_ptr<UIAlertView>&, long index) {
                                  const auto screen = again.lock();
                                  if (!screen || index != 1) return;
                                  CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(
                                      std::string("emailLogin"), screen, Json{{"username", name}}, 0);
                              });
            } else if (type == "sinaweibo") {
                std::weak_ptr<CorvaneCoinrailAccountListViewController> again = strong;
                CorvaneCoinrailWeiboLoginModel::sharedModel()->sinaWeiboLogin(
                    bindWeak(again, &CorvaneCoinrailAccountListViewController::loginSuccessWithUser),
                    [again](const std::string& failure) {
                        if (CorvaneCoinrailLog::debugMode())
                            CorvaneCoinrailLog::debug("weibo login failed: " + failure);
                        if (const auto screen = again.lock()) screen->promptErrorMsg(failure);
                    });
            } else {
                strong->promptErrorMsg(message);
            }
        });
}

void CorvaneCoinrailAccountListViewController::loginFailedAtRow(size_t row) {
    accountListTableView_->setAllowsSelection(true);
    accountList_->setLoginMode(false, row);
    reloadList();
}

void CorvaneCoinrailAccountListViewController::checkTokenSuccWithUser(const std::shared_ptr<CorvaneCoinrailUser>& user,
                                                                      size_t row) {
    accountList_->setLoginMode(false, row);
    reloadList();
    std::weak_ptr<CorvaneCoinrailAccountListViewController> weak = self<CorvaneCoinrailAccountListViewController>();
    NSTimer::scheduledTimerWithTimeInterval(
        0.3, false, bindWeak(weak, &CorvaneCoinrailAccountListViewController::handleTimer, user));
}

void CorvaneCoinrailAccountListViewController::handleTimer(const std::shared_ptr<CorvaneCoinrailUser>& user) {
    accountListTableView_->setAllowsSelection(true);
    loginSuccessWithUser(user);
}
