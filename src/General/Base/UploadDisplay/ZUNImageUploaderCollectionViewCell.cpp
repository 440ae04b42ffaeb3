#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewCell.h"

#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/UIImageView+ZUNImageUploaderPlaceholder.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

ZUNImageUploaderCollectionViewCell::ZUNImageUploaderCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    createComponents();
}

std::shared_ptr<ZUNImageUploaderCollectionViewCell> ZUNImageUploaderCollectionViewCell::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNImageUploaderCollectionViewCell>(frame);
}

void ZUNImageUploaderCollectionViewCell::createComponents() {
    imageView_ = std::make_shared<UIImageView>(contentView()->bounds());
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    setUseFilePickerAlias(*imageView_, true);
    contentView()->addSubview(imageView_);

    highlightedView_ = std::make_shared<UIView>(contentView()->bounds());
    highlightedView_->setBackgroundColor(
        ZUNCommentListStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground());
    highlightedView_->setHidden(true);
    contentView()->addSubview(highlightedView_);
}

void ZUNImageUploaderCollectionViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    imageView_->setFrame(contentView()->bounds());
    highlightedView_->setFrame(contentView()->bounds());
}

void ZUNImageUploaderCollectionViewCell::setImageUploader(const std::shared_ptr<ZUNImageUploader>& uploader) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNImageUploaderCollectionViewCell> weakSelf = self<ZUNImageUploaderCollectionViewCell>();
    zun_setImageUploader(imageView_, uploader, ZUNDefaultPlaceholderTypeLight, ZUNDefaultPlaceholderSizeSmall,
                         [weakSelf](const std::shared_ptr<UIImage>& image, bool) {
                             if (auto cell = weakSelf.lock()) cell->displayImage_ = image;
                         });
}

void ZUNImageUploaderCollectionViewCell::setImageURL(const std::string& url) {
    ZUN_ASSERT_MAIN_THREAD();
    // A refused URL still replaces what the cell showed: only the placeholder stays.
    setImageUploader(ZUNImageUploader::initWithURL(NSURL::URLWithString(url)));
}

void ZUNImageUploaderCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNImageUploaderCollectionViewCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    imageView_->setImage(nullptr);
    displayImage_.reset();
}
