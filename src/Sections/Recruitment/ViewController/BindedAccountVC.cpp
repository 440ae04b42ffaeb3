#include "Sections/Recruitment/ViewController/BindedAccountVC.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Network/HomeInts.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/ViewController/BindAccountVC.h"
#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kBindedAccountCell = "BindedAccountVCCell";
constexpr std::int64_t kUnbind = 3;

}  // namespace

void BindedAccountVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("通行证");
    const auto self = NSObject::self<BindedAccountVC>();
    tableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorStyle(0);
    view()->addSubview(tableView_);

    const std::weak_ptr<BindedAccountVC> weak = self;
    bar_ =
        BottomButtonBar::make(*view(), self, "解除关联", HRResource::share()->themeColor,
                              UIFont::boldSystemFontOfSize(14), bindWeak(weak, &BindedAccountVC::onTouchUnbindButton));
}

void BindedAccountVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    const CGRect bounds = view()->bounds();
    const double above = bar_.layout(bounds, 8);
    if (tableView_) tableView_->setFrame(CGRectMake(0, 0, bounds.size.width, above));
}

NSInteger BindedAccountVC::numberOfSectionsInTableView(UITableView&) {
    return 2;
}

NSInteger BindedAccountVC::numberOfRowsInSection(UITableView&, NSInteger section) {
    return section == 0 ? 2 : 1;
}

CGFloat BindedAccountVC::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return indexPath.section == 0 && indexPath.row == 0 ? 30 : 60;
}

CGFloat BindedAccountVC::heightForHeaderInSection(UITableView&, NSInteger section) {
    return section == 0 ? 0 : 10;
}

std::shared_ptr<UIView> BindedAccountVC::viewForHeaderInSection(UITableView& tableView, NSInteger section) {
    if (section == 0) return nullptr;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, tableView.bounds().size.width, 10));
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

std::shared_ptr<UITableViewCell> BindedAccountVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ItemCell>(tableView.dequeueReusableCellWithIdentifier(kBindedAccountCell));
    if (!cell) {
        cell = std::make_shared<ItemCell>(UITableViewCellStyleDefault, kBindedAccountCell);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        cell->setBackgroundColor(UIColor::whiteColor());
        cell->contentView()->setBackgroundColor(UIColor::whiteColor());
    }
    const auto theme = HRResource::share();
    const bool bound = indexPath.section == 0 && indexPath.row == 1;
    cell->textLabel()->setText(indexPath.section == 1 ? std::string("关联其他通行证")
                               : bound                ? AppInfo::share()->bindedPassport()
                                                      : std::string("当前关联的通行证"));
    cell->textLabel()->setTextColor(bound ? theme->themeColor : theme->titleColor);
    cell->textLabel()->setFont(bound ? theme->lagerFont : theme->font);
    cell->showDisclosure = indexPath.section == 1;
    cell->bottomLine()->setHidden(false);
    cell->isFirstRow = indexPath.row == 0;
    cell->isLastRow = indexPath.section == 1 || indexPath.row == 1;
    cell->setNeedsLayout();
    return cell;
}

void BindedAccountVC::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != 1) return;
    auto bind = std::make_shared<BindAccountVC>();
    bind->bindedAccountVC = NSObject::self<BindedAccountVC>();
    if (auto navigation = navigationController()) navigation->pushViewController(bind, true);
}

void BindedAccountVC::onTouchUnbindButton() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string passport = AppInfo::share()->bindedPassport();
    const std::weak_ptr<BindedAccountVC> weak = NSObject::self<BindedAccountVC>();
    HRTipsView::showTips(
        "请确认", "是否要解除" + passport + "与澜庭招聘系统的关联？解除关联后将无法进行投递简历等相关操作！",
        {"取消", "确认"}, 5, [weak, passport](long answer) {
            if (answer != 1 || weak.expired()) return;
            ZUNProgressHUD::show();
            PersonalInts::share()->passportOperationWithType(
                kUnbind, passport, "", [weak](bool success, const PersonalInts::Message& message) {
                    const auto screen = weak.lock();
                    if (!screen) {
                        ZUNProgressHUD::dismiss();
                        if (success) AppInfo::share()->setLockpipBindingState(AppInfo::kNotBound);
                        return;
                    }
                    if (finishPassportOperation(*screen, success, message, AppInfo::kNotBound, "解除关联成功"))
                        screen->updateBindState();
                });
        });
}

void BindedAccountVC::updateBindState() {
    ZUN_ASSERT_MAIN_THREAD();
    std::make_shared<HomeInts>()->checkLockpipBindingStateWithBlock([](bool, const std::optional<std::string>&) {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZPPostsListViewController::kUpdatePositionListNotification);
    });
}
