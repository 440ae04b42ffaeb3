#pragma once

#include <memory>
#include <vector>

#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"

class ZUNVideoModel;

// The "video" block: its "videos" as video models, shown once their play
// counts are in, as a grid of two columns between the page margins (both
// cells of a row as tall as the taller one's estimate). A video with an id
// highlights; a tap opens its page, without the bottom bar. The only line is
// the one under the last item, hidden while the footer is pressed. A raise of
// a "video" count updates the matching video's play count. Main thread only.
class ZUNDiscoveryVideoSectionManager : public ZUNDiscoverySectionManager {
public:
    std::vector<std::shared_ptr<ZUNVideoModel>> videoModels;

    // The column width and the side margin of the grid for a screen width:
    // 320 and 32 in the 720-point design, rounded to whole points.
    static CGFloat itemWidthForScreenWidth(CGFloat width);
    static CGFloat gridMarginForScreenWidth(CGFloat width);

    void setRawData(const Json& rawData) override;
    bool rawDataValid(const Json& rawData) override;
    void prepare() override;
    NSInteger numberOfItems() const override;
    void objectViewCountChangedNotification(const NSNotification& notification) override;

    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                 NSIndexPath indexPath) override;
    std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                    NSInteger) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, NSInteger) override;
    bool shouldShowSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath indexPath) override;
    bool shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override;

private:
    std::shared_ptr<ZUNVideoModel> videoAt(NSInteger item) const;
};
