#pragma once
#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

class UIRefreshControl;

// A controller whose view is a table it is data source and delegate of (no
// rows unless a subclass answers). With clearsSelectionOnViewWillAppear (the
// default) the selected rows are deselected, animated as the appearance is,
// each time the view is about to appear.
class UITableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit UITableViewController(UITableViewStyle style = UITableViewStylePlain) : style_(style) {}

    UITableViewStyle style() const { return style_; }
    // Loads the view first.
    std::shared_ptr<UITableView> tableView();
    // Also becomes the view.
    void setTableView(std::shared_ptr<UITableView> tableView);
    // The table's refresh control: setting one adds it to the table (and
    // takes the previous one off).
    const std::shared_ptr<UIRefreshControl>& refreshControl() const { return refreshControl_; }
    void setRefreshControl(std::shared_ptr<UIRefreshControl> control);
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

    // A table of the style with a zero frame, this controller as its data
    // source and delegate.
    void loadView() override;
    void viewWillAppear(bool animated) override;

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 0; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override { return nullptr; }

private:
    UITableViewStyle style_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIRefreshControl> refreshControl_;
    bool clearsSelection_ = true;
};
