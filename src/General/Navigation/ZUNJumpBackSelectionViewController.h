#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionViewController.h"

class UIButton;
class UIImage;
class UIImageView;
class UINavigationController;
class ZUNJumpBackNavigationDummyTransition;
class ZUNJumpBackNavigationSelectionIndicatorView;

// The page selector of jump-back navigation: one card per page of the target
// navigation controller's stack (position 0 is the root), each a snapshot of
// the page with its title, over a darkened, blurred copy of the centred
// card's snapshot, with a page indicator near the bottom. It opens by
// shrinking the top page's snapshot onto its card and closes by growing the
// chosen card back to full screen; then it is dismissed and jumpBackSelected
// runs with the chosen position.
//
// Snapshots are taken on the main thread, where the view tree may be read:
// the top page's at once, the others one per main-queue turn, newest first;
// their blurred copies are made on a global queue and both lists are written
// on the main queue only. Main thread.
class ZUNJumpBackSelectionViewController : public UICollectionViewController {
public:
    static constexpr std::int64_t kNoChoice = std::numeric_limits<std::int64_t>::max();

    // Captures the stack; the selector is ready to present on return.
    static std::shared_ptr<ZUNJumpBackSelectionViewController> initWithNavigationController(
        const std::shared_ptr<UINavigationController>& navigation);

    ZUNJumpBackSelectionViewController(PassKey<ZUNJumpBackSelectionViewController>,
                                       std::shared_ptr<UICollectionViewLayout> layout);
    ~ZUNJumpBackSelectionViewController() override;

    std::function<void(std::int64_t position)> jumpBackSelected;

    // Null entries: no snapshot (yet).
    const std::vector<std::shared_ptr<UIImage>>& snapshotImages() const { return snapshotImages_; }
    const std::vector<std::shared_ptr<UIImage>>& blurrySnapshotImages() const { return blurrySnapshotImages_; }
    const std::shared_ptr<UIImageView>& transitionImageView() const { return transitionImageView_; }
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ZUNJumpBackNavigationSelectionIndicatorView>& selectionIndicatorView() const {
        return selectionIndicatorView_;
    }
    const std::shared_ptr<UIButton>& indicatorLeftButton() const { return indicatorLeftButton_; }
    const std::shared_ptr<UIButton>& indicatorRightButton() const { return indicatorRightButton_; }
    // The target (not a container of this controller).
    std::shared_ptr<UINavigationController> targetNavigationController() const { return navigation_.lock(); }
    std::int64_t exsiting() const { return exsiting_; }
    const std::shared_ptr<ZUNJumpBackNavigationDummyTransition>& transition() const { return transition_; }
    // Whether every lower page's capture has been handled.
    bool captureFinished() const { return pendingCaptures_ == 0; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;

    void touchIndicatorLeftButton();
    void touchIndicatorRightButton();
    void setIndicatorButtonsEnabled(bool enabled);

    // One-based, fractional: 1.0 with card 0 centred.
    double currentItemIndex();
    // Answers whether the offset changes.
    bool scrollToItemAtIndex(std::int64_t index, bool animated);
    void scrollToLastItem();
    void layoutSelectionIndicatorView();
    void setBackgroundImageForItem(std::int64_t index);
    void beginAnimation();
    void endAnimation();

    // The capture.
    void prepare();
    // Takes and stores the snapshot (and its blurred copy) of one page now.
    void createImagesForItem(std::int64_t index);

private:
    void createComponents();
    std::shared_ptr<UIImage> takeSnapshotForItem(std::int64_t index);
    void captureNextLowerPage(std::int64_t index);
    void storeImages(std::int64_t index, std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> blurry);
    void finishChoice();
    std::int64_t centredItem();

    std::vector<std::shared_ptr<UIImage>> snapshotImages_;
    std::vector<std::shared_ptr<UIImage>> blurrySnapshotImages_;
    std::shared_ptr<UIImageView> transitionImageView_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<ZUNJumpBackNavigationSelectionIndicatorView> selectionIndicatorView_;
    std::shared_ptr<UIButton> indicatorLeftButton_;
    std::shared_ptr<UIButton> indicatorRightButton_;
    std::weak_ptr<UINavigationController> navigation_;
    std::vector<std::weak_ptr<UIViewController>> pages_;
    std::int64_t exsiting_ = kNoChoice;
    std::shared_ptr<ZUNJumpBackNavigationDummyTransition> transition_;
    std::int64_t pendingCaptures_ = 0;
};
