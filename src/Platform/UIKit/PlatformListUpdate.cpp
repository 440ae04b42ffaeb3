#include "Platform/UIKit/PlatformListUpdate.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::string str(NSInteger n) {
    return std::to_string(n);
}

// How many of the sorted values lie below row.
NSInteger countBelow(const std::vector<NSInteger>& sorted, NSInteger row) {
    return std::lower_bound(sorted.begin(), sorted.end(), row) - sorted.begin();
}

}  // namespace

void PlatformListUpdate::validate(const std::vector<NSInteger>& newCounts, const std::string& rowWord,
                                  const std::string& container) {
    const std::string rows = rowWord + "s";
    const NSInteger oldSections = static_cast<NSInteger>(oldCounts.size());
    const NSInteger newSections = static_cast<NSInteger>(newCounts.size());
    const auto fail = [](const std::string& message) { throw std::logic_error("Invalid update: " + message); };

    for (NSInteger s : deletedSections)
        if (s < 0 || s >= oldSections)
            fail("attempt to delete section " + str(s) + ", but there are only " + str(oldSections) +
                 " sections before the update");
    for (NSInteger s : reloadedSections)
        if (s < 0 || s >= oldSections)
            fail("attempt to reload section " + str(s) + ", but there are only " + str(oldSections) +
                 " sections before the update");
    for (NSInteger s : insertedSections)
        if (s < 0 || s >= newSections)
            fail("attempt to insert section " + str(s) + " but there are only " + str(newSections) +
                 " sections after the update");
    const NSInteger inserted = static_cast<NSInteger>(insertedSections.size());
    const NSInteger deleted = static_cast<NSInteger>(deletedSections.size());
    if (newSections != oldSections + inserted - deleted)
        fail("invalid number of sections. The number of sections contained in the " + container +
             " after the update (" + str(newSections) + ") must be equal to the number of sections contained in the " +
             container +
             " before the "
             "update (" +
             str(oldSections) + "), plus or minus the number of sections inserted or deleted (" + str(inserted) +
             " inserted, " + str(deleted) + " deleted).");

    // Kept sections, old -> new.
    std::vector<NSInteger> freeNew;
    for (NSInteger s = 0; s < newSections; ++s)
        if (!insertedSections.count(s)) freeNew.push_back(s);
    size_t next = 0;
    for (NSInteger s = 0; s < oldSections; ++s)
        if (!deletedSections.count(s)) sectionMap_[s] = freeNew[next++];
    std::map<NSInteger, NSInteger> newToOld;
    for (const auto& [o, n] : sectionMap_) newToOld[n] = o;

    for (const auto& ip : deletedRows)
        if (ip.section < 0 || ip.section >= oldSections || ip.row < 0 || ip.row >= oldCounts[ip.section])
            fail("attempt to delete " + rowWord + " " + str(ip.row) + " from section " + str(ip.section) +
                 " which only contains " +
                 str(ip.section >= 0 && ip.section < oldSections ? oldCounts[ip.section] : 0) + " " + rows +
                 " before the update");
    for (const auto& ip : reloadedRows)
        if (ip.section < 0 || ip.section >= oldSections || ip.row < 0 || ip.row >= oldCounts[ip.section])
            fail("attempt to reload " + rowWord + " " + str(ip.row) + " from section " + str(ip.section) +
                 " which only contains " +
                 str(ip.section >= 0 && ip.section < oldSections ? oldCounts[ip.section] : 0) + " " + rows +
                 " before the update");
    for (const auto& ip : insertedRows)
        if (ip.section < 0 || ip.section >= newSections || ip.row < 0 || ip.row >= newCounts[ip.section])
            fail("attempt to insert " + rowWord + " " + str(ip.row) + " into section " + str(ip.section) +
                 ", but there are only " +
                 str(ip.section >= 0 && ip.section < newSections ? newCounts[ip.section] : 0) + " " + rows +
                 " in section " + str(ip.section) + " after the update");
    for (const auto& [from, to] : moves) {
        if (from.section < 0 || from.section >= oldSections || from.row < 0 || from.row >= oldCounts[from.section])
            fail("attempt to move index path " + from.description() + " that does not exist - there are only " +
                 str(from.section >= 0 && from.section < oldSections ? oldCounts[from.section] : 0) + " " + rows +
                 " in section " + str(from.section) + " before the update");
        if (to.section < 0 || to.section >= newSections || to.row < 0 || to.row >= newCounts[to.section])
            fail("attempt to move index path " + from.description() + " to index path " + to.description() +
                 " that does not exist - there are only " +
                 str(to.section >= 0 && to.section < newSections ? newCounts[to.section] : 0) + " " + rows +
                 " in section " + str(to.section) + " after the update");
        if (deletedRows.count(from))
            fail("attempt to delete and move the same index path (" + from.description() + ")");
    }

    for (const auto& [n, o] : newToOld) {
        if (reloadedSections.count(o)) continue;
        NSInteger ins = 0, del = 0, in = 0, out = 0;
        for (const auto& ip : insertedRows) ins += ip.section == n;
        for (const auto& ip : deletedRows) del += ip.section == o;
        for (const auto& [from, to] : moves) {
            const bool fromHere = from.section == o, toHere = to.section == n;
            if (fromHere && !toHere) ++out;
            if (toHere && !fromHere) ++in;
        }
        if (newCounts[n] != oldCounts[o] + ins - del + in - out)
            fail("invalid number of " + rows + " in section " + str(n) + ". The number of " + rows +
                 " contained in an existing section after the update (" + str(newCounts[n]) +
                 ") must be equal to the number of " + rows + " contained in that section before the update (" +
                 str(oldCounts[o]) + "), plus or minus the number of " + rows +
                 " inserted or deleted from that section (" + str(ins) + " inserted, " + str(del) +
                 " deleted) and plus or minus the number of " + rows +
                 " moved into or "
                 "out of that section (" +
                 str(in) + " moved in, " + str(out) + " moved out).");
    }

    for (NSInteger s : reloadedSections) sectionMap_.erase(s);
}

std::optional<NSIndexPath> PlatformListUpdate::map(NSIndexPath old) const {
    auto s = sectionMap_.find(old.section);
    if (s == sectionMap_.end() || deletedRows.count(old)) return std::nullopt;
    for (const auto& [from, to] : moves)
        if (from == old) return to;
    std::vector<NSInteger> gone, fixed;
    for (const auto& ip : deletedRows)
        if (ip.section == old.section) gone.push_back(ip.row);
    for (const auto& [from, to] : moves) {
        if (from.section == old.section) gone.push_back(from.row);
        if (to.section == s->second) fixed.push_back(to.row);
    }
    for (const auto& ip : insertedRows)
        if (ip.section == s->second) fixed.push_back(ip.row);
    std::sort(gone.begin(), gone.end());
    std::sort(fixed.begin(), fixed.end());
    NSInteger slot = old.row - countBelow(gone, old.row);
    for (NSInteger f : fixed)
        if (f <= slot) ++slot;
    return NSIndexPath{s->second, slot};
}
