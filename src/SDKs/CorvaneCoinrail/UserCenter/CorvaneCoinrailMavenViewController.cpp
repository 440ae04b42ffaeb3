#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMavenViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentViews.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailGridView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserCenterViews.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserManageTableViewCell.h"

namespace {

std::shared_ptr<UILabel> mavenLabel(CGRect frame, CGFloat size) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(UIColor::blackColor());
    return label;
}

// An entry of the list: its module's state and red dot, the maintenance reason.
Json mavenEntry(const char* type, const char* title, const std::string& image, long enabled, bool news,
                const std::string& reason) {
    return Json{{"type", type}, {"title", title},     {"enabled", enabled},
                {"news", news}, {"imageName", image}, {"reason", reason}};
}

}  // namespace

bool CorvaneCoinrailMavenViewController::usesPortraitLayout() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto app = UIApplication::sharedApplication();
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    return UIInterfaceOrientationIsPortrait(orientation) || CorvaneCoinrailDeviceIsPad();
}

void CorvaneCoinrailMavenViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                            long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    isGuestUser = CorvaneCoinrail_bool(routeParams, "isGuestUser");
}

void CorvaneCoinrailMavenViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    routeType = 1;  // only ever presented
    setEdgesForExtendedLayout(UIRectEdgeNone);
    buildViews();
    prepareHeader();
    const auto tip = CorvaneCoinrailConfig::sharedInstance()->guestBindTip;
    guestBindTip = tip && !tip->empty() ? *tip : "建议尽快绑定澜庭帐号，提高帐号安全性，以防游戏记录丢失";
}

void CorvaneCoinrailMavenViewController::buildViews() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto me = self<CorvaneCoinrailMavenViewController>();
    const auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat w = root->bounds().size.width;
    const bool landscapeNib = nibName.size() >= 10 && nibName.compare(nibName.size() - 10, 10, "-landscape") == 0;

    // The header with entries.
    mavenWrapperView = std::make_shared<UIView>(CGRectMake(0, 0, w, 90));
    avatarImageView = std::make_shared<UIImageView>(CGRectMake(15, 15, 60, 60));
    nickNameLabel = mavenLabel(CGRectMake(85, 20, w - 100, 20), 16);
    accountLabel = mavenLabel(CGRectMake(85, 35, w - 100, 20), 14);
    gradeImageView = std::make_shared<UIImageView>(CGRectMake(0, 0, 32, 16));
    gradeImageAreaView = std::make_shared<UIControl>(CGRectMake(0, 0, 44, 44));
    for (const auto& v : std::vector<std::shared_ptr<UIView>>{avatarImageView, nickNameLabel, accountLabel,
                                                              gradeImageView, gradeImageAreaView})
        mavenWrapperView->addSubview(v);
    // The header without entries, centred.
    noEntrymavenWrapperView = std::make_shared<UIView>(CGRectMake(0, 60, w, 160));
    noEntryAvatarImageView = std::make_shared<UIImageView>(CGRectMake(w / 2 - 30, 0, 60, 60));
    noEntryNickNameLabel = mavenLabel(CGRectMake(0, 80, w, 20), 16);
    noEntryNickNameLabel->setTextAlignment(NSTextAlignmentCenter);
    noEntryAccountLabel = mavenLabel(CGRectMake(0, 105, w, 20), 14);
    noEntryAccountLabel->setTextAlignment(NSTextAlignmentCenter);
    noEntryGradeImageView = std::make_shared<UIImageView>(CGRectMake(0, 0, 32, 16));
    noEntryGradeImageAreaView = std::make_shared<UIControl>(CGRectMake(0, 0, 44, 44));
    for (const auto& v :
         std::vector<std::shared_ptr<UIView>>{noEntryAvatarImageView, noEntryNickNameLabel, noEntryAccountLabel,
                                              noEntryGradeImageView, noEntryGradeImageAreaView})
        noEntrymavenWrapperView->addSubview(v);
    root->addSubview(mavenWrapperView);
    root->addSubview(noEntrymavenWrapperView);

    guestTipLabel = mavenLabel(CGRectMake(15, 95, w - 30, 40), 15);
    root->addSubview(guestTipLabel);
    if (landscapeNib) {
        gridView = std::make_shared<CorvaneCoinrailGridView>(CGRectMake(15, 100, w - 30, 0));
        root->addSubview(gridView);
        accountButton = UIButton::buttonWithType(UIButtonTypeCustom);
        accountButton->setFrame(CGRectMake(w - 15 - 120, 30, 120, 30));
        std::weak_ptr<CorvaneCoinrailMavenViewController> weak = me;
        accountButton->addTarget(me, bindWeak(weak, &CorvaneCoinrailMavenViewController::accountButtonPressed),
                                 UIControlEventTouchUpInside, "accountButtonPressed:");
        root->addSubview(accountButton);
    } else {
        manageTableView = std::make_shared<UITableView>(CGRectMake(15, 100, w - 30, 0));
        root->addSubview(manageTableView);
    }
}

void CorvaneCoinrailMavenViewController::initEntryInfo() {
    ZUN_ASSERT_MAIN_THREAD();
    entrys.clear();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    const std::string userType =
        CorvaneCoinrail_text(CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo(), "userType")
            .value_or("");
    Json& news = config->notificationStatus();
    const auto reasonOf = [&](const char* module) {
        return CorvaneCoinrail_text(CorvaneCoinrail_member(config->modules, module), "reason").value_or("");
    };
    const int deposit = config->configStatusForItem("deposit");
    if ((userType == "corvane" || userType == "mobile") && (deposit == 0 || deposit == 1) && config->enablePay)
        entrys.push_back(mavenEntry(
            "deposit", "帐号充值",
            deposit == 1 ? "CorvaneCoinrail.bundle/recharge-gray.png" : "CorvaneCoinrail.bundle/recharge.png", deposit,
            CorvaneCoinrail_bool(news, "deposit"), reasonOf("deposit")));
    const int forum = config->configStatusForItem("forum");
    if (forum == 0 || forum == 1)
        entrys.push_back(
            mavenEntry("forum", "游戏论坛",
                       forum == 1 ? "CorvaneCoinrail.bundle/forum-gray.png" : "CorvaneCoinrail.bundle/forum.png", forum,
                       CorvaneCoinrail_bool(news, "forum"), reasonOf("forum")));
    if (userType == "guest" && usesPortraitLayout())
        entrys.push_back(mavenEntry("bind", "绑定澜庭帐号", "CorvaneCoinrail.bundle/bind.png", 0, false, ""));
    if (userType == "guest")
        entrys.push_back(mavenEntry("change", "退出游客帐号", "CorvaneCoinrail.bundle/logout.png", 0, false, ""));
    if (userType == "mobile")
        entrys.push_back(
            mavenEntry("mobile_manager", "帐号管理", "CorvaneCoinrail.bundle/mobile-manager-entry.png", 0, false, ""));
}

void CorvaneCoinrailMavenViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    initEntryInfo();
    mavenWrapperView->setHidden(entrys.empty());
    noEntrymavenWrapperView->setHidden(!entrys.empty());
    if (coverView) {
        coverView->removeFromSuperview();
        coverView = nullptr;
    }
    const auto center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<CorvaneCoinrailMavenViewController> weak = self<CorvaneCoinrailMavenViewController>();
    center->removeObserver(this, CorvaneCoinrailScheduler::kDialogDismissNotification);
    center->removeObserver(this, CorvaneCoinrailScheduler::kBeginRechargeNotification);
    center->addObserver(weak, bindWeak(weak, &CorvaneCoinrailMavenViewController::handleNotification),
                        CorvaneCoinrailScheduler::kDialogDismissNotification);
    center->addObserver(weak, bindWeak(weak, &CorvaneCoinrailMavenViewController::handleNotification1),
                        CorvaneCoinrailScheduler::kBeginRechargeNotification);
}

void CorvaneCoinrailMavenViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    if (!isGuestUser) fetchMavenData();
    fetchUrls();
    setupViews();
    CorvaneCoinrailTracer::sharedInstance()->logLoginMvnxPage("user_index");
}

void CorvaneCoinrailMavenViewController::viewWillDisappear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillDisappear(animated);
    const auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this, CorvaneCoinrailScheduler::kDialogDismissNotification);
    center->removeObserver(this, CorvaneCoinrailScheduler::kBeginRechargeNotification);
}

void CorvaneCoinrailMavenViewController::setupViews() {
    ZUN_ASSERT_MAIN_THREAD();
    setupNavBar();
    setupTableView();
    const std::string account =
        CorvaneCoinrailAccountNameForDisplay(CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo());
    CorvaneCoinrailFitAccountLabel(accountLabel, mavenWrapperView, account);
    noEntryAccountLabel->setText(account);
    if (usesPortraitLayout())
        setupViewsInPotrait();
    else
        setupViewsInLandscape();
}

void CorvaneCoinrailMavenViewController::setupNavBar() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto me = self<CorvaneCoinrailMavenViewController>();
    std::weak_ptr<CorvaneCoinrailMavenViewController> weak = me;
    CorvaneCoinrailRenderPaymentBar(me, "澜庭用户中心",
                                    bindWeak(weak, &CorvaneCoinrailMavenViewController::cancelAndDismiss));
    if (isGuestUser) return;
    CorvaneCoinrailRenderSwitchAccountButton(
        me, bindWeak(weak, &CorvaneCoinrailMavenViewController::accountButtonPressed), UIControlEventTouchDown);
}

void CorvaneCoinrailMavenViewController::setupViewsInPotrait() {
    ZUN_ASSERT_MAIN_THREAD();
    if (isGuestUser) {
        guestTipLabel->setText(guestBindTip);
        guestTipLabel->setNumberOfLines(0);
        guestTipLabel->setFont(UIFont::systemFontOfSize(15));
        guestTipLabel->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
        guestTipLabel->setHidden(false);
    } else {
        guestTipLabel->setHidden(true);
    }
    setupTableView();
}

void CorvaneCoinrailMavenViewController::setupTableView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!manageTableView) return;
    const auto me = self<CorvaneCoinrailMavenViewController>();
    CorvaneCoinrailTheme::renderTableView(manageTableView);
    manageTableView->setDataSource(me);
    manageTableView->setDelegate(me);
    manageTableView->setShowsVerticalScrollIndicator(true);
    const CGRect tip = guestTipLabel->frame();
    const CGFloat top = isGuestUser ? tip.origin.y + tip.size.height + 20 : 100;
    CorvaneCoinrailLayoutUserCentreTable(manageTableView, top, entrys.size(), navigationController());
}

NSInteger CorvaneCoinrailMavenViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(entrys.size());
}

std::shared_ptr<UITableViewCell> CorvaneCoinrailMavenViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                           NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = CorvaneCoinrailUserManageTableViewCell::dequeueFromTableView(tableView);
    const Json& entry = entrys.at(static_cast<size_t>(indexPath.row));
    const long enabled = static_cast<long>(CorvaneCoinrail_integer(entry, "enabled"));
    cell->logoImageView()->setImage(CorvaneCoinrailTheme::image(CorvaneCoinrail_text(entry, "imageName").value_or("")));
    cell->titleLabel()->setText(CorvaneCoinrail_text(entry, "title").value_or(""));
    cell->setHasNews(CorvaneCoinrail_bool(entry, "news") && enabled == 0);
    const bool maintained = enabled == 1;
    cell->setUserInteractionEnabled(!maintained);
    cell->titleLabel()->setEnabled(!maintained);
    cell->setSelectionStyle(maintained ? UITableViewCellSelectionStyleNone : UITableViewCellSelectionStyleBlue);
    cell->maintainLabel()->setHidden(!maintained);
    if (maintained) cell->maintainLabel()->setText(CorvaneCoinrail_text(entry, "reason").value_or(""));
    const bool guestChange = isGuestUser && CorvaneCoinrail_text(entry, "type") == std::optional<std::string>("change");
    cell->indicatorButton()->setHidden(maintained || guestChange);
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    return cell;
}

void CorvaneCoinrailMavenViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    entryTapped(static_cast<size_t>(indexPath.row), &tableView, indexPath);
}

void CorvaneCoinrailMavenViewController::entryTapped(size_t index, UITableView* table,
                                                     std::optional<NSIndexPath> indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= entrys.size()) return;
    Json& entry = entrys[index];
    const std::string type = CorvaneCoinrail_text(entry, "type").value_or("");
    const long enabled = static_cast<long>(CorvaneCoinrail_integer(entry, "enabled"));
    // A table row under maintenance takes no touches at all.
    if (table && enabled != 0) return;
    if (CorvaneCoinrail_bool(entry, "news")) {
        CorvaneCoinrailConfig::sharedInstance()->setNotificationStatusForKey(type, false);
        entry["news"] = false;
        if (table && indexPath) {
            if (auto cell = std::dynamic_pointer_cast<CorvaneCoinrailUserManageTableViewCell>(
                    table->cellForRowAtIndexPath(*indexPath)))
                cell->setHasNews(false);
        }
    }
    if (enabled == 0) ActionForType(type);
    if (table && indexPath) table->deselectRowAtIndexPath(*indexPath, true);
}

void CorvaneCoinrailMavenViewController::setupViewsInLandscape() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto green = UIColor::colorWithRed(0, 0.725, 0.416, 1);
    if (accountButton) {
        accountButton->layer()->setBorderColor(green->CGColor());
        accountButton->layer()->setBorderWidth(CorvaneCoinrailTheme::hairline());
        accountButton->setTintColor(green);
        accountButton->setTitleColor(green, UIControlStateNormal);
    }
    setupGridView();
    if (isGuestUser) {
        if (accountButton) {
            accountButton->setTitle(std::string("绑定澜庭帐号"), UIControlStateNormal);
            accountButton->setHidden(false);
        }
        guestTipLabel->setText(guestBindTip);
        guestTipLabel->setNumberOfLines(2);
        guestTipLabel->setFont(UIFont::systemFontOfSize(13));
        guestTipLabel->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
        guestTipLabel->setHidden(false);
        if (gridView) {
            const CGRect grid = gridView->frame();
            CGRect tip = guestTipLabel->frame();
            tip.origin.y = grid.origin.y + grid.size.height + (entrys.size() > 4 ? 10 : 30);
            guestTipLabel->setFrame(tip);
        }
    } else {
        if (accountButton) accountButton->setHidden(true);
        guestTipLabel->setHidden(true);
    }
}

void CorvaneCoinrailMavenViewController::setupGridView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gridView) return;
    // A copy: each removal changes the list.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(gridView->subviews()))
        subview->removeFromSuperview();
    gridCells_.clear();
    gridNewsDots_.clear();
    const std::uint64_t count = entrys.size();
    const std::uint64_t rows = (count + 3) / 4;
    CGRect frame = gridView->frame();
    frame.size.height = static_cast<CGFloat>(rows) * 60;
    gridView->setFrame(frame);
    gridView->borderWidth = CorvaneCoinrailTheme::hairline();
    gridView->drawGridCellWithRowNum(rows, 4, count);
    const auto me = self<CorvaneCoinrailMavenViewController>();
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
        auto title = mavenLabel(CGRectMake(0, 0, 90, 20), 13);
        title->setTextAlignment(NSTextAlignmentCenter);
        title->setText(CorvaneCoinrail_text(entry, "title").value_or(""));
        title->setCenter(CGPointMake(w / 2, 42));
        cell->addSubview(title);
        auto dot = std::make_shared<UIImageView>(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/news.png"));
        dot->setFrame(CGRectMake(0, 0, 8, 8));
        dot->setCenter(CGPointMake(w - 10, 10));
        dot->setHidden(!(CorvaneCoinrail_bool(entry, "news") && CorvaneCoinrail_integer(entry, "enabled") == 0));
        cell->addSubview(dot);
        cell->setTag(static_cast<long>(i));
        CorvaneCoinrailAddTap<CorvaneCoinrailMavenViewController>(
            cell, me, [](CorvaneCoinrailMavenViewController& screen, const std::shared_ptr<UIView>& tapped) {
                if (tapped) screen.handleGridView(tapped->tag());
            });
        gridCells_.push_back(cell);
        gridNewsDots_.push_back(dot);
    }
}

void CorvaneCoinrailMavenViewController::handleGridView(long tag) {
    ZUN_ASSERT_MAIN_THREAD();
    if (tag < 0) return;
    entryTapped(static_cast<size_t>(tag), nullptr, std::nullopt);
}
