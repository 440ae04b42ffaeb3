#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPickedItemView.h"

class UIImageView;
class UILabel;
class ZUNImageUploader;
class ZUNPhotoBrowserViewController;

// One picked image of a new post: the thumbnail on the picked-item cell base
// (delete button, pressed mask), its top one gap below the cell's top and one
// gap of room on its right for the delete button.
class ZUNGameForumPostPickedImageCollectionViewCell : public ZUNPickedItemCollectionViewCell {
public:
    explicit ZUNGameForumPostPickedImageCollectionViewCell(CGRect frame = CGRectZero);
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    void setData(const std::shared_ptr<ZUNImageUploader>& uploader);

private:
    void createImageView();
    std::shared_ptr<UIImageView> imageView_;
};

// The picked images of the post composer: thumbnails five to a row, then an
// add button while there is room (the picker offers the remaining room), and
// the hint "添加图片(0~%ld张)" beside it while the grid is empty. Each
// thumbnail deletes itself with its button and opens the photo browser over
// all images, zooming out of the thumbnail. No reordering. The images' local
// files are not touched here (the draft store owns them).
//
// The composer adds it as a child, reads images, and sizes its view to
// intrinsicHeight from imagesChangedBlock. Images set before the view loads
// show when it does. Main thread only.
class ZUNGameForumPostPickedImageViewController : public ZUNUIViewController,
                                                  public UICollectionViewDataSource,
                                                  public UICollectionViewDelegate,
                                                  public ZUNImageZoomTransitionSource {
public:
    using Images = std::vector<std::shared_ptr<ZUNImageUploader>>;
    static constexpr const char* kImageCellIdentifier = "ZUNGameForumPostPickedImageCollectionViewCell";
    static constexpr const char* kPlainCellIdentifier = "UICollectionViewCell";

    ZUNGameForumPostPickedImageViewController();
    ~ZUNGameForumPostPickedImageViewController() override;

    std::int64_t maximumPickedImageCount = 9;
    const Images& images() const { return images_; }
    // Replaces the images, reloads the grid, then the change steps.
    void setImages(Images images);
    // Adds at the end, animated; the caller passes at most the remaining room.
    void appendImages(const Images& images);
    // Removes one, animated; an index outside the images changes nothing.
    void deleteImageAt(long index);
    // Rows of five items (images and the add button) by the item height.
    CGFloat intrinsicHeight() const;
    // Whether the point (in the grid's view) lies on an image or the add button.
    bool validHitPoint(CGPoint point) const;

    std::function<void()> imagesChangedBlock;
    std::function<void()> willPresentImageBlock;
    std::function<void()> didDismissImageBlock;

    long addButtonCellTag() const { return 42; }
    long presentingSourceIndex() const { return presentingSourceIndex_; }
    const std::shared_ptr<UILabel>& addImageHintLabel() const { return addImageHintLabel_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    // The browser presented last (null before the first tap).
    std::shared_ptr<ZUNPhotoBrowserViewController> presentedBrowser() const { return presentedBrowser_.lock(); }

    void addImageButtonTouched();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override { return nullptr; }
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override { return nullptr; }
    std::optional<bool> imageZoomTransitionSourceTakeWindowSnapshot() override { return false; }
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentMode() override;
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentModeForContext(const Json& context) override;

private:
    bool hasAddItem() const { return static_cast<std::int64_t>(images_.size()) != maximumPickedImageCount; }
    void imagesChanged();
    void updateHintLabel();
    long indexForContext(const Json& context) const;
    std::shared_ptr<ZUNGameForumPostPickedImageCollectionViewCell> visibleImageCell(long index) const;
    std::shared_ptr<UIImage> imageForIndex(long index) const;
    CGRect frameForIndex(long index) const;

    Images images_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<UILabel> addImageHintLabel_;
    long presentingSourceIndex_ = 0;
    std::weak_ptr<ZUNPhotoBrowserViewController> presentedBrowser_;
};
