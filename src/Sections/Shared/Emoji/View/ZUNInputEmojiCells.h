#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIImage;
class UIImageView;
class UILabel;

// The cells of the emoji panel's pages.

// A character emoji, centred, in the system font of size charEmojiSize.
class ZUNInputCharEmojiCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNInputCharEmojiCollectionViewCell(CGRect frame = CGRectZero);
    void setChar(const std::string& text);
    const std::shared_ptr<UILabel>& label() const { return label_; }

private:
    void createComponents();
    std::shared_ptr<UILabel> label_;
};

// An inline emoji: its cover, inlineEmojiSize square, centred. A sprite-sheet
// cover shows its first frame through the layer's contents rectangle.
class ZUNInputEmojiCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNInputEmojiCollectionViewCell(CGRect frame = CGRectZero);
    void setEmoji(const std::shared_ptr<UIImage>& image);
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

private:
    void createComponents();
    std::shared_ptr<UIImageView> imageView_;
};

// A sticker's cover filling the cell.
class ZUNInputEmoticonEmojiCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNInputEmoticonEmojiCollectionViewCell(CGRect frame = CGRectZero);
    void setEmoticonCover(const std::shared_ptr<UIImage>& image);
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

private:
    void createComponents();
    std::shared_ptr<UIImageView> imageView_;
};

// The backspace key: "btn_emoji_delete", "btn_emoji_delete_pressed" while
// highlighted or selected.
class ZUNInputEmojiBackspaceCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNInputEmojiBackspaceCollectionViewCell(CGRect frame = CGRectZero);
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

private:
    void createComponents();
    void updateImage();
    std::shared_ptr<UIImageView> imageView_;
};

// The bubble above a long-pressed sticker: a border image filling the view
// and the animated sticker, emojiMessageHeight square, centred. Ignores
// touches.
class ZUNEmoticonEmojiPreviewView : public UIView {
public:
    explicit ZUNEmoticonEmojiPreviewView(CGRect frame = CGRectZero);
    void setBorderImage(const std::shared_ptr<UIImage>& image);
    void setEmoticon(const std::shared_ptr<UIImage>& image);
    const std::shared_ptr<UIImageView>& borderImageView() const { return borderImageView_; }
    const std::shared_ptr<UIImageView>& emoticonImageView() const { return emoticonImageView_; }

private:
    void createComponents();
    std::shared_ptr<UIImageView> borderImageView_;
    std::shared_ptr<UIImageView> emoticonImageView_;
};
