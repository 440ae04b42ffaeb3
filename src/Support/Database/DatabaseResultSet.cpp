/*
 * Steps a prepared SQLite statement row by row and converts the current row's columns to C++
 * values. The constructor registers with the Database and close() deregisters, ending the
 * statement by one of two routes. next() moves to a row and closes on the end or an error, so
 * getters give values only between a successful next() and the following close.
 */
#include "Support/Database/DatabaseResultSet.h"

#include <sqlite3.h>

#include "Support/Database/Database.h"

namespace {
// Folds A to Z only; other bytes must match exactly.
bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

DatabaseResultSet::DatabaseResultSet(std::shared_ptr<Database> database, sqlite3_stmt* statement)
    : database_(std::move(database)), statement_(statement) {
    const int count = sqlite3_column_count(statement_);
    columnNames_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Copied because SQLite's pointer dies with the statement; the name lookup therefore still
        // works after close().
        const char* name = sqlite3_column_name(statement_, i);
        columnNames_.emplace_back(name ? name : "");
    }
    database_->resultSetOpened(this);
}

DatabaseResultSet::~DatabaseResultSet() {
    close();
}

void DatabaseResultSet::close() {
    if (!statement_) return;
    // A statement from a connection that keeps them goes back for reuse.
    if (cacheKey_.empty()) {
        sqlite3_finalize(statement_);
    } else {
        database_->finishStatement(statement_, cacheKey_);
    }
    // Clearing the pointer makes a second close() a no-op, as when the destructor follows a
    // finished next().
    statement_ = nullptr;
    onRow_ = false;
    database_->resultSetClosed(this);
}

bool DatabaseResultSet::next() {
    if (!statement_) return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        onRow_ = true;
        database_->recordSuccess();
        return true;
    }
    if (rc == SQLITE_DONE) {
        database_->recordSuccess();
    } else {
        database_->recordConnectionError(rc);
    }
    // Closing here also keeps a further next() from stepping the finished statement, which could
    // run the query again from its first row.
    close();
    return false;
}

// With duplicate names the first column wins. The -1 for an unknown name can go straight to a
// getter, where hasRow() turns it into null or zero.
int DatabaseResultSet::columnIndexForName(std::string_view name) const {
    for (std::size_t i = 0; i < columnNames_.size(); ++i) {
        if (equalsIgnoringASCIICase(columnNames_[i], name)) return static_cast<int>(i);
    }
    return -1;
}

bool DatabaseResultSet::hasRow(int index) const {
    return statement_ && onRow_ && index >= 0 && index < columnCount();
}

bool DatabaseResultSet::columnIsNull(int index) const {
    return !hasRow(index) || sqlite3_column_type(statement_, index) == SQLITE_NULL;
}

// SQLite keeps the low 32 bits of a larger integer: 4294967297 reads as 1. int64ForColumn()
// returns it whole.
int DatabaseResultSet::intForColumn(int index) const {
    return hasRow(index) ? sqlite3_column_int(statement_, index) : 0;
}

std::int64_t DatabaseResultSet::int64ForColumn(int index) const {
    return hasRow(index) ? sqlite3_column_int64(statement_, index) : 0;
}

double DatabaseResultSet::doubleForColumn(int index) const {
    return hasRow(index) ? sqlite3_column_double(statement_, index) : 0.0;
}

std::optional<std::string> DatabaseResultSet::stringForColumn(int index) const {
    if (columnIsNull(index)) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    // Asked for after the text, since that call may convert the value and change its byte count.
    // Using the length keeps embedded zero bytes.
    const int length = sqlite3_column_bytes(statement_, index);
    if (!text) return std::string();
    return std::string(text, static_cast<std::size_t>(length));
}

std::optional<NSData> DatabaseResultSet::dataForColumn(int index) const {
    if (columnIsNull(index)) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, index));
    const int length = sqlite3_column_bytes(statement_, index);
    // SQLite gives a null pointer for a zero-length blob, which stays distinct from NULL's
    // nullopt.
    if (!bytes) return NSData();
    return NSData(bytes, bytes + length);
}

DatabaseValue DatabaseResultSet::valueForColumn(int index) const {
    if (!hasRow(index)) return {};
    // The type is read before any getter, as a conversion would make it undefined.
    switch (sqlite3_column_type(statement_, index)) {
        case SQLITE_INTEGER:
            return static_cast<long long>(sqlite3_column_int64(statement_, index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement_, index);
        case SQLITE_TEXT:
            return *stringForColumn(index);
        case SQLITE_BLOB:
            return *dataForColumn(index);
        default:
            return {};
    }
}
