#include "Sections/Shared/Emoji/View/ZUNInputEmojiGroups.h"

#include <cmath>

#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/CoreText/UIStringDrawing.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiDataManager.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiCells.h"

namespace {

const char* const kInlineEmojiDummyIdentifier = "ZUNInputInlineEmojiDummyCellIdentifier";
const char* const kCharEmojiDummyIdentifier = "ZUNInputCharEmojiDummyCellIdentifier";
const char* const kEmoticonEmojiDummyIdentifier = "ZUNInputEmoticonEmojiDummyCellIdentifier";
const char* const kCharCellIdentifier = "ZUNInputCharEmojiCollectionViewCell";
const char* const kInlineCellIdentifier = "ZUNInputEmojiCollectionViewCell";
const char* const kEmoticonCellIdentifier = "ZUNInputEmoticonEmojiCollectionViewCell";
const char* const kBackspaceCellIdentifier = "ZUNInputEmojiBackspaceCollectionViewCell";

std::int64_t inputEmojiPages(std::int64_t count, std::int64_t perPage) {
    if (count <= 0 || perPage <= 0) return 0;
    return (count + perPage - 1) / perPage;
}

// The side of an inline or character cell: the screen's width inside the
// flow layout's insets, in columns.
CGSize inputEmojiCharItemSize(UICollectionView& collectionView, std::int64_t columns) {
    UIEdgeInsets insets{};
    if (auto flow = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(collectionView.collectionViewLayout())) {
        insets = flow->sectionInset();
    }
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat side = columns > 0 ? (width - insets.left - insets.right) / static_cast<CGFloat>(columns) : 0;
    return {side, side};
}

std::shared_ptr<UICollectionViewCell> inputEmojiDummyCell(UICollectionView& collectionView, const char* identifier,
                                                          NSIndexPath indexPath) {
    return collectionView.dequeueReusableCellWithReuseIdentifier(identifier, indexPath);
}

}  // namespace

ZUNInputEmojiPlace ZUNInputEmojiPlace::placeForItem(std::int64_t item, std::int64_t page, std::int64_t rows,
                                                    std::int64_t columns, std::int64_t count) {
    ZUNInputEmojiPlace place;
    if (rows <= 0 || columns <= 0 || item < 0 || page < 0) return place;
    const std::int64_t perPage = rows * columns - 1;
    const std::int64_t p = item / rows + (item % rows) * columns;
    const std::int64_t e = p + page * perPage;
    if (e == count || (p == perPage && e < count)) {
        place.kind = Kind::Backspace;
    } else if (e > count || p > perPage) {
        place.kind = Kind::Empty;
    } else {
        place.kind = Kind::Emoji;
        place.index = e;
    }
    return place;
}

// MARK: - Inline

ZUNInputInlineEmoji::ZUNInputInlineEmoji(std::shared_ptr<ZUNEmojiPack> emojiPack) : emojiPack_(std::move(emojiPack)) {}

std::int64_t ZUNInputInlineEmoji::rowCount() const {
    return ZUNChatStyleSheet::currentStyleSheet()->charEmojiRowCount();
}

std::int64_t ZUNInputInlineEmoji::columnCount() const {
    ZUN_ASSERT_MAIN_THREAD();
    return ZUNChatStyleSheet::currentStyleSheet()->charEmojiColumnCount();
}

std::int64_t ZUNInputInlineEmoji::charCountPerSection() const {
    ZUN_ASSERT_MAIN_THREAD();
    return rowCount() * columnCount() - 1;
}

void ZUNInputInlineEmoji::registerClassesToCollectionView(UICollectionView& collectionView) {
    collectionView.registerClass<ZUNInputEmojiCollectionViewCell>(kInlineCellIdentifier);
    collectionView.registerClass<ZUNInputEmojiBackspaceCollectionViewCell>(kBackspaceCellIdentifier);
    collectionView.registerClass<UICollectionViewCell>(kInlineEmojiDummyIdentifier);
}

std::int64_t ZUNInputInlineEmoji::numberOfSectionsInCollectionView(UICollectionView&) {
    return inputEmojiPages(emojiPack_ ? emojiPack_->count() : 0, charCountPerSection());
}

NSInteger ZUNInputInlineEmoji::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return rowCount() * columnCount();
}

std::int64_t ZUNInputInlineEmoji::emojiIndexForIndexPath(NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto place = ZUNInputEmojiPlace::placeForItem(indexPath.item(), indexPath.section, rowCount(), columnCount(),
                                                        emojiPack_ ? emojiPack_->count() : 0);
    switch (place.kind) {
        case ZUNInputEmojiPlace::Kind::Emoji:
            return place.index;
        case ZUNInputEmojiPlace::Kind::Backspace:
            return -1;
        case ZUNInputEmojiPlace::Kind::Empty:
            break;
    }
    return kZUNInputEmojiNotFound;
}

std::shared_ptr<UICollectionViewCell> ZUNInputInlineEmoji::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                  NSIndexPath indexPath,
                                                                                  NSIndexPath inCollectionView) {
    const std::int64_t index = emojiIndexForIndexPath(indexPath);
    if (index == -1)
        return collectionView.dequeueReusableCellWithReuseIdentifier(kBackspaceCellIdentifier, inCollectionView);
    if (index == kZUNInputEmojiNotFound)
        return inputEmojiDummyCell(collectionView, kInlineEmojiDummyIdentifier, inCollectionView);
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kInlineCellIdentifier, inCollectionView);
    if (auto emojiCell = std::dynamic_pointer_cast<ZUNInputEmojiCollectionViewCell>(cell)) {
        emojiCell->setEmoji(emojiPack_->emoticonCover(index));
    }
    return cell;
}

std::shared_ptr<UIImage> ZUNInputInlineEmoji::emojiGroupIcon() {
    auto icon = emojiPack_ ? emojiPack_->iconImage() : nullptr;
    return icon ? icon->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
}

std::optional<CGSize> ZUNInputInlineEmoji::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                  UICollectionViewLayout&, NSIndexPath) {
    return inputEmojiCharItemSize(collectionView, columnCount());
}

bool ZUNInputInlineEmoji::shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    return emojiIndexForIndexPath(indexPath) != kZUNInputEmojiNotFound;
}

void ZUNInputInlineEmoji::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    const std::int64_t index = emojiIndexForIndexPath(indexPath);
    if (index == kZUNInputEmojiNotFound || !charPickedBlock_) return;
    if (index == -1) {
        charPickedBlock_(kZUNInputEmojiBackspaceText);
        return;
    }
    if (const auto tag = emojiPack_->tag(index)) charPickedBlock_(*tag);
}

// MARK: - Character

ZUNInputCharEmoji::ZUNInputCharEmoji() : chars_(ZUNEmojiDataManager::manager()->charEmojis()) {}

std::int64_t ZUNInputCharEmoji::rowCount() const {
    return ZUNChatStyleSheet::currentStyleSheet()->charEmojiRowCount();
}

std::int64_t ZUNInputCharEmoji::columnCount() const {
    ZUN_ASSERT_MAIN_THREAD();
    return ZUNChatStyleSheet::currentStyleSheet()->charEmojiColumnCount();
}

std::int64_t ZUNInputCharEmoji::charCountPerSection() const {
    ZUN_ASSERT_MAIN_THREAD();
    return rowCount() * columnCount() - 1;
}

void ZUNInputCharEmoji::registerClassesToCollectionView(UICollectionView& collectionView) {
    collectionView.registerClass<ZUNInputEmojiBackspaceCollectionViewCell>(kBackspaceCellIdentifier);
    collectionView.registerClass<ZUNInputCharEmojiCollectionViewCell>(kCharCellIdentifier);
    collectionView.registerClass<UICollectionViewCell>(kCharEmojiDummyIdentifier);
}

std::int64_t ZUNInputCharEmoji::numberOfSectionsInCollectionView(UICollectionView&) {
    return inputEmojiPages(static_cast<std::int64_t>(chars_.size()), charCountPerSection());
}

NSInteger ZUNInputCharEmoji::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return rowCount() * columnCount();
}

std::optional<std::string> ZUNInputCharEmoji::charForIndexPath(NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto place = ZUNInputEmojiPlace::placeForItem(indexPath.item(), indexPath.section, rowCount(), columnCount(),
                                                        static_cast<std::int64_t>(chars_.size()));
    switch (place.kind) {
        case ZUNInputEmojiPlace::Kind::Emoji:
            return chars_[static_cast<size_t>(place.index)];
        case ZUNInputEmojiPlace::Kind::Backspace:
            return std::string(kZUNInputEmojiBackspaceText);
        case ZUNInputEmojiPlace::Kind::Empty:
            break;
    }
    return std::nullopt;
}

std::shared_ptr<UICollectionViewCell> ZUNInputCharEmoji::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                NSIndexPath indexPath,
                                                                                NSIndexPath inCollectionView) {
    const auto text = charForIndexPath(indexPath);
    if (!text) return inputEmojiDummyCell(collectionView, kCharEmojiDummyIdentifier, inCollectionView);
    if (*text == kZUNInputEmojiBackspaceText) {
        return collectionView.dequeueReusableCellWithReuseIdentifier(kBackspaceCellIdentifier, inCollectionView);
    }
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kCharCellIdentifier, inCollectionView);
    if (auto charCell = std::dynamic_pointer_cast<ZUNInputCharEmojiCollectionViewCell>(cell)) charCell->setChar(*text);
    return cell;
}

std::shared_ptr<UIImage> ZUNInputCharEmoji::emojiGroupIcon() {
    const CGFloat side = ZUNChatStyleSheet::currentStyleSheet()->charEmojiSize();
    // U+1F61C centred in a square of the emoji size.
    const std::string_view emoji = "\xF0\x9F\x98\x9C";
    const NSAttributeDictionary attributes{{NSFontAttributeName, UIFont::systemFontOfSize(side)}};
    const CGSize size = sizeWithAttributes(emoji, attributes);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(side, side), false, UIScreen::mainScreen()->scale());
    drawAtPoint(emoji, CGPointMake((side - size.width) / 2, (side - size.height) / 2), attributes);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
}

std::optional<CGSize> ZUNInputCharEmoji::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                UICollectionViewLayout&, NSIndexPath) {
    return inputEmojiCharItemSize(collectionView, columnCount());
}

bool ZUNInputCharEmoji::shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    return charForIndexPath(indexPath).has_value();
}

void ZUNInputCharEmoji::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    const auto text = charForIndexPath(indexPath);
    if (text && charPickedBlock_) charPickedBlock_(*text);
}

// MARK: - Stickers

ZUNInputEmoticonEmoji::ZUNInputEmoticonEmoji(std::shared_ptr<ZUNEmojiPack> pack,
                                             std::shared_ptr<UIView> previewContainerView)
    : pack_(std::move(pack)), previewContainerView_(std::move(previewContainerView)) {
    const CGSize size = ZUNChatStyleSheet::currentStyleSheet()->emoticonEmojiPreviewSize();
    emoticonPreviewView_ = std::make_shared<ZUNEmoticonEmojiPreviewView>(CGRectMake(0, 0, size.width, size.height));
}

ZUNInputEmoticonEmoji::~ZUNInputEmoticonEmoji() {
    if (emoticonPreviewView_) emoticonPreviewView_->removeFromSuperview();
}

std::int64_t ZUNInputEmoticonEmoji::rowCount() const {
    ZUN_ASSERT_MAIN_THREAD();
    return ZUNChatStyleSheet::currentStyleSheet()->emoticonEmojiRowCount();
}

std::int64_t ZUNInputEmoticonEmoji::columnCount() const {
    ZUN_ASSERT_MAIN_THREAD();
    return ZUNChatStyleSheet::currentStyleSheet()->emoticonEmojiColumnCount();
}

std::int64_t ZUNInputEmoticonEmoji::countPerSection() const {
    ZUN_ASSERT_MAIN_THREAD();
    return rowCount() * columnCount();
}

void ZUNInputEmoticonEmoji::registerClassesToCollectionView(UICollectionView& collectionView) {
    collectionView.registerClass<ZUNInputEmoticonEmojiCollectionViewCell>(kEmoticonCellIdentifier);
    collectionView.registerClass<UICollectionViewCell>(kEmoticonEmojiDummyIdentifier);
}

std::int64_t ZUNInputEmoticonEmoji::numberOfSectionsInCollectionView(UICollectionView&) {
    return inputEmojiPages(pack_ ? pack_->count() : 0, countPerSection());
}

NSInteger ZUNInputEmoticonEmoji::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return countPerSection();
}

std::int64_t ZUNInputEmoticonEmoji::emoticonIndexForIndexPath(NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t rows = rowCount(), columns = columnCount();
    if (rows <= 0 || columns <= 0 || indexPath.item() < 0 || indexPath.section < 0) return kZUNInputEmojiNotFound;
    const std::int64_t item = indexPath.item();
    const std::int64_t p = item / rows + (item % rows) * columns;
    if (p >= rows * columns) return kZUNInputEmojiNotFound;
    const std::int64_t e = p + indexPath.section * countPerSection();
    if (!pack_ || e >= pack_->count()) return kZUNInputEmojiNotFound;
    return e + 1;
}

std::shared_ptr<UICollectionViewCell> ZUNInputEmoticonEmoji::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                    NSIndexPath indexPath,
                                                                                    NSIndexPath inCollectionView) {
    const std::int64_t index = emoticonIndexForIndexPath(indexPath);
    if (index == kZUNInputEmojiNotFound) {
        return inputEmojiDummyCell(collectionView, kEmoticonEmojiDummyIdentifier, inCollectionView);
    }
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kEmoticonCellIdentifier, inCollectionView);
    if (auto sticker = std::dynamic_pointer_cast<ZUNInputEmoticonEmojiCollectionViewCell>(cell)) {
        sticker->setEmoticonCover(pack_->emoticonCover(index));
    }
    return cell;
}

std::shared_ptr<UIImage> ZUNInputEmoticonEmoji::emojiGroupIcon() {
    auto icon = pack_ ? pack_->iconImage() : nullptr;
    return icon ? icon->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
}

CGFloat ZUNInputEmoticonEmoji::itemSide(UICollectionView& collectionView) const {
    const UIEdgeInsets insets = ZUNChatStyleSheet::currentStyleSheet()->emoticonEmojiSectionInsets();
    const std::int64_t rows = rowCount();
    if (rows <= 0) return 0;
    return (collectionView.bounds().size.height - insets.top - insets.bottom) / static_cast<CGFloat>(rows);
}

std::optional<CGSize> ZUNInputEmoticonEmoji::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                    UICollectionViewLayout&, NSIndexPath) {
    const CGFloat side = itemSide(collectionView);
    return CGSizeMake(side, side);
}

std::optional<UIEdgeInsets> ZUNInputEmoticonEmoji::insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                          NSInteger) {
    return ZUNChatStyleSheet::currentStyleSheet()->emoticonEmojiSectionInsets();
}

std::optional<CGFloat> ZUNInputEmoticonEmoji::minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                                                  UICollectionViewLayout&, NSInteger) {
    // Horizontal flow: lines are columns.
    const std::int64_t columns = columnCount();
    if (columns <= 1) return 0.0;
    const UIEdgeInsets insets = ZUNChatStyleSheet::currentStyleSheet()->emoticonEmojiSectionInsets();
    return (collectionView.bounds().size.width - insets.left - insets.right -
            itemSide(collectionView) * static_cast<CGFloat>(columns)) /
           static_cast<CGFloat>(columns - 1);
}

std::optional<CGFloat> ZUNInputEmoticonEmoji::minimumInteritemSpacingForSectionAtIndex(UICollectionView&,
                                                                                       UICollectionViewLayout&,
                                                                                       NSInteger) {
    return 0.0;
}

bool ZUNInputEmoticonEmoji::shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    return emoticonIndexForIndexPath(indexPath) != kZUNInputEmojiNotFound;
}

void ZUNInputEmoticonEmoji::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    const std::int64_t index = emoticonIndexForIndexPath(indexPath);
    if (index == kZUNInputEmojiNotFound || !emoticonEmojiPickedBlock_) return;
    emoticonEmojiPickedBlock_(pack_, index);
}

std::optional<bool> ZUNInputEmoticonEmoji::beginLongPressAtIndexPath(
    NSIndexPath indexPath, const std::shared_ptr<UICollectionViewCell>& cell) {
    if (!std::dynamic_pointer_cast<ZUNInputEmoticonEmojiCollectionViewCell>(cell)) return false;
    const std::int64_t index = emoticonIndexForIndexPath(indexPath);
    if (index == kZUNInputEmojiNotFound) return false;
    beginPreviewEmoticonAtIndex(index, *cell);
    return true;
}

void ZUNInputEmoticonEmoji::endLongPress() {
    endPreviewEmoticon();
}

void ZUNInputEmoticonEmoji::beginPreviewEmoticonAtIndex(std::int64_t index, UICollectionViewCell& cell) {
    const std::int64_t perPage = countPerSection(), columns = columnCount();
    const std::int64_t column = columns > 0 && perPage > 0 ? ((index - 1) % perPage) % columns : 0;
    const CGSize size = emoticonPreviewView_->frame().size;
    const CGFloat cellWidth = cell.bounds().size.width;
    std::string image;
    CGFloat x = 0;
    if (column == 0) {
        image = "bg_popup_preview_1";
    } else if (column == columns - 1) {
        image = "bg_popup_preview_3";
        x = cellWidth - size.width;
    } else {
        image = "bg_popup_preview_2";
        x = (cellWidth - size.width) / 2;
    }
    emoticonPreviewView_->setBorderImage(UIImage::imageNamed(image));
    emoticonPreviewView_->setEmoticon(pack_->emoticon(index));
    if (previewContainerView_) {
        previewContainerView_->addSubview(emoticonPreviewView_);  // on top
        const auto cellView = cell.self<UIView>();
        emoticonPreviewView_->setFrame(
            cellView->convertRect(CGRectMake(x, -size.height, size.width, size.height), previewContainerView_));
    }
    setEmoticonPreviewViewHidden(false);
}

void ZUNInputEmoticonEmoji::endPreviewEmoticon() {
    setEmoticonPreviewViewHidden(true);
}

void ZUNInputEmoticonEmoji::setEmoticonPreviewViewHidden(bool hidden) {
    emoticonPreviewView_->setHidden(hidden);
}
