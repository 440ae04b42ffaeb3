#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "Platform/UIKit/NSIndexPath.h"

class UIView;

// What one comparison of an old and a new section found, each list in
// ascending order: deletions and reloads count in the old section,
// insertions in the new one. isEmpty() only when no list is set at all; an
// empty list counts as set.
struct ZUNBatchUpdatableDataSourceSectionDiffResult {
    std::optional<std::vector<NSInteger>> deleteIndex;
    std::optional<std::vector<NSInteger>> insertIndex;
    std::optional<std::vector<NSInteger>> reloadIndex;

    bool isEmpty() const { return !deleteIndex && !insertIndex && !reloadIndex; }
};

// A section that is not a plain vector: the number of its items and the item
// at an index (from 0).
template <typename S>
concept ZUNBatchUpdatableDataSourceSectionProtocol = requires(const S& section, NSInteger index) {
    { section.zunbu_itemCount() } -> std::convertible_to<NSInteger>;
    section.zunbu_itemAtIndex(index);
};

// An item that says whether it stands for the same row as another item
// (zunbu_isEqual; see zunbu::isEqual below for items without it).
template <typename I, typename Other = I>
concept ZUNBatchUpdatableDataSourceItemProtocol = requires(const I& item, const Other& other) {
    { item.zunbu_isEqual(other) } -> std::convertible_to<bool>;
};

namespace zunbu {

// Item comparison. An item (or the object a pointer-like item points at) may
// declare zunbu_isEqual(other) — whether it stands for the same row as other
// — and zunbu_isEqualButShouldReload(other) — whether, although equal, its
// row must be redrawn. Without zunbu_isEqual items compare with ==
// (pointers by the objects they point at when those compare, else by
// identity). The old item is always the receiver.
template <typename T>
concept PointerLike = requires(const T& pointer) {
    *pointer;
    static_cast<bool>(pointer);
};

template <typename T>
decltype(auto) receiver(const T& item) {
    if constexpr (PointerLike<T>) {
        return *item;
    } else {
        return (item);
    }
}

template <typename O, typename N>
bool isEqual(const O& oldItem, const N& newItem) {
    if constexpr (PointerLike<O> && PointerLike<N>) {
        if (!oldItem || !newItem) return !oldItem && !newItem;
        const auto& o = *oldItem;
        const auto& n = *newItem;
        if constexpr (requires { o.zunbu_isEqual(n); }) {
            return o.zunbu_isEqual(n);
        } else if constexpr (requires { o == n; }) {
            return o == n;
        } else {
            return static_cast<const void*>(&o) == static_cast<const void*>(&n);
        }
    } else if constexpr (requires { oldItem.zunbu_isEqual(newItem); }) {
        return oldItem.zunbu_isEqual(newItem);
    } else {
        return oldItem == newItem;
    }
}

template <typename O, typename N>
bool shouldReload(const O& oldItem, const N& newItem) {
    if constexpr (PointerLike<O> && PointerLike<N>) {
        if (!oldItem || !newItem) return false;
        if constexpr (requires { (*oldItem).zunbu_isEqualButShouldReload(*newItem); }) {
            return (*oldItem).zunbu_isEqualButShouldReload(*newItem);
        } else {
            return false;
        }
    } else if constexpr (requires { oldItem.zunbu_isEqualButShouldReload(newItem); }) {
        return oldItem.zunbu_isEqualButShouldReload(newItem);
    } else {
        return false;
    }
}

template <typename S>
NSInteger itemCount(const S& section) {
    if constexpr (ZUNBatchUpdatableDataSourceSectionProtocol<S>) {
        return static_cast<NSInteger>(section.zunbu_itemCount());
    } else {
        return static_cast<NSInteger>(std::size(section));
    }
}

template <typename S>
decltype(auto) itemAt(const S& section, NSInteger index) {
    if constexpr (ZUNBatchUpdatableDataSourceSectionProtocol<S>) {
        return section.zunbu_itemAtIndex(index);
    } else {
        return section[static_cast<size_t>(index)];
    }
}

// The greedy forward match behind the helper: oldCount × newCount tests at
// most, no allocation per test.
ZUNBatchUpdatableDataSourceSectionDiffResult diff(NSInteger oldCount, NSInteger newCount,
                                                  const std::function<bool(NSInteger, NSInteger)>& equal,
                                                  const std::function<bool(NSInteger, NSInteger)>& reload);

std::function<void()> updateBlock(const std::shared_ptr<UIView>& view,
                                  const ZUNBatchUpdatableDataSourceSectionDiffResult& result, NSInteger oldSectionIndex,
                                  NSInteger newSectionIndex);

bool isListView(const std::shared_ptr<UIView>& view);

}  // namespace zunbu

// Turns the old and new items of one list section into the deletions,
// reloads and insertions that take a table or collection view from one to
// the other. Vectors serve as sections directly; other containers model
// ZUNBatchUpdatableDataSourceSectionProtocol.
//
// The match is greedy and forward: each old item matches the first equal new
// item at or after the cursor, everything skipped on the way is inserted, an
// old item without such a match is deleted. No moves: an item that changed
// place is deleted and inserted. Main thread only (the block touches the
// view).
class ZUNDataSourceBatchUpdateHelper {
public:
    template <typename OldSection, typename NewSection>
    static ZUNBatchUpdatableDataSourceSectionDiffResult sectionDiffResultBetweenOldDataSourceSection(
        const OldSection& oldSection, const NewSection& newSection) {
        return zunbu::diff(
            zunbu::itemCount(oldSection), zunbu::itemCount(newSection),
            [&](NSInteger i, NSInteger j) {
                return zunbu::isEqual(zunbu::itemAt(oldSection, i), zunbu::itemAt(newSection, j));
            },
            [&](NSInteger i, NSInteger j) {
                return zunbu::shouldReload(zunbu::itemAt(oldSection, i), zunbu::itemAt(newSection, j));
            });
    }

    // A block that issues the changes on the view (a UITableView or
    // UICollectionView, or a subclass), to be run by the caller inside its own
    // batch update of that view; it opens none itself. Deletions and reloads
    // carry the old section number, insertions the new. An empty function for
    // any other view or none. The block of an unchanged section makes no call.
    template <typename OldSection, typename NewSection>
    static std::function<void()> batchUpdateBlockOnView(const std::shared_ptr<UIView>& view,
                                                        const OldSection& oldSection, NSInteger oldSectionIndex,
                                                        const NewSection& newSection, NSInteger newSectionIndex) {
        if (!zunbu::isListView(view)) return {};
        auto result = sectionDiffResultBetweenOldDataSourceSection(oldSection, newSection);
        if (result.isEmpty()) return {};
        return zunbu::updateBlock(view, result, oldSectionIndex, newSectionIndex);
    }
};
