#include "Sections/Chat/Page/ZUNChatItemHeights.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Chat/Page/ZUNChatCollectionViewFlowLayout.h"
#include "Sections/Chat/Page/ZUNChatDateRows.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"

CGSize ZUNChatItemHeights::sizeForItem(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                       ZUNChatCollectionViewFlowLayout* pageLayout, std::int64_t index) {
    const auto item = static_cast<std::size_t>(index);
    // Within a pass already found in step: the kept height, if any.
    if (checkedPass_ != 0 && &layout == pageLayout && pageLayout->currentPass() == checkedPass_ &&
        item < itemHeights_.size() && itemHeights_[item] != 0)
        return CGSizeMake(checkedPassWidth_, itemHeights_[item]);
    // The layout's pass reads the screen's width once for all items.
    const bool inPass = pageLayout && &layout == pageLayout && pageLayout->currentPass() != 0;
    const double width = inPass ? *pageLayout->screenWidthOfPass() : UIScreen::mainScreen()->bounds().size.width;
    // Kept only while the list's items are the page's: between the live
    // list's change and the page's answer to it (a layout pass the change's
    // start asks for) they are not. A count out of step otherwise (a change
    // the heights missed) starts them afresh. Checked once per layout pass.
    if (!inPass || pageLayout->currentPass() != checkedPass_) {
        checkedPass_ = 0;
        const auto items = source_.itemCount();
        if (collectionView.numberOfItemsInSection(0) != items) return sizeOfItem(width, index);
        if (itemHeights_.size() != static_cast<std::size_t>(items))
            itemHeights_.assign(static_cast<std::size_t>(items), 0);
        if (inPass) {
            checkedPass_ = pageLayout->currentPass();
            checkedPassWidth_ = width;
        }
    }
    if (item < itemHeights_.size() && itemHeights_[item] != 0) return CGSizeMake(width, itemHeights_[item]);
    const auto size = sizeOfItem(width, index);
    if (item < itemHeights_.size()) itemHeights_[item] = size.height;
    return size;
}

CGSize ZUNChatItemHeights::sizeOfItem(double width, std::int64_t item) {
    const auto place = rows_.placeOfItem(item);
    if (place.title) return CGSizeMake(width, ZUNChatStyleSheet::currentStyleSheet()->itemTitleHeight());
    const auto index = place.messageIndex;
    // A row keeps its height: every layout pass asks for all rows, so a known
    // height is found by the stored row alone, without the message: first in
    // the slot of its index (rows keep their indexes but for the few a change
    // moves), then in the cell data. No row: past the last message.
    const auto row = source_.storedRow(index);
    if (!row) return CGSizeMake(width, 0);
    const auto slot = static_cast<std::size_t>(index);
    if (slot < knownHeights_.size() && knownHeights_[slot].row == *row) {
        return CGSizeMake(width, knownHeights_[slot].height);
    }
    if (const double known = source_.knownHeight(*row); known != 0) {
        rememberHeight(slot, *row, known);
        return CGSizeMake(width, known);
    }
    const auto measured = source_.measure(index, width);
    if (!measured) return CGSizeMake(width, 0);
    rememberHeight(slot, *row, *measured);
    return CGSizeMake(width, *measured);
}

void ZUNChatItemHeights::rememberHeight(std::size_t slot, std::int64_t row, double height) {
    if (slot >= knownHeights_.size()) knownHeights_.resize(slot + 1);
    knownHeights_[slot] = KnownHeight{row, height};
}

void ZUNChatItemHeights::inserted(const std::vector<std::int64_t>& items, const std::vector<std::int64_t>& reloaded) {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto item : items) {
        const auto at = static_cast<std::size_t>(item);
        if (at > itemHeights_.size()) {
            itemHeights_.clear();
            return;
        }
        itemHeights_.insert(itemHeights_.begin() + static_cast<std::ptrdiff_t>(at), 0);
    }
    for (const auto item : reloaded) {
        if (static_cast<std::size_t>(item) < itemHeights_.size()) itemHeights_[static_cast<std::size_t>(item)] = 0;
    }
}

void ZUNChatItemHeights::deleted(const std::vector<std::int64_t>& items, const std::vector<std::int64_t>& reloaded) {
    ZUN_ASSERT_MAIN_THREAD();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const auto at = static_cast<std::size_t>(*it);
        if (at >= itemHeights_.size()) {
            itemHeights_.clear();
            return;
        }
        itemHeights_.erase(itemHeights_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (const auto item : reloaded) {
        if (static_cast<std::size_t>(item) < itemHeights_.size()) itemHeights_[static_cast<std::size_t>(item)] = 0;
    }
}
