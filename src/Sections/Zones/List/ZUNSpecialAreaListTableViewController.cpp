#include "Sections/Zones/List/ZUNSpecialAreaListTableViewController.h"

#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Zones/List/ZUNSpecialAreaListTableViewCell.h"

namespace {

constexpr const char* kCellIdentifier = "ZUNSpecialAreaListTableViewCell";

}  // namespace

ZUNSpecialAreaListTableViewController::ZUNSpecialAreaListTableViewController()
    : ZUNUITableViewController(UITableViewStylePlain) {}

void ZUNSpecialAreaListTableViewController::setDataSource(std::vector<std::shared_ptr<ZUNBaseGameModel>> dataSource) {
    ZUN_ASSERT_MAIN_THREAD();
    dataSource_ = std::move(dataSource);
    if (isViewLoaded()) tableView()->reloadData();
}

void ZUNSpecialAreaListTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLoad();
    css_ = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    auto table = tableView();
    table->registerClass<ZUNSpecialAreaListTableViewCell>(kCellIdentifier);
    // No separators below the last row.
    table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
}

NSInteger ZUNSpecialAreaListTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(dataSource_.size());
}

std::shared_ptr<UITableViewCell> ZUNSpecialAreaListTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                              NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNSpecialAreaListTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!cell || row >= dataSource_.size() || !dataSource_[row]) return cell;
    std::weak_ptr<ZUNSpecialAreaListTableViewController> weak = self<ZUNSpecialAreaListTableViewController>();
    cell->fillWithGame(*dataSource_[row], [weak](const std::string& code) {
        auto list = weak.lock();
        if (list && list->openSpecialAreaAction) list->openSpecialAreaAction(code);
    });
    return cell;
}

CGFloat ZUNSpecialAreaListTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    return ZUNSpecialAreaStyleSheet::currentStyleSheet()->heightOfRoleListCell();
}

void ZUNSpecialAreaListTableViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataSource_.size() || !dataSource_[row]) return;
    gotoGamePageWithGameId(*this, dataSource_[row]->identifier);
}

void ZUNSpecialAreaListTableViewController::scrollViewDidScroll(UIScrollView&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (didScrollBlock) didScrollBlock();
}
