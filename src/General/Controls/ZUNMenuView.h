#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

#include "Platform/UIKit/UIView.h"

class NSAttributedString;
class UITableView;

// A single-choice list of titles shown as a plain table, with a check mark on
// the chosen row. Each row holds a row view (tag 99 in the cell's content
// view) made by menuItemClass(); a row view that implements
// ZUNMenuItemProtocol gets its title and selection, and every row view goes
// through setupMenuItem(). Subclasses override those two hooks. Main thread
// only.
class ZUNMenuView : public UIView {
public:
    // NSNotFound: no chosen row.
    static constexpr long kNoSelection = std::numeric_limits<long>::max();
    // One row's title: plain or attributed.
    using Title = std::variant<std::string, std::shared_ptr<NSAttributedString>>;
    // Stands for the row view's class.
    using MenuItemFactory = std::function<std::shared_ptr<UIView>()>;

    ZUNMenuView();
    explicit ZUNMenuView(CGRect frame);
    ~ZUNMenuView() override;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::vector<Title>& titles() const { return titles_; }
    // Reloads; chooses row 0 when there are titles, none otherwise.
    void setTitles(std::vector<Title> titles);
    long selectedIndex() const { return selectedIndex_; }
    // Reloads (fading) the old and the new chosen rows that exist; nothing when
    // unchanged.
    void setSelectedIndex(long index);
    // Runs after the user picked a row (also the chosen one again).
    const std::function<void()>& menuItemSelectedBlock() const { return menuItemSelectedBlock_; }
    void setMenuItemSelectedBlock(std::function<void()> block) { menuItemSelectedBlock_ = std::move(block); }
    // The table's row height (dropdownMenuItemHeight at first).
    CGFloat itemHeight() const;
    void setItemHeight(CGFloat height);

    // The main screen's width by the table's content height.
    CGSize intrinsicContentSize() const override;

    // Hooks. Base: ZUNMenuItemView rows; nothing to adjust.
    virtual MenuItemFactory menuItemClass() const;
    virtual void setupMenuItem(const std::shared_ptr<UIView>& item, long index);

private:
    class TableSource;
    friend class TableSource;
    void createComponents();

    std::shared_ptr<TableSource> source_;
    std::shared_ptr<UITableView> tableView_;
    std::vector<Title> titles_;
    long selectedIndex_ = kNoSelection;
    std::function<void()> menuItemSelectedBlock_;
};
