#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Support/Database/DatabaseValue.h"

struct sqlite3;
struct sqlite3_stmt;
class DatabaseResultSet;

// The error domain of the database layer; codes are SQLite's primary result
// codes (SQLITE_ERROR 1, SQLITE_READONLY 8, SQLITE_CANTOPEN 14, SQLITE_NOTADB 26, …).
inline constexpr const char* DatabaseErrorDomain = "DatabaseErrorDomain";

using DatabaseArguments = std::vector<DatabaseValue>;

// One connection to an SQLite file.
//
// - Statements take their values through "?" parameters only; the argument
//   count must match the statement's. A statement text holds one statement:
//   text after it (other than blanks and comments) is refused, never
//   silently dropped.
// - Every call records its outcome: lastErrorCode() is 0 (SQLITE_OK) after a
//   call that succeeded, else the SQLite result code with lastErrorMessage()
//   and lastError() describing it.
// - A connection is not safe for use from several threads at once; share one
//   through a DatabaseQueue.
class Database : public NSObject {
public:
    enum class OpenMode {
        ReadWriteCreate,  // the file is created when missing
        ReadWrite,        // the file must exist
        ReadOnly,         // the file must exist; every write fails with SQLITE_READONLY
        // ReadWriteCreate for a store that makes its file without syncing
        // the making (makeSchema): a file of zero bytes only (a power loss
        // kept its size but not its first pages) holds nothing, so it is
        // emptied and made anew rather than refused as not a database.
        ReadWriteCreateOverBlank,
    };
    enum class Synchronous { Normal, Full };

    // A closed connection for the file at path (":memory:" for a private
    // in-memory database). The path is a plain file path: "file:" URIs are
    // not interpreted.
    static std::shared_ptr<Database> databaseWithPath(std::string path);
    ~Database() override;

    const std::string& path() const { return path_; }

    // Opens the file and checks that it is a database (a file that is not
    // fails with SQLITE_NOTADB). Opening an open connection is a success.
    bool open(OpenMode mode = OpenMode::ReadWriteCreate);
    // Runs make, the statements that make a store's tables (fresh: the file
    // holds no pages yet), and answers its result. On a fresh file make runs
    // with SQLite's syncs off — making a new file in rollback mode syncs its
    // journal, its folder and the file, switching it to WAL as much — and the
    // connection then syncs at `after`; the first commit that syncs takes the
    // made pages and the file's name to the disk with it. A power loss before
    // that may cost the making (an empty, missing or blank file, opened
    // ReadWriteCreateOverBlank), which the next opening makes again. On a file
    // with pages make runs as it is (it sets what it needs itself).
    // *madeUnsynced: the file was made so.
    bool makeSchema(Synchronous after, const std::function<bool(bool fresh)>& make, bool* madeUnsynced = nullptr);
    // SQLite guards each call on a connection with the connection's own
    // mutex (the default). An owner whose calls can never overlap — every use
    // on one serial queue — may turn that off before opening; a mutex lock
    // and unlock around each SQLite call is then saved. Ignored once open.
    void setGuardsCallsWithMutex(bool guards) { guardsCallsWithMutex_ = guards; }
    bool guardsCallsWithMutex() const { return guardsCallsWithMutex_; }
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const { return isOpen() && readOnly_; }
    // Closes the result sets still open on this connection, then the
    // connection. Closing a closed connection is a success.
    bool close();

    // Runs a statement to its end (rows it yields are skipped). True when it
    // completed.
    bool executeUpdate(std::string_view sql, const DatabaseArguments& arguments = {});
    // Prepares a query and binds its arguments; none, with the error
    // recorded, when that fails. Rows are read with next().
    std::shared_ptr<DatabaseResultSet> executeQuery(std::string_view sql, const DatabaseArguments& arguments = {});

    // Keeps prepared statements for reuse, keyed by their text (off by
    // default). A statement goes back to the cache, reset and with its
    // values cleared, when its update ends or its result set closes; a text
    // whose statement is still in use gets a fresh one. Turning the cache off
    // or closing the connection finalises what it holds.
    void setShouldCacheStatements(bool cache);
    bool shouldCacheStatements() const { return statementCache_ != nullptr; }

    // A statement its owner runs over and over (a store's insert per row),
    // prepared once and held by the connection until it closes: it runs
    // without the statement cache's look-up by its text, and the values of
    // each run are bound without copies (the arguments outlive the run) and
    // cleared after it.
    class PreparedStatement {
    public:
        PreparedStatement() = default;
        bool isValid() const { return index_ >= 0; }

    private:
        friend class Database;
        PreparedStatement(int index, std::uint64_t connection) : index_(index), connection_(connection) {}
        int index_ = -1;
        std::uint64_t connection_ = 0;
    };
    // Prepares a statement text (one statement, as executeUpdate takes) to
    // keep; an invalid one, with the error recorded, when it does not
    // prepare. Open connections only; the statement is of the connection as
    // it was opened then (closing finalises it, and it fails afterwards).
    PreparedStatement prepareForReuse(std::string_view sql);
    // Runs a statement prepared for reuse to its end, as executeUpdate(sql) does.
    bool executeUpdate(const PreparedStatement& statement, const DatabaseArguments& arguments = {});

    // WAL mode. After every commit the listener hears how many frames the
    // write-ahead log holds (sqlite3_wal_hook), on the committing thread, and
    // may use the connection (sync, checkpoint). A listener replaces
    // SQLite's automatic checkpoints: its owner checkpoints when it chooses.
    // nullptr removes it; automatic checkpoints then stay off until
    // "PRAGMA wal_autocheckpoint" sets them again. Open connections only.
    bool setWALCommitListener(std::function<void(int frames)> listener);
    // Writes what the write-ahead log holds to the disk, as a commit under
    // "synchronous = FULL" would: every commit so far survives a power loss.
    // For WAL mode (may be called from the commit listener). False (error
    // recorded) when no log is open or the sync fails.
    bool syncWAL();
    // A passive checkpoint (what SQLite's automatic ones run): the frames the
    // log holds and those copied into the database file, when asked for.
    bool checkpointWAL(int* logFrames = nullptr, int* checkpointedFrames = nullptr);

    // How long a statement waits for a lock held by another connection
    // before failing with SQLITE_BUSY (0: fails at once). Open connections only.
    bool setBusyTimeout(int milliseconds);

    // Whether the table of the main schema has a column of that name (SQLite
    // compares names without case). False for a missing table or a failure.
    bool columnExists(std::string_view table, std::string_view column);

    std::int64_t lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    int lastErrorCode() const { return lastErrorCode_; }
    const std::string& lastErrorMessage() const { return lastErrorMessage_; }
    bool hadError() const { return lastErrorCode_ != 0; }
    // None after a call that succeeded.
    NSErrorPtr lastError() const;

    // Transactions (BEGIN EXCLUSIVE / BEGIN DEFERRED, COMMIT, ROLLBACK).
    bool beginTransaction();
    bool beginDeferredTransaction();
    bool commit();
    bool rollback();
    bool isInTransaction() const;

    // Named savepoints; they nest. A name is a plain identifier (ASCII
    // letters, digits and "_", not starting with a digit); any other name is
    // refused with SQLITE_MISUSE. rollbackSavepoint undoes everything done
    // since the savepoint and ends it (ROLLBACK TO, then RELEASE).
    bool beginSavepoint(std::string_view name);
    bool releaseSavepoint(std::string_view name);
    bool rollbackSavepoint(std::string_view name);

    // SQLite's own words for a result code.
    static std::string errorStringForCode(int code);

private:
    friend class DatabaseResultSet;
    explicit Database(std::string path);

    struct StatementCache;

    // Prepares one statement (or takes it from the cache) and binds its
    // arguments; null (error recorded) on failure.
    sqlite3_stmt* prepare(std::string_view sql, const DatabaseArguments& arguments);
    // Prepares one statement afresh (the text must hold one); null (error recorded) on failure.
    sqlite3_stmt* compile(std::string_view sql);
    // Ends a statement's use: back to the cache when it keeps statements,
    // else finalised.
    void finishStatement(sqlite3_stmt* statement, std::string_view sql);
    void finalizeCachedStatements();
    sqlite3_stmt* bindArguments(sqlite3_stmt* statement, std::string_view sql, const DatabaseArguments& arguments);
    // Binds the arguments (texts and bytes copied, or else referenced: the
    // caller clears the bindings before the arguments go); false with the
    // error recorded when a value cannot be bound.
    bool bindValues(sqlite3_stmt* statement, const DatabaseArguments& arguments, bool copy);
    // Steps a bound statement to its end; its result code (SQLITE_DONE when it completed).
    static int stepToEnd(sqlite3_stmt* statement);
    void recordSuccess();
    void recordError(int code, std::string message);
    void recordConnectionError(int code);
    void resultSetOpened(DatabaseResultSet* resultSet);
    void resultSetClosed(DatabaseResultSet* resultSet);

    const std::string path_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    bool guardsCallsWithMutex_ = true;
    int lastErrorCode_ = 0;
    std::string lastErrorMessage_;
    std::vector<DatabaseResultSet*> openResultSets_;
    std::unique_ptr<StatementCache> statementCache_;
    std::function<void(int)> walCommitListener_;
    std::vector<sqlite3_stmt*> reusedStatements_;
    std::uint64_t connection_ = 0;  // counts openings: a statement prepared for reuse is of one
};
