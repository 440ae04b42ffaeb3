#include "General/Lists/BatchUpdates/ZUNDataSourceBatchUpdateHelper.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UITableView.h"

namespace zunbu {

ZUNBatchUpdatableDataSourceSectionDiffResult diff(NSInteger oldCount, NSInteger newCount,
                                                  const std::function<bool(NSInteger, NSInteger)>& equal,
                                                  const std::function<bool(NSInteger, NSInteger)>& reload) {
    std::vector<NSInteger> deletions, insertions, reloads;
    NSInteger cursor = 0;
    for (NSInteger i = 0; i < oldCount; ++i) {
        NSInteger found = cursor;
        while (found < newCount && !equal(i, found)) ++found;
        if (found == newCount) {
            deletions.push_back(i);
            continue;
        }
        for (NSInteger skipped = cursor; skipped < found; ++skipped) insertions.push_back(skipped);
        if (reload(i, found)) reloads.push_back(i);
        cursor = found + 1;
    }
    for (NSInteger rest = cursor; rest < newCount; ++rest) insertions.push_back(rest);
    ZUNBatchUpdatableDataSourceSectionDiffResult result;
    result.deleteIndex = std::move(deletions);
    result.insertIndex = std::move(insertions);
    result.reloadIndex = std::move(reloads);
    return result;
}

bool isListView(const std::shared_ptr<UIView>& view) {
    return std::dynamic_pointer_cast<UITableView>(view) || std::dynamic_pointer_cast<UICollectionView>(view);
}

namespace {

std::vector<NSIndexPath> zunbuIndexPaths(const std::optional<std::vector<NSInteger>>& indexes, NSInteger section) {
    std::vector<NSIndexPath> paths;
    if (!indexes) return paths;
    paths.reserve(indexes->size());
    for (NSInteger index : *indexes) paths.push_back(NSIndexPath::indexPathForItem(index, section));
    return paths;
}

}  // namespace

std::function<void()> updateBlock(const std::shared_ptr<UIView>& view,
                                  const ZUNBatchUpdatableDataSourceSectionDiffResult& result, NSInteger oldSectionIndex,
                                  NSInteger newSectionIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    auto deletions = zunbuIndexPaths(result.deleteIndex, oldSectionIndex);
    auto reloads = zunbuIndexPaths(result.reloadIndex, oldSectionIndex);
    auto insertions = zunbuIndexPaths(result.insertIndex, newSectionIndex);
    if (auto table = std::dynamic_pointer_cast<UITableView>(view)) {
        return [table, deletions, reloads, insertions] {
            if (!deletions.empty()) table->deleteRowsAtIndexPaths(deletions, UITableViewRowAnimationNone);
            if (!reloads.empty()) table->reloadRowsAtIndexPaths(reloads, UITableViewRowAnimationNone);
            if (!insertions.empty()) table->insertRowsAtIndexPaths(insertions, UITableViewRowAnimationNone);
        };
    }
    if (auto collection = std::dynamic_pointer_cast<UICollectionView>(view)) {
        return [collection, deletions, reloads, insertions] {
            if (!deletions.empty()) collection->deleteItemsAtIndexPaths(deletions);
            if (!reloads.empty()) collection->reloadItemsAtIndexPaths(reloads);
            if (!insertions.empty()) collection->insertItemsAtIndexPaths(insertions);
        };
    }
    return {};
}

}  // namespace zunbu
