#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillViewController.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNKDLWSkillViewController::ZUNKDLWSkillViewController() = default;

void ZUNKDLWSkillViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    auto page = view();
    skillView_ = ZUNKDLWSkillView::initWithFrame(CGRectZero);
    page->addSubview(skillView_);
    ConstraintBuilder::make(skillView_, [&](ConstraintMaker& make) {
        make.left().equalTo(page).offset(kMargin);
        make.top().equalTo(page).offset(kMargin);
        make.right().equalTo(page).offset(-kMargin);
    });
    page->setBackgroundColor(UIColor::whiteColor());
    refresh();
}

void ZUNKDLWSkillViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    const CGFloat top = topLayoutGuide()->length() + kMargin;
    if (!skillView_ || top == skillViewTop_) return;
    skillViewTop_ = top;
    auto page = view();
    ConstraintBuilder::update(skillView_, [&](ConstraintMaker& make) { make.top().equalTo(page).offset(top); });
    page->layoutIfNeeded();
}

void ZUNKDLWSkillViewController::setSkillModel(std::shared_ptr<ZUNKDLWSkillModel> skill) {
    ZUN_ASSERT_MAIN_THREAD();
    skillModel_ = std::move(skill);
    if (isViewLoaded()) refresh();
}

void ZUNKDLWSkillViewController::refresh() {
    if (!skillModel_ || !skillView_) return;
    skillView_->setSkillModel(skillModel_, false);
    setTitle(skillModel_->name.value_or(""));
    // The skill view has no height of its own: give it what the skill needs
    // at the page's width less the margins.
    const CGFloat width = view()->bounds().size.width - 2 * kMargin;
    const CGFloat height = ZUNKDLWSkillView::estimatedHeight(skillModel_, false, width);
    ConstraintBuilder::update(skillView_, [&](ConstraintMaker& make) { make.height().equalTo(height); });
}
