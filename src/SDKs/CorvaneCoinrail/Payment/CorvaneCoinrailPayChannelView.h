#pragma once
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIControl;
class UILabel;

// The pop-up list of pay channels of the landscape pay-channel screen: a
// background control over the whole view (a touch on it closes the pop-up)
// and a white panel titled "选择支付方式" whose container takes the channel
// cells. For a frame of w × h (sx = w / 568, sy = h / 320) the panel lies at
// (84·sx, 40·sy), 400·sx × 240·sy; its title row is 40·sy high.
//
// Main thread only.
class CorvaneCoinrailPayChannelView : public UIView {
public:
    // The pop-up for a frame, with its parts made.
    static std::shared_ptr<CorvaneCoinrailPayChannelView> initWithFrame(CGRect frame);
    CorvaneCoinrailPayChannelView(PassKey<CorvaneCoinrailPayChannelView>, CGRect frame) : UIView(frame) {}

    const std::shared_ptr<UIControl>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UIView>& payChannelViewWrapper() const { return payChannelViewWrapper_; }
    const std::shared_ptr<UIView>& payChannelContainer() const { return payChannelContainer_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

    // Shrinks the panel to 0.01 and clears the background over 0.2 s, then
    // hides the view.
    void dissmiss();
    // Taps on the panel go nowhere.
    void tapGesture() {}

private:
    void build();
    std::shared_ptr<UIControl> backgroundView_;
    std::shared_ptr<UIView> payChannelViewWrapper_;
    std::shared_ptr<UIView> payChannelContainer_;
    std::shared_ptr<UILabel> titleLabel_;
};
