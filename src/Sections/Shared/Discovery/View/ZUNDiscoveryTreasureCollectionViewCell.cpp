#include "Sections/Shared/Discovery/View/ZUNDiscoveryTreasureCollectionViewCell.h"

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryCellParts.h"
#include "Sections/Shared/Discovery/View/ZUNTitleEntryBannerView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNDiscoveryTreasureCollectionViewCell::ZUNDiscoveryTreasureCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    createComponents();
}

ZUNDiscoveryTreasureCollectionViewCell::~ZUNDiscoveryTreasureCollectionViewCell() = default;

void ZUNDiscoveryTreasureCollectionViewCell::createComponents() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    UIView* content = contentView().get();
    bannerView_ = std::make_shared<ZUNTitleEntryBannerView>();
    bannerView_->setDimBanner(true);
    bannerView_->showCenterViewWhenBannerExsits = true;
    content->addSubview(bannerView_);
    zun_placeDiscoveryBanner(bannerView_, content);

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(sheet->fontOfH2());
    titleLabel_->setTextColor(sheet->colorOfDarkerText());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setMinimumScaleFactor(0.6);
    content->addSubview(titleLabel_);
    UIView* banner = bannerView_.get();
    const CGFloat m = sheet->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(titleLabel_, [banner, m](ConstraintMaker& make) {
        make.leading().trailing().equalTo(banner);
        make.top().equalTo(ViewAttribute::bottom(banner)).offset(m);
    });

    auto selected = std::make_shared<UIView>();
    selected->setBackgroundColor(sheet->colorOfHighlightedMaskOnLightBackground());
    setSelectedBackgroundView(selected);
}

void ZUNDiscoveryTreasureCollectionViewCell::setData(const std::shared_ptr<ZUNDiscoveryTreasureSectionModel>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data) return;
    bannerView_->setTitle(data->desc.value_or(std::string()));
    bannerView_->setSubTitle(data->gameName.value_or(std::string()));
    bannerView_->setViewCount(data->viewCount);
    bannerView_->setBanner(data->banner.value_or(std::string()));
    titleLabel_->setText(data->title);
}
