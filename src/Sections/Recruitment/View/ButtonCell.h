#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class UIButton;

// A form row holding one wide button (the theme's art-label colour, white
// title in the theme's font) that fills the content view, itself the cell's
// bounds inset by 10 points left and right and 2.5 top and bottom. The screen
// sets its title and action. Main thread only.
class ButtonCell : public UITableViewCell {
public:
    ButtonCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    const std::shared_ptr<UIButton>& btn() const { return btn_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIButton> btn_;
};

// A form row that is only a hairline in the theme's grey: x = 2 × the
// indentation width, at the content view's bottom, 4 indentation widths
// shorter than it, AppInfo borderWidth high. Main thread only.
class SeparatorCell : public UITableViewCell {
public:
    SeparatorCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    const std::shared_ptr<UIView>& line() const { return line_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> line_;
};
