#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

// How a live list went from one fetch to the next, in the terms a table view
// applies as one batch: deletions at old indexes, insertions at new indexes,
// moves, and updates at old indexes. Rows are store ids.
//
// Of the rows both fetches hold, the longest run that kept its order stays;
// every other one is a move. A staying row is an update when it is in
// `changed` (the ids the store's saves named); rows that merely shift
// because of others are not reported.
struct WrenletListDiff {
    struct Row {
        std::int64_t id = 0;
        std::size_t oldIndex = 0;
        std::size_t newIndex = 0;
    };
    std::vector<Row> deleted;   // old indexes, descending
    std::vector<Row> moved;     // both indexes
    std::vector<Row> inserted;  // new indexes, ascending
    std::vector<Row> updated;   // old and new indexes

    bool empty() const { return deleted.empty() && moved.empty() && inserted.empty() && updated.empty(); }

    static WrenletListDiff compute(const std::vector<std::int64_t>& before, const std::vector<std::int64_t>& after,
                                   const std::set<std::int64_t>& changed);
};
