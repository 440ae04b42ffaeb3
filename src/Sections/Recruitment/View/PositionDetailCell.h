#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UIKit/UITableViewCell.h"

class DottedLine;
class UIImageView;
class UILabel;

// A text row of the position details page: an icon and a title over a dotted
// line, the text under it on as many lines as it needs. The white content
// area leaves 10 points of the cell uncovered at the top and at the bottom,
// so consecutive rows show the page's background between them. Main thread
// only.
class PositionDetailCell : public UITableViewCell {
public:
    PositionDetailCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // The row height for a text within a table of cellWidth: the text's height
    // in the system font of 14 wrapped within cellWidth − 24, plus 66.5.
    static double heightForContent(std::string_view content, double cellWidth);

    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UILabel> contentLab;
    const std::shared_ptr<UIView>& area() const { return area_; }
    const std::shared_ptr<UIView>& topLine() const { return topLine_; }
    const std::shared_ptr<UIView>& bottomLine() const { return bottomLine_; }
    const std::shared_ptr<DottedLine>& dottedLine() const { return dottedLine_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> area_;
    std::shared_ptr<UIView> topLine_;
    std::shared_ptr<UIView> bottomLine_;
    std::shared_ptr<DottedLine> dottedLine_;
};
