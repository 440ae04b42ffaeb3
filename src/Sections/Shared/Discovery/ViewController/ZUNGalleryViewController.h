#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"

class UICollectionView;
class ZUNGalleryNewsModel;

// The photo albums of one game in a grid of two columns ("album_list"
// entries; the entry's params give "game_code"). Pages of 10 from GET
// "/articles/games/<code>/albums/?start=&span="; the first page drives the
// placeholder (loading, then hidden, empty or failed; a tap reloads from 0),
// later pages the load-more footer (normal after a full page, "没有更多了"
// after a short one, failed with a retry of the same start). start counts
// the albums the server sent. Each album received is added to the search
// index. A tap opens the album's entry; the album browser gets the album's
// description (its title when it has none) for pictures without their own.
//
// Item sizes: both columns (W − 256/9 − 112/9) / 2 wide; a row is the cover
// (0.71875 of the width) plus one or two title lines, the larger of its two
// albums' titles, so both cells of a row are equally high whichever the
// grid asks first. Sizes are cached by index until the next first page.
//
// Only the answer to the latest first-page request, and to pages asked after
// it, is applied: a reload while a later page is on its way drops that page.
// Main thread only; requests hold the page weakly.
class ZUNGalleryViewController : public ZUNUIViewController,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegateFlowLayout,
                                 public ZUNLoadingViewDelegate {
public:
    static constexpr NSInteger kPageSpan = 10;

    explicit ZUNGalleryViewController(PassKey<ZUNGalleryViewController>);
    ~ZUNGalleryViewController() override;
    // gameCode from the params' "game_code" (a text; anything else leaves none).
    static std::shared_ptr<ZUNGalleryViewController> initWithEntryParams(const Json& params);
    // Registers "ZUNGalleryViewController" (arguments: the entry's params)
    // with the screen registry. At start-up.
    static void registerScreen();

    const std::optional<std::string>& gameCode() const { return gameCode_; }
    const std::vector<std::shared_ptr<ZUNGalleryNewsModel>>& albums() const { return albums_; }
    // The cached size of an item, if computed since the last first page.
    std::optional<CGSize> cachedItemSize(NSInteger index) const;
    std::int64_t start() const { return start_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    // start := 0 and the first page.
    void queryData();
    void queryDataWithStart(std::int64_t start, NSInteger span);
    // Replaces the albums (and the size cache) / appends them; reloads the grid.
    void reloadData(std::vector<std::shared_ptr<ZUNGalleryNewsModel>> albums);
    void addMoreData(std::vector<std::shared_ptr<ZUNGalleryNewsModel>> albums);

    // The title's height: one line, or two when it does not fit on one in a
    // box itemWidth wide and 100 high.
    static CGFloat calculateItemTextHeightForText(const std::optional<std::string>& text, CGFloat itemWidth);
    static CGFloat calculateHeightWithWidth(CGFloat width, const std::string& text, CGFloat fontSize);
    // The items' width in a grid this wide.
    static CGFloat itemWidthForGridWidth(CGFloat gridWidth);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void loadingViewDidTap(ZUNLoadingView&) override;

private:
    void pageArrived(std::int64_t start, NSInteger span, const Json& answer);
    void pageFailed(std::int64_t start);

    std::optional<std::string> gameCode_;
    std::vector<std::shared_ptr<ZUNGalleryNewsModel>> albums_;
    std::map<NSInteger, CGSize> cellHeights_;
    std::int64_t start_ = 0;
    // Raised by every first-page request; answers of older requests are dropped.
    std::uint64_t generation_ = 0;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
};
