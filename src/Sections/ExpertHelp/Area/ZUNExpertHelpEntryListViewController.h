#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"

class NSNotification;
class ZUNExpertHelpModel;

// A paged list of expert areas (all of them, or one game's), one card each
// (ZUNExpertHelpEntryCollectionViewCell); a tap opens the area's page. Areas
// whose ids are excluded are never shown (an area's page hides itself from
// the list it opens). Pages of 10 from GET "/expert-help/" or
// "/expert-help/games/<game id>/"; currentStart counts the areas received
// before exclusion. A view counted elsewhere updates the card of its area.
// Main thread only; request callbacks hold the list weakly.
class ZUNExpertHelpEntryListViewController : public ZUNUICollectionViewController, public ZUNLoadingViewDelegate {
public:
    static constexpr NSInteger kPageSpan = 10;
    static constexpr const char* kCellIdentifier = "ZUNExpertHelpEntryListViewControllerCellIdentifier";

    ZUNExpertHelpEntryListViewController();
    // "game_code" when it is a non-empty text, else all areas.
    static std::shared_ptr<ZUNExpertHelpEntryListViewController> initWithEntryParams(const Json& params);

    const std::optional<std::string>& gameId() const { return gameId_; }
    // Loads the first page when the view is loaded.
    void setGameId(std::optional<std::string> gameId);
    const std::vector<std::string>& excludedHelpIds() const { return excludedHelpIds_; }
    void setExcludedHelpIds(std::vector<std::string> ids);
    const std::vector<std::shared_ptr<ZUNExpertHelpModel>>& data() const { return data_; }
    NSInteger currentStart() const { return currentStart_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    void setupUI();
    std::vector<std::shared_ptr<ZUNExpertHelpModel>> excludeModelsFromData(
        const std::vector<std::shared_ptr<ZUNExpertHelpModel>>& models) const;

    void viewDidLoad() override;
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void loadingViewDidTap(ZUNLoadingView&) override;

private:
    void loadMore();
    void objectViewCountChanged(const NSNotification& notification);
    // The areas of an answer's "help_list"; none when it has no list.
    std::optional<std::vector<std::shared_ptr<ZUNExpertHelpModel>>> areasOfAnswer(const Json& answer);

    std::optional<std::string> gameId_ = std::string();
    std::vector<std::string> excludedHelpIds_;
    std::vector<std::shared_ptr<ZUNExpertHelpModel>> data_;
    NSInteger currentStart_ = 0;
    std::shared_ptr<ZUNLoadingView> loadingView_;
};
