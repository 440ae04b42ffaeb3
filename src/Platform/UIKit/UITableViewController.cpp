#include "Platform/UIKit/UITableViewController.h"

std::shared_ptr<UITableView> UITableViewController::tableView() {
    view();
    return tableView_;
}

void UITableViewController::setTableView(std::shared_ptr<UITableView> tableView) {
    tableView_ = std::move(tableView);
    setView(tableView_);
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
