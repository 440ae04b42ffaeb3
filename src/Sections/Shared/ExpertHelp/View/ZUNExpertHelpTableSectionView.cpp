#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableSectionView.h"

#include <cstdio>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Controls/UIView+ZUNBlurryEffect.h"
#include "General/Controls/ZUNPopTipView.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNExpertHelpTableSectionView> ZUNExpertHelpTableSectionView::initWithSectionTitle(
    std::vector<std::string> titles) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNExpertHelpTableSectionView>(PassKey<ZUNExpertHelpTableSectionView>());
    view->tabControl_ = std::make_shared<ZUNTabControl>(std::move(titles));
    view->tabControl_->shouldSendDuplicateEvents = true;
    view->addSubview(view->tabControl_);
    UIView* strip = view.get();
    ConstraintBuilder::make(view->tabControl_, [strip](ConstraintMaker& make) { make.edges().equalTo(strip); });
    zun_createBlurryBackgroundView(view->tabControl_, UIBlurEffectStyle::Light);
    return view;
}

ZUNExpertHelpTableSectionView::ZUNExpertHelpTableSectionView(PassKey<ZUNExpertHelpTableSectionView>)
    : UIView(CGRectZero), css_(ZUNStyleSheet::currentStyleSheet()) {}

void ZUNExpertHelpTableSectionView::setSelectedSegmentIndex(long index, bool animated) {
    tabControl_->setSelectedSegmentIndex(index, animated);
}

void ZUNExpertHelpTableSectionView::setIndexChangeBlock(std::function<void(long)> block) {
    tabControl_->indexChangeBlock = std::move(block);
}

void ZUNExpertHelpTableSectionView::updateSegmentTabNameWithCount(std::int64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& titles = tabControl_->sectionTitles();
    if (count <= 0 || titles.size() <= 1) return;
    char second[64];
    std::snprintf(second, sizeof second, kQuestionTabCountFormat, static_cast<long>(count));
    tabControl_->setSectionTitles({titles[0], second});
    tabControl_->setNeedsDisplay();
    auto fade = CATransition::animation();
    fade->duration = 0.2;
    tabControl_->layer()->addAnimation(fade, kCATransition);
}

void ZUNExpertHelpTableSectionView::setupPopTipView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (popTipView_) popTipView_->dismissAnimated(true);
    const auto defaults = NSUserDefaults::standardUserDefaults();
    if (defaults->boolForKey(kPopTipsKey)) return;
    defaults->setBool(true, kPopTipsKey);
    if (popTipView_) return;
    popTipView_ = ZUNPopTipView::initWithMessage(kPopTipMessage);
    popTipView_->setTextFont(css_->fontOfH6());
    popTipView_->setTextColor(colorWithHexString("#525252"));
    popTipView_->setBubbleColor(colorWithHexString("D8D8D8"));
    popTipView_->has3DStyle = false;
    popTipView_->hasShadow = false;
    popTipView_->hasGradientBackground = false;
    popTipView_->borderColor = UIColor::clearColor();
    popTipView_->pointerSize = 33;
    popTipView_->topMargin = 0;
    auto self = this->self<ZUNExpertHelpTableSectionView>();
    popTipView_->presentPointingAtView(self, self, true);
    CGPoint center = popTipView_->center();
    center.x = UIScreen::mainScreen()->bounds().size.width * 3 * 0.25;
    popTipView_->setCenter(center);
    popTipView_->autoDismissAnimated(true, 3);
}
