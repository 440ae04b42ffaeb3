#pragma once
#include <memory>

#include "Platform/Foundation/NSRange.h"
#include "Platform/UIKit/UIView.h"

class UILabel;

// The time display of the voice recorder: "mm:ss" of a number of seconds
// (whole seconds, cut toward zero; minutes grow past two digits), blinking
// red once each time the whole second changes to one inside
// secondsRangeToTwinkle. Main thread only.
class ZUNMySpaceVoiceStopwatchView : public UIView {
public:
    static constexpr double kTwinkleHoldDuration = 0.65;
    static constexpr double kTwinkleFadeDuration = 0.35;

    ZUNMySpaceVoiceStopwatchView();
    explicit ZUNMySpaceVoiceStopwatchView(CGRect frame);

    // The text of t seconds: "%02d:%02d" of whole minutes and seconds.
    static std::string textForTime(double seconds);

    double time() const { return time_; }
    // Updates the text on every call; blinks when the whole second changed
    // to one inside the range.
    void setTime(double time);
    NSRange secondsRangeToTwinkle() const { return secondsRangeToTwinkle_; }
    // Takes effect at the next change of the whole second. A location of
    // NSNotFound: never.
    void setSecondsRangeToTwinkle(NSRange range) { secondsRangeToTwinkle_ = range; }
    const std::shared_ptr<UILabel>& label() const { return label_; }

    // One blink: red at once, back 0.65 s later with a 0.35 s cross-dissolve.
    void twinkle();

private:
    void createComponents();

    double time_ = 0;
    NSRange secondsRangeToTwinkle_{NSNotFound, 0};
    std::shared_ptr<UILabel> label_;
};
