#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIButton;
class ZUNEasyHitButton;

// The voice recorder's bottom row: the retry text button at the middle, the
// play (stop while playing) and the done button side by side above it. The
// two round buttons stand playDoneOffset from the middle: spreadOffset()
// while a take is shown, 0 (one on the other) while they come and go. The
// owner adds the buttons' actions. Main thread only.
class ZUNMySpaceVoiceButtonRow : public UIView {
public:
    ZUNMySpaceVoiceButtonRow();

    // The row's height: the round buttons and their bottom margin.
    static double rowHeight();
    // Half the margin between the round buttons and half a button.
    static double spreadOffset();

    const std::shared_ptr<ZUNEasyHitButton>& retryButton() const { return retryButton_; }
    const std::shared_ptr<UIButton>& playButton() const { return playButton_; }
    const std::shared_ptr<UIButton>& doneButton() const { return doneButton_; }

    void setPlayDoneOffset(double offset);
    // The play button's normal and pressed pictures: stop while playing,
    // else play.
    void showPlaying(bool playing);

private:
    std::shared_ptr<ZUNEasyHitButton> retryButton_;
    std::shared_ptr<UIButton> playButton_;
    std::shared_ptr<UIButton> doneButton_;
};
