#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreSpotlight/CSSearchableItem.h"
#include "Platform/Foundation/NSError.h"

// The system's search index as the app sees it: items are added, replaced
// (same unique identifier) and removed by identifier, by domain (a domain
// also covers its subdomains: "a.b" removes "a.b.c" but not "a.bc") or all.
// The index lives in a file under the app container
// (Library/PlatformSystem/SearchableIndex.json), so it survives a restart of
// the app; every change is written at once, atomically.
//
// Completion handlers run on the main queue, on a later turn, with a null
// error (or the write's error). The platform* queries are the system's side,
// for tests and the app host. Thread-safe.
class CSSearchableIndex : public NSObject {
public:
    using Completion = std::function<void(const std::shared_ptr<NSError>& error)>;

    static std::shared_ptr<CSSearchableIndex> defaultSearchableIndex();
    static bool isIndexingAvailable() { return true; }

    void indexSearchableItems(const std::vector<std::shared_ptr<CSSearchableItem>>& items,
                              Completion completion = nullptr);
    void deleteSearchableItemsWithIdentifiers(const std::vector<std::string>& identifiers,
                                              Completion completion = nullptr);
    void deleteSearchableItemsWithDomainIdentifiers(const std::vector<std::string>& domainIdentifiers,
                                                    Completion completion = nullptr);
    void deleteAllSearchableItemsWithCompletionHandler(Completion completion = nullptr);

    // The system's side: what the index holds (copies), by identifier order.
    std::vector<std::shared_ptr<CSSearchableItem>> platformItems() const;
    std::shared_ptr<CSSearchableItem> platformItemWithIdentifier(const std::string& identifier) const;
    std::vector<std::shared_ptr<CSSearchableItem>> platformItemsInDomain(const std::string& domainIdentifier) const;
    // The file the index lives in.
    static std::string platformIndexPath();

private:
    void load();
    std::shared_ptr<NSError> save();
    // After a deletion: writes the index unless it removed nothing and the
    // file (or its absence) already reads as what is held.
    std::shared_ptr<NSError> saveAfterDeleting(std::size_t countBefore);
    void finish(Completion completion, std::shared_ptr<NSError> error);

    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool stored_ = true;                 // the file, or its absence, reads as items_
    std::map<std::string, Json> items_;  // unique identifier → stored item
};
