#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Sections/Homepages/Manager/ZUNHomepageTimelinePager.h"
#include "Sections/Homepages/ViewController/ZUNOtherHomepageTabViewController.h"

class NSNotification;
class ZUNImageUploaderCollectionViewDisplayController;
class ZUNLoadingView;
class ZUNOtherHomepagePostCell;
class ZUNPostCellModel;

// Deletion notices the posts tab follows, with the key of the deleted id.
inline constexpr const char* ZUNHandleRecordSuccessNotification = "ZUNHandleRecordSuccessNotification";
inline constexpr const char* ZUNHandleRecordActionIdentify = "ZUNHandleRecordActionIdentify";
inline constexpr const char* ZUNGameForumPostModelDeletedNotificationName =
    "ZUNGameForumPostModelDeletedNotificationName";
inline constexpr const char* ZUNGameForumPostModelNotificationPostIdKey = "ZUNGameForumPostModelNotificationPostIdKey";
inline constexpr const char* ZUNPRXEDeletLineupNotification = "ZUNPRXEDeletLineup";
inline constexpr const char* ZUNPRXEDeletLineupIdKey = "lineupID";

// The posts tab (2) of a homepage: the owner's timeline, one card per item,
// newest first under the tab's header. Its ZUNHomepageTimelinePager keeps the
// items (the first page from the homepage record, merged again from every
// later record) and loads the older pages, which the list's load-more footer
// asks for and follows (more, the end, a failure to retry). The quoted target
// opens the item's entry; the quoted author's name opens that author's
// homepage.
//
// A tab that opened empty shows the items a later refresh or page brings.
// Deletion notices drop every item standing for the deleted record and lower
// the header's posts count, not below 0.
//
// Main thread only.
class ZUNOtherPostHomepageViewController : public ZUNOtherHomepageTabViewController {
public:
    static std::shared_ptr<ZUNOtherPostHomepageViewController> initWithData(std::shared_ptr<ZUNOtherHomepageGame> data);
    explicit ZUNOtherPostHomepageViewController(PassKey<ZUNOtherPostHomepageViewController>);
    ~ZUNOtherPostHomepageViewController() override;

    static constexpr const char* kCellIdentifier = "ZUNOtherHomepagePostCell";
    static constexpr NSInteger kPageSpan = ZUNHomepageTimelinePager::kPageSpan;

    const std::vector<std::shared_ptr<ZUNPostCellModel>>& dataSource() const { return pager_->items(); }
    const std::shared_ptr<ZUNHomepageTimelinePager>& pager() const { return pager_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    void refreshWithData(std::shared_ptr<ZUNOtherHomepageGame> data) override;
    void updateTimeline(const std::vector<std::shared_ptr<ZUNPostCellModel>>& items);
    void addTimeline(const std::vector<std::shared_ptr<ZUNPostCellModel>>& items);
    void loadMoreData();
    std::shared_ptr<ZUNPostCellModel> getCellModel(NSIndexPath indexPath) const;
    CGFloat getSizeForItemAtIndexPath(NSIndexPath indexPath) const;
    void setupCell(const std::shared_ptr<ZUNOtherHomepagePostCell>& cell, const ZUNPostCellModel& info);
    std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController> imageUploaderDisplayControllersForCell(
        const std::shared_ptr<ZUNOtherHomepagePostCell>& cell);
    void pushVC(NSIndexPath indexPath);
    void recordSuccessHandleAction(const NSNotification& notification);

    void viewDidLoad() override;

    NSInteger numberOfSectionsInTableView(UITableView&) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    void didEndDisplayingCell(UITableView&, UITableViewCell& cell, NSIndexPath) override;

private:
    void reload();
    void observe();
    void bindPager();
    void pageLoaded(bool added);

    std::shared_ptr<ZUNHomepageTimelinePager> pager_ = std::make_shared<ZUNHomepageTimelinePager>();
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::map<const ZUNOtherHomepagePostCell*, std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController>>
        imageUploaderDisplayControllers_;
    std::vector<std::shared_ptr<NSObject>> observers_;
    bool registeredCaches_ = false;
};
