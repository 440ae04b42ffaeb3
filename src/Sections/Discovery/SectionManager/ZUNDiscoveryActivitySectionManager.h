#pragma once

#include <memory>
#include <vector>

#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"

class ZUNDiscoveryActivitySectionModel;

// The "activity" block: its "banners" as activity items, shown once their
// view counts are in. An activity shows as the banner (item 0) or a row; an
// activity whose target type is not "activity" keeps its place as an empty
// cell of the same size; a game shows as the game banner (item 0) or a game
// row. A tap opens the item's "entry" (items without one do not highlight),
// then reports the visit from "discovery" and adds one to the activity's
// stored view count, whose raise updates the item. No line under the banner.
// Main thread only.
class ZUNDiscoveryActivitySectionManager : public ZUNDiscoverySectionManager {
public:
    std::vector<std::shared_ptr<ZUNDiscoveryActivitySectionModel>> activityModels;

    void setRawData(const Json& rawData) override;
    bool rawDataValid(const Json& rawData) override;
    void prepare() override;
    NSInteger numberOfItems() const override;
    void objectViewCountChangedNotification(const NSNotification& notification) override;

    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                 NSIndexPath indexPath) override;
    bool shouldShowSeperatorAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                        NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
};
