#pragma once

#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillView.h"

// A table row holding one skill view over its whole content view. Main
// thread only, except estimatedHeight.
class ZUNKDLWSkillTableViewCell : public ZUNUITableViewCell {
public:
    ZUNKDLWSkillTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<ZUNKDLWSkillView>& skillView() const { return skillView_; }
    std::shared_ptr<ZUNKDLWSkillModel> skillModel() const { return skillView_->skillModel(); }
    bool collapsed() const { return skillView_->collapsed(); }
    // Kept for the owner; the cell does not act on it.
    bool canBeCollapsed() const { return canBeCollapsed_; }
    void setCanBeCollapsed(bool can) { canBeCollapsed_ = can; }
    const ZUNKDLWSkillView::CollapseButtonTouchedBlock& collapseButtonTouchedBlock() const {
        return skillView_->collapseButtonTouchedBlock();
    }
    void setCollapseButtonTouchedBlock(ZUNKDLWSkillView::CollapseButtonTouchedBlock block);

    void setSkillModel(std::shared_ptr<ZUNKDLWSkillModel> skill, bool collapsed);
    // The skill view's estimate. Any thread.
    static CGFloat estimatedHeight(const std::shared_ptr<ZUNKDLWSkillModel>& skill, bool collapsed, CGFloat cellWidth) {
        return ZUNKDLWSkillView::estimatedHeight(skill, collapsed, cellWidth);
    }

    void layoutSubviews() override;

private:
    std::shared_ptr<ZUNKDLWSkillView> skillView_;
    bool canBeCollapsed_ = false;
};
