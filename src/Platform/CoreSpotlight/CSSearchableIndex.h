#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreSpotlight/CSSearchableItem.h"
#include "Platform/Foundation/NSError.h"

// The error domain of the index's completion handlers.
inline constexpr const char* CSIndexErrorDomain = "CSIndexErrorDomain";
enum : long {
    CSIndexErrorCodeUnknownError = -1,
    CSIndexErrorCodeIndexUnavailableError = -1000,  // the index's store could not be opened or written
};

// The system's search index as the app sees it: items are added, replaced
// (same unique identifier) and removed by identifier, by domain (a domain
// also covers its subdomains: "a.b" removes "a.b.c" but not "a.bc") or all.
//
// The index belongs to the system: a call copies what it hands over and
// returns; the changes are kept, in call order, for a turn of the index's own
// serial queue, where everything handed over since its last turn is written
// in one transaction. A change handed over on the main thread waits for the
// end of the caller's main-queue turn before it asks for that turn, so what
// one main-queue turn hands over is written together. The store is an SQLite file under the app container
// (Library/PlatformSystem/SearchableIndex.sqlite, one row per item), so it
// survives a restart of the app and a change touches only its own rows. An
// index file of the former format (SearchableIndex.json beside it) is read
// into the store once and removed.
//
// Completion handlers run once the change is stored (or failed to be), on a
// global queue, as the device calls them: never on the calling thread, never
// on the main queue by design. The error is null, or CSIndexErrorDomain's
// CSIndexErrorCodeIndexUnavailableError when the store could not be written.
//
// The platform* queries are the system's side, for tests, benchmarks and the
// app host: they answer everything handed over before them (what is still
// pending is stored first). Thread-safe.
class CSSearchableIndex : public NSObject {
public:
    using Completion = std::function<void(const std::shared_ptr<NSError>& error)>;

    CSSearchableIndex();
    // Stores what is still pending before it returns (the system keeps what
    // it was handed).
    ~CSSearchableIndex() override;

    static std::shared_ptr<CSSearchableIndex> defaultSearchableIndex();
    static bool isIndexingAvailable() { return true; }

    void indexSearchableItems(const std::vector<std::shared_ptr<CSSearchableItem>>& items,
                              Completion completion = nullptr);
    void deleteSearchableItemsWithIdentifiers(const std::vector<std::string>& identifiers,
                                              Completion completion = nullptr);
    void deleteSearchableItemsWithDomainIdentifiers(const std::vector<std::string>& domainIdentifiers,
                                                    Completion completion = nullptr);
    void deleteAllSearchableItemsWithCompletionHandler(Completion completion = nullptr);

    // The system's side: what the index holds (copies), by identifier order
    // (byte order of the identifiers' UTF-8).
    std::vector<std::shared_ptr<CSSearchableItem>> platformItems() const;
    std::shared_ptr<CSSearchableItem> platformItemWithIdentifier(const std::string& identifier) const;
    std::vector<std::shared_ptr<CSSearchableItem>> platformItemsInDomain(const std::string& domainIdentifier) const;
    std::size_t platformItemCount() const;
    // The file the index lives in, and the former format's file.
    static std::string platformIndexPath();
    static std::string platformFormerIndexPath();
    // Transactions the index has committed on its store (one per turn of its
    // queue that changed something, and one for reading a former file).
    std::size_t platformStoreWrites() const;
    // A busy system: while suspended the index's queue stores nothing (calls
    // still hand over and return; the platform* queries still store what is
    // pending first). Resuming stores everything pending in one turn.
    void platformSetStoringSuspended(bool suspended);

    struct Store;

private:
    std::shared_ptr<Store> store_;
};
