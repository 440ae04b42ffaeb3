#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UIView.h"

class CAGradientLayer;
class NSNotification;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class ZUNHomepageStyleSheet;
class ZUNPrivateAlbumModel;

// One thumbnail of the album strip: the picture, the highlight while
// pressed, and the pale mask while its upload runs or after it failed.
class ZUNIconViewCell : public UICollectionViewCell {
public:
    explicit ZUNIconViewCell(CGRect frame);
    ~ZUNIconViewCell() override;

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UIView>& highlightView() const { return highlightView_; }
    const std::shared_ptr<UIView>& failueMaskView() const { return failueMaskView_; }
    std::function<void()> touchAction;

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

private:
    void updateHighlight();
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UIView> highlightView_;
    std::shared_ptr<UIView> failueMaskView_;
};

// The album strip along the bottom of the my-space header: the add button,
// then the album's thumbnails in a row that scrolls sideways and fades out at
// the right while more lie beyond; while the album is empty, the hint
// "添加展示相片(6-50张)". It reads the album manager and follows its
// notifications; taps go to its owner through the two blocks (the add button
// is refused with 50 photos). Touches outside the row, the button and the
// shown hint pass to the views behind. Make it with init(). Main thread only.
class ZUNIconTranlationView : public UIView,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegate,
                              public ZUNImageZoomTransitionSource {
public:
    static constexpr const char* kTips = "添加展示相片(6-50张)";
    static constexpr const char* kLimitMessage = "你的相片数量已达到上限（50张）";
    static constexpr const char* kCellIdentifier = "ZUNIconViewCell";

    static std::shared_ptr<ZUNIconTranlationView> init();
    explicit ZUNIconTranlationView(PassKey<ZUNIconTranlationView>);
    ~ZUNIconTranlationView() override;

    const std::optional<std::string>& tips() const { return tips_; }
    void setTips(std::optional<std::string> tips);
    void setLeftImage(std::shared_ptr<UIImage> image);
    std::function<void()> addIconBlock;
    std::function<void(long index)> touchIconBlock;

    const std::shared_ptr<UILabel>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<UIButton>& addIconButton() const { return addIconButton_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    ZUNHomepageStyleSheet* css() const { return css_; }
    const std::shared_ptr<CAGradientLayer>& moreIconMaskLayer() const { return moreIconMaskLayer_; }

    void setData();
    void refresh();
    void scrollToFirstItem();
    void scrollToIndex(NSIndexPath indexPath);
    std::shared_ptr<ZUNIconViewCell> cellForindex(long index) const;
    CGRect frameForIndex(long index) const;
    std::size_t countOfItem() const;
    std::shared_ptr<ZUNPrivateAlbumModel> itemOfIndexPath(NSIndexPath indexPath) const;
    void addIconButtonTapped();
    void updateMaskLayer();

    // The album browser on the photo at index, zooming out of its thumbnail
    // here and back into the one the user ends on (the strip then shows it),
    // presented from `from`.
    void showBrowserFromViewController(const std::shared_ptr<UIViewController>& from, long index);
    // The photo the browser zooms from and back to; -1 before any.
    long zoomIndex() const { return zoomIndex_; }

    // Zoom-transition source.
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override { return nullptr; }
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentModeForContext(const Json&) override {
        return UIViewContentModeScaleAspectFill;
    }
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentMode() override {
        return UIViewContentModeScaleAspectFill;
    }
    std::optional<double> imageZoomTransitionSourceCornerRadiusForContext(const Json&) override { return 0.0; }
    std::optional<double> imageZoomTransitionSourceCornerRadius() override { return 0.0; }

    void uploadStateChanged(const NSNotification& notification);
    void albumContentChanged(const NSNotification& notification);
    void deleteItem(const NSNotification& notification);

    // Collection view.
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // UIView.
    void layoutSubviews() override;
    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void build();
    long zoomIndex_ = -1;
    std::optional<std::string> tips_;
    std::shared_ptr<UILabel> tipsLabel_;
    std::shared_ptr<UIButton> addIconButton_;
    std::shared_ptr<UICollectionView> collectionView_;
    ZUNHomepageStyleSheet* css_ = nullptr;
    std::shared_ptr<CAGradientLayer> moreIconMaskLayer_;
};
