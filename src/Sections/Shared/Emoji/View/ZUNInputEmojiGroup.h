#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"

class UICollectionView;
class UICollectionViewCell;
class UIImage;

// One emoji set as the emoji panel shows it: a run of pages (sections) of one
// horizontally paged collection view. The panel hands every call the group's
// own index path (page within the group, item); the collection view's path is
// passed only where a cell is dequeued with it. The delegate operations of
// UICollectionViewDelegateFlowLayout are answered with the group's paths too;
// an answer of nullopt leaves the panel's layout value.
class ZUNInputEmojiGroup : public UICollectionViewDelegateFlowLayout {
public:
    virtual void registerClassesToCollectionView(UICollectionView& collectionView) = 0;
    virtual std::int64_t numberOfSectionsInCollectionView(UICollectionView& collectionView) = 0;
    virtual NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger page) = 0;
    virtual std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                         NSIndexPath indexPath,
                                                                         NSIndexPath indexPathInCollectionView) = 0;
    virtual std::shared_ptr<UIImage> emojiGroupIcon() = 0;
    // Whether a pick goes into the text being written (not sent on its own).
    virtual bool inputToTextView() const = 0;

    // Long press: nullopt when the group does not react to long presses;
    // otherwise whether the item should be shown selected.
    virtual std::optional<bool> beginLongPressAtIndexPath(NSIndexPath, const std::shared_ptr<UICollectionViewCell>&) {
        return std::nullopt;
    }
    // Whether the group has an end of a long press; endLongPress is called
    // only when it has.
    virtual bool respondsToEndLongPress() const { return false; }
    virtual void endLongPress() {}
};

// What a place of an inline or character page holds.
struct ZUNInputEmojiPlace {
    enum class Kind { Emoji, Backspace, Empty };
    Kind kind = Kind::Empty;
    std::int64_t index = 0;  // the emoji's index for Kind::Emoji

    // Item i of page s with R rows and M columns (filled column by column),
    // N emojis, the last place of a page the backspace: the reading position
    // p = i div R + (i mod R) × M, the emoji e = p + s × (R × M − 1).
    static ZUNInputEmojiPlace placeForItem(std::int64_t item, std::int64_t page, std::int64_t rows,
                                           std::int64_t columns, std::int64_t count);
};

// The one-character text U+0008 that the inline and character groups pick
// for their backspace key.
inline constexpr const char* kZUNInputEmojiBackspaceText = "\b";
// The index of an empty place.
inline constexpr std::int64_t kZUNInputEmojiNotFound = std::numeric_limits<std::int64_t>::max();
