#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"

class ZUNDisplayWallStyleSheet;
class ZUNPastActivityModel;

// The other display-wall activities of one game ("其他活动", the scene
// "PastTableVC" of the storyboard "DisplayWall"): one card per activity with
// its participant count and a strip of its hot photos; a tap opens that
// activity's page. The opener sets gameId and fromActivityIdentifier (left
// out of the list) before the view loads. One GET "/walls/games/<game id>/"
// loads the whole list; the placeholder shows loading, then hides, shows the
// empty look (nothing left) or the failure (a tap loads again). Without a
// game id nothing is asked and the empty look shows.
//
// The activity page belongs to the wall screens: makeActivityPage (installed
// at launch) builds it for an activity id with other activities off; until it
// is installed a tap shows "not available: activity page".
// Main thread only.
class ZUNPastActivitiesTableViewController : public ZUNUITableViewController,
                                             public ZUNLoadingViewDelegate,
                                             public UICollectionViewDataSource,
                                             public UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kStoryboardName = "DisplayWall";
    static constexpr const char* kSceneIdentifier = "PastTableVC";
    static constexpr const char* kActivityPageNotAvailable = "not available: activity page";

    ZUNPastActivitiesTableViewController();
    ~ZUNPastActivitiesTableViewController() override;

    static void registerScene();
    // The activity page of an activity id, opened without other activities.
    static std::function<std::shared_ptr<UIViewController>(const std::string& activityId)>& makeActivityPage();

    std::optional<std::string> gameId;
    std::optional<std::string> fromActivityIdentifier;

    const std::vector<std::shared_ptr<ZUNPastActivityModel>>& pastActivityArray() const { return pastActivityArray_; }
    std::int64_t cellWH() const { return cellWH_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    void viewDidLoad() override;
    UIStatusBarStyle preferredStatusBarStyle() const override;

    void getDataFromNetwork();
    // The side of a square thumbnail for the current screen width.
    std::int64_t calculateHeightOfCollectionView() const;

    // ZUNLoadingViewDelegate
    void loadingViewDidTap(ZUNLoadingView& view) override;
    // The table
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    // The strips
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                               UICollectionViewLayout& layout,
                                                               NSInteger section) override;

private:
    void setupData();
    void setupView();
    void showAnswer(const Json& wallList);

    std::vector<std::shared_ptr<ZUNPastActivityModel>> pastActivityArray_;
    std::int64_t cellWH_ = 0;
    ZUNDisplayWallStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNLoadingView> loadingView_;
};
