#pragma once
#include <functional>
#include <map>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Support/SwipeView/SwipeView.h"

class UIImage;
class UIImageView;
class ZUNGameManager;
class ZUNMediaEntryControl;
class ZUNPageControl;
class ZUNPagingSwipeView;

// The game page's media area: the video cover and the screenshots of the
// manager's media items, as a strip that snaps to whole items (portrait games)
// or one item per page in a swipe view that pages by itself (others), with a
// placeholder over the area while nothing can be shown. Each item carries a
// media entry control (tag kMediaEntryControlTag); a tap on one reports it
// through itemTapped. Images the album browser loaded replace the addresses of
// their items.
//
// Without a usable width-to-height ratio (a missing or zero measure) the
// placeholder covers the area and a landscape game's area is W × 0.75 high, as
// any other game's.
//
// Made when the page's view loads: its views go into the page's container
// (the placeholder into the page's scroll view, placed by the page). Main thread
// only; control targets hold the strip weakly.
class ZUNGameScreenshotStrip : public NSObject,
                               public UICollectionViewDataSource,
                               public UICollectionViewDelegateFlowLayout,
                               public SwipeViewDataSource,
                               public SwipeViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "cell";
    static constexpr long kCollectionViewTag = 0;
    static constexpr long kMediaEntryControlTag = 999;
    static constexpr double kPagingInterval = 3;

    ZUNGameScreenshotStrip(PassKey<ZUNGameScreenshotStrip>, std::shared_ptr<ZUNGameManager> manager,
                           const std::shared_ptr<UIView>& container);
    // Makes the strip's views inside the container.
    static std::shared_ptr<ZUNGameScreenshotStrip> initInContainer(std::shared_ptr<ZUNGameManager> manager,
                                                                   const std::shared_ptr<UIView>& container);

    // A tap on an item's entry control.
    std::function<void(const std::shared_ptr<ZUNMediaEntryControl>& control)> itemTapped;

    void makeConstraints();
    void applyStyle();
    // Shows the manager's media: the strip or the swipe view, the placeholder
    // while the media cannot be shown.
    void reload();

    bool readyToShowAlbum() const;
    // 100 without a game, 0 without media; else W × 0.75 unless a landscape
    // game has a ratio, which sets the height of the swipe view's width.
    CGFloat height() const;
    CGSize collectionViewCellSize() const;

    // The item index of a control (the strip's cell holding it, or the swipe
    // view's current page); -1 when it is none of them.
    long indexOfControl(const std::shared_ptr<ZUNMediaEntryControl>& control) const;
    // The control of an item (the swipe view shows only its current one).
    std::shared_ptr<ZUNMediaEntryControl> entryControlOfItem(long item) const;
    // The item's frame in the window (the swipe view's, for landscape games).
    CGRect windowFrameOfItem(long item) const;
    // Brings an item into view, as the album browser leaves at it.
    void moveToItem(long item);
    // The image the album browser loaded for an item.
    void saveImage(long item, const std::shared_ptr<UIImage>& image);
    const std::map<long, std::shared_ptr<UIImage>>& savedImages() const { return savedImages_; }

    // The strip's snapping: the item under an offset, an item's resting offset.
    long screenshotIndexForOffset(CGFloat x) const;
    CGFloat targetOffsetForIndex(long index) const;
    CGPoint scrollTargetOffset() const { return scrollTargetOffset_; }

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ZUNPagingSwipeView>& swipeView() const { return swipeView_; }
    const std::shared_ptr<ZUNPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<UIImageView>& placeholderView() const { return placeholderView_; }

    // The strip's items.
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint* targetContentOffset) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // The swipe view's pages.
    long numberOfItemsInSwipeView(SwipeView& swipeView) override;
    std::shared_ptr<UIView> swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                        std::shared_ptr<UIView> reusingView) override;
    void swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) override;

private:
    void updateCollectionViewLayout();
    void updateSwipeViewLayout();
    void reloadSwipeView();
    void setCurrentPage(long page);
    void addEntryControlInCell(const std::shared_ptr<UIView>& cell, const std::shared_ptr<UIView>& contentView,
                               long index);
    std::shared_ptr<ZUNMediaEntryControl> currentSwipeEntryControl() const;

    std::shared_ptr<ZUNGameManager> manager_;
    std::weak_ptr<UIView> container_;
    std::shared_ptr<UICollectionViewFlowLayout> layout_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ZUNPagingSwipeView> swipeView_;
    std::shared_ptr<ZUNPageControl> pageControl_;
    std::shared_ptr<UIImageView> placeholderView_;
    std::map<long, std::shared_ptr<UIImage>> savedImages_;
    CGPoint scrollTargetOffset_{0, 0};
};
