#include "Sections/Recruitment/ViewController/BindAccountVC.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Network/HomeInts.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/ViewController/BindedAccountVC.h"
#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr std::int64_t kBindListed = 1;
constexpr std::int64_t kBindWithPassword = 2;

std::shared_ptr<FieldObj> bindingField(const char* title, std::int32_t dataType) {
    auto field = std::make_shared<FieldObj>();
    field->fieldType = FieldTypeText;
    field->textDataType = dataType;
    field->title = title;
    return field;
}

}  // namespace

bool finishPassportOperation(UIViewController& screen, bool success, const std::optional<std::string>& message,
                             std::int32_t newState, const std::string& successTips) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNProgressHUD::dismiss();
    if (!success) {
        HRTipsView::showTips(message.value_or(""), std::nullopt, 2);
        return false;
    }
    AppInfo::share()->setLockpipBindingState(newState);
    if (auto navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    HRTipsView::showTips(successTips, std::nullopt, 1);
    return true;
}

// MARK: cells

BATextFieldCell::BATextFieldCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : TextFieldCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
}

void BATextFieldCell::layoutSubviews() {
    TextFieldCell::layoutSubviews();
    contentView()->layer()->setBorderWidth(0);
}

BAButtonCell::BAButtonCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ButtonCell(style, std::move(reuseIdentifier)) {
    bottomLine_ = std::make_shared<UIView>();
    bottomLine_->setBackgroundColor(HRResource::share()->grayLineColor);
    addSubview(bottomLine_);
}

void BAButtonCell::layoutSubviews() {
    ButtonCell::layoutSubviews();
    const auto theme = HRResource::share();
    const CGSize size = bounds().size;
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setFrame(CGRectMake(10, 10, size.width - 20, size.height - 20));
    contentView()->layer()->setCornerRadius(3);
    contentView()->layer()->setBorderWidth(0);
    btn()->setFrame(contentView()->bounds());
    btn()->layer()->setCornerRadius(5);
    btn()->setClipsToBounds(true);
    btn()->setBackgroundColor(theme->themeColor);
    btn()->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    btn()->setTitle(std::string("关联"), UIControlStateNormal);
    const double hairline = AppInfo::share()->borderWidth();
    bottomLine_->setFrame(CGRectMake(0, size.height - hairline, size.width, hairline));
}

// MARK: screen

void BindAccountVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("关联通行证");
    const auto info = AppInfo::share();
    const std::string bound = info->bindedPassport();
    unbindedPassports_.clear();
    for (const auto& passport : info->userPassports()) {
        if (passport != bound) unbindedPassports_.push_back(passport);
    }
    passportField_ = bindingField("通行证", TextDataTypeEmail);
    passwordField_ = bindingField("密码", TextDataTypePassword);

    const auto self = NSObject::self<BindAccountVC>();
    tableView_ = std::make_shared<InputTableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorStyle(0);
    view()->addSubview(tableView_);
}

void BindAccountVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

NSInteger BindAccountVC::entrySection() const {
    return unbindedPassports_.empty() ? 0 : 1;
}

NSInteger BindAccountVC::numberOfSectionsInTableView(UITableView&) {
    return entrySection() + 1;
}

NSInteger BindAccountVC::numberOfRowsInSection(UITableView&, NSInteger section) {
    if (section == entrySection()) return 4;
    return static_cast<NSInteger>(unbindedPassports_.size()) + 1;
}

CGFloat BindAccountVC::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.section == entrySection()) {
        static constexpr double heights[] = {30, 50, 50, 60};
        return indexPath.row >= 0 && indexPath.row < 4 ? heights[indexPath.row] : 0;
    }
    return indexPath.row == 0 ? 30 : 50;
}

CGFloat BindAccountVC::heightForHeaderInSection(UITableView&, NSInteger section) {
    return section == 0 ? 0 : 10;
}

std::shared_ptr<UIView> BindAccountVC::viewForHeaderInSection(UITableView& tableView, NSInteger) {
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, tableView.bounds().size.width, 10));
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

std::shared_ptr<UITableViewCell> BindAccountVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string identifier =
        "BindAccountVCCell_" + std::to_string(indexPath.section) + "_" + std::to_string(indexPath.row);
    if (auto reused = tableView.dequeueReusableCellWithIdentifier(identifier)) {
        if (auto text = std::dynamic_pointer_cast<BATextFieldCell>(reused))
            text->setField(indexPath.row == 1 ? passportField_ : passwordField_);
        return reused;
    }
    const auto theme = HRResource::share();
    const bool entries = indexPath.section == entrySection();
    if (entries && (indexPath.row == 1 || indexPath.row == 2)) {
        auto cell = std::make_shared<BATextFieldCell>(UITableViewCellStyleDefault, identifier);
        cell->contentView()->setBackgroundColor(UIColor::whiteColor());
        cell->valueTf()->setTableView(tableView_);
        cell->setField(indexPath.row == 1 ? passportField_ : passwordField_);
        return cell;
    }
    if (entries && indexPath.row == 3) {
        auto cell = std::make_shared<BAButtonCell>(UITableViewCellStyleDefault, identifier);
        const std::weak_ptr<BindAccountVC> weak = NSObject::self<BindAccountVC>();
        cell->btn()->addTarget(NSObject::self<BindAccountVC>(), bindWeak(weak, &BindAccountVC::onTouchBindButton),
                               UIControlEventTouchUpInside);
        return cell;
    }
    auto cell = std::make_shared<ItemCell>(UITableViewCellStyleDefault, identifier);
    cell->setBackgroundColor(UIColor::whiteColor());
    cell->contentView()->setBackgroundColor(UIColor::whiteColor());
    cell->textLabel()->setFont(theme->font);
    cell->textLabel()->setTextColor(theme->titleColor);
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    cell->bottomLine()->setHidden(false);
    cell->isFirstRow = indexPath.row == 0;
    if (entries) {
        cell->textLabel()->setText("输入通行证及密码进行关联");
    } else if (indexPath.row == 0) {
        cell->textLabel()->setText("选择通行证进行关联");
    } else {
        cell->textLabel()->setText(unbindedPassports_.at(static_cast<size_t>(indexPath.row - 1)));
        cell->isLastRow = indexPath.row == static_cast<NSInteger>(unbindedPassports_.size());
    }
    return cell;
}

void BindAccountVC::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (auto responder = tableView_->fstResponder(); responder && responder->isFirstResponder()) {
        responder->resignFirstResponder();
        return;
    }
    if (unbindedPassports_.empty() || indexPath.section != 0 || indexPath.row < 1) return;
    const std::string passport = unbindedPassports_.at(static_cast<size_t>(indexPath.row - 1));
    const std::weak_ptr<BindAccountVC> weak = NSObject::self<BindAccountVC>();
    HRTipsView::showTips("请确认", "是否使用" + passport + "关联到澜庭招聘系统？", {"取消", "确认"}, 5,
                         [weak, passport](long answer) {
                             if (answer != 1) return;
                             if (auto screen = weak.lock()) screen->bind(kBindListed, passport, "");
                         });
}

void BindAccountVC::onTouchBindButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto responder = tableView_->fstResponder()) responder->resignFirstResponder();
    const std::string passport = passportField_->textValue.value_or("");
    const std::string password = passwordField_->textValue.value_or("");
    if (passport.empty()) {
        HRTipsView::showTips("请输入通行证", std::nullopt, 3);
    } else if (!Functions::isEmailAddress(passport)) {
        HRTipsView::showTips("请输入符合邮箱格式的通行证", std::nullopt, 3);
    } else if (password.empty()) {
        HRTipsView::showTips("请输入密码", std::nullopt, 3);
    } else {
        bind(kBindWithPassword, passport, password);
    }
}

void BindAccountVC::bind(std::int64_t type, const std::string& passport, const std::string& password) {
    ZUNProgressHUD::show();
    const std::weak_ptr<BindAccountVC> weak = NSObject::self<BindAccountVC>();
    PersonalInts::share()->passportOperationWithType(
        type, passport, password, [weak](bool success, const PersonalInts::Message& message) {
            const auto screen = weak.lock();
            if (!screen) {
                ZUNProgressHUD::dismiss();
                if (success) AppInfo::share()->setLockpipBindingState(AppInfo::kBound);
                return;
            }
            if (finishPassportOperation(*screen, success, message, AppInfo::kBound, "关联通行证成功"))
                screen->updateBindState();
        });
}

void BindAccountVC::updateBindState() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::weak_ptr<BindedAccountVC> binded = bindedAccountVC;
    std::make_shared<HomeInts>()->checkLockpipBindingStateWithBlock([binded](bool, const std::optional<std::string>&) {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZPPostsListViewController::kUpdatePositionListNotification);
        if (auto screen = binded.lock()) {
            if (screen->tableView()) screen->tableView()->reloadData();
        }
    });
}
