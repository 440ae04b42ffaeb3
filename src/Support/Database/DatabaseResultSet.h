#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"
#include "Support/Database/DatabaseValue.h"

class Database;
struct sqlite3_stmt;

// The rows of a query, read one at a time. It keeps its database alive and
// must be used on the thread (queue) that owns the database. Closing the
// database closes it; so does destroying it.
//
// Columns are given by index (from 0) or by name (compared without regard to
// ASCII case; the first column of that name). A column index out of range or
// an unknown name reads as null: 0, 0.0, none.
class DatabaseResultSet : public NSObject {
public:
    ~DatabaseResultSet() override;

    // Moves to the next row: false at the end, after close() or on an error
    // (then recorded on the database: its lastErrorCode() tells the end,
    // 0, from a failure). The result set closes itself at its end.
    bool next();
    void close();
    bool isClosed() const { return statement_ == nullptr; }

    int columnCount() const { return static_cast<int>(columnNames_.size()); }
    // The names of the columns, in order ("AS" names where given).
    const std::vector<std::string>& columnNames() const { return columnNames_; }
    // -1 for an unknown name.
    int columnIndexForName(std::string_view name) const;

    // SQLite's conversions apply: text that reads as a number gives it, a
    // 64-bit integer read as int keeps its low 32 bits, as SQLite does.
    bool columnIsNull(int index) const;
    int intForColumn(int index) const;
    std::int64_t int64ForColumn(int index) const;
    double doubleForColumn(int index) const;
    // None for NULL; the bytes of the column otherwise (an empty text or blob
    // gives an empty value, not none).
    std::optional<std::string> stringForColumn(int index) const;
    std::optional<NSData> dataForColumn(int index) const;
    // The value with the column's own storage type.
    DatabaseValue valueForColumn(int index) const;

    bool columnIsNull(std::string_view name) const { return columnIsNull(columnIndexForName(name)); }
    int intForColumn(std::string_view name) const { return intForColumn(columnIndexForName(name)); }
    std::int64_t int64ForColumn(std::string_view name) const { return int64ForColumn(columnIndexForName(name)); }
    double doubleForColumn(std::string_view name) const { return doubleForColumn(columnIndexForName(name)); }
    std::optional<std::string> stringForColumn(std::string_view name) const {
        return stringForColumn(columnIndexForName(name));
    }
    std::optional<NSData> dataForColumn(std::string_view name) const { return dataForColumn(columnIndexForName(name)); }
    DatabaseValue valueForColumn(std::string_view name) const { return valueForColumn(columnIndexForName(name)); }

private:
    friend class Database;
    DatabaseResultSet(std::shared_ptr<Database> database, sqlite3_stmt* statement);
    bool hasRow(int index) const;

    std::shared_ptr<Database> database_;
    sqlite3_stmt* statement_;
    std::string cacheKey_;  // the statement's text when its connection keeps statements
    std::vector<std::string> columnNames_;
    bool onRow_ = false;
};
