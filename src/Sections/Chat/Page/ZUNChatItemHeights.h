#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

class UICollectionView;
class UICollectionViewLayout;
class ZUNChatCollectionViewFlowLayout;
class ZUNChatDateRows;

// The chat page's item heights: what its list's layout passes ask for, item
// by item (date rows too). A layout pass asks for every item's size: with
// 10,000 messages listed the answer must cost no more than reading an array.
//
// Two caches: the heights by item (0: not known yet), kept in step with the
// list's single changes (inserted, deleted) and dropped (clear) when the
// list reloads; and the heights by message index, each with the stored row
// it was found for (a slot whose row differs is looked up again; clearKnown
// drops them). What neither holds comes from the page's Source: the cell
// data's height of a stored row, else a measurement of the message.
//
// Main thread only, like the page (checked in debug builds where the list
// changes; the layout passes' reads stay unchecked for their cost).
class ZUNChatItemHeights {
public:
    struct Source {
        // The list's items: messages and date rows.
        std::function<std::int64_t()> itemCount;
        // The stored row of the message at that index; none past the last.
        std::function<std::optional<std::int64_t>(std::int64_t index)> storedRow;
        // The height the cell data of that stored row holds (0: none yet).
        std::function<double(std::int64_t row)> knownHeight;
        // The height of the message at that index in that width, kept in its
        // cell data; none without a message there.
        std::function<std::optional<double>(std::int64_t index, double width)> measure;
    };

    explicit ZUNChatItemHeights(const ZUNChatDateRows& rows) : rows_(rows) {}
    void setSource(Source source) { source_ = std::move(source); }

    // The size of the item for collectionView's layout; pageLayout is the
    // page's own (its passes read the screen's width once for all items).
    CGSize sizeForItem(UICollectionView& collectionView, UICollectionViewLayout& layout,
                       ZUNChatCollectionViewFlowLayout* pageLayout, std::int64_t item);

    // The heights by item after the list inserted (or deleted) the ascending
    // items and reloads the others.
    void inserted(const std::vector<std::int64_t>& items, const std::vector<std::int64_t>& reloaded);
    void deleted(const std::vector<std::int64_t>& items, const std::vector<std::int64_t>& reloaded);
    // Drops the heights by item.
    void clear() { itemHeights_.clear(); }
    // Drops the heights by message index.
    void clearKnown() { knownHeights_.clear(); }

private:
    // The size of an item not in itemHeights_.
    CGSize sizeOfItem(double width, std::int64_t item);
    void rememberHeight(std::size_t slot, std::int64_t row, double height);

    const ZUNChatDateRows& rows_;
    Source source_;
    struct KnownHeight {
        std::int64_t row = 0;
        double height = 0;
    };
    std::vector<KnownHeight> knownHeights_;
    std::vector<double> itemHeights_;
    // The layout pass whose items itemHeights_ was last found in step with,
    // and the screen's width in that pass.
    std::uint64_t checkedPass_ = 0;
    double checkedPassWidth_ = 0;
};
