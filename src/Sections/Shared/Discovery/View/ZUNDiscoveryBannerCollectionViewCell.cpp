#include "Sections/Shared/Discovery/View/ZUNDiscoveryBannerCollectionViewCell.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryCellParts.h"
#include "Sections/Shared/Discovery/View/ZUNTitleEntryBannerView.h"

ZUNDiscoveryBannerCollectionViewCell::ZUNDiscoveryBannerCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    createComponents();
}

ZUNDiscoveryBannerCollectionViewCell::~ZUNDiscoveryBannerCollectionViewCell() = default;

void ZUNDiscoveryBannerCollectionViewCell::createComponents() {
    UIView* content = contentView().get();
    view_ = std::make_shared<ZUNTitleEntryBannerView>();
    content->addSubview(view_);
    zun_placeDiscoveryBanner(view_, content);
    highlightedView_ = zun_addDiscoveryBannerMask(content, view_);
}

void ZUNDiscoveryBannerCollectionViewCell::setActivityData(
    const std::shared_ptr<ZUNDiscoveryActivitySectionModel>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data) return;
    view_->setTitle(data->title.value_or(std::string()));
    view_->setViewCount(data->viewCount);
    view_->setBanner(data->banner.value_or(std::string()));
}

void ZUNDiscoveryBannerCollectionViewCell::setGiftData(const std::shared_ptr<ZUNDiscoveryGiftSectionModel>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data) return;
    view_->setTitle(data->title.value_or(std::string()));
    view_->setViewCount(data->viewCount);
    view_->setBanner(data->banner.value_or(std::string()));
}

void ZUNDiscoveryBannerCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNDiscoveryBannerCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    highlightedView_->setHidden(!selected);
}
