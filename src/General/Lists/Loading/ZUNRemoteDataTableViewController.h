#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "General/BaseControllers/ZUNUITableViewController.h"
#include "Platform/Foundation/Json.h"

// The base of the cells of a remote-data table: filled from one row
// dictionary of the server and the server's style description.
class ZUNRemoteDataTableViewCell : public ZUNUITableViewCell {
public:
    ZUNRemoteDataTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
        : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {}

    // Empty in the base.
    virtual void setRemoteData(const Json& data, const Json& style);
    // The row height; 44 in the base. Cells hide it with their own.
    static double estimatedHeightForData(const Json& data, const Json& style, double width);
};

inline constexpr const char* ZUNRemoteDataTableViewCellIdentifier = "ZUNRemoteDataTableViewCellIdentifier";

// A table cell class as a value: how to make one and, for the remote-data
// family, its height estimate.
struct ZUNTableViewCellClass {
    UITableView::CellFactory make;
    // Null outside the ZUNRemoteDataTableViewCell family.
    std::function<double(const Json& data, const Json& style, double width)> estimatedHeight;

    template <typename Cell>
    requires std::is_base_of_v<UITableViewCell, Cell>
    static ZUNTableViewCellClass of() {
        ZUNTableViewCellClass cellClass;
        cellClass.make = [](const std::string& identifier) {
            return std::make_shared<Cell>(UITableViewCellStyleDefault, identifier);
        };
        if constexpr (std::is_base_of_v<ZUNRemoteDataTableViewCell, Cell>)
            cellClass.estimatedHeight = &Cell::estimatedHeightForData;
        return cellClass;
    }
};

// A single-section table of server rows (dictionaries) drawn by one cell
// class, with pull-to-refresh, load-more and cached row heights. It makes no
// requests: the owner's blocks ask for the first and the next pages and call
// back (stopRefreshing, setStyleData, setData, resetNoMoreData; addData,
// stopLoadingMore, setNoMoreData, failLoadingMore). Rows are shown only
// while styleData is set. A row's height is asked of the cell class once,
// with the main screen's width, and kept with the row. Main thread.
class ZUNRemoteDataTableViewController : public ZUNUITableViewController {
public:
    using ItemSelectedBlock = std::function<void(NSIndexPath, const Json& item)>;
    using ShouldSelectedBlock = std::function<bool(NSIndexPath, const Json& item)>;

    // Null unless the class is of the ZUNRemoteDataTableViewCell family.
    static std::shared_ptr<ZUNRemoteDataTableViewController> initWithRemoteDataCellClass(
        const ZUNTableViewCellClass& cellClass);
    explicit ZUNRemoteDataTableViewController(ZUNTableViewCellClass cellClass);

    const Json& styleData() const { return styleData_; }
    // Stores and reloads.
    void setStyleData(const Json& styleData);
    // A copy of the rows.
    Json data() const;
    // Replaces every row (and its height) and reloads.
    void setData(const Json& rows);
    // Appends a page and inserts its rows (faded) while styleData is set.
    void addData(const Json& rows);
    std::size_t dataCount() const { return internalData_.size(); }
    const ZUNTableViewCellClass& cellClass() const { return cellClass_; }
    // The heights kept per row (0: not asked yet).
    const std::vector<double>& height() const { return height_; }

    // Reloads only while styleData is set.
    void reloadData();
    void setNoMoreData();
    void resetNoMoreData();
    void stopRefreshing();
    void stopLoadingMore();
    void failLoadingMore();

    void setRefreshingBlock(std::function<void()> block) { refreshingBlock_ = std::move(block); }
    void setLoadingMoreBlock(std::function<void()> block) { loadingMoreBlock_ = std::move(block); }
    void setItemSelectedBlock(ItemSelectedBlock block) { itemSelectedBlock_ = std::move(block); }
    void setShouldSelectedBlock(ShouldSelectedBlock block) { shouldSelectedBlock_ = std::move(block); }

    void viewDidLoad() override;
    NSInteger numberOfSectionsInTableView(UITableView&) override { return 1; }
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void appendData(const Json& rows);
    bool hasStyleData() const;

    ZUNTableViewCellClass cellClass_;
    Json styleData_;
    std::vector<Json> internalData_;
    std::vector<double> height_;
    std::function<void()> refreshingBlock_;
    std::function<void()> loadingMoreBlock_;
    ItemSelectedBlock itemSelectedBlock_;
    ShouldSelectedBlock shouldSelectedBlock_;
};
