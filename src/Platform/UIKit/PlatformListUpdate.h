#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UIKit/NSIndexPath.h"

// The changes announced in one update of a table or collection view, in the
// numbering UIKit reads them in: deletions and reloads in the old numbering,
// insertions in the new, moves from old to new. validate() checks them
// against the counts before and after as UIKit does and throws
// std::logic_error ("Invalid update: …") on a mismatch; map() then tells
// where an old row went.
struct PlatformListUpdate {
    std::vector<NSInteger> oldCounts;
    std::set<NSInteger> deletedSections;
    std::set<NSInteger> insertedSections;
    std::set<NSInteger> reloadedSections;
    std::set<NSIndexPath> deletedRows;
    std::set<NSIndexPath> insertedRows;
    std::set<NSIndexPath> reloadedRows;
    std::vector<std::pair<NSIndexPath, NSIndexPath>> moves;

    // rowWord "row" or "item"; container "table view" or "collection view".
    // Fills the section map.
    void validate(const std::vector<NSInteger>& newCounts, const std::string& rowWord, const std::string& container);
    // The old row's new index path; nullopt for rows deleted or in deleted or
    // reloaded sections.
    std::optional<NSIndexPath> map(NSIndexPath old) const;

private:
    std::map<NSInteger, NSInteger> sectionMap_;  // old kept section -> new
};
