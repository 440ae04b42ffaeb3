#include "Support/Database/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unordered_map>

#include "Support/Database/DatabaseResultSet.h"

namespace {
bool isPlainIdentifier(std::string_view name) {
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Whether the file at path is there, not empty, and zero bytes throughout.
bool databaseFileIsBlank(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    char buffer[4096];
    bool any = false;
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        const auto count = static_cast<std::size_t>(file.gcount());
        if (std::any_of(buffer, buffer + count, [](char c) { return c != 0; })) return false;
        any = true;
        if (!file) break;
    }
    return any && file.eof();
}

// SQLite counts the memory it holds (for sqlite3_memory_used and soft heap
// limits, neither used here) under one process-wide mutex taken on every
// allocation and release of every connection. The count is turned off once,
// before SQLite starts; if it has started already the call is refused and
// nothing changes.
void databaseConfigureLibraryOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}
}  // namespace

// Idle prepared statements by their text. A text in use by several open
// result sets at once gets several statements; a few of them are kept.
struct Database::StatementCache {
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    static constexpr std::size_t kIdlePerText = 4;
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>, TextHash, std::equal_to<>> idle;
};

std::shared_ptr<Database> Database::databaseWithPath(std::string path) {
    return std::shared_ptr<Database>(new Database(std::move(path)));
}

Database::Database(std::string path) : path_(std::move(path)) {}

Database::~Database() {
    close();
}

std::string Database::errorStringForCode(int code) {
    return sqlite3_errstr(code);
}

void Database::recordSuccess() {
    lastErrorCode_ = SQLITE_OK;
    lastErrorMessage_.clear();
}

void Database::recordError(int code, std::string message) {
    lastErrorCode_ = code & 0xff;
    lastErrorMessage_ = std::move(message);
}

void Database::recordConnectionError(int code) {
    recordError(code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
}

NSErrorPtr Database::lastError() const {
    if (lastErrorCode_ == SQLITE_OK) return nullptr;
    return NSError::errorWithDomain(DatabaseErrorDomain, lastErrorCode_,
                                    Json{{NSLocalizedDescriptionKey, lastErrorMessage_}});
}

bool Database::open(OpenMode mode) {
    if (mode == OpenMode::ReadWriteCreateOverBlank) {
        if (open(OpenMode::ReadWriteCreate)) return true;
        if (lastErrorCode_ != SQLITE_NOTADB || !databaseFileIsBlank(path_)) return false;
        std::error_code error;
        std::filesystem::resize_file(path_, 0, error);
        if (error) return false;
        return open(OpenMode::ReadWriteCreate);
    }
    if (db_) {
        recordSuccess();
        return true;
    }
    if (path_.empty() || path_.find('\0') != std::string::npos) {
        recordError(SQLITE_CANTOPEN, "No usable database path");
        return false;
    }
    int flags = guardsCallsWithMutex_ ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX;
    switch (mode) {
        case OpenMode::ReadWriteCreate:
        case OpenMode::ReadWriteCreateOverBlank:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case OpenMode::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE;
            break;
        case OpenMode::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
    }
    databaseConfigureLibraryOnce();
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        recordError(rc, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        sqlite3_close(handle);
        return false;
    }
    // SQLite reads the file lazily; reading the schema now tells a file that
    // is not a database at once.
    char* message = nullptr;
    const int check = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message);
    if (check != SQLITE_OK) {
        recordError(check, message ? message : sqlite3_errstr(check));
        sqlite3_free(message);
        sqlite3_close(handle);
        return false;
    }
    db_ = handle;
    ++connection_;
    readOnly_ = mode == OpenMode::ReadOnly;
    recordSuccess();
    return true;
}

bool Database::makeSchema(Synchronous after, const std::function<bool(bool fresh)>& make, bool* madeUnsynced) {
    if (madeUnsynced) *madeUnsynced = false;
    auto pages = executeQuery("PRAGMA page_count");
    const long long pageCount = pages && pages->next() ? pages->int64ForColumn(0) : -1;
    if (pages) pages->close();
    if (pageCount < 0) {
        if (lastErrorCode_ == SQLITE_OK) recordError(SQLITE_ERROR, "The file's pages cannot be counted");
        return false;
    }
    if (pageCount > 0) return make(false);
    if (!executeUpdate("PRAGMA synchronous = OFF")) return false;
    const bool made = make(true);
    // Never left without syncs, whatever make did; its error is the one kept.
    const int code = lastErrorCode_;
    std::string message = lastErrorMessage_;
    const bool reset =
        executeUpdate(after == Synchronous::Normal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
    if (!made) {
        recordError(code, std::move(message));
        return false;
    }
    if (!reset) return false;
    if (madeUnsynced) *madeUnsynced = true;
    return true;
}

bool Database::close() {
    if (!db_) {
        recordSuccess();
        return true;
    }
    const auto openResultSets = openResultSets_;
    for (DatabaseResultSet* resultSet : openResultSets) resultSet->close();
    finalizeCachedStatements();
    for (sqlite3_stmt* statement : reusedStatements_) sqlite3_finalize(statement);
    reusedStatements_.clear();
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) {
        recordConnectionError(rc);
        return false;
    }
    db_ = nullptr;
    recordSuccess();
    return true;
}

sqlite3_stmt* Database::prepare(std::string_view sql, const DatabaseArguments& arguments) {
    if (statementCache_ && db_) {
        const auto found = statementCache_->idle.find(sql);
        if (found != statementCache_->idle.end() && !found->second.empty()) {
            sqlite3_stmt* statement = found->second.back();
            found->second.pop_back();
            return bindArguments(statement, sql, arguments);
        }
    }
    sqlite3_stmt* statement = compile(sql);
    return statement ? bindArguments(statement, sql, arguments) : nullptr;
}

sqlite3_stmt* Database::compile(std::string_view sql) {
    if (!db_) {
        recordError(SQLITE_MISUSE, "The database is not open");
        return nullptr;
    }
    if (sql.size() > static_cast<std::size_t>(INT_MAX)) {
        recordError(SQLITE_TOOBIG, "The statement is too long");
        return nullptr;
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, &tail);
    if (rc != SQLITE_OK) {
        recordConnectionError(rc);
        sqlite3_finalize(statement);
        return nullptr;
    }
    if (!statement) {
        recordError(SQLITE_MISUSE, "The text holds no statement");
        return nullptr;
    }
    // Whatever follows the statement must be blanks or comments: a second
    // statement would otherwise be dropped without a word.
    const std::string_view rest = sql.substr(static_cast<std::size_t>(tail - sql.data()));
    if (!rest.empty()) {
        sqlite3_stmt* next = nullptr;
        rc = sqlite3_prepare_v2(db_, rest.data(), static_cast<int>(rest.size()), &next, nullptr);
        const bool more = rc != SQLITE_OK || next != nullptr;
        sqlite3_finalize(next);
        if (more) {
            sqlite3_finalize(statement);
            recordError(SQLITE_MISUSE, "The text holds more than one statement");
            return nullptr;
        }
    }
    return statement;
}

sqlite3_stmt* Database::bindArguments(sqlite3_stmt* statement, std::string_view sql,
                                      const DatabaseArguments& arguments) {
    if (bindValues(statement, arguments, true)) return statement;
    const int code = lastErrorCode_;
    std::string message = std::move(lastErrorMessage_);
    finishStatement(statement, sql);
    recordError(code, std::move(message));
    return nullptr;
}

bool Database::bindValues(sqlite3_stmt* statement, const DatabaseArguments& arguments, bool copy) {
    const sqlite3_destructor_type destructor = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;
    int rc = SQLITE_OK;
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != static_cast<int>(arguments.size())) {
        recordError(SQLITE_RANGE, "The statement takes " + std::to_string(expected) + " arguments, " +
                                      std::to_string(arguments.size()) + " given");
        return false;
    }
    for (int i = 0; i < expected; ++i) {
        const DatabaseValue& value = arguments[static_cast<std::size_t>(i)];
        const int position = i + 1;
        switch (value.type()) {
            case DatabaseValue::Type::Null:
                rc = sqlite3_bind_null(statement, position);
                break;
            case DatabaseValue::Type::Integer:
                rc = sqlite3_bind_int64(statement, position, *value.integer());
                break;
            case DatabaseValue::Type::Real:
                // SQLite would store NaN as NULL: refuse it rather than lose the value silently.
                if (std::isnan(*value.real())) {
                    recordError(SQLITE_MISMATCH, "Argument " + std::to_string(position) + " is NaN");
                    return false;
                }
                rc = sqlite3_bind_double(statement, position, *value.real());
                break;
            case DatabaseValue::Type::Text: {
                const std::string& text = *value.text();
                // A non-null pointer, also for the empty text: a null one would bind NULL.
                rc = sqlite3_bind_text64(statement, position, text.data(), text.size(), destructor, SQLITE_UTF8);
                break;
            }
            case DatabaseValue::Type::Bytes: {
                const NSData& bytes = *value.bytes();
                rc = bytes.empty() ? sqlite3_bind_zeroblob(statement, position, 0)
                                   : sqlite3_bind_blob64(statement, position, bytes.data(), bytes.size(), destructor);
                break;
            }
        }
        if (rc != SQLITE_OK) {
            recordConnectionError(rc);
            return false;
        }
    }
    return true;
}

void Database::finishStatement(sqlite3_stmt* statement, std::string_view sql) {
    if (!statement) return;
    if (!statementCache_ || !db_) {
        sqlite3_finalize(statement);
        return;
    }
    // Reset ends the statement's read (a statement left mid-way would keep
    // its snapshot), and no value outlives its use.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    auto found = statementCache_->idle.find(sql);
    if (found == statementCache_->idle.end()) found = statementCache_->idle.emplace(std::string(sql), 0).first;
    if (found->second.size() >= StatementCache::kIdlePerText) {
        sqlite3_finalize(statement);
        return;
    }
    found->second.push_back(statement);
}

void Database::finalizeCachedStatements() {
    if (!statementCache_) return;
    for (auto& [text, statements] : statementCache_->idle)
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    statementCache_->idle.clear();
}

void Database::setShouldCacheStatements(bool cache) {
    if (cache == shouldCacheStatements()) return;
    if (cache) {
        statementCache_ = std::make_unique<StatementCache>();
        return;
    }
    // Statements still in use by open result sets are finalised when they close.
    finalizeCachedStatements();
    statementCache_.reset();
}

int Database::stepToEnd(sqlite3_stmt* statement) {
    int rc;
    do {
        rc = sqlite3_step(statement);
    } while (rc == SQLITE_ROW);
    return rc;
}

bool Database::executeUpdate(std::string_view sql, const DatabaseArguments& arguments) {
    sqlite3_stmt* statement = prepare(sql, arguments);
    if (!statement) return false;
    const int rc = stepToEnd(statement);
    if (rc != SQLITE_DONE) {
        recordConnectionError(rc);
        finishStatement(statement, sql);
        return false;
    }
    finishStatement(statement, sql);
    recordSuccess();
    return true;
}

Database::PreparedStatement Database::prepareForReuse(std::string_view sql) {
    sqlite3_stmt* statement = compile(sql);
    if (!statement) return {};
    reusedStatements_.push_back(statement);
    recordSuccess();
    return PreparedStatement(static_cast<int>(reusedStatements_.size()) - 1, connection_);
}

bool Database::executeUpdate(const PreparedStatement& prepared, const DatabaseArguments& arguments) {
    if (!db_ || !prepared.isValid() || prepared.connection_ != connection_ ||
        static_cast<std::size_t>(prepared.index_) >= reusedStatements_.size()) {
        recordError(SQLITE_MISUSE, db_ ? "Not a statement of this connection" : "The database is not open");
        return false;
    }
    sqlite3_stmt* statement = reusedStatements_[static_cast<std::size_t>(prepared.index_)];
    // The values are referenced, not copied: the bindings are cleared
    // before the arguments can go.
    const bool bound = bindValues(statement, arguments, false);
    const int rc = bound ? stepToEnd(statement) : SQLITE_DONE;
    if (bound && rc != SQLITE_DONE) recordConnectionError(rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!bound || rc != SQLITE_DONE) return false;
    recordSuccess();
    return true;
}

std::shared_ptr<DatabaseResultSet> Database::executeQuery(std::string_view sql, const DatabaseArguments& arguments) {
    sqlite3_stmt* statement = prepare(sql, arguments);
    if (!statement) return nullptr;
    recordSuccess();
    std::shared_ptr<DatabaseResultSet> resultSet(new DatabaseResultSet(self<Database>(), statement));
    if (statementCache_) resultSet->cacheKey_.assign(sql);
    return resultSet;
}

bool Database::columnExists(std::string_view table, std::string_view column) {
    auto rows = executeQuery("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE",
                             {std::string(table), std::string(column)});
    if (!rows) return false;
    const bool found = rows->next();
    rows->close();
    return found;
}

bool Database::setBusyTimeout(int milliseconds) {
    if (!db_) {
        recordError(SQLITE_MISUSE, "The database is not open");
        return false;
    }
    const int rc = sqlite3_busy_timeout(db_, milliseconds);
    if (rc != SQLITE_OK) {
        recordConnectionError(rc);
        return false;
    }
    recordSuccess();
    return true;
}

bool Database::setWALCommitListener(std::function<void(int frames)> listener) {
    if (!db_) {
        recordError(SQLITE_MISUSE, "The database is not open");
        return false;
    }
    walCommitListener_ = std::move(listener);
    sqlite3_wal_hook(
        db_,
        [](void* context, sqlite3*, const char*, int frames) {
            auto* database = static_cast<Database*>(context);
            if (database->walCommitListener_) database->walCommitListener_(frames);
            return SQLITE_OK;
        },
        this);
    recordSuccess();
    return true;
}

bool Database::syncWAL() {
    if (!db_) {
        recordError(SQLITE_MISUSE, "The database is not open");
        return false;
    }
    // The journal's file is the write-ahead log's in WAL mode; its own sync
    // method does what a commit under synchronous = FULL does to it.
    sqlite3_file* log = nullptr;
    int rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    if (rc == SQLITE_OK) {
        if (!log || !log->pMethods) {
            recordError(SQLITE_MISUSE, "The database has no write-ahead log open");
            return false;
        }
        rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    }
    if (rc != SQLITE_OK) {
        recordError(rc, sqlite3_errstr(rc));
        return false;
    }
    recordSuccess();
    return true;
}

bool Database::checkpointWAL(int* logFrames, int* checkpointedFrames) {
    if (!db_) {
        recordError(SQLITE_MISUSE, "The database is not open");
        return false;
    }
    int log = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    if (logFrames) *logFrames = log;
    if (checkpointedFrames) *checkpointedFrames = copied;
    if (rc != SQLITE_OK) {
        recordConnectionError(rc);
        return false;
    }
    recordSuccess();
    return true;
}

std::int64_t Database::lastInsertRowId() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

int Database::changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}

bool Database::beginTransaction() {
    return executeUpdate("BEGIN EXCLUSIVE TRANSACTION");
}

bool Database::beginDeferredTransaction() {
    return executeUpdate("BEGIN DEFERRED TRANSACTION");
}

bool Database::commit() {
    return executeUpdate("COMMIT TRANSACTION");
}

bool Database::rollback() {
    return executeUpdate("ROLLBACK TRANSACTION");
}

bool Database::isInTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

bool Database::beginSavepoint(std::string_view name) {
    if (!isPlainIdentifier(name)) {
        recordError(SQLITE_MISUSE, "Not a savepoint name: " + std::string(name));
        return false;
    }
    return executeUpdate("SAVEPOINT \"" + std::string(name) + "\"");
}

bool Database::releaseSavepoint(std::string_view name) {
    if (!isPlainIdentifier(name)) {
        recordError(SQLITE_MISUSE, "Not a savepoint name: " + std::string(name));
        return false;
    }
    return executeUpdate("RELEASE SAVEPOINT \"" + std::string(name) + "\"");
}

bool Database::rollbackSavepoint(std::string_view name) {
    if (!isPlainIdentifier(name)) {
        recordError(SQLITE_MISUSE, "Not a savepoint name: " + std::string(name));
        return false;
    }
    const std::string quoted = "\"" + std::string(name) + "\"";
    return executeUpdate("ROLLBACK TRANSACTION TO SAVEPOINT " + quoted) && executeUpdate("RELEASE SAVEPOINT " + quoted);
}

void Database::resultSetOpened(DatabaseResultSet* resultSet) {
    openResultSets_.push_back(resultSet);
}

void Database::resultSetClosed(DatabaseResultSet* resultSet) {
    std::erase(openResultSets_, resultSet);
}
