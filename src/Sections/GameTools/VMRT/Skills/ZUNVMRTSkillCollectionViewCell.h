#pragma once
// One skill of a VMRT skill grid: the icon-and-text view at the top and, in
// pick mode, the round pick mark under it ("radiobox_big", chosen
// "radiobox_big_checked"). Selecting the cell checks the mark and gives the
// icon frame style 0 (1 when not selected). Main thread only.

#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionViewCell.h"

class UIImageView;
class ZUNVMRTIconAndTextView;
class ZUNVMRTSkillItemModel;

class ZUNVMRTSkillCollectionViewCell : public UICollectionViewCell {
public:
    using ClickSkillIconBlock = std::function<void()>;

    // The cell with its subviews (the factory the grids register).
    static std::shared_ptr<ZUNVMRTSkillCollectionViewCell> initWithFrame(CGRect frame);
    ZUNVMRTSkillCollectionViewCell(PassKey<ZUNVMRTSkillCollectionViewCell>, CGRect frame);

    // The item's icon (default placeholder) and name; the pick mark shown or hidden.
    void setData(const std::shared_ptr<ZUNVMRTSkillItemModel>& item, bool pickButtonHidden);
    // The icon's frame style (ZUNVMRTIconAndTextView::setCorerRadiusType).
    void setCornerRadiusType(std::int64_t type);
    // The pick mark and frame style of a chosen (or not chosen) cell.
    void applyPickItemViewStyleWhenSelected(bool selected);

    void setSelected(bool selected) override;
    // Clears the icon, name and count, hides the badge and drops the tap block.
    void prepareForReuse() override;

    const ClickSkillIconBlock& clickSkillIconBlock() const { return clickSkillIconBlock_; }
    void setClickSkillIconBlock(ClickSkillIconBlock block) { clickSkillIconBlock_ = std::move(block); }

    const std::shared_ptr<ZUNVMRTIconAndTextView>& skillDisplayView() const { return skillDisplayView_; }
    const std::shared_ptr<UIImageView>& pickItemView() const { return pickItemView_; }

private:
    void setupSubviews();

    std::shared_ptr<ZUNVMRTIconAndTextView> skillDisplayView_;
    ClickSkillIconBlock clickSkillIconBlock_;
    std::shared_ptr<UIImageView> pickItemView_;
};
