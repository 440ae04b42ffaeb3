#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Layouts/ZUNSeperatorLinedCollectionViewLayout.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Support/SwipeView/SwipeView.h"

class NSNotification;
class NSTimer;
class ZUNDiscoveryBannerModel;
class ZUNDiscoveryCellManager;
class ZUNNewsModel;
class ZUNPageControl;
class ZUNPagingSwipeView;
class ZUNUICollectionView;

// The discovery tab: one vertical collection view whose section 0 is a
// stretchable, self-paging banner (its header), then the blocks and the
// endless article list of the cell manager (ZUNDiscoveryCellManager), which
// answers every question about sections 1 and later.
//
// First page: GET "/shortcut/discovery/index?start=0&span=10", marked for the
// permanent URL cache: a stored answer shows at once, the server's follows.
// Every first-page answer makes a new cell manager and banner model. The
// placeholder shows while a first page loads without a stored answer, and
// its failure look (a tap retries) when it fails.
//
// More articles (the load-more footer): pages of 10 from "start" =
// currentArticleCursor, which moves by the span asked for. Articles the list
// holds already (or that an earlier page of the same round brought) are left
// out; while a full page brings repeats the next page is asked at once,
// until 10 new ones are gathered, a short page comes, or 3 pages in a row
// brought nothing new (a server that ignores "start" cannot keep the footer
// loading). What was gathered is inserted in one update; nothing gathered
// ends the footer. A first page that arrives meanwhile wins: later pages of
// the older feed are dropped, and articles handed over just before it make
// the list reload instead of inserting rows counted on the old list.
//
// Timers: the banner is refreshed every 300 s (paused while the application
// is inactive, refreshed at once when it becomes active again), the encounter
// block is loaded once after 30 s, the flower block every 120 s; once the
// first exchange with the server is over, each appearance reloads both after
// 0.5 s. Timers and delayed work hold the page weakly.
//
// Made by the tab bar (registerScreen: "ZUNDiscoveryMainViewController", no
// arguments), which loads its view at once so the feed loads before the tab
// is first opened. Main thread only.
class ZUNDiscoveryMainViewController : public ZUNUIViewController,
                                       public UICollectionViewDataSource,
                                       public ZUNSeperatorLinedCollectionViewDelegateFlowLayout,
                                       public ZUNLoadingViewDelegate,
                                       public SwipeViewDataSource,
                                       public SwipeViewDelegate {
public:
    static constexpr const char* kScreenClassName = "ZUNDiscoveryMainViewController";
    static constexpr NSInteger kArticleSpan = 10;
    static constexpr double kBannerPagingInterval = 3;
    static constexpr double kBannerRefreshInterval = 300;
    static constexpr double kEncounterTimerInterval = 30;
    static constexpr double kFlowerTimerInterval = 120;
    // Pages in a row that brought nothing new before a load-more round stops.
    static constexpr int kMaximumRoundsWithoutNewArticles = 3;

    using MoreDataCompletion =
        std::function<void(const std::vector<std::shared_ptr<ZUNNewsModel>>& gathered, bool failed)>;

    ZUNDiscoveryMainViewController();
    ~ZUNDiscoveryMainViewController() override;
    // Registers the screen (see the class comment). At start-up.
    static void registerScreen();

    const std::shared_ptr<UIView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<ZUNPagingSwipeView>& bannerImageSwipeView() const { return bannerImageSwipeView_; }
    const std::shared_ptr<ZUNPageControl>& bannerPageControl() const { return bannerPageControl_; }
    const std::shared_ptr<ZUNDiscoveryBannerModel>& bannerModel() const { return bannerModel_; }
    const std::shared_ptr<NSTimer>& bannerRefreshTimer() const { return bannerRefreshTimer_; }
    const std::shared_ptr<ZUNUICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ZUNDiscoveryCellManager>& cellManager() const { return cellManager_; }
    const Json& responseData() const { return responseData_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    std::int64_t currentArticleCursor() const { return currentArticleCursor_; }
    bool loadFromServer() const { return loadFromServer_; }
    // The banner's height at rest: screen width × 400 / 720.
    static CGFloat bannerHeight();

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    std::uint8_t preferredNavigationBarStyle() const override { return ZUNNavigationBarStyleNone; }

    // Loading.
    void fetchData();
    void fetchMoreData();
    void fetchMoreData(std::vector<std::shared_ptr<ZUNNewsModel>> gathered, std::size_t target, NSInteger batch,
                       MoreDataCompletion completion);
    void loadingViewDidTap(ZUNLoadingView&) override;

    // Banner.
    void refreshBannerData();
    void reloadBanner();
    void setCurrentBannerPage(long page);
    void selectBannerAtIndex(long index);
    void pauseBannerTimer(const NSNotification&);
    void resumeBannerTimer(const NSNotification&);
    long numberOfItemsInSwipeView(SwipeView& swipeView) override;
    std::shared_ptr<UIView> swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                        std::shared_ptr<UIView> reusingView) override;
    std::optional<CGSize> swipeViewItemSize(SwipeView& swipeView) override;
    void swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) override;

    // Scrolling: the scroll view and every view inside it answer the flag.
    static void setScrollsToTopExclusively(const std::shared_ptr<UIView>& view, bool scrollsToTop);
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // Collection view: section 0 here, the rest from the cell manager.
    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override;
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                                const std::string& kind,
                                                                                NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override;
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                               NSInteger) override;
    std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                    NSInteger) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, NSInteger) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger) override;
    std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger) override;
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override;
    bool shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override;
    void didHighlightItemAtIndexPath(UICollectionView&, NSIndexPath) override;
    void didUnhighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override;
    void didDeselectItemAtIndexPath(UICollectionView&, NSIndexPath) override;
    bool respondsToInsetForSeperator() const override { return true; }
    UIEdgeInsets insetForSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override;
    bool shouldShowSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override;

private:
    void setupBanner();
    void setupScrollView();
    void setupCollectionView();
    void setupLoadingView();
    void setupRefreshBannerData();
    void setupBannerTimer();
    void setupLiftToLoad();
    void firstPageAnswered(const Json& answer, bool fromPermanentURLCache);
    void moreDataRound(std::vector<std::shared_ptr<ZUNNewsModel>> gathered, std::size_t target, NSInteger batch,
                       int roundsWithoutNew, std::uint64_t feed, MoreDataCompletion completion);
    void moreDataGathered(const std::vector<std::shared_ptr<ZUNNewsModel>>& gathered, bool failed, std::uint64_t feed);
    void reloadExtraSectionsAfter(double seconds);
    void invalidateCollectionLayout();

    std::shared_ptr<UIView> bannerView_;
    std::shared_ptr<ZUNPagingSwipeView> bannerImageSwipeView_;
    std::shared_ptr<ZUNPageControl> bannerPageControl_;
    std::shared_ptr<ZUNDiscoveryBannerModel> bannerModel_;
    std::shared_ptr<NSTimer> bannerRefreshTimer_;
    std::shared_ptr<NSTimer> encounterTimer_;
    std::shared_ptr<NSTimer> flowerTimer_;
    std::shared_ptr<ZUNUICollectionView> collectionView_;
    std::shared_ptr<ZUNDiscoveryCellManager> cellManager_;
    Json responseData_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::int64_t currentArticleCursor_ = 0;
    bool loadFromServer_ = false;
    // Counts first-page answers: pages of an older feed are dropped.
    std::uint64_t feed_ = 0;
};
