#include "Sections/Homepages/ViewController/ZUNPrivacyViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Homepages/Manager/ZUNPrivacy.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNUIRightSwitchTableViewCell::ZUNUIRightSwitchTableViewCell(PassKey<ZUNUIRightSwitchTableViewCell>,
                                                             UITableViewCellStyle,
                                                             std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(UITableViewCellStyleValue1, std::move(reuseIdentifier)) {}

std::shared_ptr<ZUNUIRightSwitchTableViewCell> ZUNUIRightSwitchTableViewCell::initWithStyle(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    auto cell = std::make_shared<ZUNUIRightSwitchTableViewCell>(PassKey<ZUNUIRightSwitchTableViewCell>(), style,
                                                                std::move(reuseIdentifier));
    cell->setupForDefaultStyleCell();
    cell->setupSwitch();
    return cell;
}

void ZUNUIRightSwitchTableViewCell::setupForDefaultStyleCell() {
    const auto& css = *ZUNHomepageStyleSheet::currentStyleSheet();
    ConstraintBuilder::make(contentView(), [&](ConstraintMaker& make) {
        make.width().equalTo(UIScreen::mainScreen()->bounds().size.width);
        make.height().equalTo(css.heightForRowOfMySpace());
    });
    textLabel()->setTextColor(css.colorOfDarkerText());
    textLabel()->setFont(UIFont::systemFontOfSize(css.p2pFontOfTitle()));
    detailTextLabel()->setTextColor(css.colorOfDarkText());
    detailTextLabel()->setFont(UIFont::systemFontOfSize(css.p2pFontOfDetail()));
    setIndentationWidth(0);
    setAccessoryType(UITableViewCellAccessoryNone);
}

void ZUNUIRightSwitchTableViewCell::setupSwitch() {
    const auto& css = *ZUNHomepageStyleSheet::currentStyleSheet();
    switchControl_ = std::make_shared<UISwitch>();
    std::weak_ptr<ZUNUIRightSwitchTableViewCell> weak = self<ZUNUIRightSwitchTableViewCell>();
    switchControl_->addTarget(nullptr, bindWeak(weak, &ZUNUIRightSwitchTableViewCell::switchChanged),
                              UIControlEventValueChanged);
    contentView()->addSubview(switchControl_);
    ConstraintBuilder::make(switchControl_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(contentView());
        make.trailing().equalTo(contentView()).offset(-css.lengthOfGlobalLeftRightMargin());
    });
}

void ZUNUIRightSwitchTableViewCell::setSwitchOn(bool on, bool animated) {
    switchControl_->setOn(on, animated);
}

void ZUNUIRightSwitchTableViewCell::switchChanged() {
    if (switchChangedTo) switchChangedTo(switchControl_->isOn());
}

ZUNPrivacyViewController::ZUNPrivacyViewController(UITableViewStyle style) : ZUNUITableViewController(style) {}

std::shared_ptr<UIViewController> ZUNPrivacyViewController::initWithArguments(const Json& arguments) {
    UITableViewStyle style = UITableViewStyleGrouped;
    if (arguments.is_object() && arguments.value("style", std::string()) == "plain") style = UITableViewStylePlain;
    return std::make_shared<ZUNPrivacyViewController>(style);
}

std::string ZUNPrivacyViewController::cellTypeForIndexPath(NSIndexPath indexPath) const {
    const auto section = static_cast<std::size_t>(indexPath.section);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (section >= cellTypeArray_.size() || row >= cellTypeArray_[section].size()) return {};
    return cellTypeArray_[section][row];
}

std::optional<std::string> ZUNPrivacyViewController::cellTextForCellType(const std::string& type) {
    if (type == kAllowSeeGameRuleType) return std::string("允许别人看到我的游戏角色");
    return std::nullopt;
}

void ZUNPrivacyViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    setTitle(std::string("隐私"));
    setClearsSelectionOnViewWillAppear(true);
    tableView()->setAllowsSelection(false);
}

void ZUNPrivacyViewController::viewWillDisappear(bool animated) {
    ZUNUITableViewController::viewWillDisappear(animated);
    ZUNUserInfoManager::manager()->refresh();
}

NSInteger ZUNPrivacyViewController::numberOfSectionsInTableView(UITableView&) {
    return static_cast<NSInteger>(cellTypeArray_.size());
}

NSInteger ZUNPrivacyViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    if (section < 0 || static_cast<std::size_t>(section) >= cellTypeArray_.size()) return 0;
    return static_cast<NSInteger>(cellTypeArray_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<UITableViewCell> ZUNPrivacyViewController::cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = ZUNUIRightSwitchTableViewCell::initWithStyle(UITableViewCellStyleValue1, std::nullopt);
    const auto type = cellTypeForIndexPath(indexPath);
    cell->textLabel()->setText(cellTextForCellType(type));
    if (type == kAllowSeeGameRuleType) {
        cell->setSwitchOn(ZUNPrivacy::isAllowToSeeGameRole(), false);
        std::weak_ptr<ZUNUIRightSwitchTableViewCell> weak = cell;
        cell->switchChangedTo = [weak](bool on) {
            ZUNPrivacy::setAllowToSeeGameRole(on, [weak, on](bool saved) {
                if (saved) return;
                if (auto row = weak.lock()) row->setSwitchOn(!on, true);
                ZUNProgressHUD::showErrorWithStatus(std::string("设置失败"));
            });
        };
    }
    return cell;
}

CGFloat ZUNPrivacyViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return ZUNHomepageStyleSheet::currentStyleSheet()->heightForRowOfMySpace();
}

CGFloat ZUNPrivacyViewController::heightForHeaderInSection(UITableView&, NSInteger) {
    return ZUNHomepageStyleSheet::currentStyleSheet()->heightForHeaderInSectionOfMySpace();
}

CGFloat ZUNPrivacyViewController::heightForFooterInSection(UITableView&, NSInteger) {
    return 0.1;
}
