#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITableViewHeaderFooterView.h"

class UILabel;

// The plain section header with one title in the blue tint, on the
// background colour, starting at the global margin. Screens set the label's
// text. Main thread only.
class ZUNTableViewDefaultPlainSectionHeaderView : public UITableViewHeaderFooterView {
public:
    explicit ZUNTableViewDefaultPlainSectionHeaderView(std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    void createComponents();

    std::shared_ptr<UILabel> titleLabel_;
};
