#include "Sections/Shared/Media/View/ZUNPhotosWallCollectionViewCell.h"

#include <algorithm>

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {
// The light placeholder's size class for tiles.
constexpr ZUNDefaultPlaceholderSize kTilePlaceholderSize = 2;
}  // namespace

ZUNPhotosWallCollectionViewCell::ZUNPhotosWallCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    setClipsToBounds(true);
    contentView()->setClipsToBounds(true);
    imageView_ = std::make_shared<UIImageView>(contentView()->bounds());
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    contentView()->addSubview(imageView_);
    highlightedView_ = std::make_shared<UIView>(contentView()->bounds());
    highlightedView_->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground());
    highlightedView_->setHidden(true);
    contentView()->addSubview(highlightedView_);
    layoutImageView();
}

ZUNPhotosWallCollectionViewCell::~ZUNPhotosWallCollectionViewCell() = default;

void ZUNPhotosWallCollectionViewCell::setData(const std::shared_ptr<ZUNWebImageModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    // A load still under way for the tile's previous photo must not land here.
    cancelCurrentImageLoad(*imageView_);
    if (model && model->image) {
        setImage(model->image);
        return;
    }
    std::optional<NSURL> url;
    if (model && model->icon) url = NSURL::URLWithString(*model->icon);
    std::weak_ptr<ZUNPhotosWallCollectionViewCell> weakSelf = self<ZUNPhotosWallCollectionViewCell>();
    zun_setImageWithLightDefaultPlaceholderWithURL(
        imageView_, url, kTilePlaceholderSize,
        [weakSelf](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType, const std::optional<NSURL>&) {
            auto cell = weakSelf.lock();
            if (cell && !error && image) cell->setImage(image);
        });
}

void ZUNPhotosWallCollectionViewCell::setImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    image_ = std::move(image);
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setImage(image_);
    layoutImageView();
}

void ZUNPhotosWallCollectionViewCell::centerImageView() {
    const CGRect content = contentView()->bounds();
    const double w = content.size.width, h = content.size.height;
    if (!image_ || image_->size().width <= 0 || image_->size().height <= 0 || w <= 0 || h <= 0) {
        imageView_->setFrame(content);
        return;
    }
    const double aspect = image_->size().width / image_->size().height;
    CGSize size = aspect > w / h ? CGSizeMake(aspect * h, h) : CGSizeMake(w, w / aspect);
    imageView_->setFrame(CGRectMake((w - size.width) / 2, (h - size.height) / 2, size.width, size.height));
}

void ZUNPhotosWallCollectionViewCell::layoutImageView() {
    centerImageView();
    if (!eligibleForAnimation()) return;
    CGRect frame = imageView_->frame();
    frame.origin = CGPointZero;
    imageView_->setFrame(frame);
}

double ZUNPhotosWallCollectionViewCell::maximumExtendedPercent() const {
    const CGSize content = contentView()->bounds().size;
    const CGSize drawn = imageView_->frame().size;
    const double across = content.width > 0 ? std::max(drawn.width / content.width, 0.0) : 0;
    const double down = content.height > 0 ? drawn.height / content.height : 0;
    return std::max(across, down);
}

bool ZUNPhotosWallCollectionViewCell::eligibleForAnimation() const {
    return image_ && maximumExtendedPercent() >= eligibleForAnimationPersentThreshold;
}

void ZUNPhotosWallCollectionViewCell::animate() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!eligibleForAnimation() || animationSpeed <= 0) return;
    const CGSize content = contentView()->bounds().size;
    const double w = content.width, h = content.height;
    const CGRect frame = imageView_->frame();
    const double minX = CGRectGetMinX(frame), maxX = CGRectGetMaxX(frame);
    const double minY = CGRectGetMinY(frame), maxY = CGRectGetMaxY(frame);
    const double left = -minX / w, right = (maxX - w) / w, top = -minY / h, bottom = (maxY - h) / h;
    double fraction = 0;
    CGPoint offset = CGPointZero;
    if (left > 0) {
        fraction = left;
        offset = CGPointMake(-minX, 0);
    }
    if (right > fraction) {
        fraction = right;
        offset = CGPointMake(w - maxX, 0);
    }
    if (top > fraction) {
        fraction = top;
        offset = CGPointMake(0, -minY);
    }
    if (bottom > fraction) {
        fraction = bottom;
        offset = CGPointMake(0, h - maxY);
    }
    auto view = imageView_;
    const CGPoint center = view->center();
    UIView::animateWithDuration(
        fraction / animationSpeed, 0, 0,
        [view, center, offset] { view->setCenter(CGPointMake(center.x + offset.x, center.y + offset.y)); }, nullptr);
}

void ZUNPhotosWallCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNPhotosWallCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    highlightedView_->setHidden(!selected);
}

void ZUNPhotosWallCollectionViewCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    cancelCurrentImageLoad(*imageView_);
    image_ = nullptr;
    imageView_->setImage(nullptr);
    imageView_->layer()->removeAllAnimations();
    layoutImageView();
}

void ZUNPhotosWallCollectionViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    highlightedView_->setFrame(contentView()->bounds());
    layoutImageView();
}
