#pragma once

#include <memory>
#include <vector>

#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"

class ZUNDiscoveryGiftSectionModel;

// The "gift" block: its "banners" as gift models, shown once their view
// counts are in (the first as a banner, the others as rows with an icon). A
// tap opens the item's "entry"; items without one do not highlight. No line
// under the banner. A raise of a stored view count updates every gift whose
// entry targets that object. Main thread only.
class ZUNDiscoveryGiftSectionManager : public ZUNDiscoverySectionManager {
public:
    std::vector<std::shared_ptr<ZUNDiscoveryGiftSectionModel>> giftModels;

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
};
