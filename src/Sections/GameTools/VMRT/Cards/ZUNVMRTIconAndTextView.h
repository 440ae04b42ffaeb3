#pragma once
// A square skill or talent icon with its name centred under it and an
// optional count badge flush in the icon's bottom-right corner. Callers set
// the icon's image and action. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UILabel;

class ZUNVMRTIconAndTextView : public UIView {
public:
    // Builds the subviews; the badge starts hidden, the icon in style 0.
    static std::shared_ptr<ZUNVMRTIconAndTextView> initWithFrame(CGRect frame);
    ZUNVMRTIconAndTextView(PassKey<ZUNVMRTIconAndTextView>, CGRect frame);

    bool isShowCountLabel() const { return isShowCountLabel_; }
    // Hides or shows the badge with its label.
    void setIsShowCountLabel(bool show);

    const std::optional<std::string>& countString() const { return countString_; }
    // The badge's text (it does not show the badge).
    void setCountString(std::optional<std::string> text);

    std::int64_t corerRadiusType() const { return corerRadiusType_; }
    // The icon's corners and border: 0 (and any other value) rounded with a
    // border in colorOfIconAndTextView, 1 rounded with a border in
    // colorOfLessLightText, 2 square without border, 3 rounded without border.
    void setCorerRadiusType(std::int64_t type);

    const std::shared_ptr<UIButton>& iconButton() const { return iconButton_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UIView>& countContainerView() const { return countContainerView_; }
    const std::shared_ptr<UILabel>& imageCountLabel() const { return imageCountLabel_; }

private:
    void setupSubviews();

    bool isShowCountLabel_ = false;
    std::shared_ptr<UIButton> iconButton_;
    std::shared_ptr<UILabel> nameLabel_;
    std::int64_t corerRadiusType_ = 0;
    std::optional<std::string> countString_;
    std::shared_ptr<UIView> countContainerView_;
    std::shared_ptr<UILabel> imageCountLabel_;
};
