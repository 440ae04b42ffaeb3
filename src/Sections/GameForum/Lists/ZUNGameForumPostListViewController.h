#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"

class NSNotification;
class ZUNHTTPInterfaceFailureResponseObject;
class ZUNHTTPInterfaceSuccessResponseObject;
class ZUNGameForumPost;
class ZUNGameForumPostModel;
class ZUNGameForumPostModelUploader;
class ZUNUITableView;

// One row of a post list: a post record or a pending post (an uploader), and
// its measured height (0 until measured). Rows are equal when their data are:
// post records by id and game, pending posts by identity.
class ZUNGameForumPostListViewControllerData : public NSObject {
public:
    explicit ZUNGameForumPostListViewControllerData(std::shared_ptr<ZUNGameForumPost> data);

    const std::shared_ptr<ZUNGameForumPost>& data() const { return data_; }
    double height = 0;

    bool isEqual(const ZUNGameForumPostListViewControllerData& other) const;
    // The data as a post record / as a pending post, or null.
    std::shared_ptr<ZUNGameForumPostModel> postModel() const;
    const ZUNGameForumPostModel* postRecord() const { return post_; }
    std::shared_ptr<ZUNGameForumPostModelUploader> uploader() const;

private:
    std::shared_ptr<ZUNGameForumPost> data_;
    ZUNGameForumPostModel* post_ = nullptr;  // data_ as a post record, found once
};

enum ZUNGameForumPostListStatus : std::int64_t {
    ZUNGameForumPostListStatusLoading = 0,
    ZUNGameForumPostListStatusFailed = 1,
    ZUNGameForumPostListStatusReachEnd = 2,
    ZUNGameForumPostListStatusNormal = 3,
};

// The base screen of every list of forum posts: one table section of rows,
// pinned posts collapsed into compact rows at the top (collapseTopPost),
// pending posts just below them with retry and remove, the published post in
// place of its pending row, rows kept current by the five post notifications,
// the placeholder and load-more footer driven by `status`, row heights
// measured once per row. Subclasses only fetch pages
// (loadDataWithCompletion / loadMoreDataWithCompletion) and may take in
// posts they do not hold (unknownPost).
//
// A tagged notification whose object is this very list is ignored: a list
// never acts on what it announced itself.
//
// Pending rows: while the screen is open a failed upload stays as a failed
// row; when the screen goes away every pending post still in it is told to
// store itself on failure and to go on uploading without the screen.
//
// Main thread only; server answers, timers and uploader blocks hold the
// screen weakly.
class ZUNGameForumPostListViewController : public ZUNUIViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public ZUNLoadingViewDelegate,
                                           public UIViewControllerPreviewingDelegate {
public:
    using Row = ZUNGameForumPostListViewControllerData;
    using RowList = std::vector<std::shared_ptr<Row>>;
    using DataList = std::vector<std::shared_ptr<ZUNGameForumPost>>;
    // Ascending row indexes.
    using IndexList = std::vector<NSInteger>;
    // (success, the page holds posts)
    using LoadCompletion = std::function<void(bool success, bool hasData)>;

    ZUNGameForumPostListViewController();
    ~ZUNGameForumPostListViewController() override;

    // Hooks of subclasses. The base reports (false, false) at once.
    virtual void loadDataWithCompletion(LoadCompletion completion);
    virtual void loadMoreDataWithCompletion(LoadCompletion completion);
    // A tagged notification named a post this list does not hold. Nothing here.
    virtual void unknownPost(const std::string& postId, const std::string& tag);

    // Where the next page starts.
    std::int64_t start() const { return start_; }
    void setStart(std::int64_t start) { start_ = start; }

    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const RowList& allData() const { return allData_; }
    // The data of every row, in order.
    DataList currentData() const;
    std::int64_t status() const { return status_; }
    // Stores the status and updates the placeholder and footer for it.
    void setStatus(std::int64_t status);
    const std::string& emptyTitle() const { return emptyTitle_; }
    void setEmptyTitle(std::string title) { emptyTitle_ = std::move(title); }
    bool collapseTopPost() const { return collapseTopPost_; }
    void setCollapseTopPost(bool collapse) { collapseTopPost_ = collapse; }
    std::int64_t pullToRefreshStyle() const { return pullToRefreshStyle_; }
    void setPullToRefreshStyle(std::int64_t style) { pullToRefreshStyle_ = style; }

    // Whether the row at index is drawn as a compact pinned row, and the
    // length of the pinned block from row 0 (0 while not collapsing).
    bool isTopStyleAtIndex(NSInteger index) const;
    NSInteger topPostStyleCount() const;

    // Replaces every row (the list taken as it comes), reloads, status 3.
    void setData(const DataList& data);
    // A further page: pinned posts to the end of the pinned block, pending
    // posts as committed uploaders, the rest after the last row; posts the
    // list holds are skipped.
    void appendData(const DataList& data);
    // Inserts with animation when data is not empty and has one index per
    // element; answers the indexes the rows took (skipped rows take none).
    IndexList insertData(const DataList& data, const IndexList& indexes);
    // Pending posts just below the pinned block, skipping those held; scrolls
    // to the first inserted row.
    void commitPostModelUploaders(const std::vector<std::shared_ptr<ZUNGameForumPostModelUploader>>& uploaders);
    // Nothing for an index outside the rows.
    void removeDataAtIndex(NSInteger index);
    // The first row whose data is a post record with that id, or NSNotFound.
    NSInteger indexForPostId(const std::string& postId) const;
    // Every post record with that id, in row order.
    std::vector<std::shared_ptr<ZUNGameForumPostModel>> postModelsFromId(const std::string& postId) const;

    void showLoading() { setStatus(ZUNGameForumPostListStatusLoading); }
    void showFailure() { setStatus(ZUNGameForumPostListStatusFailed); }
    void showReachEnd() { setStatus(ZUNGameForumPostListStatusReachEnd); }
    void showNormal() { setStatus(ZUNGameForumPostListStatusNormal); }

    // status 0, then the first page.
    void loadData();
    // The pull-to-refresh handler: the first page, status unchanged meanwhile.
    void refreshData();
    // The load-more footer's handler.
    void loadMoreData();

    // The retry of the placeholder: loadData.
    void loadingViewDidTap(ZUNLoadingView& loadingView) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // UITableViewDataSource / UITableViewDelegate
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didDeselectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // UIViewControllerPreviewingDelegate: a peek on one of a post's images.
    std::shared_ptr<UIViewController> previewingContextViewControllerForLocation(
        const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) override;
    void previewingContextCommitViewController(const std::shared_ptr<UIViewControllerPreviewing>& context,
                                               const std::shared_ptr<UIViewController>& controller) override;

protected:
    // Runs when the screen goes away (from the destructor): pending posts go
    // on without it.
    void handOffPendingPosts();

    // The answer blocks of a further page's request, holding the list weakly:
    // its posts go after the rows and the next page starts a span later; the
    // completion hears whether the page held posts, or the failure.
    using PageAnswered = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&)>;
    using PageFailed = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;
    std::pair<PageAnswered, PageFailed> nextPageHandlers(LoadCompletion completion);
    // The same for a first page: its posts replace the rows and the next page
    // starts after them; the whole answer then reaches firstPageAnswered.
    std::pair<PageAnswered, PageFailed> firstPageHandlers(LoadCompletion completion);
    // A first page's answer object, after its rows are in. Nothing here.
    virtual void firstPageAnswered(const Json& answer);

    std::int64_t start_ = 0;

private:
    IndexList insertRows(const DataList& data, const IndexList& indexes, bool updateTable);
    IndexList removeRows(const RowList& rows, bool updateTable);
    void reloadRows(const RowList& rows);
    NSInteger indexOfRow(const std::shared_ptr<Row>& row) const;
    bool holdsRowEqualTo(const Row& row) const;
    void updateScreenForStatus();
    void refreshVisibleTopSeparators();
    void setTopSeparatorBelowIndex(NSInteger index, bool visible);
    void setUpPendingRow(const std::shared_ptr<Row>& row);
    void uploaderSucceeded(const std::weak_ptr<Row>& row);
    void uploaderFailed(const std::weak_ptr<Row>& row);
    void finishPostModelUploader(const std::shared_ptr<Row>& row);
    void observeNotifications();
    void postDeleted(const NSNotification& notification);
    void postLiked(const NSNotification& notification);
    void postCommented(const NSNotification& notification);
    void postAcceptedCommentChanged(const NSNotification& notification);
    void postTagged(const NSNotification& notification);
    void reportLoad(bool success, bool hasData, bool refreshing);

    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UIViewControllerPreviewing> previewing_;
    RowList allData_;
    std::int64_t status_ = ZUNGameForumPostListStatusLoading;
    std::string emptyTitle_;
    bool collapseTopPost_ = true;
    std::int64_t pullToRefreshStyle_ = 2;
    std::vector<std::shared_ptr<NSObject>> observers_;
};
