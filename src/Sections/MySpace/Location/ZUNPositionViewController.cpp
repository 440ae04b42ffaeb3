#include "Sections/MySpace/Location/ZUNPositionViewController.h"

#include <cmath>

#include "General/Base/UserInfo/ZUNRegion.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StyleSheets/Areas/ZUNPositionStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/MySpace/Location/ZUNDistrictsFile.h"
#include "Sections/MySpace/Location/ZUNLocationManager.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr const char* kCellIdentifier = "UITableViewCell";

std::vector<std::string> currentRegionNames() {
    const auto profile = ZUNUserInfoManager::manager()->userInfo();
    if (!profile || !profile->region) return {};
    return profile->region->regionArray();
}

std::string joinedWithBlank(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) text += ' ';
        text += name;
    }
    return text;
}

}  // namespace

// MARK: - Current-location row

ZUNCurrentPositionTableViewCell::ZUNCurrentPositionTableViewCell(std::optional<std::string> reuseIdentifier)
    : UITableViewCell(UITableViewCellStyleDefault, std::move(reuseIdentifier)) {
    imageView()->setImage(UIImage::imageNamed("ic_location_green"));
    imageView()->setHidden(true);
    activityIndicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    activityIndicatorView_->setHidden(true);
    contentView()->addSubview(activityIndicatorView_);
    setStatus(0);
}

void ZUNCurrentPositionTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    activityIndicatorView_->setFrame(imageView()->frame());
}

void ZUNCurrentPositionTableViewCell::setStatus(long status) {
    status_ = status;
    textLabel()->setTextColor(status == 1 ? ZUNChatStyleSheet::currentStyleSheet()->contentRightFillColor()
                                          : ZUNChatStyleSheet::currentStyleSheet()->colorOfDarkerText());
}

void ZUNCurrentPositionTableViewCell::startLoading() {
    setStatus(0);
    imageView()->setHidden(true);
    activityIndicatorView_->setHidden(false);
    activityIndicatorView_->startAnimating();
    textLabel()->setText("正在定位");
    setNeedsLayout();
}

void ZUNCurrentPositionTableViewCell::stopLoading() {
    showOutcome(2, "ic_location_green", std::nullopt);
}

void ZUNCurrentPositionTableViewCell::error() {
    showOutcome(1, "ic_location_red", "无法定位，点击重试");
}

void ZUNCurrentPositionTableViewCell::showOutcome(long status, const char* image,
                                                  const std::optional<std::string>& text) {
    setStatus(status);
    imageView()->setImage(UIImage::imageNamed(image));
    imageView()->setHidden(false);
    activityIndicatorView_->stopAnimating();
    activityIndicatorView_->setHidden(true);
    textLabel()->setText(text);
    setNeedsLayout();
}

// MARK: - Picker

std::shared_ptr<ZUNPositionViewController> ZUNPositionViewController::initWithCompletion(Completion completion) {
    auto picker = std::make_shared<ZUNPositionViewController>(PassKey<ZUNPositionViewController>());
    picker->complete = std::move(completion);
    return picker;
}

ZUNPositionViewController::ZUNPositionViewController(PassKey<ZUNPositionViewController>)
    : ZUNUITableViewController(UITableViewStyleGrouped) {}

ZUNPositionViewController::~ZUNPositionViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNPositionViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    setTitle("地区");
    tableView()->registerClass(
        [](const std::string& identifier) {
            return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, identifier);
        },
        kCellIdentifier);
    loadData();
    NSNotificationCenter::defaultCenter()->addObserver(NSObject::self<ZUNPositionViewController>(),
                                                       &ZUNPositionViewController::lastLevelAreas,
                                                       ZUNLastLevelAreaSelectedNotificaction);
}

void ZUNPositionViewController::loadData() {
    dataSource_ = ZUNDistrictsFile::pickerSections(ZUNStaticFilesManager::manager()->path(), currentRegionNames());
}

void ZUNPositionViewController::reorderLevels() {
    const auto names = currentRegionNames();
    if (names.empty() || dataSource_.size() < 2) return;
    auto& provinces = dataSource_[1];
    for (std::size_t i = 0; i < provinces.size(); ++i) {
        if (ZUNDistrictsFile::nameOfEntry(provinces[i]) == std::optional<std::string>(names.front())) {
            std::swap(provinces[0], provinces[i]);
            return;
        }
    }
}

bool ZUNPositionViewController::isLastLevel(NSIndexPath indexPath) const {
    if (indexPath.section < 1 || static_cast<std::size_t>(indexPath.section) >= dataSource_.size()) return true;
    const auto& rows = dataSource_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return true;
    const auto& entry = rows[static_cast<std::size_t>(indexPath.row)];
    return !entry.is_object() || entry.size() < 2;
}

NSInteger ZUNPositionViewController::numberOfSectionsInTableView(UITableView&) {
    return static_cast<NSInteger>(dataSource_.size());
}

NSInteger ZUNPositionViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    if (section < 0 || static_cast<std::size_t>(section) >= dataSource_.size()) return 0;
    return static_cast<NSInteger>(dataSource_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<UITableViewCell> ZUNPositionViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                  NSIndexPath indexPath) {
    const auto sheet = ZUNPositionStyleSheet::currentStyleSheet();
    if (indexPath.section == 0) {
        if (!currentPositionCell_) {
            currentPositionCell_ = std::make_shared<ZUNCurrentPositionTableViewCell>();
            currentPositionCell_->setAccessoryType(UITableViewCellAccessoryNone);
            currentPositionCell_->textLabel()->setFont(sheet->fontOfH3());
            requestAddress();
        }
        return currentPositionCell_;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    const auto& entry =
        dataSource_[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    cell->textLabel()->setText(ZUNDistrictsFile::nameOfEntry(entry));
    cell->textLabel()->setFont(sheet->fontOfH3());
    cell->textLabel()->setTextColor(ZUNChatStyleSheet::currentStyleSheet()->colorOfDarkerText());
    cell->setAccessoryType(isLastLevel(indexPath) ? UITableViewCellAccessoryNone
                                                  : UITableViewCellAccessoryDisclosureIndicator);
    return cell;
}

CGFloat ZUNPositionViewController::heightForHeaderInSection(UITableView&, NSInteger section) {
    if (section == 2) return std::round(UIScreen::mainScreen()->bounds().size.width * 25 / 720);
    return ZUNPositionStyleSheet::currentStyleSheet()->sectionHeaderHeight() * 4 / 5;
}

std::shared_ptr<UIView> ZUNPositionViewController::viewForHeaderInSection(UITableView&, NSInteger section) {
    const auto sheet = ZUNPositionStyleSheet::currentStyleSheet();
    auto header = std::make_shared<UIView>();
    header->setBackgroundColor(sheet->colorOfBackground());
    if (section > 1) return header;
    auto label = std::make_shared<UILabel>();
    label->setFont(sheet->fontOfH4());
    label->setTextColor(sheet->colorOfDarkText());
    label->setText(section == 0 ? "按当前定位" : "手动选择");
    header->addSubview(label);
    ConstraintBuilder::make(label, [&](ConstraintMaker& make) {
        make.bottom().equalTo(header).offset(-5);
        make.leading().equalTo(header).offset(16);
        make.trailing().equalTo(header);
    });
    return header;
}

std::shared_ptr<UIView> ZUNPositionViewController::viewForFooterInSection(UITableView&, NSInteger) {
    return std::make_shared<UIView>();
}

void ZUNPositionViewController::report(const std::vector<std::string>& names) {
    if (complete) complete(ZUNRegion::regionFromArray(names));
}

void ZUNPositionViewController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    if (indexPath.section == 0 && currentPositionCell_) {
        switch (currentPositionCell_->status()) {
            case 1:
                requestAddress();
                break;
            case 2:
                if (address_) report(*address_);
                break;
            default:
                break;
        }
    } else if (indexPath.section == 1) {
        const auto& province = dataSource_[1][static_cast<std::size_t>(indexPath.row)];
        auto level = std::make_shared<ZUNPositionLevelViewController>();
        level->info = ZUNDistrictsFile::childrenOfEntry(province, "cities");
        level->setHistory(currentRegionNames());
        if (auto name = ZUNDistrictsFile::nameOfEntry(province)) level->addSubAreaTitle(*name);
        if (auto navigation = navigationController()) navigation->pushViewController(level, true);
    } else if (indexPath.section == 2) {
        address_ = std::vector<std::string>{ZUNRegion::kAbroad};
        report(*address_);
    }
    table.deselectRowAtIndexPath(indexPath, true);
}

void ZUNPositionViewController::requestAddress() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!currentPositionCell_) return;
    currentPositionCell_->startLoading();
    const auto location = ZUNLocationManager::manager();
    const std::weak_ptr<ZUNPositionViewController> weakSelf = NSObject::self<ZUNPositionViewController>();
    location->startLoading = [weakSelf] {
        if (auto strong = weakSelf.lock(); strong && strong->currentPositionCell_)
            strong->currentPositionCell_->startLoading();
    };
    location->requestAddress([weakSelf](const std::optional<std::vector<std::string>>& names, long) {
        auto strong = weakSelf.lock();
        if (!strong || !strong->currentPositionCell_) return;
        const auto& cell = strong->currentPositionCell_;
        cell->stopLoading();
        if (names && !names->empty()) {
            cell->textLabel()->setText(joinedWithBlank(*names));
            strong->address_ = *names;
        } else {
            cell->error();
        }
    });
}

void ZUNPositionViewController::lastLevelAreas(const NSNotification& notification) {
    const auto& info = notification.userInfo();
    std::vector<std::string> names;
    if (info.is_object() && info.contains("subTitleAreas") && info["subTitleAreas"].is_array()) {
        for (const auto& name : info["subTitleAreas"])
            if (name.is_string()) names.push_back(name.get<std::string>());
    }
    report(names);
}

// MARK: - Level page

ZUNPositionLevelViewController::ZUNPositionLevelViewController() : ZUNUITableViewController(UITableViewStylePlain) {}

void ZUNPositionLevelViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    setTitle("地区");
    tableView()->registerClass(
        [](const std::string& identifier) {
            return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, identifier);
        },
        kCellIdentifier);
    tableView()->setTableFooterView(std::make_shared<UIView>());
}

void ZUNPositionLevelViewController::setHistory(std::vector<std::string> history) {
    history_ = std::move(history);
    reOrderLevels();
}

void ZUNPositionLevelViewController::addSubAreaTitle(const std::string& title) {
    subAreaTitles.push_back(title);
}

void ZUNPositionLevelViewController::reOrderLevels() {
    if (history_.empty() || !info.is_array()) return;
    for (std::size_t i = 0; i < info.size(); ++i) {
        const auto name = ZUNDistrictsFile::nameOfEntry(info[i]);
        if (name && std::find(history_.begin(), history_.end(), *name) != history_.end()) {
            std::swap(info[0], info[i]);
            return;
        }
    }
}

bool ZUNPositionLevelViewController::isLastLevel(NSIndexPath indexPath) const {
    if (!info.is_array() || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= info.size()) return true;
    return ZUNDistrictsFile::isLeafEntry(info[static_cast<std::size_t>(indexPath.row)]);
}

std::optional<std::string> ZUNPositionLevelViewController::addressName(NSIndexPath indexPath) const {
    if (!info.is_array() || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= info.size())
        return std::nullopt;
    return ZUNDistrictsFile::nameOfEntry(info[static_cast<std::size_t>(indexPath.row)]);
}

NSInteger ZUNPositionLevelViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return info.is_array() ? static_cast<NSInteger>(info.size()) : 0;
}

std::shared_ptr<UITableViewCell> ZUNPositionLevelViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                       NSIndexPath indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    cell->textLabel()->setText(addressName(indexPath));
    cell->textLabel()->setFont(ZUNStyleSheet::currentStyleSheet()->fontOfH3());
    cell->setAccessoryType(isLastLevel(indexPath) ? UITableViewCellAccessoryNone
                                                  : UITableViewCellAccessoryDisclosureIndicator);
    return cell;
}

void ZUNPositionLevelViewController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    if (isLastLevel(indexPath)) {
        if (auto name = addressName(indexPath)) addSubAreaTitle(*name);
        Json names = Json::array();
        for (const auto& title : subAreaTitles) names.push_back(title);
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUNLastLevelAreaSelectedNotificaction, nullptr,
                                                                    Json{{"subTitleAreas", names}});
        return;
    }
    const auto& entry = info[static_cast<std::size_t>(indexPath.row)];
    auto next = std::make_shared<ZUNPositionLevelViewController>();
    next->info = ZUNDistrictsFile::childrenOfEntry(entry, "districts");
    next->setHistory(history_);
    next->subAreaTitles = subAreaTitles;
    if (auto name = ZUNDistrictsFile::nameOfEntry(entry)) next->addSubAreaTitle(*name);
    if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}
