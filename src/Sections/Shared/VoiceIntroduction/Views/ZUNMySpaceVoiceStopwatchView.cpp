#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceStopwatchView.h"

#include <cmath>
#include <cstdio>

#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

long long wholeSeconds(double seconds) {
    return std::isfinite(seconds) ? static_cast<long long>(std::trunc(seconds)) : 0;
}

}  // namespace

ZUNMySpaceVoiceStopwatchView::ZUNMySpaceVoiceStopwatchView() {
    createComponents();
}

ZUNMySpaceVoiceStopwatchView::ZUNMySpaceVoiceStopwatchView(CGRect frame) : UIView(frame) {
    createComponents();
}

std::string ZUNMySpaceVoiceStopwatchView::textForTime(double seconds) {
    const long long n = wholeSeconds(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", n / 60, n % 60);
    return text;
}

void ZUNMySpaceVoiceStopwatchView::createComponents() {
    const auto sheet = ZUNMySpaceStyleSheet::currentStyleSheet();
    label_ = std::make_shared<UILabel>();
    label_->setTextColor(sheet->colorOfLessDarkText());
    label_->setFont(sheet->voiceStopwatchLabelFont());
    label_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(label_);
    UIView* view = this;
    ConstraintBuilder::make(label_, [view](ConstraintMaker& make) { make.edges().equalTo(view); });
    time_ = -1;  // so that the first text is written
    setTime(0);
    secondsRangeToTwinkle_ = NSRange{NSNotFound, 0};
}

void ZUNMySpaceVoiceStopwatchView::setTime(double time) {
    ZUN_ASSERT_MAIN_THREAD();
    const long long previous = wholeSeconds(time_);
    time_ = time;
    label_->setText(textForTime(time));
    const long long now = wholeSeconds(time);
    if (now == previous || secondsRangeToTwinkle_.location == NSNotFound) {
        return;
    }
    const auto location = static_cast<long long>(secondsRangeToTwinkle_.location);
    const auto end = location + static_cast<long long>(secondsRangeToTwinkle_.length);
    if (now < location || now >= end) {
        return;
    }
    twinkle();
}

void ZUNMySpaceVoiceStopwatchView::twinkle() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto sheet = ZUNMySpaceStyleSheet::currentStyleSheet();
    label_->setTextColor(sheet->colorOfRedTint());
    // The pending end of the blink keeps the view alive until it has run.
    auto self = std::static_pointer_cast<ZUNMySpaceVoiceStopwatchView>(shared_from_this());
    dispatch_after(
        dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kTwinkleHoldDuration * NSEC_PER_SEC)),
        dispatch_get_main_queue(), [self] {
            UIView::transitionWithView(
                self, kTwinkleFadeDuration,
                UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionCurveEaseOut,
                [self] {
                    self->label_->setTextColor(ZUNMySpaceStyleSheet::currentStyleSheet()->colorOfLessDarkText());
                },
                nullptr);
        });
}
