#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillTableViewCell.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNKDLWSkillTableViewCell::ZUNKDLWSkillTableViewCell(UITableViewCellStyle style,
                                                     std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    skillView_ = ZUNKDLWSkillView::initWithFrame(CGRectZero);
    const auto content = contentView();
    content->addSubview(skillView_);
    ConstraintBuilder::make(skillView_, [&](ConstraintMaker& make) { make.edges().equalTo(content); });
    setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfListOrCardBackground());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
}

void ZUNKDLWSkillTableViewCell::setCollapseButtonTouchedBlock(ZUNKDLWSkillView::CollapseButtonTouchedBlock block) {
    ZUN_ASSERT_MAIN_THREAD();
    skillView_->setCollapseButtonTouchedBlock(std::move(block));
}

void ZUNKDLWSkillTableViewCell::setSkillModel(std::shared_ptr<ZUNKDLWSkillModel> skill, bool collapsed) {
    ZUN_ASSERT_MAIN_THREAD();
    skillView_->setSkillModel(std::move(skill), collapsed);
    setNeedsLayout();
}

void ZUNKDLWSkillTableViewCell::layoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewCell::layoutSubviews();
    skillView_->layoutIfNeeded();
}
