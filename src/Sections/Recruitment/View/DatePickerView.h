#pragma once
#include <array>
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIButton;
class UIDatePicker;
class UILabel;

// A white date panel with a title: it makes the title label (clear, black,
// centred) and its first line (system grey) itself; the date picker, the two
// buttons and the other three lines are supplied, placed and wired by the
// code that uses it. It has no layout of its own. Main thread only.
class DatePickerView : public UIView {
public:
    DatePickerView();
    explicit DatePickerView(CGRect frame);

    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UIDatePicker> datePicker;
    std::shared_ptr<UIButton> OKBtn;
    std::shared_ptr<UIButton> CancelBtn;
    std::array<std::shared_ptr<UIView>, 4> lines;
};
