#pragma once

#include "Platform/UIKit/UIButton.h"

// The value button of the form's choice and date rows. Moving into a
// superview: clear background, title font system 14, normal title colour the
// theme's grey while enabled and black while disabled. setEnabled sets the
// normal title colour to the system blue when enabled and black when
// disabled (so an enabled button shows grey once placed and blue after
// setEnabled). The title is left-aligned within its label. Main thread only.
class ResumeButton : public UIButton {
public:
    ResumeButton();
    explicit ResumeButton(CGRect frame);

    void didMoveToSuperview() override;
    void setEnabled(bool enabled) override;
    void layoutSubviews() override;
};
