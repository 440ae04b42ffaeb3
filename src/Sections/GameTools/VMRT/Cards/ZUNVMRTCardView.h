#pragma once
// A VMRT card: a title at the top left, a "修改" button at the right end of
// the title row, a thin line under that row and one content view below, over
// the card background "bg_vmrt". The card has no height of its own: with the
// default content constraints it is as tall as its content plus the title
// band. Main thread only.

#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"
#include "Support/Layout/ConstraintMaker.h"

class UIButton;
class UIImageView;
class UILabel;

class ZUNVMRTCardView : public UIView {
public:
    using ModifyBlock = std::function<void()>;
    using ConstraintsBlock = std::function<void(ConstraintMaker& make)>;

    // Builds the card's subviews; the modify button shows until told otherwise.
    static std::shared_ptr<ZUNVMRTCardView> initWithFrame(CGRect frame);
    ZUNVMRTCardView(PassKey<ZUNVMRTCardView>, CGRect frame);

    bool isShowModifyButton() const { return isShowModifyButton_; }
    // Stores the flag and hides or shows the modify button.
    void setIsShowModifyButton(bool show);

    const ModifyBlock& modifyBlock() const { return modifyBlock_; }
    // Run when the modify button is tapped (nothing without one).
    void setModifyBlock(ModifyBlock block) { modifyBlock_ = std::move(block); }

    // Places view as the card's content: the previous content leaves the
    // card; with constraints, the view's constraints are replaced by the
    // block's; without, its own (a height, say) stay and it fills the card
    // below the line, inset by lengthOfHorizontalSpacing1.
    // Answers the view placed; none (nothing changed) for none.
    std::shared_ptr<UIView> addContentView(const std::shared_ptr<UIView>& view,
                                           const ConstraintsBlock& constraints = nullptr);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<UIImageView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UIButton>& modifyButton() const { return modifyButton_; }
    const std::shared_ptr<UIView>& seperatorLineView() const { return seperatorLineView_; }

private:
    void setupSubviews();

    bool isShowModifyButton_ = false;
    std::shared_ptr<UILabel> titleLabel_;
    ModifyBlock modifyBlock_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIImageView> backgroundView_;
    std::shared_ptr<UIButton> modifyButton_;
    std::shared_ptr<UIView> seperatorLineView_;
};
