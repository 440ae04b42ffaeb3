#pragma once

#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"

class NSNotification;
class ZUNDiscoveryActivityModel;
class ZUNHTTPInterfaceSuccessResponseObject;

// The activities the server lists ("activity_list" entries, made without
// arguments; the router gives it the entry's title), one entry cell each in a
// single column without gaps, in server order: banner, title, date span,
// view count and a count-down to the end measured against the server's clock
// of the answer that brought the activity.
//
// Pages of 10 from GET "/activities/" with "start" (the activities shown) and
// "span". The first page drives the placeholder (loading, then hidden, empty
// or failed; a tap on it hides it and asks again); only a first page with at
// least one activity installs the load-more footer. A later page appends
// (footer normal after a full page, "没有更多了" after a short one, failed
// with a retry from the same start). An answer whose "activities" cannot be
// read counts as failed. Stored view counts are settled before activities
// show.
//
// A tap reports the visit (POST "/activities/<id>/view" from "list"), opens
// the activity's entry and counts the view locally; a view-count notice of an
// activity updates its cell and keeps the selection.
//
// Main thread only; requests and view-count completions hold the page until
// they have run, the footer's handler holds it weakly.
class ZUNDiscoveryActivityListViewController : public ZUNUICollectionViewController, public ZUNLoadingViewDelegate {
public:
    static constexpr NSInteger kPageSpan = 10;
    // The origin reported with a visit from this list.
    static constexpr const char* kVisitedFrom = "list";

    ZUNDiscoveryActivityListViewController();
    ~ZUNDiscoveryActivityListViewController() override;
    // Registers "ZUNDiscoveryActivityListViewController" (no arguments) with
    // the screen registry. At start-up.
    static void registerScreen();

    const std::vector<std::shared_ptr<ZUNDiscoveryActivityModel>>& data() const { return data_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    void viewDidLoad() override;
    // The grid (one column of entries, the page background) and the
    // placeholder below the navigation bar.
    void createComponents();
    // The first page; nothing before the view is loaded.
    void setupUI();
    // The page after the activities shown.
    void loadMore();

    // Every model's nowTime: the answer's "date" header in whole seconds since
    // 1970 (below 0 as 0); an answer without a readable one takes the device's
    // clock of the moment.
    static void setNowTimeForData(const std::vector<std::shared_ptr<ZUNDiscoveryActivityModel>>& models,
                                  const ZUNHTTPInterfaceSuccessResponseObject* response);

    void showLoadingView();
    void hideLoadingView();
    void failLoadingView();
    void emptyLoadingView();
    void loadingViewDidTap(ZUNLoadingView& view) override;

    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

private:
    void objectViewCountChangedNotification(const NSNotification& notification);

    std::vector<std::shared_ptr<ZUNDiscoveryActivityModel>> data_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
};
