#include "General/Account/ZUNMySpaceAccountSettingsTableViewController.h"

#include "General/Account/ZUNAboutViewController.h"
#include "General/Account/ZUNAccountScreenServices.h"
#include "General/Account/ZUNFeedbackViewController.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/StartupConfig/ZUNStartupModel.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

ZUNMySpaceAccountSettingsTableViewController::ZUNMySpaceAccountSettingsTableViewController(UITableViewStyle style)
    : ZUNUITableViewController(style) {}

std::vector<std::vector<std::string>> ZUNMySpaceAccountSettingsTableViewController::cellTypeArray() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::string> common{kFeedback, kRemark, kShare, kAbout};
    if (ZUNLoginManager::manager()->hasLogin()) return {{kPrivicy}, common};
    return {common};
}

std::string ZUNMySpaceAccountSettingsTableViewController::cellTypeForIndexPath(NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= shownCellTypes_.size()) return "";
    const auto& rows = shownCellTypes_[static_cast<size_t>(indexPath.section)];
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= rows.size()) return "";
    return rows[static_cast<size_t>(indexPath.row)];
}

std::optional<std::string> ZUNMySpaceAccountSettingsTableViewController::cellTextForCellType(const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    if (type == kPrivicy) return "隐私";
    if (type == kFeedback) return "反馈意见";
    if (type == kRemark) return "为我们评分";
    if (type == kShare) return "分享澜庭游戏";
    if (type == kAbout) return "关于我们";
    return std::nullopt;
}

void ZUNMySpaceAccountSettingsTableViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    ZUNAccountScreenServices::shared()->initShare();
    setTitle("设置");
    const std::weak_ptr<ZUNMySpaceAccountSettingsTableViewController> weakSelf =
        NSObject::self<ZUNMySpaceAccountSettingsTableViewController>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        NSObject::self<ZUNMySpaceAccountSettingsTableViewController>(), [weakSelf](const auto&, const auto&) {
            if (auto strong = weakSelf.lock()) strong->tableView()->reloadData();
        });
}

void ZUNMySpaceAccountSettingsTableViewController::viewWillAppear(bool animated) {
    ZUNUITableViewController::viewWillAppear(animated);
    if (const auto selected = tableView()->indexPathForSelectedRow())
        tableView()->deselectRowAtIndexPath(*selected, animated);
}

NSInteger ZUNMySpaceAccountSettingsTableViewController::numberOfSectionsInTableView(UITableView&) {
    shownCellTypes_ = cellTypeArray();
    return static_cast<NSInteger>(shownCellTypes_.size());
}

NSInteger ZUNMySpaceAccountSettingsTableViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    if (section < 0 || static_cast<size_t>(section) >= shownCellTypes_.size()) return 0;
    return static_cast<NSInteger>(shownCellTypes_[static_cast<size_t>(section)].size());
}

std::shared_ptr<UITableViewCell> ZUNMySpaceAccountSettingsTableViewController::cellForRowAtIndexPath(
    UITableView&, NSIndexPath indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, std::nullopt);
    cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    cell->textLabel()->setText(cellTextForCellType(cellTypeForIndexPath(indexPath)));
    return cell;
}

CGFloat ZUNMySpaceAccountSettingsTableViewController::heightForHeaderInSection(UITableView&, NSInteger) {
    return kHeaderHeight;
}

CGFloat ZUNMySpaceAccountSettingsTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return kRowHeight;
}

CGFloat ZUNMySpaceAccountSettingsTableViewController::heightForFooterInSection(UITableView&, NSInteger) {
    return 0.1;
}

void ZUNMySpaceAccountSettingsTableViewController::didSelectRowAtIndexPath(UITableView& tableView,
                                                                           NSIndexPath indexPath) {
    const std::string type = cellTypeForIndexPath(indexPath);
    const auto navigation = navigationController();
    if (type == kPrivicy) {
        if (navigation)
            navigation->pushViewController(
                ZUNAccountScreenServices::screenOrUnavailable("ZUNPrivacyViewController", Json{{"style", "grouped"}}),
                true);
    } else if (type == kFeedback) {
        if (navigation) navigation->pushViewController(std::make_shared<ZUNFeedbackViewController>(), true);
    } else if (type == kRemark) {
        const auto model = ZUNApplicationVersionModel::currentModel();
        const std::optional<NSURL> url =
            model && model->downloadUrl ? NSURL::URLWithString(*model->downloadUrl) : std::nullopt;
        if (url) {
            UIApplication::sharedApplication()->openURL(*url);
        } else {
            ZUNAccountScreenServices::showNotAvailable("the store address");
        }
        tableView.deselectRowAtIndexPath(indexPath, true);
    } else if (type == kShare) {
        shareApp();
    } else if (type == kAbout) {
        if (navigation) navigation->pushViewController(std::make_shared<ZUNAboutViewController>(), true);
    }
}

void ZUNMySpaceAccountSettingsTableViewController::shareApp() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::weak_ptr<ZUNMySpaceAccountSettingsTableViewController> weakSelf =
        NSObject::self<ZUNMySpaceAccountSettingsTableViewController>();
    const auto deselectShareRow = [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        const auto types = strong->cellTypeArray();
        for (size_t section = 0; section < types.size(); ++section)
            for (size_t row = 0; row < types[section].size(); ++row)
                if (types[section][row] == kShare) {
                    strong->tableView()->deselectRowAtIndexPath(
                        NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), static_cast<NSInteger>(section)),
                        true);
                    return;
                }
    };
    // Sharing that cannot start leaves no row selected either.
    if (!ZUNAccountScreenServices::shared()->shareText(kShareText, navigationController(), deselectShareRow))
        deselectShareRow();
}
