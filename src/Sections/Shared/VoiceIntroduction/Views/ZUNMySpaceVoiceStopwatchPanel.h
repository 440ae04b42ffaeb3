#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UILabel;
class ZUNMySpaceVoiceStopwatchView;

// The voice recorder's time: the stopwatch with a centred line under it
// (what the recorder is doing). Main thread only.
class ZUNMySpaceVoiceStopwatchPanel : public UIView {
public:
    ZUNMySpaceVoiceStopwatchPanel();

    const std::shared_ptr<ZUNMySpaceVoiceStopwatchView>& stopwatchView() const { return stopwatchView_; }
    const std::shared_ptr<UILabel>& buddyLabel() const { return buddyLabel_; }

private:
    std::shared_ptr<ZUNMySpaceVoiceStopwatchView> stopwatchView_;
    std::shared_ptr<UILabel> buddyLabel_;
};
