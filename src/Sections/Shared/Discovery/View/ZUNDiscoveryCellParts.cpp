#include "Sections/Shared/Discovery/View/ZUNDiscoveryCellParts.h"

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIView.h"
#include "Support/Layout/ConstraintBuilder.h"

void zun_placeDiscoveryBanner(const std::shared_ptr<UIView>& banner, UIView* contentView, UIView* below) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat m = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat top = sheet->itemVerticalInnerMargin();
    const CGFloat ratio = sheet->bannerImageViewWidthHeightRatio();
    UIView* view = banner.get();
    ConstraintBuilder::make(banner, [=](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(contentView)).offset(m);
        make.trailing().equalTo(ViewAttribute::trailing(contentView)).offset(-m);
        make.top().equalTo(below ? ViewAttribute::bottom(below) : ViewAttribute::top(contentView)).offset(top);
        make.width().equalTo(ViewAttribute::height(view)).multipliedBy(ratio);
    });
}

std::shared_ptr<UIView> zun_addDiscoveryBannerMask(UIView* contentView, const std::shared_ptr<UIView>& banner) {
    ZUN_ASSERT_MAIN_THREAD();
    auto mask = std::make_shared<UIView>();
    mask->setHidden(true);
    mask->setBackgroundColor(ZUNDiscoveryStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground());
    contentView->insertSubviewAboveSubview(mask, banner);
    ConstraintBuilder::make(mask, [&banner](ConstraintMaker& make) { make.edges().equalTo(banner); });
    return mask;
}
