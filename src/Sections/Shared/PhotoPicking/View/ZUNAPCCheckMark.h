#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIColor;

// The library picker's check mark: a white tick on a disc (style 0) or a
// square (style 1), blue while checked and grey while not; any other style
// draws only the tick. Clear background, checked when made. Main thread.
class ZUNAPCCheckMark : public UIView {
public:
    explicit ZUNAPCCheckMark(long style = 0, CGRect frame = CGRectZero);

    bool isChecked() const { return checked_; }
    // Stores and redraws.
    void setChecked(bool checked);
    long style() const { return style_; }
    // Stores only (the next drawing shows it).
    void setStyle(long style) { style_ = style; }
    std::shared_ptr<UIColor> checkmarkColor() const;

    void drawRect(CGRect rect) override;

private:
    bool checked_ = true;
    long style_ = 0;
};
