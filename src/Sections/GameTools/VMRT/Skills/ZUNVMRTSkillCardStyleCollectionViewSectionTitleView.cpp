/*
 * A section heading for the skill board: a reusable view filled edge to edge by one left-aligned
 * label, which also stores the title.
 */
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleCollectionViewSectionTitleView.h"

#include "General/StyleSheets/Areas/ZUNVMRTSkillStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTSkillCardStyleCollectionViewSectionTitleView>
ZUNVMRTSkillCardStyleCollectionViewSectionTitleView::initWithFrame(CGRect frame) {
    // Creation takes two steps: the constructor only passes the frame on, and setupSubviews then
    // makes the label. Both title accessors dereference that label without a check, so they must
    // not run before setupSubviews.
    auto view = std::make_shared<ZUNVMRTSkillCardStyleCollectionViewSectionTitleView>(
        PassKey<ZUNVMRTSkillCardStyleCollectionViewSectionTitleView>(), frame);
    view->setupSubviews();
    return view;
}

ZUNVMRTSkillCardStyleCollectionViewSectionTitleView::ZUNVMRTSkillCardStyleCollectionViewSectionTitleView(
    PassKey<ZUNVMRTSkillCardStyleCollectionViewSectionTitleView>, CGRect frame)
    : UICollectionReusableView(frame) {}

void ZUNVMRTSkillCardStyleCollectionViewSectionTitleView::setupSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNVMRTSkillStyleSheet::currentStyleSheet();
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setTextAlignment(NSTextAlignmentLeft);
    titleLabel_->setFont(css->fontOfH4());
    titleLabel_->setTextColor(css->colorOfDarkerText());
    // The label joins the view before its edges are tied to it, as a constraint between two views
    // needs them in one hierarchy.
    addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });
}

std::optional<std::string> ZUNVMRTSkillCardStyleCollectionViewSectionTitleView::title() const {
    ZUN_ASSERT_MAIN_THREAD();
    return titleLabel_->text();
}

// An empty optional goes to the label as it is, so a reused heading does not keep its previous
// title.
void ZUNVMRTSkillCardStyleCollectionViewSectionTitleView::setTitle(std::optional<std::string> title) {
    ZUN_ASSERT_MAIN_THREAD();
    titleLabel_->setText(std::move(title));
}
