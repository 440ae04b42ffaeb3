#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class Database;

// The analytics store: one SQLite file ("gaugewell.sqlite" in the user's
// documentation folder) holding the records waiting for upload (one finished
// JSON line each, never parsed here), one header line per upload batch, the
// session and upload counters, the last session start, the pending close line
// of the current session, the application key the data belongs to and the
// campaign activation flag.
//
// Tables: head_metrics (one row per batch), events (one row per record;
// metrics_id NULL until the record is put into a batch) and information (one
// row). Schema version 1 files are carried to version 2 (the `activated`
// column) at opening, with their data.
//
// Every operation reports failure by its result (false, 0, an empty text or
// none) and never throws. Multi-statement operations run inside their own
// savepoint, so they are done whole or not at all; savepoints nest inside the
// caller's.
//
// Threads: no lock of its own; the tracker uses it from its serial queue only.
// SQLite waits at most 30 ms for a lock held by another connection.
class DADatabase : public NSObject {
public:
    // The one store, opened on first use (thread-safe). None when the file
    // cannot be opened; the next call tries again. A file that is not a
    // database (or is damaged) is moved aside to "<path>.damaged-<seconds>"
    // and a fresh store is made in its place; a busy or locked file is left
    // alone (nothing is deleted).
    static std::shared_ptr<DADatabase> sharedDatabase();
    // Deletes the file and drops the shared store; the next sharedDatabase()
    // makes a fresh one.
    static void selfDestroy();
    // "<documentation folder>/gaugewell.sqlite"; the folder is made when missing.
    static std::string databaseFilePath();

    ~DADatabase() override;

    const std::string& path() const { return path_; }
    bool isOpen() const;

    // Savepoints by name ("SAVEPOINT", "RELEASE SAVEPOINT", rollback to and release).
    bool beginTransaction(std::string_view name);
    bool releaseTransaction(std::string_view name);
    bool rollbackTransaction(std::string_view name);

    int schemaVersion();
    std::optional<std::string> appKey();
    bool setAppKey(const std::string& appKey);
    // Writes the new number into *number when it could be read.
    bool incrementSessionNumberByOneAsNewSessionNumber(std::int64_t* number);
    bool incrementUploadNumberByOneAsNewUploadNumber(std::int64_t* number);
    double lastSessionStartTimestamp();
    bool setLastSessionStartTimestamp(double timestamp);
    // Replaces the pending close line (none clears it).
    bool queueCloseEvent(const std::optional<std::string>& line);
    // The pending close line, cleared.
    std::optional<std::string> dequeueCloseEvent();
    bool saveEventWithJsonString(const std::string& line);
    // A new batch header; *metricsId receives the batch id.
    bool saveMetricsWithJsonString(const std::string& line, std::int64_t uploadNumber, std::int64_t* metricsId);
    std::int64_t metricsCount();
    // Marks every unmarked record with the batch id.
    bool markEventsForUpload(std::int64_t metricsId);
    std::int64_t eventCount();
    std::int64_t unmarkEventCount();
    // Every stored batch in ascending id: its header line, then its records in
    // the order they were stored. "" when nothing is stored or on failure.
    std::string jsonStringForUploading();
    // Deletes every marked record and every header.
    bool deleteUploadedData();
    // Deletes every record and header and zeroes the counters, the last start
    // and the pending close line; the application key and the activation
    // flag stay.
    bool resetDatabase();
    // The creation time of the file, seconds since 1970 (0 when unknown).
    double persistedTimestamp();
    // The file's size in bytes (0 when unknown).
    std::uint64_t databaseSize();
    bool markAppAsActivated();
    bool hasAppActivated();

    // Keeps the file within maxBytes: deletes the oldest records (and the
    // headers of batches left without records) until the file fits, at least
    // a tenth of the records per pass. Records whose text holds `spared` are
    // kept. Answers how many records were deleted (0 when the file already
    // fits or nothing could be deleted).
    std::int64_t dropOldestRecordsToFit(std::uint64_t maxBytes, const std::string& spared = std::string());
    // The unmarked records whose text holds `marker`: (row id, text).
    std::vector<std::pair<std::int64_t, std::string>> unmarkedRecordsContaining(const std::string& marker);
    bool deleteRecord(std::int64_t rowId);

    // The file a damaged store was moved to at the last opening, if any.
    const std::optional<std::string>& setAsideFile() const { return setAsideFile_; }

    explicit DADatabase(std::string path);

private:
    // Opens (or makes) the file and its tables; false when it stays closed.
    bool createDatabase();
    bool openConnection();
    bool createOrUpgradeTables();
    bool runInTransaction(std::initializer_list<std::string_view> statements);
    bool incrementCounter(std::string_view savepoint, std::string_view update, std::string_view select,
                          std::int64_t* number);
    std::int64_t count(std::string_view sql);

    std::shared_ptr<Database> db_;
    const std::string path_;
    std::optional<std::string> setAsideFile_;
};
