#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMobileAccountManagerViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentViews.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailGridView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/UIAlertView+Block.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserCenterViews.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserManageTableViewCell.h"

namespace {

Json accountManagerRow(const char* type, const char* title, const char* image) {
    return Json{{"type", type}, {"title", title}, {"imageName", image}, {"stat", 0}, {"tip", ""}, {"enabled", 0}};
}

}  // namespace

void CorvaneCoinrailMobileAccountManagerViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    const auto root = view();
    root->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
    const CGFloat w = root->bounds().size.width;
    mavenWrapperView = std::make_shared<UIView>(CGRectMake(0, 0, w, 90));
    accountLabel = std::make_shared<UILabel>(CGRectMake(15, 35, w - 30, 20));
    accountLabel->setFont(UIFont::systemFontOfSize(15));
    mavenWrapperView->addSubview(accountLabel);
    root->addSubview(mavenWrapperView);
    const bool landscapeNib = nibName.size() >= 4 && nibName.compare(nibName.size() - 4, 4, "-lan") == 0;
    if (landscapeNib) {
        gridView = std::make_shared<CorvaneCoinrailGridView>(CGRectMake(15, 100, w - 30, 0));
        root->addSubview(gridView);
    } else {
        manageTableView = std::make_shared<UITableView>(CGRectMake(15, 100, w - 30, 0));
        root->addSubview(manageTableView);
    }
    initEntryInfo();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    isGuestUser = CorvaneCoinrail_text(CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo(),
                                       "userType") == std::optional<std::string>("guest");
}

void CorvaneCoinrailMobileAccountManagerViewController::initEntryInfo() {
    ZUN_ASSERT_MAIN_THREAD();
    entrys = {accountManagerRow("password", "设置密码", "CorvaneCoinrail.bundle/mobile-manager-entry-password.png"),
              accountManagerRow("email", "密保邮箱", "CorvaneCoinrail.bundle/mobile-manager-entry-email.png"),
              accountManagerRow("security_center", "安全中心", "CorvaneCoinrail.bundle/mobile-manager-entry-secu.png")};
    entrys[1]["email"] = "";
    std::weak_ptr<CorvaneCoinrailMobileAccountManagerViewController> weak =
        self<CorvaneCoinrailMobileAccountManagerViewController>();
    updateEntryInfoSucc(bindWeak(weak, &CorvaneCoinrailMobileAccountManagerViewController::refreshLayout), nullptr);
}

Json* CorvaneCoinrailMobileAccountManagerViewController::entryOfType(const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    for (auto& entry : entrys)
        if (CorvaneCoinrail_text(entry, "type") == type) return &entry;
    return nullptr;
}

void CorvaneCoinrailMobileAccountManagerViewController::refreshLayout() {
    ZUN_ASSERT_MAIN_THREAD();
    if (manageTableView)
        manageTableView->reloadData();
    else
        setupGridView();
}

void CorvaneCoinrailMobileAccountManagerViewController::updateEntryInfoSucc(
    std::function<void()> success, std::function<void(long, const std::string&)> failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    std::weak_ptr<CorvaneCoinrailMobileAccountManagerViewController> weak =
        self<CorvaneCoinrailMobileAccountManagerViewController>();
    model->mobileQueryAccountStats(
        model->currentUsername().value_or(""),
        [weak, success](const Json& state) {
            const auto strong = weak.lock();
            if (!strong) return;
            if (Json* password = strong->entryOfType("password")) {
                if (CorvaneCoinrail_bool(state, "passSet")) {
                    (*password)["title"] = "修改密码";
                    (*password)["tip"] = "已设置";
                    (*password)["stat"] = 2;
                } else {
                    (*password)["tip"] = "未设置";
                    (*password)["stat"] = 1;
                }
            }
            if (Json* email = strong->entryOfType("email")) {
                const Json secure = CorvaneCoinrail_member(state, "secuEmail");
                if (CorvaneCoinrail_bool(secure, "active")) {
                    (*email)["tip"] = "已绑定";
                    (*email)["stat"] = 2;
                    (*email)["email"] = CorvaneCoinrail_text(secure, "email").value_or("");
                } else {
                    (*email)["tip"] = "未绑定";
                    (*email)["stat"] = 1;
                }
            }
            if (success) success();
        },
        [failure](long code, const std::string& message) {
            if (code == 411) {
                CorvaneCoinrailCommon::handleTokenInvalid();
                return;
            }
            if (failure) failure(code, message);
        });
}

void CorvaneCoinrailMobileAccountManagerViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    setupViews();
    if (coverView) {
        coverView->removeFromSuperview();
        coverView = nullptr;
    }
    std::weak_ptr<CorvaneCoinrailMobileAccountManagerViewController> weak =
        self<CorvaneCoinrailMobileAccountManagerViewController>();
    const auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this, CorvaneCoinrailScheduler::kDialogDismissNotification);
    center->addObserver(weak, bindWeak(weak, &CorvaneCoinrailMobileAccountManagerViewController::handleDialogDismiss),
                        CorvaneCoinrailScheduler::kDialogDismissNotification);
}

void CorvaneCoinrailMobileAccountManagerViewController::viewWillDisappear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillDisappear(animated);
    NSNotificationCenter::defaultCenter()->removeObserver(this, CorvaneCoinrailScheduler::kDialogDismissNotification);
}

void CorvaneCoinrailMobileAccountManagerViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    CorvaneCoinrailTracer::sharedInstance()->logLoginMvnxPage("user_index");
}

void CorvaneCoinrailMobileAccountManagerViewController::setupNavBar() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto me = self<CorvaneCoinrailMobileAccountManagerViewController>();
    std::weak_ptr<CorvaneCoinrailMobileAccountManagerViewController> weak = me;
    CorvaneCoinrailRenderPaymentBar(me, "澜庭用户中心", [weak] {
        const auto strong = weak.lock();
        if (!strong) return;
        if (const auto navigation = strong->navigationController()) navigation->popViewControllerAnimated(true);
    });
    if (isGuestUser) return;
    CorvaneCoinrailRenderSwitchAccountButton(
        me, bindWeak(weak, &CorvaneCoinrailMobileAccountManagerViewController::accountButtonPressed),
        UIControlEventTouchUpInside);
}

void CorvaneCoinrailMobileAccountManagerViewController::setupViews() {
    ZUN_ASSERT_MAIN_THREAD();
    setupTableView();
    setupNavBar();
    const Json info = CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo();
    CorvaneCoinrailFitAccountLabel(accountLabel, mavenWrapperView, CorvaneCoinrailAccountNameForDisplay(info));
    const auto app = UIApplication::sharedApplication();
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    if (UIInterfaceOrientationIsPortrait(orientation) || CorvaneCoinrailDeviceIsPad())
        setupTableView();
    else
        setupGridView();
}

void CorvaneCoinrailMobileAccountManagerViewController::setupTableView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!manageTableView) return;
    const auto me = self<CorvaneCoinrailMobileAccountManagerViewController>();
    CorvaneCoinrailTheme::renderTableView(manageTableView);
    manageTableView->setDataSource(me);
    manageTableView->setDelegate(me);
    manageTableView->setShowsVerticalScrollIndicator(true);
    CorvaneCoinrailLayoutUserCentreTable(manageTableView, 100, entrys.size(), navigationController());
}

NSInteger CorvaneCoinrailMobileAccountManagerViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(entrys.size());
}

std::shared_ptr<UITableViewCell> CorvaneCoinrailMobileAccountManagerViewController::cellForRowAtIndexPath(
    UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = CorvaneCoinrailUserManageTableViewCell::dequeueFromTableView(tableView);
    const Json& entry = entrys.at(static_cast<size_t>(indexPath.row));
    cell->logoImageView()->setImage(CorvaneCoinrailTheme::image(CorvaneCoinrail_text(entry, "imageName").value_or("")));
    cell->titleLabel()->setText(CorvaneCoinrail_text(entry, "title").value_or(""));
    const std::string tip = CorvaneCoinrail_text(entry, "tip").value_or("");
    cell->maintainLabel()->setText(tip);
    cell->maintainLabel()->setHidden(tip.empty());
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    return cell;
}

void CorvaneCoinrailMobileAccountManagerViewController::didSelectRowAtIndexPath(UITableView& tableView,
                                                                                NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const size_t row = static_cast<size_t>(indexPath.row);
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (row >= entrys.size()) return;
    const std::string type = CorvaneCoinrail_text(entrys[row], "type").value_or("");
    if (CorvaneCoinrail_integer(entrys[row], "stat") != 0) {
        actionForType(type);
        return;
    }
    std::weak_ptr<CorvaneCoinrailMobileAccountManagerViewController> weak =
        self<CorvaneCoinrailMobileAccountManagerViewController>();
    updateEntryInfoSucc(
        bindWeak(weak, &CorvaneCoinrailMobileAccountManagerViewController::actionForType, type),
        bindWeak(weak, &CorvaneCoinrailMobileAccountManagerViewController::showErrorMsgInHUD, "获取帐户信息失败"));
}

void CorvaneCoinrailMobileAccountManagerViewController::setupGridView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gridView) return;
    // A copy: each removal changes the list.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(gridView->subviews()))
        subview->removeFromSuperview();
    gridCells_.clear();
    const std::uint64_t count = entrys.size();
    const std::uint64_t rows = (count + 3) / 4;
    CGRect frame = gridView->frame();
    frame.size.height = static_cast<CGFloat>(rows) * 60;
    gridView->setFrame(frame);
    gridView->borderWidth = CorvaneCoinrailTheme::hairline();
    gridView->drawGridCellWithRowNum(rows, 4, count);
    const auto me = self<CorvaneCoinrailMobileAccountManagerViewController>();
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto cell = gridView->viewAtRow(static_cast<long>(i / 4), static_cast<long>(i % 4));
        if (!cell) continue;
        const Json& entry = entrys[i];
        const CGFloat w = cell->bounds().size.width;
        auto icon = std::make_shared<UIImageView>(
            CorvaneCoinrailTheme::image(CorvaneCoinrail_text(entry, "imageName").value_or("")));
        icon->setFrame(CGRectMake(0, 0, 25, 25));
        icon->setCenter(CGPointMake(w / 2, 20));
        cell->addSubview(icon);
        auto title = std::make_shared<UILabel>(CGRectMake(0, 0, 75, 20));
        title->setCenter(CGPointMake(w / 2, 42));
        title->setTextAlignment(NSTextAlignmentCenter);
        title->setFont(UIFont::systemFontOfSize(13));
        title->setText(CorvaneCoinrail_text(entry, "title").value_or(""));
        cell->addSubview(title);
        auto tip = std::make_shared<UILabel>(CGRectMake(w - 50, 2, 46, 20));
        tip->setTextAlignment(NSTextAlignmentRight);
        tip->setFont(UIFont::systemFontOfSize(12));
        tip->setTextColor(UIColor::lightGrayColor());
        tip->setBackgroundColor(UIColor::clearColor());
        tip->setText(CorvaneCoinrail_text(entry, "tip").value_or(""));
        cell->addSubview(tip);
        cell->setTag(static_cast<long>(i));
        CorvaneCoinrailAddTap<CorvaneCoinrailMobileAccountManagerViewController>(
            cell, me,
            [](CorvaneCoinrailMobileAccountManagerViewController& screen, const std::shared_ptr<UIView>& tapped) {
                if (tapped) screen.handleGridView(tapped->tag());
            });
        gridCells_.push_back(cell);
    }
}

void CorvaneCoinrailMobileAccountManagerViewController::handleGridView(long tag) {
    ZUN_ASSERT_MAIN_THREAD();
    if (tag < 0 || static_cast<size_t>(tag) >= entrys.size()) return;
    const Json& entry = entrys[static_cast<size_t>(tag)];
    if (CorvaneCoinrail_integer(entry, "enabled") == 0) actionForType(CorvaneCoinrail_text(entry, "type").value_or(""));
}

void CorvaneCoinrailMobileAccountManagerViewController::dimThenPresent(std::function<void()> present) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (!navigation) return;
    coverView = CorvaneCoinrailMakeCoverView(self<UIViewController>());
    navigation->view()->addSubview(coverView);
    const auto cover = coverView;
    std::weak_ptr<CorvaneCoinrailMobileAccountManagerViewController> weak =
        self<CorvaneCoinrailMobileAccountManagerViewController>();
    UIView::animateWithDuration(
        0.4, [cover] { cover->setAlpha(0.5); },
        [weak, present = std::move(present)](bool) {
            const auto strong = weak.lock();
            if (!strong) return;
            CorvaneCoinrailScheduler::sharedInstance()->baseViewController = strong;
            present();
        });
}

void CorvaneCoinrailMobileAccountManagerViewController::actionForType(const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json* entry = entryOfType(type);
    if (!entry) return;
    const long long stat = CorvaneCoinrail_integer(*entry, "stat");
    std::weak_ptr<CorvaneCoinrailMobileAccountManagerViewController> weak =
        self<CorvaneCoinrailMobileAccountManagerViewController>();
    const auto openSecurityPage = [weak](const std::optional<std::string>& module) {
        CorvaneCoinrailMobileSecurityCenter::getUrlStringForEntry(
            module, true,
            [weak](const std::string& url) {
                if (const auto strong = weak.lock())
                    CorvaneCoinrailMobileSecurityCenter::gotoMobileSecurityWeb(url, strong);
            },
            [weak](long, const std::string& message) {
                if (const auto strong = weak.lock()) strong->showErrorMsgInHUD(message);
            });
    };
    if (type == "security_center") {
        openSecurityPage(std::nullopt);
    } else if (type == "password" && stat == 2) {
        openSecurityPage(std::string("passwordSet"));
    } else if (type == "password" && stat == 1) {
        dimThenPresent([weak] {
            if (const auto strong = weak.lock())
                CorvaneCoinrailCommon::presentMobileSetPasswordFromViewControllerInModal(strong, 4);
        });
    } else if (type == "email" && stat == 2) {
        const auto masked = CorvaneCoinrailUtils::emailWithMask(CorvaneCoinrail_text(*entry, "email"));
        showWithTitle(std::string("提示"),
                      "你已绑定了邮箱" + masked.value_or("") + "，邮箱绑定后不能更改，如有疑问请联系客服客服电话：" +
                          CorvaneCoinrailDeployment::current().customerServicePhone + "。",
                      std::string("确定"), {}, nullptr);
    } else if (type == "email" && stat == 1) {
        dimThenPresent([weak] {
            if (const auto strong = weak.lock())
                CorvaneCoinrailCommon::presentMobileBindEmailFromViewControllerInModal(strong, 4);
        });
    }
}

void CorvaneCoinrailMobileAccountManagerViewController::handleDialogDismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    if (coverView) {
        coverView->removeFromSuperview();
        coverView = nullptr;
    }
    std::weak_ptr<CorvaneCoinrailMobileAccountManagerViewController> weak =
        self<CorvaneCoinrailMobileAccountManagerViewController>();
    updateEntryInfoSucc(
        bindWeak(weak, &CorvaneCoinrailMobileAccountManagerViewController::refreshLayout),
        bindWeak(weak, &CorvaneCoinrailMobileAccountManagerViewController::showErrorMsgInHUD, "获取用户信息失败"));
}

void CorvaneCoinrailMobileAccountManagerViewController::accountButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    changeUser();
}

void CorvaneCoinrailMobileAccountManagerViewController::changeUser() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailSwitchAccount(self<CorvaneCoinrailBaseViewController>());
}
