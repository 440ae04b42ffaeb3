#pragma once

#include <memory>
#include <vector>

#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"

class ZUNDiscoveryTreasureSectionModel;

// The "treasure" block: its "banners" as treasure models, shown once their
// view counts are in, one treasure cell (treasureSize) each. Every item
// highlights; a tap opens the model's entry through the router. A raise of a
// stored view count updates every treasure whose entry targets that object.
// Main thread only.
class ZUNDiscoveryTreasureSectionManager : public ZUNDiscoverySectionManager {
public:
    std::vector<std::shared_ptr<ZUNDiscoveryTreasureSectionModel>> models;

    void setRawData(const Json& rawData) override;
    bool rawDataValid(const Json& rawData) override;
    void prepare() override;
    NSInteger numberOfItems() const override;
    void objectViewCountChangedNotification(const NSNotification& notification) override;

    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override;
    bool shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath) override { return true; }
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override;
};
