#pragma once
#include <optional>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

// One row of the e-mail suffix suggestion list: separator inset zero; after
// the cell's own layout the text label keeps its y, width and height and
// moves to x = leftPadding. Main thread only.
class HRAutoCompleteSuffixCell : public UITableViewCell {
public:
    HRAutoCompleteSuffixCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    double leftPadding() const { return leftPadding_; }
    void setLeftPadding(double padding);

    void layoutSubviews() override;

private:
    double leftPadding_ = 0;
};
