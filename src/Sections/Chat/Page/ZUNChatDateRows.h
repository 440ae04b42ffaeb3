#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The date rows of the chat page's list: which items of its one section are
// date rows, and how items map to message indexes (0 = the oldest message
// shown). A date row stands directly in front of the message it labels:
// the first message, and every message more than `interval` seconds newer
// than the one before it (a gap of exactly `interval` stays in the group).
//
// The rows are kept as a sorted vector: the list asks for the mapping of
// every item at each layout pass, so lookups are binary searches, never walks.
//
// The single changes work out, from the message times, which items the list
// must insert or delete and which it must reload, and move the rows to match,
// so that a live message touches only the items around it.
//
// A plain value, not thread-safe: its owner (the page) uses it on the main
// thread.
class ZUNChatDateRows {
public:
    // A message's time (seconds since 1970) by its current message index.
    using TimeAt = std::function<double(std::int64_t messageIndex)>;

    // Items the list must insert (or delete) and then reload.
    struct Update {
        std::vector<std::int64_t> changedItems;
        std::vector<std::int64_t> reloadedItems;
        friend bool operator==(const Update&, const Update&) = default;
    };

    explicit ZUNChatDateRows(double interval = 3600) : interval_(interval) {}

    double interval() const { return interval_; }
    // The date rows' items, ascending.
    const std::vector<std::int64_t>& items() const { return rows_; }
    std::int64_t count() const { return static_cast<std::int64_t>(rows_.size()); }
    bool isTitle(std::int64_t item) const;
    void clear() { rows_.clear(); }

    // The message index of a message item.
    std::int64_t messageIndexForItem(std::int64_t item) const;
    // Both at once (one search), for the layout's question about every item:
    // whether the item is a date row, and the message index of the item (of
    // the message it labels for a date row). A layout pass asks for the items
    // in order, so the search starts where the last one ended.
    struct ItemPlace {
        bool title = false;
        std::int64_t messageIndex = 0;
    };
    ItemPlace placeOfItem(std::int64_t item) const {
        // The rows up to lastThrough_ are at or before item, those from it
        // after it: the search would end there too.
        const std::size_t at = lastThrough_;
        if (at <= rows_.size() && (at == 0 || rows_[at - 1] <= item) && (at == rows_.size() || rows_[at] > item)) {
            const bool title = at != 0 && rows_[at - 1] == item;
            return ItemPlace{title, item - static_cast<std::int64_t>(at) + (title ? 1 : 0)};
        }
        return searchPlaceOfItem(item);
    }
    // The item of a message index; for the message count, the item just past
    // the last message (where an appended message goes).
    std::int64_t itemForMessageIndex(std::int64_t messageIndex) const;

    // The rows of `count` messages, from scratch.
    void rebuild(std::int64_t count, const TimeAt& timeAt);
    // The message now at `index` of `count` was added: the items to insert.
    Update insertMessage(std::int64_t index, std::int64_t count, const TimeAt& timeAt);
    // The message of time `deletedTime` that was at `index` is gone, `count`
    // remain: the items to delete.
    Update deleteMessage(std::int64_t index, std::int64_t count, double deletedTime, const TimeAt& timeAt);
    // `added` older messages now stand at message indexes 0 … added − 1, in
    // front of the messages shown before.
    void insertHistory(std::int64_t added, const TimeAt& timeAt);

private:
    double gap(double a, double b) const { return a > b ? a - b : b - a; }
    // placeOfItem when the item is not next to the last one asked for.
    ItemPlace searchPlaceOfItem(std::int64_t item) const;
    // The greatest row at or before item (-1 when none).
    std::int64_t rowAtOrBefore(std::int64_t item) const;
    // The first row after item (-1 when none).
    std::int64_t rowAfter(std::int64_t item) const;
    // Moves every row at item `from` or later by `by`.
    void shift(std::int64_t from, std::int64_t by);
    void insertRow(std::int64_t item);
    void eraseRow(std::int64_t item);
    // Back to ascending order without duplicates after a move.
    void normalise();

    // Where the rows after the last item asked for begin (placeOfItem).
    mutable std::size_t lastThrough_ = 0;
    double interval_;
    std::vector<std::int64_t> rows_;
};
