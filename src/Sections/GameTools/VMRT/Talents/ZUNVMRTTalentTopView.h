#pragma once
// The top of the talent chooser: the point row ("可分配点数：" with the
// points left, and "重置加点" at its end, a thin line under it) and, below,
// the four slot views in slot order. Without the point row (low-level mode)
// the row has no height. Main thread only.

#include <array>
#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UILabel;
class ZUNVMRTIconAndTextView;

class ZUNVMRTTalentTopView : public UIView {
public:
    using ResetBlock = std::function<void()>;
    static constexpr std::size_t kSlotCount = 4;

    static std::shared_ptr<ZUNVMRTTalentTopView> initWithFrame(CGRect frame);
    ZUNVMRTTalentTopView(PassKey<ZUNVMRTTalentTopView>, CGRect frame);

    bool isShowPointView() const { return isShowPointView_; }
    // Shows or hides the point row; hidden, it takes no height.
    void setIsShowPointView(bool show);

    // Run by the reset button.
    ResetBlock resetBlock;

    const std::shared_ptr<UIView>& pointView() const { return pointView_; }
    const std::shared_ptr<UILabel>& pointTipsLabel() const { return pointTipsLabel_; }
    const std::shared_ptr<UILabel>& pointValueLabel() const { return pointValueLabel_; }
    const std::shared_ptr<UIButton>& resetPointButton() const { return resetPointButton_; }
    const std::shared_ptr<UIView>& seperatorLineView() const { return seperatorLineView_; }
    const std::array<std::shared_ptr<ZUNVMRTIconAndTextView>, kSlotCount>& talentItems() const { return talentItems_; }

private:
    void setupSubviews();

    std::shared_ptr<UIView> pointView_;
    std::shared_ptr<UILabel> pointTipsLabel_;
    std::shared_ptr<UILabel> pointValueLabel_;
    std::shared_ptr<UIButton> resetPointButton_;
    std::shared_ptr<UIView> seperatorLineView_;
    std::array<std::shared_ptr<ZUNVMRTIconAndTextView>, kSlotCount> talentItems_;
    bool isShowPointView_ = true;
};
