/*
 * Collects index changes in memory and writes them in batches to an SQLite table that holds each
 * item as JSON text. A public change call wraps its arguments in a Change for handOver, which
 * schedules a turn on the serial queue; that turn swaps out the pending list, applies it in one
 * transaction and dispatches the completions. Queries go through Store::read, which first does the
 * same storing on the calling thread and then runs a SELECT. storeMutex guards the connection and
 * pendingMutex the pending list; where both are held, storeMutex is taken first.
 */
#include "Platform/CoreSpotlight/CSSearchableIndex.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSThread.h"

namespace {
// The JSON kept in the item column; searchableIndexItemFromJson reads the same keys back. The
// attribute set is dereferenced, so it must not be null; the CSSearchableItem constructor puts in
// a default one when given none.
Json searchableIndexItemJson(const CSSearchableItem& item) {
    Json value = {{"uniqueIdentifier", item.uniqueIdentifier}, {"attributeSet", item.attributeSet->jsonValue()}};
    if (item.domainIdentifier) value["domainIdentifier"] = *item.domainIdentifier;
    if (item.expirationDate) value["expirationDate"] = *item.expirationDate;
    return value;
}

// Null without a text uniqueIdentifier. Other parts are optional: one of the wrong type is left
// out and the item is still made.
std::shared_ptr<CSSearchableItem> searchableIndexItemFromJson(const Json& value) {
    if (!value.is_object() || !value.contains("uniqueIdentifier") || !value["uniqueIdentifier"].is_string())
        return nullptr;
    std::optional<std::string> domain;
    if (auto it = value.find("domainIdentifier"); it != value.end() && it->is_string()) domain = it->get<std::string>();
    // A missing or unusable attributeSet gives a null set here, which the item's constructor
    // replaces with a default one.
    auto set = CSSearchableItemAttributeSet::fromJson(value.value("attributeSet", Json()));
    auto item = std::make_shared<CSSearchableItem>(value["uniqueIdentifier"].get<std::string>(), domain, set);
    if (auto it = value.find("expirationDate"); it != value.end() && it->is_number())
        item->expirationDate = JsonNumber::real(*it);
    return item;
}

std::string searchableIndexFolder() {
    auto library = NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, true);
    std::string base = library.empty() ? NSHomeDirectory() + "/Library" : library.front();
    return base + "/PlatformSystem";
}

// One prepared statement, finalized when it goes.
class SearchableIndexStatement {
public:
    // A statement that fails to prepare stays null; run() and next() then answer false, so callers
    // see the failure at the first step and need no check of their own.
    SearchableIndexStatement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
    }
    ~SearchableIndexStatement() { sqlite3_finalize(statement_); }
    SearchableIndexStatement(const SearchableIndexStatement&) = delete;
    SearchableIndexStatement& operator=(const SearchableIndexStatement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    // Binds the texts to ?1, ?2, … (a null optional as NULL).
    SearchableIndexStatement& bind(std::initializer_list<std::optional<std::string_view>> values) {
        if (!statement_) return *this;
        // One statement serves many rows. SQLite refuses new bindings on a statement that has been
        // stepped and not reset, and clearing keeps a value of the former row from staying bound.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        int position = 1;
        for (const auto& value : values) {
            if (value)
                sqlite3_bind_text(statement_, position, value->data(), static_cast<int>(value->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement_, position);
            ++position;
        }
        return *this;
    }
    // Runs a statement that answers no rows; true when it ran.
    bool run() { return statement_ && sqlite3_step(statement_) == SQLITE_DONE; }
    // The next row; false at the end (or on an error).
    bool next() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
    // The pointer is fetched before the byte count, the order SQLite asks for, since fetching the
    // text may convert the value. The explicit length keeps texts with embedded zero bytes whole.
    // NULL reads as an empty string.
    std::string text(int column) const {
        const auto* bytes = sqlite3_column_text(statement_, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }
    long long integer(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// A domain covers itself and its subdomains: "a.b" covers "a.b" and "a.b.c",
// not "a.bc". The subdomains of "a.b" are the texts from "a.b." up to (not
// including) "a.b/" in byte order ('/' follows '.').
constexpr const char* kDomainCondition = "(domain = ?1 OR (domain >= ?2 AND domain < ?3))";

// Lower bound (included) of the subdomain range: "a.b" gives "a.b.", so "a.b.c" is at or above it,
// while "a.b-c" is below because '-' sorts before '.'.
std::string searchableIndexSubdomainsFrom(const std::string& domain) {
    return domain + ".";
}
// Upper bound (excluded): "a.b" gives "a.b/", so "a.b.c" is below it, while "a.bc" is above
// because 'c' sorts after '/'. Comparing ranges instead of using LIKE means that '%' and '_' in a
// domain need no escaping, and the domain index can serve the search.
std::string searchableIndexSubdomainsTo(const std::string& domain) {
    return domain + "/";
}
}  // namespace

// What the app handed over, and the store it goes into. The hand-off side
// (pending, drainQueued) and the store side (the connection) have a mutex
// each, so a call never waits for a write.
struct CSSearchableIndex::Store : std::enable_shared_from_this<CSSearchableIndex::Store> {
    // One table row to be. The identifier and domain are repeated outside the JSON because they
    // fill columns of their own, which deletions and queries search.
    struct Row {
        std::string identifier;
        std::optional<std::string> domain;
        Json entry;
    };
    // One public call. Index uses rows, the two named deletions use names, and DeleteAll uses
    // neither. The public methods fill it by position, so the order of the fields matters.
    struct Change {
        enum class Kind { Index, DeleteIdentifiers, DeleteDomains, DeleteAll } kind;
        std::vector<Row> rows;
        std::vector<std::string> names;  // identifiers or domains
        Completion completion;
    };

    Store() : queue(dispatch_queue_create("platform.corespotlight.index", DISPATCH_QUEUE_SERIAL)) {}
    ~Store() {
        if (db) sqlite3_close_v2(db);
    }

    // Appends the change and asks for a turn unless one is already on its way. Three calls in one
    // main-queue turn append three changes, but the first alone sets drainQueued and dispatches.
    // It does not touch storeMutex, so a running write does not hold up the caller.
    void handOver(Change change) {
        bool queueDrain = false;
        {
            std::lock_guard lock(pendingMutex);
            pending.push_back(std::move(change));
            // The order of the tests matters: while suspended the exchange is not reached, so
            // drainQueued stays as it was and setSuspended(false) can still ask for the turn.
            queueDrain = !suspended && !std::exchange(drainQueued, true);
        }
        if (!queueDrain) return;
        // From the main thread the turn waits for the end of the caller's
        // main-queue turn: what one turn hands over (a page's articles, one
        // call each) is written together.
        if (NSThread::isMainThread())
            dispatch_async(dispatch_get_main_queue(), [store = shared_from_this()] { store->queueStoring(); });
        else
            queueStoring();
    }

    // The block holds a shared pointer, so the Store outlives its index until the queued turn has
    // run.
    void queueStoring() {
        dispatch_async(queue, [store = shared_from_this()] { store->storePending(); });
    }

    void setSuspended(bool suspend) {
        bool queueDrain = false;
        {
            std::lock_guard lock(pendingMutex);
            suspended = suspend;
            // Resuming asks for a turn just when changes wait and none is queued; otherwise a
            // second, empty turn would follow.
            queueDrain = !suspended && !pending.empty() && !std::exchange(drainQueued, true);
        }
        if (queueDrain) queueStoring();
    }

    void storePending() {
        std::lock_guard lock(storeMutex);
        storePendingLocked();
    }

    // For the index's destructor. A turn still queued at that point later finds the pending list
    // empty and returns before it would open the store again.
    void storePendingAndClose() {
        std::lock_guard lock(storeMutex);
        storePendingLocked();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Everything handed over so far, in one transaction; then the
    // completions. Call with storeMutex held.
    void storePendingLocked() {
        std::vector<Change> batch;
        {
            std::lock_guard lock(pendingMutex);
            // The list is emptied and the flag cleared under one lock. A change that arrives later
            // therefore finds drainQueued false and asks for a new turn, so it cannot be stranded
            // between two turns.
            batch.swap(pending);
            drainQueued = false;
        }
        // Happens when a query has already stored what a queued turn was meant to write. Returning
        // here also keeps such a turn from opening the store.
        if (batch.empty()) return;
        auto error = apply(batch);
        // The batch stands or falls as one, so each completion gets the same error, or null. The
        // handlers are dispatched rather than called because storeMutex is held here: a handler
        // that queried the index on this thread would deadlock.
        for (auto& change : batch) {
            if (!change.completion) continue;
            dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                           [completion = std::move(change.completion), error] { completion(error); });
        }
    }

    enum class Opened { Yes, NotNeeded, Failed };

    // Opens the store (making its file when create is true or a former
    // file is to be read). A file that is not an index is replaced.
    Opened open(bool create) {
        if (db) return Opened::Yes;
        auto manager = NSFileManager::defaultManager();
        const std::string path = platformIndexPath(), former = platformFormerIndexPath();
        const bool formerExists = manager->fileExistsAtPath(former);
        // A query or deletion on an index that has no file ends here, before the folder and the
        // file are made.
        if (!create && !formerExists && !manager->fileExistsAtPath(path)) return Opened::NotNeeded;
        manager->createDirectoryAtPath(searchableIndexFolder(), true);
        // The same setting the app's database layer makes, before SQLite
        // starts, whichever opens a file first (no memory statistics: they
        // cost a global mutex on every allocation).
        static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
        (void)configured;
        // Two attempts at most: if the first finds a file that is not a usable database, it
        // removes it and the second starts with a new one. If that fails as well, db stays null
        // and the result is Failed.
        for (int attempt = 0; attempt < 2 && !db; ++attempt) {
            sqlite3* handle = nullptr;
            int rc = sqlite3_open_v2(path.c_str(), &handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
            // Reading the schema tells a file that is not a database; it also
            // lets the journal mode below see a file already in WAL mode.
            if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(handle, 5000);
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) {
                db = handle;
                break;
            }
            // SQLite usually hands out a handle even when opening fails, so it has to be closed on
            // this path too; closing a null one does nothing.
            sqlite3_close_v2(handle);
            // Just these two codes say that the content itself is unusable. Other errors, such as
            // a locked or unwritable file, must not lead to the removal below, which would throw
            // away a good index.
            if (rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT) return Opened::Failed;
            // Not an index (or a broken one): it counts as empty and is made anew.
            for (const char* suffix : {"", "-wal", "-shm"}) manager->removeItemAtPath(path + suffix);
        }
        if (!db) return Opened::Failed;
        const bool made =
            execute("PRAGMA synchronous = NORMAL") &&
            execute(
                "CREATE TABLE IF NOT EXISTS items (identifier TEXT NOT NULL UNIQUE, domain TEXT, item TEXT NOT "
                "NULL)") &&
            execute("CREATE INDEX IF NOT EXISTS items_by_domain ON items (domain)");
        // Without its table the connection is of no use. Resetting db makes the next call try the
        // whole opening again instead of answering Yes at the top.
        if (!made) {
            sqlite3_close_v2(db);
            db = nullptr;
            return Opened::Failed;
        }
        // Runs once the table exists and before the caller applies its batch, so in this opening
        // the handed-over changes land on top of the former items: a deletion in the batch also
        // removes an item that came from the former file.
        if (formerExists) readFormerFile(former);
        return Opened::Yes;
    }

    // The former format, {"items": [item, …]}, read into the store once;
    // the file goes once its items are stored (an unreadable one at once).
    void readFormerFile(const std::string& former) {
        auto data = dataWithContentsOfFile(former);
        // Missing or unparsable data becomes a JSON null, which fails the object test below, so
        // the file is removed without a transaction.
        Json stored = data ? NSJSONSerialization::JSONObjectWithData(*data).value_or(nullptr) : Json();
        if (stored.is_object() && stored.contains("items") && stored["items"].is_array()) {
            if (!execute("BEGIN IMMEDIATE")) return;
            SearchableIndexStatement insert(
                db, "INSERT OR REPLACE INTO items (identifier, domain, item) VALUES (?1, ?2, ?3)");
            bool ok = static_cast<bool>(insert);
            for (const auto& entry : stored["items"]) {
                auto item = searchableIndexItemFromJson(entry);
                // Entries without a usable identifier are skipped and do not fail the import.
                // After a failed insert the rest are passed over, and the transaction is rolled
                // back.
                if (!item || !ok) continue;
                const std::string text = entry.dump();
                ok = insert.bind({item->uniqueIdentifier, item->domainIdentifier, text}).run();
            }
            if (!ok || !execute("COMMIT")) {
                execute("ROLLBACK");
                return;  // kept for the next opening
            }
            ++writes;
        }
        // The file is removed after the commit, so a crash between the two steps loses no item:
        // the next opening reads the file again, and INSERT OR REPLACE makes no duplicates.
        NSFileManager::defaultManager()->removeItemAtPath(former);
    }

    bool execute(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    std::shared_ptr<NSError> failure() const {
        // db is null when opening failed, and then there is no connection to ask for a message.
        Json info = {{NSLocalizedDescriptionKey, db ? sqlite3_errmsg(db) : "The index's store cannot be opened"},
                     {NSFilePathErrorKey, platformIndexPath()}};
        return NSError::errorWithDomain(CSIndexErrorDomain, CSIndexErrorCodeIndexUnavailableError, info);
    }

    // Null means success, including the case where there was nothing to delete from. On an error
    // the transaction is rolled back, so no part of the batch remains, and the changes are not put
    // back into pending.
    std::shared_ptr<NSError> apply(const std::vector<Change>& batch) {
        // Deletions alone need no store when there is none: a first
        // launch's clearing makes no file and no folder.
        const bool adds = std::any_of(batch.begin(), batch.end(),
                                      [](const Change& change) { return change.kind == Change::Kind::Index; });
        switch (open(adds)) {
            case Opened::NotNeeded:
                return nullptr;
            case Opened::Failed:
                return failure();
            case Opened::Yes:
                break;
        }
        // IMMEDIATE takes the write lock at the start, so a busy store fails here, before a row is
        // touched, rather than in the middle of the batch.
        if (!execute("BEGIN IMMEDIATE")) return failure();
        const auto changesBefore = sqlite3_total_changes64(db);
        bool ran = true;
        {
            SearchableIndexStatement upsert(
                db, "INSERT OR REPLACE INTO items (identifier, domain, item) VALUES (?1, ?2, ?3)");
            SearchableIndexStatement deleteIdentifier(db, "DELETE FROM items WHERE identifier = ?1");
            // The joined SQL text is a temporary that lives until the constructor returns, which
            // is long enough because the statement is prepared there.
            SearchableIndexStatement deleteDomain(db,
                                                  (std::string("DELETE FROM items WHERE ") + kDomainCondition).c_str());
            SearchableIndexStatement deleteAll(db, "DELETE FROM items");
            // Changes run in call order, which decides the result: indexing "x" and then deleting
            // "x" leaves no row, the other way round leaves one. After the first failure ran stays
            // false and the remaining statements are skipped.
            for (const auto& change : batch) {
                switch (change.kind) {
                    case Change::Kind::Index:
                        for (const auto& row : change.rows) {
                            const std::string text = row.entry.dump();
                            ran = ran && upsert.bind({row.identifier, row.domain, text}).run();
                        }
                        break;
                    case Change::Kind::DeleteIdentifiers:
                        for (const auto& name : change.names) ran = ran && deleteIdentifier.bind({name}).run();
                        break;
                    case Change::Kind::DeleteDomains:
                        for (const auto& name : change.names) {
                            const std::string from = searchableIndexSubdomainsFrom(name),
                                              to = searchableIndexSubdomainsTo(name);
                            ran = ran && deleteDomain.bind({name, from, to}).run();
                        }
                        break;
                    case Change::Kind::DeleteAll:
                        ran = ran && deleteAll.bind({}).run();
                        break;
                }
            }
        }
        if (!ran) {
            // The error is built before the rollback, which would replace the connection's message
            // with its own outcome.
            auto error = failure();
            execute("ROLLBACK");
            return error;
        }
        // Deleting an identifier that is not stored changes no row, so such a batch commits
        // without counting as a write.
        const bool changed = sqlite3_total_changes64(db) != changesBefore;
        if (!execute("COMMIT")) {
            auto error = failure();
            execute("ROLLBACK");
            return error;
        }
        if (changed) ++writes;
        return nullptr;
    }

    // Runs read on the store once everything handed over is stored; nothing
    // when there is no store.
    template <typename Read>
    void read(Read&& read) {
        // Held through the callback, so no other write comes between storing the pending changes
        // and reading them. The callback must not call back into the store, as the mutex is not
        // recursive.
        std::lock_guard lock(storeMutex);
        storePendingLocked();
        if (open(false) == Opened::Yes) read(db);
    }

    dispatch_queue_t queue;
    // Guards pending, drainQueued and suspended. It is held just long enough to change them, never
    // during SQLite work.
    std::mutex pendingMutex;
    std::vector<Change> pending;
    bool drainQueued = false;
    bool suspended = false;

    // Guards db and writes. The connection is opened with NOMUTEX, so SQLite does no locking of
    // its own for it, and its use from queue turns and querying threads relies on this mutex.
    std::mutex storeMutex;
    sqlite3* db = nullptr;
    std::size_t writes = 0;
};

CSSearchableIndex::CSSearchableIndex() : store_(std::make_shared<Store>()) {}

CSSearchableIndex::~CSSearchableIndex() {
    store_->storePendingAndClose();
}

std::shared_ptr<CSSearchableIndex> CSSearchableIndex::defaultSearchableIndex() {
    static auto index = std::make_shared<CSSearchableIndex>();
    return index;
}

std::string CSSearchableIndex::platformIndexPath() {
    return searchableIndexFolder() + "/SearchableIndex.sqlite";
}

std::string CSSearchableIndex::platformFormerIndexPath() {
    return searchableIndexFolder() + "/SearchableIndex.json";
}

void CSSearchableIndex::indexSearchableItems(const std::vector<std::shared_ptr<CSSearchableItem>>& items,
                                             Completion completion) {
    Store::Change change{Store::Change::Kind::Index, {}, {}, std::move(completion)};
    change.rows.reserve(items.size());
    // Items become JSON here, on the calling thread, so later edits to them do not reach the
    // index. Null items are skipped. An empty list is still handed over, so its completion runs.
    for (const auto& item : items)
        if (item)
            change.rows.push_back({item->uniqueIdentifier, item->domainIdentifier, searchableIndexItemJson(*item)});
    store_->handOver(std::move(change));
}

void CSSearchableIndex::deleteSearchableItemsWithIdentifiers(const std::vector<std::string>& identifiers,
                                                             Completion completion) {
    store_->handOver({Store::Change::Kind::DeleteIdentifiers, {}, identifiers, std::move(completion)});
}

void CSSearchableIndex::deleteSearchableItemsWithDomainIdentifiers(const std::vector<std::string>& domainIdentifiers,
                                                                   Completion completion) {
    store_->handOver({Store::Change::Kind::DeleteDomains, {}, domainIdentifiers, std::move(completion)});
}

void CSSearchableIndex::deleteAllSearchableItemsWithCompletionHandler(Completion completion) {
    store_->handOver({Store::Change::Kind::DeleteAll, {}, {}, std::move(completion)});
}

namespace {
// Steps through the result and rebuilds an item from each row's JSON, in the order of the query. A
// row whose text does not parse into an item is left out.
std::vector<std::shared_ptr<CSSearchableItem>> searchableIndexItemsOf(SearchableIndexStatement& select) {
    std::vector<std::shared_ptr<CSSearchableItem>> list;
    while (select.next()) {
        const std::string text = select.text(0);
        if (auto item = searchableIndexItemFromJson(NSJSONSerialization::JSONObjectWithData(text).value_or(nullptr)))
            list.push_back(item);
    }
    return list;
}
}  // namespace

std::vector<std::shared_ptr<CSSearchableItem>> CSSearchableIndex::platformItems() const {
    std::vector<std::shared_ptr<CSSearchableItem>> list;
    store_->read([&](sqlite3* db) {
        SearchableIndexStatement select(db, "SELECT item FROM items ORDER BY identifier");
        list = searchableIndexItemsOf(select);
    });
    return list;
}

std::shared_ptr<CSSearchableItem> CSSearchableIndex::platformItemWithIdentifier(const std::string& identifier) const {
    std::shared_ptr<CSSearchableItem> found;
    store_->read([&](sqlite3* db) {
        SearchableIndexStatement select(db, "SELECT item FROM items WHERE identifier = ?1");
        select.bind({identifier});
        auto list = searchableIndexItemsOf(select);
        // The identifier column is UNIQUE, so there is at most one row; without one the result
        // stays null.
        if (!list.empty()) found = list.front();
    });
    return found;
}

std::vector<std::shared_ptr<CSSearchableItem>> CSSearchableIndex::platformItemsInDomain(
    const std::string& domainIdentifier) const {
    std::vector<std::shared_ptr<CSSearchableItem>> list;
    store_->read([&](sqlite3* db) {
        SearchableIndexStatement select(
            db, (std::string("SELECT item FROM items WHERE ") + kDomainCondition + " ORDER BY identifier").c_str());
        const std::string from = searchableIndexSubdomainsFrom(domainIdentifier),
                          to = searchableIndexSubdomainsTo(domainIdentifier);
        select.bind({domainIdentifier, from, to});
        list = searchableIndexItemsOf(select);
    });
    return list;
}

// Counts rows without parsing them, which is cheaper than taking the size of platformItems().
std::size_t CSSearchableIndex::platformItemCount() const {
    std::size_t count = 0;
    store_->read([&](sqlite3* db) {
        SearchableIndexStatement select(db, "SELECT count(*) FROM items");
        if (select.next()) count = static_cast<std::size_t>(select.integer(0));
    });
    return count;
}

std::size_t CSSearchableIndex::platformStoreWrites() const {
    // Goes past Store::read on purpose: asking for the count neither stores pending changes nor
    // opens the store, so it does not alter what it measures. It may wait for a write under way.
    std::lock_guard lock(store_->storeMutex);
    return store_->writes;
}

void CSSearchableIndex::platformSetStoringSuspended(bool suspended) {
    store_->setSuspended(suspended);
}
