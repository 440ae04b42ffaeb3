#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class WrenletMessage;

// One change the live message list reported: the message and its index
// (additions: after the change; deletions and updates: before it).
struct ZUNChatViewControllerCollectionViewChangeItem {
    std::shared_ptr<WrenletMessage> message;
    std::int64_t index = 0;
};

// The changes of one batch of the live message list, in the order reported.
// changeType 0: live changes; 1: the batch of a history load.
struct ZUNChatViewControllerCollectionViewChange {
    std::vector<ZUNChatViewControllerCollectionViewChangeItem> indexesToAdd;
    std::vector<ZUNChatViewControllerCollectionViewChangeItem> indexesToUpdate;
    std::vector<ZUNChatViewControllerCollectionViewChangeItem> indexesToRemove;
    std::int64_t changeType = 0;

    void clear() {
        indexesToAdd.clear();
        indexesToUpdate.clear();
        indexesToRemove.clear();
        changeType = 0;
    }
    // One addition and one deletion at the same index, and nothing else, is
    // the same message changed in place: an update.
    void coalesce() {
        if (indexesToAdd.size() == 1 && indexesToRemove.size() == 1 && indexesToUpdate.empty() &&
            indexesToAdd.front().index == indexesToRemove.front().index) {
            indexesToUpdate.push_back(indexesToAdd.front());
            indexesToAdd.clear();
            indexesToRemove.clear();
        }
    }
};
