#include "Sections/Shared/Emoji/View/ZUNInputEmojiCells.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/AnimatedImage/AnimatedImageView.h"
#include "Support/AnimatedImage/SpriteSheetImage.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::shared_ptr<UIView> inputEmojiCellSelectedBackground(const std::shared_ptr<UIColor>& color) {
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(color);
    return view;
}

}  // namespace

// MARK: - Character emoji

ZUNInputCharEmojiCollectionViewCell::ZUNInputCharEmojiCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    createComponents();
}

void ZUNInputCharEmojiCollectionViewCell::createComponents() {
    const auto sheet = ZUNChatStyleSheet::currentStyleSheet();
    label_ = std::make_shared<UILabel>();
    label_->setFont(UIFont::systemFontOfSize(sheet->charEmojiSize()));
    contentView()->addSubview(label_);
    ConstraintBuilder::make(label_, [&](ConstraintMaker& make) { make.center().equalTo(contentView()); });
    setSelectedBackgroundView(inputEmojiCellSelectedBackground(sheet->colorOfHighlightedMaskOnLightBackground()));
}

void ZUNInputCharEmojiCollectionViewCell::setChar(const std::string& text) {
    label_->setText(text);
}

// MARK: - Inline emoji

ZUNInputEmojiCollectionViewCell::ZUNInputEmojiCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    createComponents();
}

void ZUNInputEmojiCollectionViewCell::createComponents() {
    const CGFloat side = ZUNChatStyleSheet::currentStyleSheet()->inlineEmojiSize();
    imageView_ = std::make_shared<UIImageView>();
    imageView_->setContentMode(UIViewContentModeScaleAspectFit);
    contentView()->addSubview(imageView_);
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) {
        make.center().equalTo(contentView());
        make.size().equalTo(CGSizeMake(side, side));
    });
    setSelectedBackgroundView(inputEmojiCellSelectedBackground(
        ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground()));
}

void ZUNInputEmojiCollectionViewCell::setEmoji(const std::shared_ptr<UIImage>& image) {
    imageView_->setImage(image);
    const auto* sheet = dynamic_cast<const SpriteSheetImage*>(image.get());
    const auto rect = sheet ? sheet->animatedImageContentsRectAtIndex(0) : std::nullopt;
    if (rect) {
        imageView_->layer()->setContentsRect(*rect);
        imageView_->setClipsToBounds(true);
    } else {
        imageView_->layer()->setContentsRect(CGRectMake(0, 0, 1, 1));
    }
}

// MARK: - Sticker

ZUNInputEmoticonEmojiCollectionViewCell::ZUNInputEmoticonEmojiCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    createComponents();
}

void ZUNInputEmoticonEmojiCollectionViewCell::createComponents() {
    imageView_ = std::make_shared<UIImageView>();
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) { make.edges().equalTo(contentView()); });
    setSelectedBackgroundView(inputEmojiCellSelectedBackground(
        ZUNChatStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground()));
}

void ZUNInputEmoticonEmojiCollectionViewCell::setEmoticonCover(const std::shared_ptr<UIImage>& image) {
    imageView_->setImage(image);
}

// MARK: - Backspace

ZUNInputEmojiBackspaceCollectionViewCell::ZUNInputEmojiBackspaceCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    createComponents();
}

void ZUNInputEmojiBackspaceCollectionViewCell::createComponents() {
    imageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("btn_emoji_delete"));
    contentView()->addSubview(imageView_);
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) { make.center().equalTo(contentView()); });
}

void ZUNInputEmojiBackspaceCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    updateImage();
}

void ZUNInputEmojiBackspaceCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    updateImage();
}

void ZUNInputEmojiBackspaceCollectionViewCell::updateImage() {
    if (!imageView_) return;
    imageView_->setImage(
        UIImage::imageNamed(isHighlighted() || isSelected() ? "btn_emoji_delete_pressed" : "btn_emoji_delete"));
}

// MARK: - Preview bubble

ZUNEmoticonEmojiPreviewView::ZUNEmoticonEmojiPreviewView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNEmoticonEmojiPreviewView::createComponents() {
    setUserInteractionEnabled(false);
    borderImageView_ = std::make_shared<UIImageView>();
    addSubview(borderImageView_);
    ConstraintBuilder::make(borderImageView_, [&](ConstraintMaker& make) { make.edges().equalTo(this); });
    const CGFloat side = ZUNChatStyleSheet::currentStyleSheet()->emojiMessageHeight();
    emoticonImageView_ = std::make_shared<AnimatedImageView>();
    addSubview(emoticonImageView_);
    ConstraintBuilder::make(emoticonImageView_, [&](ConstraintMaker& make) {
        make.center().equalTo(this);
        make.size().equalTo(CGSizeMake(side, side));
    });
}

void ZUNEmoticonEmojiPreviewView::setBorderImage(const std::shared_ptr<UIImage>& image) {
    borderImageView_->setImage(image);
}

void ZUNEmoticonEmojiPreviewView::setEmoticon(const std::shared_ptr<UIImage>& image) {
    // Through the animated view's own setter, so the sticker plays.
    std::static_pointer_cast<AnimatedImageView>(emoticonImageView_)->setImage(image);
}
