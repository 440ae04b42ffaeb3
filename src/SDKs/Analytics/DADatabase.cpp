/*
 * Keeps analytics records in SQLite from the moment they are stored until they are uploaded. A
 * record starts without a batch; saveMetricsWithJsonString() creates a header and yields its id,
 * markEventsForUpload() ties the waiting records to that id, jsonStringForUploading() builds the
 * text, and deleteUploadedData() clears the batches afterwards. sharedDatabase() publishes an
 * instance only once createDatabase() has succeeded, setting a damaged file aside if needed.
 * Counters, the pending close line and flags share the single row of the information table, which
 * is why its updates carry no WHERE.
 */
#include "SDKs/Analytics/DADatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <mutex>

#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

// Guards only the shared pointer, not the work done through the store it points to.
std::mutex gDADatabaseMutex;
// Never destroyed: worker threads may still reach the shared instance while
// the process exits.
std::shared_ptr<DADatabase>& gDADatabaseShared() {
    static auto* shared = new std::shared_ptr<DADatabase>();
    return *shared;
}

// Tells a file whose content is unusable from one that merely could not be opened now; only the
// former may be moved aside.
bool daDatabaseIsDamagedCode(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

}  // namespace

std::shared_ptr<DADatabase> DADatabase::sharedDatabase() {
    std::lock_guard<std::mutex> lock(gDADatabaseMutex);
    if (!gDADatabaseShared()) {
        auto store = std::make_shared<DADatabase>(databaseFilePath());
        // A store that fails to open is dropped here, leaving the shared pointer empty so that the
        // next call starts over.
        if (store->createDatabase()) gDADatabaseShared() = std::move(store);
    }
    return gDADatabaseShared();
}

void DADatabase::selfDestroy() {
    std::lock_guard<std::mutex> lock(gDADatabaseMutex);
    // The path is copied before the reset, which may destroy the store. The connection closes when
    // the last holder lets go of its pointer.
    const std::string path = gDADatabaseShared() ? gDADatabaseShared()->path() : databaseFilePath();
    gDADatabaseShared().reset();
    NSFileManager::defaultManager()->removeItemAtPath(path);
}

std::string DADatabase::databaseFilePath() {
    const auto folders = NSSearchPathForDirectoriesInDomains(NSDocumentationDirectory, NSUserDomainMask, true);
    const std::string folder = folders.empty() ? NSHomeDirectory() : folders.front();
    auto files = NSFileManager::defaultManager();
    if (!files->fileExistsAtPath(folder)) files->createDirectoryAtPath(folder, true);
    return folder + "/gaugewell.sqlite";
}

DADatabase::DADatabase(std::string path) : path_(std::move(path)) {}

DADatabase::~DADatabase() {
    // db_ is empty when opening failed or was never tried.
    if (db_) db_->close();
}

bool DADatabase::isOpen() const {
    return db_ && db_->isOpen();
}

// On failure db_ stays set, so that the caller can still read the error code; the caller then has
// to close and reset it.
bool DADatabase::openConnection() {
    db_ = Database::databaseWithPath(path_);
    if (!db_->open()) return false;
    // SQLite reads the file lazily, so damage may first show in these statements rather than in
    // open(). auto_vacuum has to be set before the first table exists, and it makes the file
    // shrink when a commit frees pages, which dropOldestRecordsToFit() depends on. foreign_keys
    // applies to this connection only.
    if (!db_->executeUpdate("PRAGMA auto_vacuum = FULL;") || !db_->executeUpdate("PRAGMA foreign_keys = ON;")) {
        return false;
    }
    db_->setBusyTimeout(30);
    return true;
}

// Opens the file, retries once with a fresh one if the old is damaged, then makes or upgrades the
// tables. Each failing path leaves db_ empty, and the other methods take that as closed.
bool DADatabase::createDatabase() {
    if (!openConnection()) {
        // Read before close(), as the code belongs to the connection about to go away.
        const int code = db_->lastErrorCode();
        db_->close();
        db_.reset();
        // A busy or locked file belongs to someone else right now: it keeps
        // its records and the store stays closed until the next attempt.
        if (!daDatabaseIsDamagedCode(code)) return false;
        // The seconds in the name keep files set aside at different times apart, as in
        // "gaugewell.sqlite.damaged-1700000000".
        const std::string aside = path_ + ".damaged-" + std::to_string(std::llround(PlatformClock::wallTime()));
        auto files = NSFileManager::defaultManager();
        if (!files->moveItemAtPath(path_, aside)) return false;
        // A journal left under the old name could be taken by SQLite as belonging to the fresh
        // file and be rolled back into it.
        files->removeItemAtPath(path_ + "-journal");
        setAsideFile_ = aside;
        if (!openConnection()) {
            db_->close();
            db_.reset();
            return false;
        }
    }
    // A new file is made without syncs: the first event's commit syncs it.
    // Lost to a power loss before that, it is made again (a blank file is
    // set aside as damaged above).
    if (!db_->makeSchema(Database::Synchronous::Full, [this](bool) { return createOrUpgradeTables(); })) {
        db_->close();
        db_.reset();
        return false;
    }
    return true;
}

// Stops at the first failing statement and undoes the earlier ones. It uses a plain BEGIN, which
// SQLite refuses inside an open transaction, so unlike the savepoint methods it cannot be nested.
bool DADatabase::runInTransaction(std::initializer_list<std::string_view> statements) {
    if (!db_->executeUpdate("BEGIN")) return false;
    for (const auto statement : statements) {
        if (!db_->executeUpdate(statement)) {
            db_->executeUpdate("ROLLBACK");
            return false;
        }
    }
    return db_->executeUpdate("COMMIT");
}

// Climbs one version at a time and rereads the version after each step. A new file goes 0, 1, 2; a
// version 1 file enters at the second step; a version 2 file skips both. The transactions' results
// are not needed, because a failed step leaves the version below 2 and the last line answers
// false.
bool DADatabase::createOrUpgradeTables() {
    if (schemaVersion() == 0) {
        runInTransaction({
            "CREATE TABLE head_metrics (metrics_id INTEGER PRIMARY KEY AUTOINCREMENT, upload_num INTEGER, json_str "
            "TEXT)",
            "CREATE TABLE events (event_id INTEGER PRIMARY KEY AUTOINCREMENT, metrics_id INTEGER, json_str TEXT NOT "
            "NULL)",
            "CREATE TABLE information (scheme_version INTEGER PRIMARY KEY, last_upload_num INTEGER, last_session_num "
            "INTEGER, last_session_start INTEGER, last_close_event_id INTEGER, last_close_event_json TEXT, app_key "
            "CHAR(64), opt_out BOOLEAN)",
            "INSERT INTO information (scheme_version, last_upload_num, last_session_num, opt_out) values (1, 0, 0, 0)",
        });
    }
    if (schemaVersion() <= 1) {
        runInTransaction({
            "ALTER TABLE information ADD activated BOOLEAN",
            "UPDATE information set activated = 0",
            "UPDATE information set scheme_version = 2",
        });
    }
    return schemaVersion() >= 2;
}

bool DADatabase::beginTransaction(std::string_view name) {
    return db_ && db_->beginSavepoint(name);
}

bool DADatabase::releaseTransaction(std::string_view name) {
    return db_ && db_->releaseSavepoint(name);
}

bool DADatabase::rollbackTransaction(std::string_view name) {
    return db_ && db_->rollbackSavepoint(name);
}

// Answers 0 when the information table does not exist yet, which createOrUpgradeTables() takes as
// a new file.
int DADatabase::schemaVersion() {
    if (!db_) return 0;
    auto rs = db_->executeQuery("SELECT MAX(scheme_version) FROM information;");
    if (!rs || !rs->next()) return 0;
    return rs->intForColumn(0);
}

std::optional<std::string> DADatabase::appKey() {
    if (!db_) return std::nullopt;
    auto rs = db_->executeQuery("SELECT app_key FROM information");
    if (!rs || !rs->next()) return std::nullopt;
    return rs->stringForColumn(0);
}

bool DADatabase::setAppKey(const std::string& appKey) {
    return db_ && db_->executeUpdate("UPDATE information SET app_key = ?", {appKey});
}

// Adds one and reads the result back inside one savepoint, so the number handed out is the number
// stored: 4 becomes 5 and *number receives 5. On failure the addition is rolled back and *number
// is left untouched.
bool DADatabase::incrementCounter(std::string_view savepoint, std::string_view update, std::string_view select,
                                  std::int64_t* number) {
    if (!db_ || !db_->beginSavepoint(savepoint)) return false;
    if (db_->executeUpdate(update)) {
        auto rs = db_->executeQuery(select);
        if (rs && rs->next()) {
            const std::int64_t value = rs->intForColumn(0);
            // Ends the query before the release, so that no open read outlives the savepoint.
            rs->close();
            if (db_->releaseSavepoint(savepoint)) {
                if (number) *number = value;
                return true;
            }
        }
    }
    db_->rollbackSavepoint(savepoint);
    return false;
}

bool DADatabase::incrementSessionNumberByOneAsNewSessionNumber(std::int64_t* number) {
    return incrementCounter("increase_session_number",
                            "UPDATE information SET last_session_num = (last_session_num + 1)",
                            "SELECT last_session_num FROM information", number);
}

bool DADatabase::incrementUploadNumberByOneAsNewUploadNumber(std::int64_t* number) {
    return incrementCounter("increase_upload_number", "UPDATE information SET last_upload_num = (last_upload_num + 1)",
                            "SELECT last_upload_num FROM information", number);
}

double DADatabase::lastSessionStartTimestamp() {
    if (!db_) return 0;
    // The column is declared INTEGER, but SQLite keeps a fractional value there as a real number,
    // hence the read as double.
    auto rs = db_->executeQuery("SELECT last_session_start FROM information");
    if (!rs || !rs->next()) return 0;
    return rs->doubleForColumn(0);
}

bool DADatabase::setLastSessionStartTimestamp(double timestamp) {
    return db_ && db_->executeUpdate("UPDATE information SET last_session_start = ?", {timestamp});
}

bool DADatabase::queueCloseEvent(const std::optional<std::string>& line) {
    if (!db_) return false;
    // Binding nullptr stores NULL, which clears the pending line.
    return line ? db_->executeUpdate("UPDATE information SET last_close_event_json = ?", {*line})
                : db_->executeUpdate("UPDATE information SET last_close_event_json = ?", {nullptr});
}

std::optional<std::string> DADatabase::dequeueCloseEvent() {
    if (!db_) return std::nullopt;
    std::optional<std::string> line;
    // The result lives only inside this if, so the query has ended before the update below touches
    // the same row.
    if (auto rs = db_->executeQuery("SELECT last_close_event_json FROM information"); rs && rs->next()) {
        line = rs->stringForColumn(0);
    }
    queueCloseEvent(std::nullopt);
    return line;
}

// metrics_id is left out and therefore NULL, which marks the record as waiting for a batch.
bool DADatabase::saveEventWithJsonString(const std::string& line) {
    return db_ && db_->executeUpdate("INSERT INTO events (json_str) VALUES (?)", {line});
}

bool DADatabase::saveMetricsWithJsonString(const std::string& line, std::int64_t uploadNumber,
                                           std::int64_t* metricsId) {
    if (!db_ || !db_->executeUpdate("INSERT into head_metrics (upload_num, json_str) VALUES (?, ?)",
                                    {static_cast<long long>(uploadNumber), line})) {
        return false;
    }
    // metrics_id is the table's integer primary key and thus its row id. It has to be read before
    // another insert on this connection replaces it.
    if (metricsId) *metricsId = db_->lastInsertRowId();
    return true;
}

// Answers 0 for a failed query as well as for an empty table, so a caller cannot tell the two
// apart.
std::int64_t DADatabase::count(std::string_view sql) {
    if (!db_) return 0;
    auto rs = db_->executeQuery(sql);
    if (!rs || !rs->next()) return 0;
    return rs->int64ForColumn(0);
}

std::int64_t DADatabase::metricsCount() {
    return count("SELECT count(*) FROM head_metrics;");
}

// Touches only waiting records, so those of an earlier batch not yet deleted keep their id. The
// header has to be saved first, since that yields the id.
bool DADatabase::markEventsForUpload(std::int64_t metricsId) {
    return db_ && db_->executeUpdate("UPDATE events SET metrics_id = ? WHERE metrics_id IS NULL",
                                     {static_cast<long long>(metricsId)});
}

std::int64_t DADatabase::eventCount() {
    return count("SELECT count(*) FROM events;");
}

std::int64_t DADatabase::unmarkEventCount() {
    return count("SELECT count(*) FROM events WHERE metrics_id is NULL");
}

std::string DADatabase::jsonStringForUploading() {
    if (!db_) return {};
    // Headers (kind 0) before their batch's records (kind 1), records in the
    // order they were stored. Unmarked records belong to no batch yet.
    auto rs = db_->executeQuery(
        "SELECT * FROM (   SELECT h.json_str As 'json', h.metrics_id as 'id', 0, 0 FROM head_metrics h  UNION ALL   "
        "SELECT e.json_str as 'json', e.metrics_id as 'id', 1, e.event_id FROM events e WHERE e.metrics_id IS NOT "
        "NULL) ORDER BY 2, 3, 4");
    if (!rs) return {};
    std::string text;
    while (rs->next()) {
        // Nothing is put between the lines, so each stored line has to bring its own line end if
        // one is wanted.
        if (auto line = rs->stringForColumn(0)) text += *line;
    }
    // The loop ends the same way on an error as at the last row; this check discards a text that
    // would be incomplete.
    if (db_->hadError()) return {};
    return text;
}

bool DADatabase::deleteUploadedData() {
    if (!db_ || !db_->beginSavepoint("delete_upload_data")) return false;
    // Records stored after the marking still have a NULL metrics_id and stay for the next batch. A
    // failure anywhere in the chain, the release included, leads to the rollback.
    if (db_->executeUpdate("DELETE FROM events WHERE metrics_id IS NOT NULL") &&
        db_->executeUpdate("DELETE FROM head_metrics") && db_->releaseSavepoint("delete_upload_data")) {
        return true;
    }
    db_->rollbackSavepoint("delete_upload_data");
    return false;
}

// The opt_out column and the schema version stay as well. Row ids are not restarted: AUTOINCREMENT
// goes on counting after a DELETE.
bool DADatabase::resetDatabase() {
    if (!db_ || !db_->beginSavepoint("reset_database")) return false;
    if (db_->executeUpdate("DELETE FROM events") && db_->executeUpdate("DELETE FROM head_metrics") &&
        db_->executeUpdate("UPDATE information SET last_upload_num = 0, last_session_num = 0, last_session_start = 0, "
                           "last_close_event_id = 0, last_close_event_json = null") &&
        db_->releaseSavepoint("reset_database")) {
        return true;
    }
    db_->rollbackSavepoint("reset_database");
    return false;
}

// Taken from the file rather than from a table, so a store that was made afresh reports its new
// file's time.
double DADatabase::persistedTimestamp() {
    const auto attributes = NSFileManager::defaultManager()->attributesOfItemAtPath(path_);
    return attributes ? attributes->creationDate : 0;
}

std::uint64_t DADatabase::databaseSize() {
    const auto attributes = NSFileManager::defaultManager()->attributesOfItemAtPath(path_);
    return attributes ? attributes->fileSize : 0;
}

bool DADatabase::markAppAsActivated() {
    return db_ && db_->executeUpdate("UPDATE information SET activated = 1");
}

bool DADatabase::hasAppActivated() {
    if (!db_) return false;
    auto rs = db_->executeQuery("SELECT activated FROM information;");
    // A NULL flag counts as not activated.
    return rs && rs->next() && !rs->columnIsNull(0) && rs->int64ForColumn(0) == 1;
}

// Deletes in passes and measures the file again after each. The file shrinks only when a deletion
// is committed, so this must be called outside an open transaction; inside one the size would
// stand still while records kept going. Records already in a batch are dropped too, oldest event
// id first.
std::int64_t DADatabase::dropOldestRecordsToFit(std::uint64_t maxBytes, const std::string& spared) {
    if (!db_) return 0;
    std::int64_t dropped = 0;
    while (databaseSize() > maxBytes) {
        // Counts just the records that may be deleted. A failed query gives 0, which ends the
        // loop, and so does a store where only spared records are left, even if the file is still
        // too large.
        const std::int64_t records = spared.empty() ? eventCount() : [&] {
            auto rs = db_->executeQuery("SELECT count(*) FROM events WHERE instr(json_str, ?) = 0", {spared});
            return rs && rs->next() ? rs->int64ForColumn(0) : std::int64_t{0};
        }();
        if (records == 0) break;
        // 250 records give a batch of 25, the next pass 22 of the remaining 225. Below ten the
        // division gives 0, so the minimum of 1 keeps the loop moving.
        const std::int64_t batch = std::max<std::int64_t>(1, records / 10);
        if (!db_->beginSavepoint("drop_oldest_records")) break;
        // The second statement filters out NULL because a single NULL in a NOT IN list would keep
        // the condition from ever being true, and no header would go. A header whose records are
        // not marked yet counts as empty here, so do not call this between saving a header and
        // marking.
        const bool done =
            db_->executeUpdate(
                "DELETE FROM events WHERE event_id IN (SELECT event_id FROM events WHERE ? = '' OR "
                "instr(json_str, ?) = 0 ORDER BY event_id LIMIT ?)",
                {spared, spared, static_cast<long long>(batch)}) &&
            db_->executeUpdate(
                "DELETE FROM head_metrics WHERE metrics_id NOT IN (SELECT metrics_id FROM events WHERE metrics_id IS "
                "NOT NULL)") &&
            db_->releaseSavepoint("drop_oldest_records");
        if (!done) {
            db_->rollbackSavepoint("drop_oldest_records");
            break;
        }
        // The batch never exceeds the count taken with the same condition above, so it equals the
        // number of rows deleted.
        dropped += batch;
    }
    return dropped;
}

std::vector<std::pair<std::int64_t, std::string>> DADatabase::unmarkedRecordsContaining(const std::string& marker) {
    std::vector<std::pair<std::int64_t, std::string>> records;
    if (!db_) return records;
    // instr() compares the exact text, case included, and knows no wildcards, so a marker
    // containing % or _ needs no escaping.
    auto rs = db_->executeQuery(
        "SELECT event_id, json_str FROM events WHERE metrics_id IS NULL AND instr(json_str, ?) > 0 ORDER BY event_id",
        {marker});
    while (rs && rs->next()) records.emplace_back(rs->int64ForColumn(0), rs->stringForColumn(1).value_or(""));
    return records;
}

// Takes an event_id as returned by unmarkedRecordsContaining(); the batch header, if the record
// has one, is not touched.
bool DADatabase::deleteRecord(std::int64_t rowId) {
    return db_ && db_->executeUpdate("DELETE FROM events WHERE event_id = ?", {static_cast<long long>(rowId)});
}
