#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class DottedLine;
class PositionObj;
class UIImageView;
class UILabel;

// The two position cells. They only lay out their labels; the screens fill
// the texts and set the marks' hidden state before layout. Main thread only;
// t below is AppInfo borderWidth.

// The summary at the top of the position details page (forDetail set): the
// title and the art mark "美" on the first line, category, department and
// cities on lines of their own, a dotted line, the publish time and, while
// shown, the applied mark "已投递". The content area leaves 10 points of the
// cell's bottom uncovered.
class PositionListCell : public UITableViewCell {
public:
    PositionListCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UILabel> typeLab;
    std::shared_ptr<UILabel> deptLab;
    std::shared_ptr<UILabel> citiesLab;
    std::shared_ptr<UILabel> timeLab;
    std::shared_ptr<UILabel> appliedLab;  // hidden until shown
    std::shared_ptr<UILabel> artLab;
    bool forDetail = false;
    const std::shared_ptr<DottedLine>& dottedLine() const { return dottedLine_; }
    const std::shared_ptr<UIView>& topLine() const { return topLine_; }
    const std::shared_ptr<UIView>& bottomLine() const { return bottomLine_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> area_;
    std::shared_ptr<DottedLine> dottedLine_;
    std::shared_ptr<UIView> topLine_;
    std::shared_ptr<UIView> bottomLine_;
};

// The row of every position list: title (cut to the room left, the art mark
// 3 points after the visible text), info line, time and, while shown, the
// applied mark under the time; the texts start 15 points right of the
// standard image view when it shows an image, else at x 10; a visible slide
// indicator narrows the title by its width.
class PositionListCell2 : public UITableViewCell {
public:
    PositionListCell2(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UILabel> infoLab;
    std::shared_ptr<UILabel> appliedLab;  // visible until hidden
    std::shared_ptr<UILabel> artLab;      // hidden until shown
    std::shared_ptr<UILabel> timeLab;
    std::shared_ptr<UIImageView> slideIndicator;  // hidden until shown
    const std::shared_ptr<UIView>& bottomLine() const { return bottomLine_; }

    // Shows a position as the position lists do: name, "<type> <departments>
    // <cities joined by |>", online date ("yyyy-MM-dd"), the applied and art
    // marks and the bundle image named by "ico".
    void showPosition(const PositionObj& position);

    // The row heights the lists use.
    static constexpr double kDeliveredHeight = 116;
    static constexpr double kHeight = 93;
    static double heightForPosition(const PositionObj& position);

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> bottomLine_;
};
