#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIView.h"

class HRListView;
class UIButton;
class UILabel;

class HRListViewDelegate {
public:
    virtual ~HRListViewDelegate() = default;
    virtual void listViewDidSelectedAtRow(HRListView&, long) {}
};

// One row of the choice list: clear backgrounds, no selection highlight, the
// text centred in the theme's font and title colour, and a bottom line in the
// button colour (1 point, 80 % of the width, centred; the owner hides it on
// the last row).
class ListItemCell : public UITableViewCell {
public:
    ListItemCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    const std::shared_ptr<UIView>& bottomLine() const { return bottomLine_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> bottomLine_;
};

// The recruitment sub-app's modal single-choice list: over a dimmed
// background (black at 0.3) as large as the theme's appWindow, a white panel
// with a title and a list of texts slides up from the bottom (0.3 s), with a
// separate "取消" button under it. Choosing row r tells the delegate, then the
// block, once, then slides away; "取消" or a tap outside the panel and button
// slide it away telling nobody. The class keeps the list on screen (each show
// replaces the reference; the end of a dismissal clears it).
//
// Layout with bounds W × H and n items: panel (15, y, W − 30, L + 44) with
// L = min(n × 44, 0.6 H − 98) and y = H − 54 − (L + 44); title (0, 0, P, 44),
// separator (0.1 P, 43, 0.8 P, 1), table (0, 44, P, L) inside it; "取消"
// (15, panel bottom + 5, W − 30, 44). Main thread only.
class HRListView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    using Block = std::function<void(long row)>;

    // Shows the items under "请选择<title>"; null (and nothing shown) without
    // the theme's window.
    static std::shared_ptr<HRListView> showItems(const std::vector<std::string>& items, const std::string& title,
                                                 Block block);
    // Shows the items without a title or a slide-in, telling the delegate.
    static std::shared_ptr<HRListView> showItems(const std::vector<std::string>& items,
                                                 const std::shared_ptr<HRListViewDelegate>& delegate);
    // The list on screen, or null.
    static std::shared_ptr<HRListView> current();

    HRListView(PassKey<HRListView>, CGRect frame);

    std::vector<std::string> items;
    std::weak_ptr<HRListViewDelegate> delegate;
    Block block;

    const std::shared_ptr<UILabel>& titleLab() const { return titleLab_; }
    const std::shared_ptr<UIView>& listPanel() const { return panel_; }
    const std::shared_ptr<UIView>& separator() const { return separator_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<UIView>& tapArea() const { return tapArea_; }

    void show();
    void dismiss();
    void layoutSubviews() override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 44; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    static std::shared_ptr<HRListView> make(const std::vector<std::string>& items);
    void setUp();
    // The panel's resting frame and the list part's height.
    CGRect panelFrame() const;

    std::shared_ptr<UIView> tapArea_;
    std::shared_ptr<UIView> panel_;
    std::shared_ptr<UILabel> titleLab_;
    std::shared_ptr<UIView> separator_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> cancelButton_;
    bool dismissing_ = false;
};
