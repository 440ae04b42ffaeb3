#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Cells/ZUNBaseCollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"

class NSNotification;
class UIButton;
class UICollectionView;
class ZUNSAHeaderGameCollectionViewCellController;

// A flow layout whose cells all hang from the top edge: every attribute is a
// copy of the flow layout's with its origin y set to 0.
class ZUNSAHeaderCollectionViewFlowLayout : public UICollectionViewFlowLayout {
public:
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) const override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        NSIndexPath indexPath) const override;
    static std::shared_ptr<UICollectionViewLayoutAttributes> canonicalAttributesForAttributes(
        const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes);
};

// A carousel cell: it only hosts the view of one game panel, given back when
// the cell is reused or goes.
class ZUNSAHeaderGameCollectionViewCell : public ZUNBaseCollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNSAGameCollectionViewCellIdentifier";

    using ZUNBaseCollectionViewCell::ZUNBaseCollectionViewCell;
    ~ZUNSAHeaderGameCollectionViewCell() override;

    std::shared_ptr<ZUNSAHeaderGameCollectionViewCellController> cellController() const {
        return cellController_.lock();
    }
    void setCellController(const std::shared_ptr<ZUNSAHeaderGameCollectionViewCellController>& controller) {
        cellController_ = controller;
    }
    // Takes the panel's view out of this cell (when it is there) and the panel
    // out of its parent; forgets the panel in any case.
    void cleanCellController();
    void prepareForReuse() override;

private:
    std::weak_ptr<ZUNSAHeaderGameCollectionViewCellController> cellController_;
};

// The header of the single-game zone page: the games of the player's zones as
// a paged carousel without ends (one screen-wide panel per zone, made once
// per zone and reused across rebuilds), and the game-list button at the top
// right.
//
// Swiping past either end rotates the carousel's order so that another game
// lies beyond the one under the finger. When a swipe settles on another game
// it becomes the current-player manager's current game and
// "ZUNSAShouldReloadArticleNotification" is posted. The header follows the
// go-to-zone request ("ZUNGoToZoneNotification"; a code that is not among the
// zones is ignored) and successful zone refreshes (the panels are rebuilt in
// zone order, the current game is shown and the articles reload). A panel's
// role list opening or closing posts "ZUNSAShouldChangeHeaderHeightNotification"
// with the height (974 n open, 768 n closed) and stops or allows swiping.
//
// xContentOffsetFromLastGame: the carousel's offset from the current game's
// cell (positive towards the next game); xContentOffsetChanged hears each
// change. Main thread only.
class ZUNSAHeaderViewController : public ZUNContainerViewController,
                                  public UICollectionViewDataSource,
                                  public UICollectionViewDelegateFlowLayout,
                                  public UIViewControllerPreviewingDelegate {
public:
    static constexpr double kClosedHeight = 768;
    static constexpr double kOpenHeight = 974;
    static constexpr double kGoToZoneAnimationDuration = 0.5;
    static constexpr NSInteger kNotFound = -1;

    ZUNSAHeaderViewController();
    ~ZUNSAHeaderViewController() override;
    static std::shared_ptr<ZUNSAHeaderViewController> init();

    void viewDidLoad() override;

    const std::shared_ptr<UICollectionView>& gameCollectionView() const { return gameCollectionView_; }
    const std::shared_ptr<UIButton>& gameListButton() const { return gameListButton_; }
    NSInteger currentIndex() const { return currentIndex_; }
    const std::vector<NSInteger>& currentOrderedIndexesInGameZones() const { return currentOrderedIndexesInGameZones_; }
    const std::vector<std::shared_ptr<ZUNSAHeaderGameCollectionViewCellController>>&
    headerGameCollectionViewCellControllers() const {
        return headerGameCollectionViewCellControllers_;
    }
    double xContentOffsetFromLastGame() const { return xContentOffsetFromLastGame_; }
    std::function<void(double)> xContentOffsetChanged;

    void openGameList();
    void setupHeaderGameCollectionViewCellControllers();
    void switchToGameWithCode(const std::optional<std::string>& code);
    // The carousel position of the zone with the code; kNotFound when none.
    NSInteger indexOfGameCode(const std::optional<std::string>& code) const;
    double xContentOffsetOfItemAtIndex(NSInteger index) const;
    void shiftZones(NSInteger offset);
    void receiveGoToZoneNotification(const NSNotification& notification);
    void receiveZoneRefreshedNotification(const NSNotification& notification);

    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    std::shared_ptr<UIViewController> previewingContextViewControllerForLocation(
        const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) override;
    void previewingContextCommitViewController(const std::shared_ptr<UIViewControllerPreviewing>& context,
                                               const std::shared_ptr<UIViewController>& controller) override;

private:
    void setupCollectionView();
    void setupGameListButton();
    void setXContentOffsetFromLastGame(double offset);
    void showRolesChanged(bool showRoles);
    void registerPeek();

    std::shared_ptr<UICollectionView> gameCollectionView_;
    std::shared_ptr<UIButton> gameListButton_;
    NSInteger currentIndex_ = 0;
    std::vector<NSInteger> currentOrderedIndexesInGameZones_;
    std::vector<std::shared_ptr<ZUNSAHeaderGameCollectionViewCellController>> headerGameCollectionViewCellControllers_;
    double xContentOffsetFromLastGame_ = 0;
    bool observing_ = false;
    std::shared_ptr<UIViewControllerPreviewing> previewingContext_;
};
