#include "Sections/Shared/PhotoPicking/View/ZUNPhotoPickerAlbumCollectionViewCell.h"

#include "General/StyleSheets/Areas/ZUNPhotoPickerStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

ZUNPhotoPickerAlbumCollectionViewCell::ZUNPhotoPickerAlbumCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    createComponents();
}

void ZUNPhotoPickerAlbumCollectionViewCell::createComponents() {
    auto sheet = ZUNPhotoPickerStyleSheet::currentStyleSheet();
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);

    highlightedView_ = std::make_shared<UIView>(CGRectZero);
    highlightedView_->setBackgroundColor(sheet->colorOfHighlightedMaskOnLightBackground());
    highlightedView_->setHidden(true);
    contentView()->addSubview(highlightedView_);

    checkButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    checkButton_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { checkButtonTouched(); }, UIControlEventTouchUpInside);
    checkButton_->setImageEdgeInsets(sheet->albumCheckButtonImageInsets());
    contentView()->addSubview(checkButton_);
    checkable_ = true;
}

void ZUNPhotoPickerAlbumCollectionViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    imageView_->setFrame(bounds);
    highlightedView_->setFrame(bounds);
    const CGFloat side = ZUNPhotoPickerStyleSheet::currentStyleSheet()->albumCheckButtonSize();
    checkButton_->setFrame(CGRectMake(bounds.size.width - side, 0, side, side));
}

void ZUNPhotoPickerAlbumCollectionViewCell::setImage(std::shared_ptr<UIImage> image, bool checked, bool transition) {
    imageView_->setImage(std::move(image));
    if (transition) {
        auto fade = CATransition::animation();
        fade->duration = 0.25;
        imageView_->layer()->addAnimation(fade, kCATransition);
    }
    setChecked(checked);
}

void ZUNPhotoPickerAlbumCollectionViewCell::setChecked(bool checked) {
    // A grid sets the state of every cell it configures, mostly the one shown.
    if (checkShown_ && checked == checked_) return;
    checked_ = checked;
    checkShown_ = true;
    checkButton_->setImage(UIImage::imageNamed(checked ? "radiobox_checked" : "radiobox_normal"), UIControlStateNormal);
}

void ZUNPhotoPickerAlbumCollectionViewCell::animateToChecked(bool checked) {
    UIView::transitionWithView(
        checkButton_, 0.25, UIViewAnimationOptionTransitionCrossDissolve, [this, checked] { setChecked(checked); },
        nullptr);
}

void ZUNPhotoPickerAlbumCollectionViewCell::setCheckable(bool checkable) {
    checkable_ = checkable;
    checkButton_->setHidden(!checkable);
}

void ZUNPhotoPickerAlbumCollectionViewCell::checkButtonTouched() {
    if (checkTouchedBlock) checkTouchedBlock();
}

void ZUNPhotoPickerAlbumCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNPhotoPickerAlbumCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    highlightedView_->setHidden(!selected);
}

void ZUNPhotoPickerAlbumCollectionViewCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    imageView_->setImage(nullptr);
}

ZUNPhotoPickerAlbumCameraCollectionViewCell::ZUNPhotoPickerAlbumCameraCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    auto sheet = ZUNPhotoPickerStyleSheet::currentStyleSheet();
    contentView()->setClipsToBounds(true);
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    imageView_->setBackgroundColor(sheet->cameraCellDefaultBackgroundColor());
    contentView()->addSubview(imageView_);
    highlightedView_ = std::make_shared<UIView>(CGRectZero);
    highlightedView_->setBackgroundColor(sheet->colorOfHighlightedMaskOnLightBackground());
    highlightedView_->setHidden(true);
    contentView()->addSubview(highlightedView_);
    iconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_album_camera"));
    contentView()->addSubview(iconImageView_);
}

void ZUNPhotoPickerAlbumCameraCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNPhotoPickerAlbumCameraCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    highlightedView_->setHidden(!selected);
}

void ZUNPhotoPickerAlbumCameraCollectionViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    imageView_->setFrame(CGRectInset(bounds, -4, -4));
    highlightedView_->setFrame(bounds);
    // The icon at its natural size, centred.
    const CGSize icon = iconImageView_->image() ? iconImageView_->image()->size() : CGSizeZero;
    iconImageView_->setFrame(CGRectMake(CGRectGetMidX(bounds) - icon.width / 2, CGRectGetMidY(bounds) - icon.height / 2,
                                        icon.width, icon.height));
}
