#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UITableView.h"

class CAGradientLayer;
class UIButton;
class UILabel;
class ZUNBaseGameModel;
class ZUNUITableView;

// The game picker: the whole catalogue (GET "/games/", fetched each time the
// picker opens) in one table grouped by the first letter of the games'
// pinyin with an index on the right, and a bottom bar with the strip of the
// picked games' icons (in pick order) and a done button titled "完成 <count>",
// or the hint emptyTitle while nothing is picked.
//
// The caller names the games picked at the start by identifier and gives a
// done callback; the picker spins over the done button while the callback
// works, then ends (tick, goBack) when it reports success or lets the user
// go on picking when it reports failure. The view is built and the request
// sent at creation, so the page view carries the title "选择游戏".
//
// Every list that arrives (first load or a retry after a tap on the failed
// placeholder) replaces the sections and resets the picks to the starting
// ones. Main thread only; the strip cells' delete callbacks hold the picker
// weakly, the finishing callbacks strongly until they have run.
class ZUNGameListSelectionViewController : public ZUNUIViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public UICollectionViewDataSource,
                                           public UICollectionViewDelegate,
                                           public ZUNLoadingViewDelegate {
public:
    using Games = std::vector<std::shared_ptr<ZUNBaseGameModel>>;
    // Called with the picked games (possibly none) and a completion the
    // caller runs once, on the main thread, with whether its work succeeded.
    using SelectionDoneBlock = std::function<void(const Games& selectedGames, std::function<void(bool)> completion)>;

    static constexpr const char* kTitle = "选择游戏";
    // The index letter of games whose pinyin does not start with a Latin letter.
    static constexpr const char* kOtherIndexTitle = "#";

    // Built, with the request sent; nothing picked at the start.
    static std::shared_ptr<ZUNGameListSelectionViewController> init();
    // The games with these identifiers start out picked, in this order.
    static std::shared_ptr<ZUNGameListSelectionViewController> initWithSelectedGameCodes(
        const std::vector<std::string>& codes);
    explicit ZUNGameListSelectionViewController(PassKey<ZUNGameListSelectionViewController>);
    ~ZUNGameListSelectionViewController() override;

    const std::vector<std::string>& preSelectedGameCodes() const { return preSelectedGameCodes_; }
    const std::optional<std::string>& emptyTitle() const { return emptyTitle_; }
    void setEmptyTitle(std::optional<std::string> title);
    void setSelectionDoneBlock(SelectionDoneBlock block) { selectionDoneBlock_ = std::move(block); }

    // The sections, each the games of one index letter in display order; none
    // until a non-empty list has arrived.
    const std::optional<std::vector<Games>>& data() const { return data_; }
    const Games& selectedGames() const { return selectedGames_; }
    const std::vector<NSIndexPath>& selectedIndexPaths() const { return selectedIndexPaths_; }
    bool viewUserInteractionDisabled() const { return viewUserInteractionDisabled_; }

    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<UILabel>& emptyTitleLabel() const { return emptyTitleLabel_; }
    const std::shared_ptr<UIView>& selectedGamesCollectionViewContainerView() const {
        return selectedGamesCollectionViewContainerView_;
    }
    const std::shared_ptr<UICollectionView>& selectedGamesCollectionView() const {
        return selectedGamesCollectionView_;
    }
    const std::shared_ptr<CAGradientLayer>& selectedGamesCollectionViewMaskLayer() const {
        return selectedGamesCollectionViewMaskLayer_;
    }
    const std::shared_ptr<UIButton>& doneButton() const { return doneButton_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    // A game's index letter: the upper-cased first character of its pinyin
    // when that is A to Z, else "#".
    static std::string sectionTitleForData(const ZUNBaseGameModel& game);
    // The index letter of a section (that of its first game).
    std::string sectionTitle(NSInteger section) const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Requests the catalogue (nothing while the view is not loaded).
    void setupUI();
    // Applies a game list: sections sorted by index letter ("#" first), then
    // by pinyin ignoring case; the starting picks applied; table and strip
    // reloaded.
    void setGames(const Games& games);
    void doneButtonTouched();

    // Table.
    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    std::vector<std::string> sectionIndexTitlesForTableView(UITableView& tableView) override;
    NSInteger sectionForSectionIndexTitle(UITableView& tableView, const std::string& title, NSInteger index) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    // Strip.
    NSInteger numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    // Both lists; only the strip's scrolling moves its fade.
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    // A tap on the failed placeholder asks again.
    void loadingViewDidTap(ZUNLoadingView& view) override;

private:
    void createComponents();
    void updateSelectedGames();
    void updateButtonAndEmptyLabel();
    void updateSelectedCollectionViewMaskLayer();
    void setViewUserInteractionDisabled(bool disabled);
    void updateGameListCellAtIndexPath(NSIndexPath indexPath);
    void removeSelectionAtIndex(std::size_t index);
    std::optional<std::size_t> indexOfSelectedIndexPath(NSIndexPath indexPath) const;

    std::vector<std::string> preSelectedGameCodes_;
    SelectionDoneBlock selectionDoneBlock_;
    std::optional<std::string> emptyTitle_;
    std::optional<std::vector<Games>> data_;
    Games selectedGames_;
    std::vector<NSIndexPath> selectedIndexPaths_;
    bool viewUserInteractionDisabled_ = false;

    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<UIView> bottomView_;
    std::shared_ptr<UIView> bottomViewTopBorderView_;
    std::shared_ptr<UILabel> emptyTitleLabel_;
    std::shared_ptr<UIView> selectedGamesCollectionViewContainerView_;
    std::shared_ptr<UICollectionView> selectedGamesCollectionView_;
    std::shared_ptr<CAGradientLayer> selectedGamesCollectionViewMaskLayer_;
    std::shared_ptr<UIButton> doneButton_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
};
