#pragma once

#include <memory>
#include <vector>

#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"

class ZUNExpertHelpModel;

// The "expert" block: its "help_list" as expert areas, shown once their view
// counts are in, one area card each (full width, the card's estimated
// height). Every item highlights; a tap opens the area's page
// ("ZUNExpertHelpRootViewController" with "expert_help_id"). A raise of an
// "expert-help" view count updates the matching area. Main thread only.
class ZUNDiscoveryExpertHelpSectionManager : public ZUNDiscoverySectionManager {
public:
    std::vector<std::shared_ptr<ZUNExpertHelpModel>> expertHelpModels;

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
