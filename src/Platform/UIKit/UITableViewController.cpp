#include "Platform/UIKit/UITableViewController.h"

#include "Platform/UIKit/UIRefreshControl.h"

std::shared_ptr<UITableView> UITableViewController::tableView() {
    view();
    return tableView_;
}

void UITableViewController::setTableView(std::shared_ptr<UITableView> tableView) {
    tableView_ = std::move(tableView);
    setView(tableView_);
    if (refreshControl_ && tableView_) tableView_->addSubview(refreshControl_);
}

void UITableViewController::setRefreshControl(std::shared_ptr<UIRefreshControl> control) {
    if (refreshControl_ == control) return;
    if (refreshControl_) refreshControl_->removeFromSuperview();
    refreshControl_ = std::move(control);
    if (refreshControl_) tableView()->addSubview(refreshControl_);
}

void UITableViewController::loadView() {
    auto table = std::make_shared<UITableView>(CGRectZero, style_);
    table->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    setTableView(std::move(table));
}

void UITableViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (!clearsSelection_ || !tableView_) return;
    for (const auto& indexPath : tableView_->indexPathsForSelectedRows())
        tableView_->deselectRowAtIndexPath(indexPath, animated);
}
