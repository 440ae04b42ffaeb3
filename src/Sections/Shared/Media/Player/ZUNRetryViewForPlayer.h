#pragma once
#include <functional>
#include <memory>

#include "Platform/UIKit/UIView.h"

class UILabel;
class ZUNDirectionButton;

// The panel over the player when playback cannot go on: a message and a
// "重试" button that runs retryAction (nothing without one). It never hides
// itself. Frames follow the 720-point design width. Main thread only.
class ZUNRetryViewForPlayer : public UIView {
public:
    explicit ZUNRetryViewForPlayer(CGRect frame = CGRect{});
    // setupButton, then setupTitleLabel; call once after making the view.
    void setup();
    std::function<void()> retryAction;
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ZUNDirectionButton>& retryButton() const { return retryButton_; }
    // The title centred on the view (the wrap does this when it hides the button).
    void centreTitleLabel();
    void layoutSubviews() override;

private:
    void retryActionTapped();
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<ZUNDirectionButton> retryButton_;
    bool titleCentred_ = false;
};
