#pragma once

#include <memory>
#include <string>
#include <vector>

#include "General/Controls/ZUNDropdownMenu.h"
#include "Platform/Foundation/PassKey.h"

class UIColor;
class UIView;

// A row of the hero filter menus: the dropdown row with a small colour mark
// (6 × 24 points, corner radius 5) as its left view, clear until a colour is
// set. Main thread only.
class ZUNKDLWPickHeroMenuItem : public ZUNDropdownMenuItem {
public:
    ZUNKDLWPickHeroMenuItem();
    ~ZUNKDLWPickHeroMenuItem() override;

    const std::shared_ptr<UIView>& hintView() const { return hintView_; }
    const std::shared_ptr<UIColor>& hintColor() const { return hintColor_; }
    // Colours the mark.
    void setHintColor(std::shared_ptr<UIColor> color);

private:
    std::shared_ptr<UIView> hintView_;
    std::shared_ptr<UIColor> hintColor_;
};

// The dropdown menu of one filter dimension: the app's dropdown menu whose
// rows are ZUNKDLWPickHeroMenuItem. Main thread only.
class ZUNKDLWPickHeroDropdownMenu : public ZUNDropdownMenu {
public:
    static std::shared_ptr<ZUNKDLWPickHeroDropdownMenu> initWithTitles(const std::vector<std::string>& titles);
    ZUNKDLWPickHeroDropdownMenu(PassKey<ZUNKDLWPickHeroDropdownMenu>,
                                std::vector<std::shared_ptr<DropdownMenuItem>> items);
    ~ZUNKDLWPickHeroDropdownMenu() override;
};
