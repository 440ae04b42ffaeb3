#pragma once

#include <memory>
#include <optional>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/UIKit/UICollectionViewCell.h"

class CAShapeLayer;
class NSNotification;
class UIButton;
class UIImage;
class UIImageView;
class ZUNHomepageStyleSheet;
class ZUNPrivateAlbumModel;
class ZUNUserInfoAlbumManager;

// One photo of the album grid: the picture under a tint while it uploads
// (white, with the upload bar along the bottom) or after it failed (red, with
// the alert icon).
class ZUNShowAlbumCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNShowAlbumCollectionViewCell(CGRect frame);
    ~ZUNShowAlbumCollectionViewCell() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIView>& maskView() const { return maskView_; }
    const std::shared_ptr<CAShapeLayer>& progressLayer() const { return progressLayer_; }
    const std::shared_ptr<UIImageView>& alertImageView() const { return alertImageView_; }
    const std::shared_ptr<UIView>& highlightView() const { return highlightView_; }

    // The picture now shown (the zoom transition's source).
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    double percent() const { return percent_; }
    void setPercent(double percent);
    long state() const { return state_; }
    void setState(long state);

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void drawBar();
    void updateHighlight();
    ZUNHomepageStyleSheet* css_ = nullptr;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> maskView_;
    std::shared_ptr<CAShapeLayer> progressLayer_;
    std::shared_ptr<UIImageView> alertImageView_;
    std::shared_ptr<UIView> highlightView_;
    std::shared_ptr<UIImage> image_;
    double percent_ = 0;
    long state_ = 1;
};

// "展示相片": the current user's album as a grid, with each upload's progress
// and failure, a floating add button that slides away while the grid is
// scrolled down, and the album browser on a tap (zooming out of the photo,
// back into the photo the user ended on). Everything comes from the album
// manager. Leaving refreshes the profile so the server's list reaches the
// album. Made by the opener with a flow layout whose sizes it sets.
// Main thread only.
class ZUNShowAlbumViewController : public ZUNUICollectionViewController, public ZUNImageZoomTransitionSource {
public:
    static constexpr const char* kScreenName = "ZUNShowAlbumViewController";
    static constexpr const char* kTitle = "展示相片";
    static constexpr const char* kLimitMessage = "你的相片数量已达到上限（50张）";
    static constexpr const char* kCellIdentifier = "ZUNShowAlbumCollectionViewCell";

    // Registers the screen under its class name (a three-column grid).
    static void registerScreen();
    static std::shared_ptr<ZUNShowAlbumViewController> initWithCollectionViewLayout(
        std::shared_ptr<UICollectionViewLayout> layout);
    // The layout the app opens the screen with: three squares a row.
    static std::shared_ptr<UICollectionViewLayout> defaultLayout();

    explicit ZUNShowAlbumViewController(std::shared_ptr<UICollectionViewLayout> layout);
    ~ZUNShowAlbumViewController() override;

    const std::shared_ptr<ZUNUserInfoAlbumManager>& albumManager() const { return albumManager_; }
    const std::shared_ptr<UIButton>& addImageButton() const { return addImageButton_; }

    std::size_t countOfItem() const;
    std::shared_ptr<ZUNPrivateAlbumModel> itemOfIndexPath(NSIndexPath indexPath) const;
    void wantToShowAlbum();
    void addImageButtonTapped();
    void showAddImageButton();
    void hideAddImageButton();
    // The button's top below the visible area's top.
    CGFloat addImageButtonTop() const { return restingTop_; }
    std::shared_ptr<UIImageView> getSelectImageView(std::optional<NSIndexPath> indexPath);

    void uploadProgressChanged(const NSNotification& notification);
    void uploadStateChanged(const NSNotification& notification);
    void albumChanged(const NSNotification& notification);

    // UIViewController.
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Collection view.
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // Zoom transition source.
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override { return nullptr; }
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentModeForContext(const Json&) override;
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentMode() override;
    std::optional<double> imageZoomTransitionSourceCornerRadiusForContext(const Json&) override { return 0.0; }
    std::optional<double> imageZoomTransitionSourceCornerRadius() override { return 0.0; }

private:
    std::shared_ptr<ZUNShowAlbumCollectionViewCell> visibleCellForNotification(const NSNotification& notification);
    std::optional<NSIndexPath> indexPathOfContext(const Json& context) const;
    void browserWillExit(long index, const std::shared_ptr<UIImage>& image);
    void placeAddImageButton();
    void slideAddImageButton(CGFloat top, double duration);

    std::shared_ptr<ZUNUserInfoAlbumManager> albumManager_;
    ZUNHomepageStyleSheet* css_ = nullptr;
    std::shared_ptr<UIButton> addImageButton_;
    CGFloat restingTop_ = 0;
};
