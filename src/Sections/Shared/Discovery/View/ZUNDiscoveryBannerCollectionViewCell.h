#pragma once

#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class ZUNDiscoveryActivitySectionModel;
class ZUNDiscoveryGiftSectionModel;
class ZUNTitleEntryBannerView;

// The first item of the discovery feed's gift section (and of the activity
// section when that item is an activity) as a title banner: the picture, the
// title on it until the picture has loaded, and the view count. A grey mask
// covers the banner (not the margins) while the cell is highlighted or
// selected; the last of the two calls wins. Taps are the section manager's.
// Main thread only.
class ZUNDiscoveryBannerCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNDiscoveryBannerCollectionViewCell(CGRect frame = CGRectZero);
    ~ZUNDiscoveryBannerCollectionViewCell() override;

    const std::shared_ptr<ZUNTitleEntryBannerView>& view() const { return view_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }

    // Title, view count and banner picture of the item, in that order; no subtitle.
    void setActivityData(const std::shared_ptr<ZUNDiscoveryActivitySectionModel>& data);
    void setGiftData(const std::shared_ptr<ZUNDiscoveryGiftSectionModel>& data);

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

private:
    void createComponents();

    std::shared_ptr<ZUNTitleEntryBannerView> view_;
    std::shared_ptr<UIView> highlightedView_;
};
