#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Layouts/ZUNCollectionViewGridLayout.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/Foundation/PassKey.h"

class NSTimer;
class ZUNWebImageModel;

// A user's photos as a mosaic on the photo wall's grid (six units across):
// one to four photos in fixed large tiles, from the fourth photo on rows of
// three small tiles under a large block. Every animationInterval seconds one
// visible tile whose photo overflows it enough pans its photo slowly. A tap
// opens the album browser zooming out of the tile; closing it lands on the
// tile of the photo the user ended on, which keeps the browser's image.
// The panning timer runs on the main run loop in the common modes and holds
// the wall weakly. Main thread only; make with initWithPhotos.
class ZUNPhotosWallViewController : public ZUNUICollectionViewController,
                                    public ZUNCollectionViewGridLayoutDelegate,
                                    public ZUNImageZoomTransitionSource {
public:
    using Photos = std::vector<std::shared_ptr<ZUNWebImageModel>>;

    // Photos may be empty.
    static std::shared_ptr<ZUNPhotosWallViewController> initWithPhotos(Photos photos);
    ZUNPhotosWallViewController(PassKey<ZUNPhotosWallViewController>,
                                std::shared_ptr<ZUNCollectionViewGridLayout> layout);
    ~ZUNPhotosWallViewController() override;

    const Photos& photos() const { return photos_; }
    // Stops the timer, reloads, and starts the timer again for at least one photo.
    void setPhotos(Photos photos);
    // Told of every tap, with the tapped index, after the browser was presented.
    std::function<void(long index)> photoTouchedBlock;
    void setPhotoTouchedBlock(std::function<void(long index)> block) { photoTouchedBlock = std::move(block); }

    double animationInterval = 4.0;
    const std::shared_ptr<NSTimer>& animationTimer() const { return animationTimer_; }
    void startTimer();
    void stopTimer();
    // Pans one eligible visible tile, picked at random.
    void animationTimerTicked();

    // The tile of photo index of count photos; none for a count below 1.
    static std::optional<ZUNCollectionViewGridLayoutItem> collectionViewGridLayoutItemForItem(long index, long count);
    std::optional<ZUNCollectionViewGridLayoutItem> collectionViewGridLayout(ZUNCollectionViewGridLayout& layout,
                                                                            NSInteger index) override;

    // UIViewController.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Collection view.
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

    // The zoom transition's source: the first selected tile when presenting,
    // the context's tile when dismissing.
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override;
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentModeForContext(const Json&) override;
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentMode() override;

private:
    CGRect tileFrameInWindow(long index);
    void browserWillExit(long index, const std::shared_ptr<UIImage>& image);

    Photos photos_;
    std::shared_ptr<NSTimer> animationTimer_;
};
