#include "Sections/Shared/Discovery/View/ZUNGalleryCollectionViewCell.h"

#include <string>

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

constexpr ZUNDefaultPlaceholderSize kCoverPlaceholderSize = 1;

std::shared_ptr<UIFont> galleryCellFont() {
    return UIFont::systemFontOfSize(UIScreen::mainScreen()->bounds().size.width / 720.0 * 28.0);
}

}  // namespace

ZUNGalleryCollectionViewCell::ZUNGalleryCollectionViewCell(CGRect frame) : ZUNBaseCollectionViewCell(frame) {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    iconImageView_ = std::make_shared<UIImageView>(CGRectZero);
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    iconImageView_->setClipsToBounds(true);
    contentView()->addSubview(iconImageView_);
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setTextColor(css->colorOfDarkerText());
    contentView()->addSubview(titleLabel_);
    albumCountLabel_ = std::make_shared<UILabel>(CGRectZero);
    albumCountLabel_->setTextColor(css->colorOfDarkText());
    contentView()->addSubview(albumCountLabel_);
    // What awakeFromNib sets on the laid-out labels.
    titleLabel_->setFont(galleryCellFont());
    albumCountLabel_->setFont(galleryCellFont());
    layoutSubviews();
}

ZUNGalleryCollectionViewCell::~ZUNGalleryCollectionViewCell() = default;

void ZUNGalleryCollectionViewCell::layoutSubviews() {
    ZUNBaseCollectionViewCell::layoutSubviews();
    const CGRect content = contentView()->bounds();
    const double width = content.size.width;
    const double cover = width * kCoverAspect;
    const double line = galleryCellFont()->lineHeight();
    iconImageView_->setFrame(CGRectMake(0, 0, width, cover));
    titleLabel_->setFrame(CGRectMake(0, cover, width, 2 * line));
    albumCountLabel_->setFrame(CGRectMake(0, CGRectGetMaxY(titleLabel_->frame()), width, line));
    if (coverHighlightLayer_) coverHighlightLayer_->setFrame(iconImageView_->bounds());
}

void ZUNGalleryCollectionViewCell::updateCellInfoForData(const std::shared_ptr<NSObject>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNBaseCollectionViewCell::updateCellInfoForData(data);
    if (auto album = std::dynamic_pointer_cast<ZUNGalleryNewsModel>(data)) fill(album);
}

void ZUNGalleryCollectionViewCell::fill(const std::shared_ptr<ZUNGalleryNewsModel>& album) {
    titleLabel_->setText(album->title);
    const std::size_t count = album->imageDescs.is_array() ? album->imageDescs.size() : 0;
    albumCountLabel_->setText(std::to_string(count));
    setNeedsLayout();
    // A load still running for the album this cell showed before must not
    // land on this one.
    cancelCurrentImageLoad(*iconImageView_);
    if (album->thumbnailImage) {
        iconImageView_->setImage(album->thumbnailImage);
        return;
    }
    std::optional<NSURL> url;
    if (!album->gallery.empty()) url = NSURL::URLWithString(album->gallery.front());
    std::weak_ptr<ZUNGalleryCollectionViewCell> weakSelf = self<ZUNGalleryCollectionViewCell>();
    std::weak_ptr<ZUNGalleryNewsModel> weakAlbum = album;
    zun_setImageWithLightDefaultPlaceholderWithURL(
        iconImageView_, url, kCoverPlaceholderSize,
        [weakSelf, weakAlbum](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType,
                              const std::optional<NSURL>&) {
            if (!image) return;
            if (auto cell = weakSelf.lock()) cell->thumbnailImage_ = image;
            if (auto model = weakAlbum.lock(); model && !model->thumbnailImage) model->thumbnailImage = image;
        });
}

void ZUNGalleryCollectionViewCell::setHighlighted(bool highlighted) {
    ZUNBaseCollectionViewCell::setHighlighted(highlighted);
    addHightlightLayer(highlighted);
}

void ZUNGalleryCollectionViewCell::setSelected(bool selected) {
    ZUNBaseCollectionViewCell::setSelected(selected);
    addHightlightLayer(selected);
}

void ZUNGalleryCollectionViewCell::addHightlightLayer(bool highlight) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!coverHighlightLayer_) {
        coverHighlightLayer_ = std::make_shared<CALayer>();
        coverHighlightLayer_->setHidden(true);
        contentView()->layer()->addSublayer(coverHighlightLayer_);
    }
    coverHighlightLayer_->setBackgroundColor(
        ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnDarkBackground()->CGColor());
    coverHighlightLayer_->setHidden(!highlight);
    coverHighlightLayer_->setFrame(iconImageView_->bounds());
}
