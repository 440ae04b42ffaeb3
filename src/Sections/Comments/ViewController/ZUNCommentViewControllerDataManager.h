#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class ZUNCommentTableViewCell;
class ZUNCommentTableViewController;

// What the comment table asks of its data manager: the manager names the
// sections, fills them through the table's section interface and fills each
// cell. An item is a ZUNCommentModel or a ZUNCommentModelUploader (null for a
// row of neither kind). Main thread only.
class ZUNCommentViewControllerDataManager : public NSObject {
public:
    ~ZUNCommentViewControllerDataManager() override = default;

    std::shared_ptr<ZUNCommentTableViewController> tableViewController() const { return tableViewController_.lock(); }
    void setTableViewController(const std::shared_ptr<ZUNCommentTableViewController>& controller) {
        tableViewController_ = controller;
    }

    // Once, when the table is given this manager: register other cell
    // classes with the table view here.
    virtual void prepare() {}
    // A reuse identifier for the item's cell; none or empty: the standard
    // comment cell.
    virtual std::optional<std::string> customCellReuseIdentifierForData(const std::shared_ptr<NSObject>& item) {
        (void)item;
        return std::nullopt;
    }
    // Fills the cell from the item.
    virtual void setupUIForCell(ZUNCommentTableViewCell& cell, const std::shared_ptr<NSObject>& item) = 0;
    // The final row height from the cell's estimate.
    virtual CGFloat adjustedEstimatedCellHeight(CGFloat height, const std::shared_ptr<NSObject>& item) {
        (void)item;
        return height;
    }

private:
    std::weak_ptr<ZUNCommentTableViewController> tableViewController_;
};
