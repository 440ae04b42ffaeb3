#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PassKey.h"
#include "Support/SwipeView/SwipeView.h"

class NSNotification;
class ZUNPageControl;
class ZUNPagingSwipeView;
class ZUNTabControl;
class ZUNVideoItem;
class ZUNVideoListCell;

// The videos of one game, or of the discovery feed without a game: a banner
// of featured videos, then the tabs "最新" and "最热", each a paged list of
// video rows (pages of 10, "start" = the videos the tab holds). Opened by the
// router's "video_list" row ({"game_code"} optional). A banner or row tap
// opens the video's page through an entry {"type": "video", "params":
// {"video_id"}} (nothing for a video without an id).
//
// First screen: GET "/shortcut/videos/games/<code>/" ("discovery" without a
// code) with "latest", "hotest" and "banners"; later pages: GET
// "/videos/games/<code>/" (or "/videos/") with "sort" "new" or "hot". Counts
// are settled with the local view-count store before videos show, and every
// video shown is added to the search index. A page of fewer than 10 ends that
// tab; the one load-more footer follows the tab shown. A view-count notice for
// a video of the tab shown updates its row.
//
// Main thread only; request callbacks hold the page weakly, the view-count
// completions until they have run.
class ZUNVideoListViewController : public ZUNUITableViewController,
                                   public ZUNLoadingViewDelegate,
                                   public SwipeViewDataSource,
                                   public SwipeViewDelegate {
public:
    static constexpr std::size_t kSpan = 10;
    static constexpr double kBannerPagingInterval = 3.0;

    static std::shared_ptr<ZUNVideoListViewController> initWithEntryParams(const Json& params);
    explicit ZUNVideoListViewController(PassKey<ZUNVideoListViewController>);
    ~ZUNVideoListViewController() override;

    const std::optional<std::string>& gameCode() const { return gameCode_; }
    // The list of a tab (0 newest, 1 hottest); empty before the first answer.
    const std::vector<std::shared_ptr<ZUNVideoItem>>& videosOfTab(long tab) const;
    bool hasFirstAnswer() const { return hasFirstAnswer_; }
    bool hasMoreData(long tab) const;
    long currentIndex() const { return currentIndex_; }
    const std::vector<std::shared_ptr<ZUNVideoItem>>& bannerInfos() const { return bannerInfos_; }
    bool isJustEnter() const { return isJustEnter_; }
    // W × 405 / 720 with banners or before the first answer, else 0.
    CGFloat topViewHeight() const;

    const std::shared_ptr<ZUNPagingSwipeView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<ZUNPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<UIView>& sectionHeadView() const { return sectionHeadView_; }
    const std::shared_ptr<ZUNTabControl>& tabControl() const { return tabControl_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadData();
    void loadMoreData();
    // What a tap on a tab does.
    void selectTab(long index);
    void loadingViewDidTap(ZUNLoadingView& view) override;

    // Table.
    NSInteger numberOfSectionsInTableView(UITableView&) override { return 2; }
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

    // Banner pager.
    long numberOfItemsInSwipeView(SwipeView& swipeView) override;
    std::shared_ptr<UIView> swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                        std::shared_ptr<UIView> reusingView) override;
    std::optional<CGSize> swipeViewItemSize(SwipeView& swipeView) override;
    void swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) override;

    // Fills a row with a video (cover, length, title, play count, date).
    static void fillCell(ZUNVideoListCell& cell, const ZUNVideoItem& video);

private:
    void buildBannerArea();
    void buildTabBar();
    void refreshBanner();
    void setFooterForTab(long tab);
    void openVideo(const std::shared_ptr<ZUNVideoItem>& video);
    void viewCountIncreased(const NSNotification& notification);
    static void indexVideos(const std::vector<std::shared_ptr<ZUNVideoItem>>& videos);

    std::optional<std::string> gameCode_;
    std::array<std::vector<std::shared_ptr<ZUNVideoItem>>, 2> datasource_;
    std::array<bool, 2> hasMoreData_{false, false};
    bool hasFirstAnswer_ = false;
    long currentIndex_ = 0;
    std::vector<std::shared_ptr<ZUNVideoItem>> bannerInfos_;
    bool isJustEnter_ = false;
    std::shared_ptr<UIView> topView_;
    std::shared_ptr<UITableViewCell> headViewCell_;
    std::shared_ptr<ZUNPagingSwipeView> bannerView_;
    std::shared_ptr<ZUNPageControl> pageControl_;
    std::shared_ptr<UIView> sectionHeadView_;
    std::shared_ptr<ZUNTabControl> tabControl_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
};
