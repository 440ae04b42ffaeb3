#pragma once
// The photo list of one display wall, inside its activity page: the wall's
// head (poster, countdown line, rules) as section 0, and its photos sorted
// newest or hottest as section 1 under the sort tabs (a one-pixel line on a
// finished wall, which shows its hottest photos only, with a medal on every
// photo tied with the first row's likes). It pages further photos of the
// shown sort and reloads the wall when pulled down far enough.
//
// The first load is GET "/shortcut/walls/<id>" with the sort ("new"/"hot")
// and span 10; both sorts' first pages may come with it and each is kept
// (latestImageArray, hotImageArray), so switching to a sort already loaded
// asks nothing. Pages: GET "/walls/<id>/images/" with "start" (the number of
// server photos of the shown sort held), "span" and "sort".
//
// The host (the activity page) gets its take-picture button, ring indicator,
// pull progress and top gradient driven through callbacks. Main thread only;
// server callbacks hold the list weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Sections/DisplayWall/Lists/ZUNUploadsTableViewController.h"

class ZUNActivityModel;
class ZUNDisplayHeaderView;
class ZUNDisplayWallHeadTableViewCell;
class ZUNDisplayWallUploadModel;

class ZUNDisplayWallTableViewController : public ZUNUploadsTableViewController {
public:
    static constexpr std::uint64_t kShowTypeNewest = 1;
    static constexpr std::uint64_t kShowTypeHottest = 0;
    static constexpr int kSpan = 10;

    ZUNDisplayWallTableViewController();
    ~ZUNDisplayWallTableViewController() override;

    // Set by the host before the view loads.
    std::optional<std::string> activityId;
    bool isPresent = false;
    std::function<void(const Json& instruction)> showTakePictureBlock;
    std::function<void()> toRuleDetail;
    std::function<void(bool)> showIndicator;
    std::function<void(double)> changeImageProgress;
    std::function<void(const std::string&)> refreshGameId;
    std::function<void()> addTopGradientBlock;

    const std::shared_ptr<ZUNActivityModel>& activity() const { return activity_; }
    std::uint64_t showtype() const { return showtype_; }
    bool isRefreshing() const { return isRefreshing_; }
    std::uint64_t getDataType() const { return getDataType_; }
    Models& latestImageArray() { return latestImageArray_; }
    Models& hotImageArray() { return hotImageArray_; }
    bool hasLatestImageArray() const { return hasLatest_; }
    bool hasHotImageArray() const { return hasHot_; }
    const Models& gotDisplayArray() const { return gotDisplayArray_; }
    const std::shared_ptr<ZUNDisplayHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZUNDisplayWallHeadTableViewCell>& headCell() const { return headCell_; }
    const std::shared_ptr<UIView>& finishedSeperator() const { return finishedSeperator_; }
    const std::shared_ptr<ZUNLoadingView>& emptyTipsView() const { return emptyTipsView_; }
    const std::shared_ptr<UIView>& footerView() const { return footerView_; }
    CGFloat originImageViewHeight() const { return originImageViewHeight_; }
    CGPoint originImageViewCenter() const { return originImageViewCenter_; }
    // The tab handler (tab index 0 newest, 1 hottest).
    std::function<void(long)> refreshDataWithHotOrNew;

    // The photos removed by the host after a delete: the first element of
    // each kept list and of the rows with that identifier. Answers the row it
    // had in the photo section, if any; startCount falls only when a server
    // photo of the shown sort left.
    std::optional<std::size_t> removePhotoWithIdentifier(const std::string& identifier);

    // Pending photos: the user's stored uploads of this wall, sent again at
    // set-up; a photo just written goes first, the list turns to newest and
    // its upload is stored (the send-photo screen queues the send).
    void getDataFromDBAndSendAgain();
    void addSendingPhoto(const ZUNSendingPhotoRecord& record);
    // The stored form of the record for the current user (none when its image
    // gives no JPEG data or nobody is logged in).
    std::shared_ptr<ZUNDisplayWallUploadModel> uploadModelForSendingPhoto(const ZUNSendingPhotoRecord& record) const;

    // Hooks.
    void setupData() override;
    void setupView() override;
    void sendRequest() override;
    void getMoreDisplays() override;
    void expandDisplayCell(std::uint64_t row) override;
    // A confirmed photo joins the newest list; it is counted only where it is
    // listed.
    void actionsAfterSendSuccess(const Model& model) override;
    void actionsAfterSendFail(const Model& model) override;
    void cancelActions(std::uint64_t position) override;

    void getDataFromNetworkWithIdAndType(const std::string& sort, int span);
    void refreshDataWithGotDisplayArrayAndToTop(bool toTop);
    void setActivityStatus(std::int64_t endTime);
    void setupShareBarButtonItemWithShareData();
    void createTopCell();
    std::shared_ptr<UIView> createFooterView();
    void setEnableEmptyTipsViewWhenNoImages(bool enable);

    // UIKit.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::uint8_t preferredNavigationBarStyle() const override { return 3; }
    void loadingViewDidTap(ZUNLoadingView& view) override;
    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

private:
    const char* sortValue() const { return showtype_ == kShowTypeNewest ? "new" : "hot"; }
    bool wallRunning() const;
    void sendTakePictureInstruction(const char* type, double difference);
    void endLoad();
    Models& shownKeptList() { return showtype_ == kShowTypeNewest ? latestImageArray_ : hotImageArray_; }

    std::shared_ptr<ZUNActivityModel> activity_;
    bool isRefreshing_ = false;
    bool shouldListenImageProgress_ = false;
    std::uint64_t showtype_ = kShowTypeNewest;
    Models gotDisplayArray_;
    Models latestImageArray_;
    Models hotImageArray_;
    bool hasLatest_ = false;
    bool hasHot_ = false;
    std::shared_ptr<ZUNDisplayHeaderView> headerView_;
    CGFloat originImageViewHeight_ = 0;
    CGFloat originImageViewWidth_ = 0;
    CGPoint originImageViewCenter_{};
    std::uint64_t getDataType_ = 0;
    std::shared_ptr<ZUNDisplayWallHeadTableViewCell> headCell_;
    std::shared_ptr<UIView> finishedSeperator_;
    std::shared_ptr<ZUNLoadingView> emptyTipsView_;
    std::shared_ptr<UIView> footerView_;
};
