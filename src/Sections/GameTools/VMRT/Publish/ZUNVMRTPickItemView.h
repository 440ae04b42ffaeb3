#pragma once
// A step row of the build publish page: a button over the card background
// ("bg_vmrt", "bg_vmrt_disabled" when disabled) with a title at the left and
// a detail text at the right. Each text is remembered per control state;
// enabled, the row shows the normal texts, disabled the disabled ones (the
// normal ones when none was given), dimmed. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIButton.h"

class UILabel;

class ZUNVMRTPickItemView : public UIButton {
public:
    static std::shared_ptr<ZUNVMRTPickItemView> initWithFrame(CGRect frame);
    ZUNVMRTPickItemView(PassKey<ZUNVMRTPickItemView>, CGRect frame);

    // Remember the text for the state and show it at once.
    void setLeftTitle(const std::string& title, UIControlState state);
    void setDetailText(const std::string& text, UIControlState state);
    // The texts and colours of the new state.
    void setEnabled(bool enabled) override;

    const std::shared_ptr<UILabel>& leftTitleLabel() const { return leftTitleLabel_; }
    const std::shared_ptr<UILabel>& detailTextLabel() const { return detailTextLabel_; }
    const std::map<UIControlState, std::string>& leftTitleStateContainer() const { return leftTitleStateContainer_; }
    const std::map<UIControlState, std::string>& detailTextStateContainer() const { return detailTextStateContainer_; }

private:
    void setupSubviews();
    static void showText(UILabel& label, const std::map<UIControlState, std::string>& texts, bool enabled);

    std::shared_ptr<UILabel> leftTitleLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::map<UIControlState, std::string> leftTitleStateContainer_;
    std::map<UIControlState, std::string> detailTextStateContainer_;
};
