#pragma once

#include <memory>
#include <vector>

#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"

class ZUNUserInfoModel;

// The "encounter" block (the "encounter" object of the encounter answer): its
// "users", rebuilt at once from every new block object (an invalid array
// leaves none). Logged in, every user shows, two per row; logged out, only
// the first, full width, as the guest invitation. No footer and no lines;
// every item highlights. A tap opens the find-friend page for that user from
// "discovery"; logged out it asks for a login first and opens the page only
// after a login from that prompt. Main thread only.
class ZUNDiscoveryEncounterSectionManager : public ZUNDiscoverySectionManager {
public:
    static constexpr const char* kFindFriendScreen = "ZUNFindFriendViewController";

    std::vector<std::shared_ptr<ZUNUserInfoModel>> users;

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

private:
    void openFindFriendForUserId(const std::optional<std::string>& userId) const;
};
