#pragma once
#include <optional>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class UILabel;

// The last row of the account list, 50 points high: logs in with another
// account. Built in code. Main thread only.
class CorvaneCoinrailAccountListMoreUserCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AccountListMoreUserCell";
    static constexpr CGFloat kHeight = 50;

    CorvaneCoinrailAccountListMoreUserCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_;
};
