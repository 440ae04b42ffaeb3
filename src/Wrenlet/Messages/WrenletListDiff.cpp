/*
 * Compares two fetches of a list by id and sorts the differences into deleted, inserted, moved and
 * updated rows. A row lands in at most one of these groups, and a move takes precedence over an
 * update.
 */
#include "Wrenlet/Messages/WrenletListDiff.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Indexes (into places) of one longest strictly increasing subsequence.
std::vector<std::size_t> listDiffLongestIncreasing(const std::vector<std::size_t>& places) {
    std::vector<std::size_t> tails;  // index into places of the smallest tail of each length
    // The tails alone are not a subsequence, because later entries overwrite earlier ones. Each
    // index therefore remembers its predecessor, and the result is walked back from the last tail,
    // with SIZE_MAX as the end mark.
    std::vector<std::size_t> previous(places.size(), SIZE_MAX);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), places[i],
                                         [&](std::size_t index, std::size_t value) { return places[index] < value; });
        if (at != tails.begin()) previous[i] = *(at - 1);
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<std::size_t> result;
    for (std::size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = previous[i]) result.push_back(i);
    std::reverse(result.begin(), result.end());
    return result;
}

}  // namespace

WrenletListDiff WrenletListDiff::compute(const std::vector<std::int64_t>& before,
                                         const std::vector<std::int64_t>& after,
                                         const std::set<std::int64_t>& changed) {
    // Example: before 1 2 3 4, after 4 1 2 5, changed 1 and 4. The survivors 4 1 2 have old places
    // 3 0 1, whose longest rise is 0 1, so 1 and 2 stay. Result: 3 deleted from 2, 4 moved from 3
    // to 0, 5 inserted at 3, 1 updated.
    WrenletListDiff diff;
    std::unordered_map<std::int64_t, std::size_t> oldIndex, newIndex;
    for (std::size_t i = 0; i < before.size(); ++i) oldIndex.emplace(before[i], i);
    for (std::size_t i = 0; i < after.size(); ++i) newIndex.emplace(after[i], i);

    // The rows both fetches hold, in the new order, with their old places:
    // the longest run that kept its order stays, every other one moved.
    std::vector<std::int64_t> survivors;
    std::vector<std::size_t> places;
    for (const auto id : after) {
        const auto found = oldIndex.find(id);
        if (found == oldIndex.end()) continue;
        survivors.push_back(id);
        places.push_back(found->second);
    }
    std::unordered_set<std::int64_t> stayed;
    for (const auto i : listDiffLongestIncreasing(places)) stayed.insert(survivors[i]);

    // Runs from the end so that deletes applied one by one do not shift the indexes still to come.
    for (std::size_t i = before.size(); i-- > 0;) {
        if (!newIndex.count(before[i])) diff.deleted.push_back(Row{before[i], i, 0});
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        const auto id = after[i];
        const auto found = oldIndex.find(id);
        if (found == oldIndex.end()) {
            diff.inserted.push_back(Row{id, 0, i});
        } else if (!stayed.count(id)) {
            diff.moved.push_back(Row{id, found->second, i});
        } else if (changed.count(id)) {
            diff.updated.push_back(Row{id, found->second, i});
        }
    }
    return diff;
}
