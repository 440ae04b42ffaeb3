#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Sections/Shared/Media/Model/ZUNPhotoBrowsable.h"

class UIImage;
class UILabel;
class UILongPressGestureRecognizer;
class UITapGestureRecognizer;
class ZUNActionSheet;
class ZUNImageZoomTansitionAnimator;
class ZUNPhotoBrowserCollectionViewCell;
class ZUNPhotoBrowserCollectionViewCellSupplementaryView;

// The app's full-screen photo viewer: pages through its items one photo per
// page (a gap of the global margin between photos), with a page number
// "%ld/%ld", a long-press sheet that saves the photo, three viewing modes
// (normal, full screen, dedicated) and, when presented, exit by a tap.
// Indices out of range are ignored everywhere. The zoom transition's context
// keys are ZUNPhotoBrowserServices.h's. Main thread only.
class ZUNPhotoBrowserViewController : public ZUNUIViewController,
                                      public UICollectionViewDataSource,
                                      public UICollectionViewDelegate,
                                      public UIGestureRecognizerDelegate,
                                      public ZUNImageZoomTransitionDestination,
                                      public ZUNPhotoBrowserScreen {
public:
    using Photos = std::vector<std::shared_ptr<ZUNPhotoBrowsable>>;
    // currentIndex before the first page was selected.
    static constexpr long kNotFound = static_cast<long>(PTRDIFF_MAX);

    static std::shared_ptr<ZUNPhotoBrowserViewController> initWithPhotos(Photos photos, long startIndex);
    ZUNPhotoBrowserViewController(Photos photos, long startIndex);
    ~ZUNPhotoBrowserViewController() override;

    // Presents the browser from controller with the thumbnail of
    // transitionSource (an object adopting ZUNImageZoomTransitionSource)
    // flying into place, in full-screen mode, with page numbers and without
    // the blurred background; a tap flies the photo back to its thumbnail.
    // While the image loads, a page shows the source's thumbnail for it.
    void presentedWithImageZoomTransitionFromViewController(const std::shared_ptr<UIViewController>& controller,
                                                            const std::shared_ptr<NSObject>& transitionSource,
                                                            std::function<void()> completion = nullptr) override;
    // Presents full screen with a cross-dissolve, in full-screen mode, with
    // page numbers and without the blurred background.
    void presentedWithCrossDissolveTransitionFromViewController(
        const std::shared_ptr<UIViewController>& controller) override;

    const Photos& photos() const { return photos_; }
    long currentIndex() const override { return currentIndex_; }
    void setCurrentIndex(long index);
    long startIndex() const { return startIndex_; }
    void scrollToIndex(long index, bool animated);
    ZUNPhotoBrowserViewingMode viewingMode() const { return viewingMode_; }
    void setViewingMode(ZUNPhotoBrowserViewingMode mode);
    void setViewingMode(ZUNPhotoBrowserViewingMode mode, bool animated);
    void deletePhotoAtIndex(long index);
    std::shared_ptr<ZUNPhotoBrowserCollectionViewCellSupplementaryView> supplementaryViewAtIndex(long index) const;
    std::shared_ptr<UIImage> currentImage() const;
    CGRect currentImageFrame() const;
    CGSize initialPreferredImageSize() const;
    void updatePageNumber();

    bool saveImageWhenLongPress() const { return saveImageWhenLongPress_; }
    void setSaveImageWhenLongPress(bool save);
    bool showPageNumber = false;
    bool showBlurBackground = true;
    bool wantStatusBarHidden() const { return wantStatusBarHidden_; }
    std::function<void()> willExitByTapped;
    void setWillExitByTapped(std::function<void()> block) override { willExitByTapped = std::move(block); }
    std::shared_ptr<UIViewController> photoBrowserViewController() override { return self<UIViewController>(); }
    std::function<void()> didExitByTapped;
    std::function<void(const std::shared_ptr<UIImage>& image, long index)> imageCompletedBlock;

    // The zoom animator of the current presentation (kept here: the
    // transitioning delegate reference is weak); null otherwise.
    const std::shared_ptr<ZUNImageZoomTansitionAnimator>& referencedTransitionDelegate() const {
        return referencedTransitionDelegate_;
    }

    // The zoom-transition destination's answers.
    std::shared_ptr<UIImage> imageZoomTransitionDestinationImage() const override;
    CGRect imageZoomTransitionDestinationImageFrame() const override;
    // {index key: currentIndex}; the image is imageZoomTransitionDestinationImage.
    Json imageZoomTransitionDestinationImageFrameContext() const override;
    CGRect imageZoomTransitionDestinationImageFrameForImage(const std::shared_ptr<UIImage>& image) const override;

    // Hooks for subclasses.
    virtual void currentIndexDidChanged() {}
    virtual void viewingModeDidChanged() {}
    virtual void customizeLongPressActionSheet(ZUNActionSheet&) {}
    virtual bool showTopGradientLayerWhenInFullScreenMode() const { return false; }
    virtual std::optional<ZUNSupplementaryViewClass> supplementaryViewClassForPhoto(
        const std::shared_ptr<ZUNPhotoBrowsable>& photo) const;
    virtual std::string collectionViewCellReuseIdentifierPrefix() const { return "collection view cell"; }

    // Parts, for subclasses and those who look.
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UITapGestureRecognizer>& tapGestureRecognizer() const { return tap_; }
    const std::shared_ptr<UILongPressGestureRecognizer>& longPressGestureRecognizer() const { return longPress_; }
    const std::shared_ptr<UILabel>& pageLabel() const { return pageLabel_; }
    // The sheet the long press would show now; null when it would show none.
    std::shared_ptr<ZUNActionSheet> createLongPressActionSheet();
    void saveImage();
    void tapGestureRecogized(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void longPressGestureRecognized(const std::shared_ptr<UIGestureRecognizer>& recognizer);

    // UIViewController.
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return wantStatusBarHidden_; }
    UIStatusBarStyle preferredStatusBarStyle() const override;
    std::uint8_t preferredNavigationBarStyle() const override { return 2; }

    // Collection view.
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView&) override;
    void scrollViewDidEndDecelerating(UIScrollView&) override;
    bool gestureRecognizerShouldRequireFailureOfGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>& recognizer,
        const std::shared_ptr<UIGestureRecognizer>& other) override;

protected:
    std::shared_ptr<ZUNPhotoBrowserCollectionViewCell> currentCell() const;
    std::string reuseIdentifierForPhoto(const std::shared_ptr<ZUNPhotoBrowsable>& photo) const;

private:
    void updateCurrentIndex();
    void setStatusBarHidden(bool hidden);
    void updateTopGradient();
    void applyViewingMode();
    void pageExpandingStateChanged(bool expanded);
    void afterPresentation();

    Photos photos_;
    long startIndex_;
    long currentIndex_ = kNotFound;
    ZUNPhotoBrowserViewingMode viewingMode_ = ZUNPhotoBrowserViewingModeNormal;
    bool saveImageWhenLongPress_ = true;
    bool wantStatusBarHidden_ = false;
    bool capturesStatusBarAppearance_ = false;
    bool presented_ = false;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<UITapGestureRecognizer> tap_;
    std::shared_ptr<UILongPressGestureRecognizer> longPress_;
    std::shared_ptr<UILabel> pageLabel_;
    std::shared_ptr<ZUNImageZoomTansitionAnimator> referencedTransitionDelegate_;
};
