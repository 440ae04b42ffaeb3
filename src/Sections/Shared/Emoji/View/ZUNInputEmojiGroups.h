#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Sections/Shared/Emoji/View/ZUNInputEmojiGroup.h"

class UIView;
class ZUNEmojiPack;
class ZUNEmoticonEmojiPreviewView;

// The three kinds of emoji group of the emoji panel. Metrics come from
// ZUNChatStyleSheet, read each time. Main thread only.

// One inline pack: a pick yields the item's tag text (with its U+200B), the
// backspace key kZUNInputEmojiBackspaceText.
class ZUNInputInlineEmoji : public ZUNInputEmojiGroup {
public:
    using CharPickedBlock = std::function<void(const std::string& text)>;

    explicit ZUNInputInlineEmoji(std::shared_ptr<ZUNEmojiPack> emojiPack);

    const std::shared_ptr<ZUNEmojiPack>& emojiPack() const { return emojiPack_; }
    void setEmojiPack(std::shared_ptr<ZUNEmojiPack> pack) { emojiPack_ = std::move(pack); }
    void setCharPickedBlock(CharPickedBlock block) { charPickedBlock_ = std::move(block); }

    void registerClassesToCollectionView(UICollectionView& collectionView) override;
    std::int64_t numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger page) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath,
                                                                 NSIndexPath indexPathInCollectionView) override;
    std::shared_ptr<UIImage> emojiGroupIcon() override;
    bool inputToTextView() const override { return true; }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    bool shouldHighlightItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

    std::int64_t rowCount() const;
    std::int64_t columnCount() const;
    std::int64_t charCountPerSection() const;
    // The emoji's index, −1 for the backspace, kZUNInputEmojiNotFound for an
    // empty place.
    std::int64_t emojiIndexForIndexPath(NSIndexPath indexPath) const;

private:
    std::shared_ptr<ZUNEmojiPack> emojiPack_;
    CharPickedBlock charPickedBlock_;
};

// The character emojis of the data manager: a pick yields the emoji, the
// backspace key kZUNInputEmojiBackspaceText.
class ZUNInputCharEmoji : public ZUNInputEmojiGroup {
public:
    using CharPickedBlock = std::function<void(const std::string& text)>;

    ZUNInputCharEmoji();

    const std::vector<std::string>& chars() const { return chars_; }
    void setCharPickedBlock(CharPickedBlock block) { charPickedBlock_ = std::move(block); }

    void registerClassesToCollectionView(UICollectionView& collectionView) override;
    std::int64_t numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger page) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath,
                                                                 NSIndexPath indexPathInCollectionView) override;
    // U+1F61C centred in a charEmojiSize square.
    std::shared_ptr<UIImage> emojiGroupIcon() override;
    bool inputToTextView() const override { return true; }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    bool shouldHighlightItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

    std::int64_t rowCount() const;
    std::int64_t columnCount() const;
    std::int64_t charCountPerSection() const;
    // The emoji, kZUNInputEmojiBackspaceText for the backspace, nullopt for an
    // empty place.
    std::optional<std::string> charForIndexPath(NSIndexPath indexPath) const;

private:
    std::vector<std::string> chars_;
    CharPickedBlock charPickedBlock_;
};

// One sticker pack: a pick yields the pack and the sticker's index (from 1);
// a long press shows the sticker playing in a bubble above its cell.
class ZUNInputEmoticonEmoji : public ZUNInputEmojiGroup {
public:
    using EmoticonEmojiPickedBlock = std::function<void(const std::shared_ptr<ZUNEmojiPack>& pack, std::int64_t index)>;

    ZUNInputEmoticonEmoji(std::shared_ptr<ZUNEmojiPack> pack, std::shared_ptr<UIView> previewContainerView);
    ~ZUNInputEmoticonEmoji() override;

    const std::shared_ptr<ZUNEmojiPack>& pack() const { return pack_; }
    const std::shared_ptr<ZUNEmoticonEmojiPreviewView>& emoticonPreviewView() const { return emoticonPreviewView_; }
    const std::shared_ptr<UIView>& previewContainerView() const { return previewContainerView_; }
    void setEmoticonEmojiPickedBlock(EmoticonEmojiPickedBlock block) { emoticonEmojiPickedBlock_ = std::move(block); }

    void registerClassesToCollectionView(UICollectionView& collectionView) override;
    std::int64_t numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger page) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath,
                                                                 NSIndexPath indexPathInCollectionView) override;
    std::shared_ptr<UIImage> emojiGroupIcon() override;
    bool inputToTextView() const override { return false; }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                       NSInteger section) override;
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                               UICollectionViewLayout& layout,
                                                               NSInteger section) override;
    std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                                    UICollectionViewLayout& layout,
                                                                    NSInteger section) override;
    bool shouldHighlightItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    std::optional<bool> beginLongPressAtIndexPath(NSIndexPath indexPath,
                                                  const std::shared_ptr<UICollectionViewCell>& cell) override;
    bool respondsToEndLongPress() const override { return true; }
    void endLongPress() override;

    std::int64_t rowCount() const;
    std::int64_t columnCount() const;
    std::int64_t countPerSection() const;
    // The sticker's index (from 1), kZUNInputEmojiNotFound for an empty place.
    std::int64_t emoticonIndexForIndexPath(NSIndexPath indexPath) const;

private:
    void beginPreviewEmoticonAtIndex(std::int64_t index, UICollectionViewCell& cell);
    void endPreviewEmoticon();
    void setEmoticonPreviewViewHidden(bool hidden);
    CGFloat itemSide(UICollectionView& collectionView) const;

    std::shared_ptr<ZUNEmojiPack> pack_;
    std::shared_ptr<ZUNEmoticonEmojiPreviewView> emoticonPreviewView_;
    std::shared_ptr<UIView> previewContainerView_;
    EmoticonEmojiPickedBlock emoticonEmojiPickedBlock_;
};
