#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "General/Controls/ZUNMenuItemView.h"
#include "Platform/Foundation/PassKey.h"
#include "Support/DropdownMenu/DropdownMenu.h"

// A dropdown menu row: the menu row of ZUNMenuView with "checked" for
// "selected"; plain titles only.
class ZUNDropdownMenuItemView : public ZUNMenuItemView {
public:
    using ZUNMenuItemView::ZUNMenuItemView;
    bool checked() const { return selected(); }
    void setChecked(bool checked) { setSelected(checked); }
};

// An item of the dropdown menu carrying a ZUNDropdownMenuItemView.
class ZUNDropdownMenuItem : public DropdownMenuItem {
public:
    ZUNDropdownMenuItem();
    std::shared_ptr<ZUNDropdownMenuItemView> contentView() const;
};

// A single-choice menu of titles that drops down below a bar, with the check
// mark on the chosen row and the app's look. A tap checks the row, then runs
// menuItemCheckedBlock (also for the row already checked). Made through
// initWithTitles, which wires the rows once the menu is whole. Main thread
// only.
class ZUNDropdownMenu : public DropdownMenu {
public:
    using ItemFactory = std::function<std::shared_ptr<ZUNDropdownMenuItem>()>;

    ZUNDropdownMenu(PassKey<ZUNDropdownMenu>, std::vector<std::shared_ptr<DropdownMenuItem>> items)
        : ZUNDropdownMenu(std::move(items)) {}

    static std::shared_ptr<ZUNDropdownMenu> initWithTitles(const std::vector<std::string>& titles);
    static std::shared_ptr<ZUNDropdownMenu> initWithTitles(const std::vector<std::string>& titles,
                                                           const ItemFactory& menuItemClass);

    const std::vector<std::string>& titles() const { return titles_; }
    // The first checked row, −1 when none.
    long selectedIndex() const;
    // Checks exactly that row; an index of no row checks none.
    void setSelectedIndex(long index);
    void setMenuItemCheckedBlock(std::function<void()> block) { menuItemCheckedBlock_ = std::move(block); }

    void applyStyle();
    // Null for an index outside the items.
    std::shared_ptr<ZUNDropdownMenuItem> menuItemAtIndex(long index) const;
    // A new menu with the same items, settings and a copy of the background view.
    std::shared_ptr<ZUNDropdownMenu> copy() const;

protected:
    // For the subclasses, whose factories finish the set-up.
    explicit ZUNDropdownMenu(std::vector<std::shared_ptr<DropdownMenuItem>> items);
    // For menus of their own kind: the rows made by menuItemClass, one per
    // title, and the wiring of a new menu to them (what initWithTitles does).
    static std::vector<std::shared_ptr<DropdownMenuItem>> makeItems(const std::vector<std::string>& titles,
                                                                    const ItemFactory& menuItemClass);
    static void wireMenu(const std::shared_ptr<ZUNDropdownMenu>& menu, const std::vector<std::string>& titles);

private:
    std::vector<std::string> titles_;
    std::function<void()> menuItemCheckedBlock_;
};
