#include "Sections/Shared/Discovery/View/ZUNArticleViewBaseLabelView.h"

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNArticleViewBaseLabelView::ZUNArticleViewBaseLabelView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNArticleViewBaseLabelView::createComponents() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat S = UIScreen::mainScreen()->bounds().size.width;
    label_ = std::make_shared<UILabel>(CGRectZero);
    label_->setFont(sheet->fontOfH6());
    label_->setTextColor(sheet->colorOfDarkerText());
    addSubview(label_);
    layer()->setMasksToBounds(true);
    layer()->setCornerRadius(S * 16 / 720);
    layer()->setBorderWidth(S * 2 / 720);
    layer()->setBorderColor(sheet->colorOfSeperatorOnLightBackground()->CGColor());
    const UIEdgeInsets insets = UIEdgeInsetsMake(ZUNStyleSheet::scaledLength(2), ZUNStyleSheet::scaledLength(12),
                                                 ZUNStyleSheet::scaledLength(2), ZUNStyleSheet::scaledLength(12));
    ConstraintBuilder::make(label_,
                            [this, insets](ConstraintMaker& make) { make.edges().equalTo(this).insets(insets); });
}

std::optional<std::string> ZUNArticleViewBaseLabelView::text() const {
    return label_->text();
}

void ZUNArticleViewBaseLabelView::setText(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    label_->setText(std::move(text));
}

void ZUNArticleViewBaseLabelView::setUiType(long uiType) {
    ZUN_ASSERT_MAIN_THREAD();
    uiType_ = uiType;
    setupUI();
}

void ZUNArticleViewBaseLabelView::setVisited(bool visited) {
    ZUN_ASSERT_MAIN_THREAD();
    visited_ = visited;
    setupUI();
}

void ZUNArticleViewBaseLabelView::setupUI() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const bool light = uiType_ == 0;
    label_->setTextColor(light ? sheet->colorOfDarkerText() : sheet->colorOfLighterText());
    layer()->setBorderColor(
        (light ? sheet->colorOfSeperatorOnLightBackground() : sheet->colorOfSeperatorOnDarkBackground())->CGColor());
    if (visited_) label_->setTextColor(light ? sheet->colorOfVisitedDarkText() : sheet->colorOfVisitedLightText());
}
