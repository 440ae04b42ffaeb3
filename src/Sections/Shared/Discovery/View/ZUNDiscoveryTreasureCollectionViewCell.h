#pragma once

#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UILabel;
class ZUNDiscoveryTreasureSectionModel;
class ZUNTitleEntryBannerView;

// One treasure of the discovery feed: a dimmed banner that keeps the
// treasure's description (its game name above it) readable on the picture,
// the view count, and the treasure's title centred under the banner (shrunk
// down to 0.6 of its font to fit, then truncated). The whole cell darkens
// while highlighted or selected (the selected-background view). Taps are the
// section manager's. Main thread only.
class ZUNDiscoveryTreasureCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNDiscoveryTreasureCollectionViewCell(CGRect frame = CGRectZero);
    ~ZUNDiscoveryTreasureCollectionViewCell() override;

    const std::shared_ptr<ZUNTitleEntryBannerView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

    // Description as the banner's title, game name as its subtitle, view
    // count, banner picture, then the title under the banner.
    void setData(const std::shared_ptr<ZUNDiscoveryTreasureSectionModel>& data);

private:
    void createComponents();

    std::shared_ptr<ZUNTitleEntryBannerView> bannerView_;
    std::shared_ptr<UILabel> titleLabel_;
};
