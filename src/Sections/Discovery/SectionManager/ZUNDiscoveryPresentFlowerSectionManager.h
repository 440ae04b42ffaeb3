#pragma once

#include <memory>
#include <vector>

#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"

class ZUNPresentFlowerModel;

// The flower-ranking block ({"board": [entries]}, built by the page): its
// "board", rebuilt at once from every new block object (an invalid array
// leaves none), side by side, two per row. The header reads "人气榜"
// whatever the block says; no footer and no lines; every item highlights. A
// tap opens the flower ranking of all games. Main thread only.
class ZUNDiscoveryPresentFlowerSectionManager : public ZUNDiscoverySectionManager {
public:
    static constexpr const char* kSectionTitle = "人气榜";
    static constexpr const char* kRankingScreen = "ZUNPresentFlowerRankingListViewController";

    std::vector<std::shared_ptr<ZUNPresentFlowerModel>> models;

    void setRawData(const Json& rawData) override;
    bool rawDataValid(const Json& rawData) override;
    void prepare() override;
    NSInteger numberOfItems() const override;
    bool shouldShowSeeMoreButton() const override { return false; }

    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override;
    bool shouldShowSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override {
        return false;
    }
    bool shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath) override { return true; }
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override;
};
