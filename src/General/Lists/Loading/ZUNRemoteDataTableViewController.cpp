#include "General/Lists/Loading/ZUNRemoteDataTableViewController.h"

#include <nlohmann/json.hpp>

#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"

void ZUNRemoteDataTableViewCell::setRemoteData(const Json&, const Json&) {}

double ZUNRemoteDataTableViewCell::estimatedHeightForData(const Json&, const Json&, double) {
    return 44;
}

std::shared_ptr<ZUNRemoteDataTableViewController> ZUNRemoteDataTableViewController::initWithRemoteDataCellClass(
    const ZUNTableViewCellClass& cellClass) {
    if (!cellClass.make || !cellClass.estimatedHeight) return nullptr;
    return std::make_shared<ZUNRemoteDataTableViewController>(cellClass);
}

ZUNRemoteDataTableViewController::ZUNRemoteDataTableViewController(ZUNTableViewCellClass cellClass)
    : cellClass_(std::move(cellClass)) {}

bool ZUNRemoteDataTableViewController::hasStyleData() const {
    return !styleData_.is_null();
}

void ZUNRemoteDataTableViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    auto table = tableView();
    table->registerClass(cellClass_.make, ZUNRemoteDataTableViewCellIdentifier);
    table->setTableFooterView(std::make_shared<UIView>());
    std::weak_ptr<ZUNRemoteDataTableViewController> weak = self<ZUNRemoteDataTableViewController>();
    zun_addPullToRefreshHandler(*table, [weak] {
        auto controller = weak.lock();
        if (!controller) return;
        if (controller->refreshingBlock_) {
            auto block = controller->refreshingBlock_;
            block();
        } else {
            controller->stopRefreshing();
        }
    });
    zun_addInfiniteScrollingHandler(*table, [weak] {
        auto controller = weak.lock();
        if (!controller) return;
        if (controller->loadingMoreBlock_) {
            auto block = controller->loadingMoreBlock_;
            block();
        } else {
            controller->stopLoadingMore();
        }
    });
}

void ZUNRemoteDataTableViewController::setStyleData(const Json& styleData) {
    styleData_ = styleData;
    reloadData();
}

Json ZUNRemoteDataTableViewController::data() const {
    return Json(internalData_);
}

void ZUNRemoteDataTableViewController::appendData(const Json& rows) {
    if (!rows.is_array()) return;
    internalData_.reserve(internalData_.size() + rows.size());
    height_.reserve(height_.size() + rows.size());
    for (const auto& row : rows) {
        internalData_.push_back(row);
        height_.push_back(0);
    }
}

void ZUNRemoteDataTableViewController::setData(const Json& rows) {
    internalData_.clear();
    height_.clear();
    appendData(rows);
    reloadData();
}

void ZUNRemoteDataTableViewController::addData(const Json& rows) {
    const std::size_t before = internalData_.size();
    appendData(rows);
    std::vector<NSIndexPath> indexPaths;
    for (std::size_t i = before; i < internalData_.size(); ++i)
        indexPaths.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 0));
    if (hasStyleData() && !internalData_.empty() && !indexPaths.empty() && isViewLoaded())
        tableView()->insertRowsAtIndexPaths(indexPaths, UITableViewRowAnimationFade);
}

void ZUNRemoteDataTableViewController::reloadData() {
    if (hasStyleData() && isViewLoaded()) tableView()->reloadData();
}

void ZUNRemoteDataTableViewController::setNoMoreData() {
    zun_infiniteScrollingReachEnd(*tableView());
}

void ZUNRemoteDataTableViewController::resetNoMoreData() {
    zun_infiniteScrollingSetNormal(*tableView());
}

void ZUNRemoteDataTableViewController::stopRefreshing() {
    zun_stopRefreshing(*tableView());
}

void ZUNRemoteDataTableViewController::stopLoadingMore() {
    zun_infiniteScrollingSetNormal(*tableView());
}

void ZUNRemoteDataTableViewController::failLoadingMore() {
    zun_infiniteScrollingFailWithText(*tableView(), std::nullopt);
}

NSInteger ZUNRemoteDataTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(internalData_.size());
}

std::shared_ptr<UITableViewCell> ZUNRemoteDataTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                         NSIndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(ZUNRemoteDataTableViewCellIdentifier, indexPath);
    if (auto remote = std::dynamic_pointer_cast<ZUNRemoteDataTableViewCell>(cell))
        remote->setRemoteData(internalData_.at(static_cast<std::size_t>(indexPath.row)), styleData_);
    return cell;
}

CGFloat ZUNRemoteDataTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= height_.size()) return 0;
    if (height_[row] == 0)
        height_[row] =
            cellClass_.estimatedHeight(internalData_[row], styleData_, UIScreen::mainScreen()->bounds().size.width);
    return static_cast<float>(height_[row]);
}

bool ZUNRemoteDataTableViewController::shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!shouldSelectedBlock_ || row >= internalData_.size()) return false;
    return shouldSelectedBlock_(indexPath, internalData_[row]);
}

void ZUNRemoteDataTableViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (itemSelectedBlock_ && row < internalData_.size()) itemSelectedBlock_(indexPath, internalData_[row]);
}
