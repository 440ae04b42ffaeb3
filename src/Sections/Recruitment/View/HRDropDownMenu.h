#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIView.h"

class HRDropDownMenu;
class UIButton;
class UIColor;

// A position in the menu: column, row and item (−1: no item chosen).
struct HRMenuIndexPath {
    long column = 0;
    long row = 0;
    long item = -1;
};

// What the menu shows and whom it tells of choices.
class HRDropDownMenuDataSource {
public:
    virtual ~HRDropDownMenuDataSource() = default;
    virtual long numberOfColumnsInMenu(HRDropDownMenu& menu) = 0;
    virtual long numberOfRowsInColumn(HRDropDownMenu& menu, long column) = 0;
    virtual std::string titleForRowAtIndexPath(HRDropDownMenu& menu, const HRMenuIndexPath& path) = 0;
    virtual long numberOfItemsInRow(HRDropDownMenu&, long /*row*/, long /*column*/) { return 0; }
    virtual std::string titleForItemsInRowAtIndexPath(HRDropDownMenu&, const HRMenuIndexPath&) { return {}; }
    virtual void menuDidSelectRowAtIndexPath(HRDropDownMenu&, const HRMenuIndexPath&) {}
};

// A bar of column buttons, each titled with its chosen row (or item); a tap
// on a column drops its rows down under the bar, and a row with items shows
// them in their place. Choosing a row without items, or an item, closes the
// list, retitles the column and tells the data source. Rows and titles are
// asked for as the menu draws. Main thread only.
class HRDropDownMenu : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit HRDropDownMenu(CGRect frame);

    std::weak_ptr<HRDropDownMenuDataSource> dataSource;
    std::shared_ptr<UIColor> textSelectedColor;

    // Chooses a position in code; tells the data source only when report is set.
    void selectIndexPath(const HRMenuIndexPath& path, bool report);
    // Rebuilds the column buttons from the data source (their chosen rows kept).
    void reloadData();
    // Opens a column's list (what a tap on its button does); closes an open one.
    void openColumn(long column);
    void close();
    bool isOpen() const { return openColumn_ >= 0; }

    const std::vector<std::shared_ptr<UIButton>>& columnButtons() const { return buttons_; }
    const std::shared_ptr<UITableView>& listView() const { return list_; }
    // The chosen position of a column.
    HRMenuIndexPath selectedIndexPath(long column) const;

    void layoutSubviews() override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::string columnTitle(long column);
    void choose(const HRMenuIndexPath& path, bool report);

    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<HRMenuIndexPath> selected_;
    std::shared_ptr<UITableView> list_;
    long openColumn_ = -1;
    std::optional<long> openRow_;  // set while a row's items show
};
