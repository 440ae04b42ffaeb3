#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/NSFileManager.h"
#include "PlatformTest.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

// SQLite's primary result codes, as the layer reports them.
constexpr int kOK = 0, kError = 1, kReadOnly = 8, kCantOpen = 14, kConstraint = 19, kMismatch = 20, kMisuse = 21,
              kRange = 25, kNotADatabase = 26;

class DatabaseTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        path = (sandboxRoot() / "test.db").string();
        db = Database::databaseWithPath(path);
        ASSERT_TRUE(db->open()) << db->lastErrorMessage();
    }

    long long count(const std::string& table) {
        auto rs = db->executeQuery("SELECT count(*) FROM " + table);
        if (!rs || !rs->next()) return -1;
        return rs->int64ForColumn(0);
    }

    std::string path;
    std::shared_ptr<Database> db;
};

TEST_F(DatabaseTest, ValuesComeBackWithTheirOwnTypeAndBytes) {
    struct Case {
        const char* name;
        DatabaseValue value;
    };
    const std::vector<Case> cases = {
        {"null", nullptr},
        {"zero", 0},
        {"minus one", -1},
        {"int64 min", static_cast<long long>(std::numeric_limits<std::int64_t>::min())},
        {"int64 max", static_cast<long long>(std::numeric_limits<std::int64_t>::max())},
        {"true", true},
        {"fraction", 3.25},
        {"tiny", 1e-300},
        {"negative", -2.5e10},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"minus infinity", -std::numeric_limits<double>::infinity()},
        {"empty text (not NULL)", std::string()},
        {"unicode text", std::string("h\xC3\xA9llo \xE5\x90\x8D")},
        {"text with NUL", std::string("a\0b", 3)},
        {"text that looks like a number", std::string("0012")},
        {"empty bytes (not NULL)", NSData()},
        {"bytes with NUL and 0xFF", NSData{0, 255, 0, 1}},
        {"a megabyte of bytes", NSData(1 << 20, 0xAB)},
    };
    // A column without a declared type keeps every value as it was bound.
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (id INTEGER PRIMARY KEY, v)"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(
            db->executeUpdate("INSERT INTO t (id, v) VALUES (?, ?)", {static_cast<long long>(i), cases[i].value}))
            << cases[i].name << ": " << db->lastErrorMessage();
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const DatabaseValue& value = cases[i].value;
        auto rs = db->executeQuery("SELECT v, typeof(v) AS kind FROM t WHERE id = ?", {static_cast<long long>(i)});
        ASSERT_TRUE(rs);
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->valueForColumn(0), value);
        EXPECT_EQ(rs->valueForColumn("v"), value);
        EXPECT_EQ(rs->columnIsNull(0), value.isNull());
        if (value.isNull()) {
            EXPECT_EQ(*rs->stringForColumn("kind"), "null");
        }
        if (value.integer()) {
            EXPECT_EQ(rs->int64ForColumn(0), *value.integer());
        }
        if (value.real()) {
            EXPECT_EQ(rs->doubleForColumn(0), *value.real());
        }
        if (value.text()) {
            EXPECT_EQ(rs->stringForColumn(0), *value.text());
            EXPECT_EQ(*rs->stringForColumn("kind"), "text");
        }
        if (value.bytes()) {
            EXPECT_EQ(rs->dataForColumn(0), *value.bytes());
            EXPECT_EQ(*rs->stringForColumn("kind"), "blob");
        }
        EXPECT_FALSE(rs->next());
        EXPECT_EQ(db->lastErrorCode(), kOK);
    }
}

TEST_F(DatabaseTest, NaNIsRefusedRatherThanStoredAsNull) {
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (v REAL)"));
    EXPECT_FALSE(db->executeUpdate("INSERT INTO t VALUES (?)", {std::nan("")}));
    EXPECT_EQ(db->lastErrorCode(), kMismatch);
    EXPECT_EQ(count("t"), 0);
}

TEST_F(DatabaseTest, FailuresAreReportedWithSQLitesCodeAndWords) {
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER NOT NULL)"));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (?, ?)", {"a", 1}));
    struct Case {
        const char* name;
        std::string sql;
        DatabaseArguments arguments;
        int code;
        const char* words;  // part of the message
    };
    const std::vector<Case> cases = {
        {"syntax", "SELEKT 1", {}, kError, "syntax error"},
        {"missing table", "INSERT INTO nowhere VALUES (1)", {}, kError, "no such table"},
        {"too few arguments", "INSERT INTO t VALUES (?, ?)", {"b"}, kRange, "takes 2 arguments, 1 given"},
        {"too many arguments", "INSERT INTO t VALUES ('c', 3)", {"b"}, kRange, "takes 0 arguments, 1 given"},
        {"duplicate key", "INSERT INTO t VALUES (?, ?)", {"a", 2}, kConstraint, "UNIQUE"},
        {"not null", "INSERT INTO t VALUES (?, ?)", {"d", nullptr}, kConstraint, "NOT NULL"},
        {"two statements", "INSERT INTO t VALUES ('e', 5); DROP TABLE t", {}, kMisuse, "more than one statement"},
        {"no statement", "  -- nothing\n", {}, kMisuse, "no statement"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(db->executeUpdate(c.sql, c.arguments));
        EXPECT_TRUE(db->hadError());
        EXPECT_EQ(db->lastErrorCode(), c.code);
        EXPECT_NE(db->lastErrorMessage().find(c.words), std::string::npos) << db->lastErrorMessage();
        ASSERT_TRUE(db->lastError());
        EXPECT_EQ(db->lastError()->domain(), DatabaseErrorDomain);
        EXPECT_EQ(db->lastError()->code(), c.code);
        EXPECT_EQ(db->lastError()->localizedDescription(), db->lastErrorMessage());
        // Queries fail the same way: at once, or at their first step.
        auto rs = db->executeQuery(c.sql, c.arguments);
        if (rs) {
            EXPECT_FALSE(rs->next());
        }
        EXPECT_EQ(db->lastErrorCode(), c.code);
    }
    // Nothing of the refused statements happened, and success clears the error.
    EXPECT_EQ(count("t"), 1);
    EXPECT_EQ(db->lastErrorCode(), kOK);
    EXPECT_FALSE(db->lastError());
    // Trailing blanks, a semicolon and comments are one statement.
    EXPECT_TRUE(db->executeUpdate("INSERT INTO t VALUES (?, ?);  -- done\n", {"f", 6}));
}

TEST_F(DatabaseTest, AnErrorWhileSteppingEndsTheRowsAndIsRecorded) {
    auto rs = db->executeQuery("SELECT abs(?)", {static_cast<long long>(std::numeric_limits<std::int64_t>::min())});
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->next());
    EXPECT_EQ(db->lastErrorCode(), kError);
    EXPECT_NE(db->lastErrorMessage().find("integer overflow"), std::string::npos);
    EXPECT_TRUE(rs->isClosed());
}

TEST_F(DatabaseTest, RowIdChangesAndColumnsByName) {
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, n INTEGER)"));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (Name, n) VALUES (?, ?)", {"x", 1}));
    EXPECT_EQ(db->lastInsertRowId(), 1);
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (Name, n) VALUES (?, ?)", {"y", 5000000000LL}));
    EXPECT_EQ(db->lastInsertRowId(), 2);
    ASSERT_TRUE(db->executeUpdate("UPDATE t SET n = n + 1"));
    EXPECT_EQ(db->changes(), 2);

    auto rs = db->executeQuery("SELECT * FROM t ORDER BY id");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->columnNames(), (std::vector<std::string>{"id", "Name", "n"}));
    EXPECT_EQ(rs->columnIndexForName("NAME"), 1);
    EXPECT_EQ(rs->columnIndexForName("missing"), -1);
    // Before the first row nothing is read.
    EXPECT_TRUE(rs->columnIsNull("name"));
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->stringForColumn("name"), "x");
    EXPECT_EQ(rs->intForColumn("N"), 2);
    EXPECT_EQ(rs->stringForColumn("n"), "2");  // SQLite's conversion
    EXPECT_TRUE(rs->columnIsNull("missing"));
    EXPECT_EQ(rs->intForColumn("missing"), 0);
    EXPECT_EQ(rs->stringForColumn("missing"), std::nullopt);
    EXPECT_EQ(rs->dataForColumn(7), std::nullopt);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->int64ForColumn("n"), 5000000001LL);
    EXPECT_FALSE(rs->next());
    EXPECT_TRUE(rs->isClosed());
    EXPECT_FALSE(rs->next());

    EXPECT_TRUE(db->columnExists("t", "Name"));
    EXPECT_TRUE(db->columnExists("T", "name"));
    EXPECT_FALSE(db->columnExists("t", "missing"));
    EXPECT_FALSE(db->columnExists("missing", "id"));
    EXPECT_FALSE(db->columnExists("t); DROP TABLE t; --", "id"));
    EXPECT_TRUE(db->columnExists("t", "id"));
}

TEST_F(DatabaseTest, ClosingTheDatabaseClosesItsResultSets) {
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (v)"));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (1)"));
    auto rs = db->executeQuery("SELECT v FROM t");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_TRUE(db->close());
    EXPECT_FALSE(db->isOpen());
    EXPECT_TRUE(rs->isClosed());
    EXPECT_FALSE(rs->next());
    EXPECT_EQ(rs->intForColumn(0), 0);
    EXPECT_FALSE(db->executeUpdate("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(db->lastErrorCode(), kMisuse);
    EXPECT_FALSE(db->executeQuery("SELECT 1"));
    // Reopened, the file still holds what was written.
    ASSERT_TRUE(db->open());
    EXPECT_EQ(count("t"), 1);
}

TEST_F(DatabaseTest, OpeningModesAndFilesThatCannotBeOpened) {
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (v)"));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (1)"));
    ASSERT_TRUE(db->close());

    auto readOnly = Database::databaseWithPath(path);
    ASSERT_TRUE(readOnly->open(Database::OpenMode::ReadOnly)) << readOnly->lastErrorMessage();
    EXPECT_TRUE(readOnly->isReadOnly());
    EXPECT_FALSE(readOnly->executeUpdate("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(readOnly->lastErrorCode(), kReadOnly);
    EXPECT_FALSE(readOnly->executeUpdate("CREATE TABLE u (v)"));
    EXPECT_EQ(readOnly->lastErrorCode(), kReadOnly);
    auto rs = readOnly->executeQuery("SELECT count(*) FROM t");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->intForColumn(0), 1);

    const std::string garbage = (sandboxRoot() / "garbage.db").string();
    std::ofstream(garbage) << "this is not a database file, only some text that is long enough to have a header";
    const std::string missing = (sandboxRoot() / "missing.db").string();
    const std::string folder = sandboxRoot().string();
    struct Case {
        const char* name;
        std::string path;
        Database::OpenMode mode;
        int code;
    };
    const std::vector<Case> cases = {
        {"missing, read-only", missing, Database::OpenMode::ReadOnly, kCantOpen},
        {"missing, read-write without create", missing, Database::OpenMode::ReadWrite, kCantOpen},
        {"a folder", folder, Database::OpenMode::ReadWriteCreate, kCantOpen},
        {"empty path", "", Database::OpenMode::ReadWriteCreate, kCantOpen},
        {"not a database, read-only", garbage, Database::OpenMode::ReadOnly, kNotADatabase},
        {"not a database, read-write", garbage, Database::OpenMode::ReadWriteCreate, kNotADatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto other = Database::databaseWithPath(c.path);
        EXPECT_FALSE(other->open(c.mode));
        EXPECT_FALSE(other->isOpen());
        EXPECT_EQ(other->lastErrorCode(), c.code) << other->lastErrorMessage();
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A file of zero bytes only is emptied and made a database; anything else
// that is not a database is refused as open refuses it, and left as it was.
TEST_F(DatabaseTest, OpeningMakesOnlyABlankFileAnew) {
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    };
    std::string zerosThenText(8192, '\0');
    zerosThenText.append("kept");
    const Case cases[] = {
        {"zeros, one page", std::string(4096, '\0'), true},
        {"zeros, a few pages and a part", std::string(3 * 4096 + 100, '\0'), true},
        {"zeros and then text", zerosThenText, false},
        {"text", "this is not a database file, only some text that is long enough to have a header", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (sandboxRoot() / "blank.db").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        auto other = Database::databaseWithPath(file);
        ASSERT_EQ(other->open(Database::OpenMode::ReadWriteCreateOverBlank), c.opens) << other->lastErrorMessage();
        if (c.opens) {
            EXPECT_TRUE(other->executeUpdate("CREATE TABLE t (v)")) << other->lastErrorMessage();
            EXPECT_TRUE(other->close());
            EXPECT_TRUE(Database::databaseWithPath(file)->open());
        } else {
            EXPECT_EQ(other->lastErrorCode(), kNotADatabase);
            std::ifstream in(file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
        }
    }
    // A database opens as it is.
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE kept (v)"));
    ASSERT_TRUE(db->close());
    auto again = Database::databaseWithPath(path);
    ASSERT_TRUE(again->open(Database::OpenMode::ReadWriteCreateOverBlank));
    auto rs = again->executeQuery("SELECT count(*) FROM kept");
    EXPECT_TRUE(rs && rs->next());
}

// makeSchema runs the making without syncs only on a file of no pages, and
// never leaves the connection without them: synchronous is what the store
// asked for afterwards (1 NORMAL, 2 FULL), also when the making fails, whose
// error is the one reported.
TEST_F(DatabaseTest, MakingASchemaWithoutSyncsOnlyOnAFreshFile) {
    struct Case {
        const char* name;
        bool existing;
        Database::Synchronous after;
        bool makeFails;
        int synchronous;  // afterwards
    };
    const Case cases[] = {
        {"fresh, NORMAL after", false, Database::Synchronous::Normal, false, 1},
        {"fresh, FULL after", false, Database::Synchronous::Full, false, 2},
        {"fresh, the making fails", false, Database::Synchronous::Full, true, 2},
        {"with pages: as it is", true, Database::Synchronous::Normal, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (sandboxRoot() / "schema.db").string();
        std::filesystem::remove(file);
        if (c.existing) {
            auto made = Database::databaseWithPath(file);
            ASSERT_TRUE(made->open());
            ASSERT_TRUE(made->executeUpdate("CREATE TABLE earlier (v)"));
        }
        auto other = Database::databaseWithPath(file);
        ASSERT_TRUE(other->open());
        std::optional<bool> sawFresh;
        int synchronousWhileMaking = -1;
        bool madeUnsynced = false;
        const bool made = other->makeSchema(
            c.after,
            [&](bool fresh) {
                sawFresh = fresh;
                auto rs = other->executeQuery("PRAGMA synchronous");
                if (rs && rs->next()) synchronousWhileMaking = rs->intForColumn(0);
                if (rs) rs->close();
                return other->executeUpdate(c.makeFails ? "INSERT INTO missing_table VALUES (1)"
                                                        : "CREATE TABLE IF NOT EXISTS t (v)");
            },
            &madeUnsynced);
        EXPECT_EQ(made, !c.makeFails);
        EXPECT_EQ(sawFresh, !c.existing);
        EXPECT_EQ(synchronousWhileMaking, c.existing ? 2 : 0);
        EXPECT_EQ(madeUnsynced, !c.existing && !c.makeFails);
        if (c.makeFails) {
            EXPECT_EQ(other->lastErrorCode(), kError);
            EXPECT_NE(other->lastErrorMessage().find("missing_table"), std::string::npos) << other->lastErrorMessage();
        }
        auto rs = other->executeQuery("PRAGMA synchronous");
        ASSERT_TRUE(rs && rs->next());
        EXPECT_EQ(rs->intForColumn(0), c.synchronous);
        rs->close();
        EXPECT_TRUE(other->close());
    }
}

TEST_F(DatabaseTest, AConnectionWithoutItsMutexServesCallsHandedFromThreadToThread) {
    // As a serial queue uses one: calls from several threads, one after the other.
    auto unguarded = Database::databaseWithPath((sandboxRoot() / "unguarded.db").string());
    unguarded->setGuardsCallsWithMutex(false);
    ASSERT_TRUE(unguarded->open()) << unguarded->lastErrorMessage();
    unguarded->setShouldCacheStatements(true);
    std::thread([&] {
        ASSERT_TRUE(unguarded->executeUpdate("CREATE TABLE t (v TEXT)"));
        ASSERT_TRUE(unguarded->beginTransaction());
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(unguarded->executeUpdate("INSERT INTO t VALUES (?)", {std::to_string(i)}));
    }).join();
    std::thread([&] { ASSERT_TRUE(unguarded->commit()); }).join();
    long long rows = -1;
    std::thread([&] {
        auto rs = unguarded->executeQuery("SELECT count(*), max(CAST(v AS INTEGER)) FROM t");
        ASSERT_TRUE(rs && rs->next());
        rows = rs->int64ForColumn(0);
        EXPECT_EQ(rs->int64ForColumn(1), 99);
    }).join();
    EXPECT_EQ(rows, 100);
    // Another connection (guarded, the default) sees the committed rows.
    auto rs = Database::databaseWithPath(unguarded->path());
    ASSERT_TRUE(rs->open());
    EXPECT_TRUE(rs->guardsCallsWithMutex());
    auto count = rs->executeQuery("SELECT count(*) FROM t");
    ASSERT_TRUE(count && count->next());
    EXPECT_EQ(count->int64ForColumn(0), 100);
}

TEST_F(DatabaseTest, SavepointsNestAndRollBackOnlyTheirOwnWork) {
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (v TEXT)"));
    ASSERT_TRUE(db->beginSavepoint("outer_work"));
    EXPECT_TRUE(db->isInTransaction());
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES ('outer')"));
    ASSERT_TRUE(db->beginSavepoint("increase_upload_number"));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES ('inner')"));
    EXPECT_EQ(count("t"), 2);
    ASSERT_TRUE(db->rollbackSavepoint("increase_upload_number"));
    EXPECT_EQ(count("t"), 1);
    // A rolled-back savepoint is over.
    EXPECT_FALSE(db->releaseSavepoint("increase_upload_number"));
    EXPECT_NE(db->lastErrorMessage().find("no such savepoint"), std::string::npos);
    ASSERT_TRUE(db->beginSavepoint("kept"));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES ('kept')"));
    ASSERT_TRUE(db->releaseSavepoint("kept"));
    EXPECT_TRUE(db->isInTransaction());
    ASSERT_TRUE(db->releaseSavepoint("outer_work"));
    EXPECT_FALSE(db->isInTransaction());
    ASSERT_TRUE(db->close());
    ASSERT_TRUE(db->open());
    auto rs = db->executeQuery("SELECT group_concat(v, ',') FROM (SELECT v FROM t ORDER BY rowid)");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->stringForColumn(0), "outer,kept");

    // Rolling back the outermost savepoint undoes everything.
    ASSERT_TRUE(db->beginSavepoint("reset_database"));
    ASSERT_TRUE(db->executeUpdate("DELETE FROM t"));
    ASSERT_TRUE(db->rollbackSavepoint("reset_database"));
    EXPECT_FALSE(db->isInTransaction());
    EXPECT_EQ(count("t"), 2);
}

TEST_F(DatabaseTest, SavepointNamesThatAreNotPlainIdentifiersAreRefused) {
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (v)"));
    for (const std::string name : {"", "two words", "1st", "x\"; DROP TABLE t; --", "semi;colon", "na\xC3\xAFve"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(db->beginSavepoint(name));
        EXPECT_EQ(db->lastErrorCode(), kMisuse);
        EXPECT_FALSE(db->releaseSavepoint(name));
        EXPECT_FALSE(db->rollbackSavepoint(name));
        EXPECT_FALSE(db->isInTransaction());
    }
    EXPECT_EQ(count("t"), 0);
    for (const std::string name : {"a", "_x", "open_session", "Select"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(db->beginSavepoint(name)) << db->lastErrorMessage();
        EXPECT_TRUE(db->releaseSavepoint(name)) << db->lastErrorMessage();
    }
}

TEST_F(DatabaseTest, TransactionsCommitOrRollBack) {
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (v)"));
    ASSERT_TRUE(db->beginTransaction());
    EXPECT_FALSE(db->beginTransaction());  // no nesting of plain transactions
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (1)"));
    ASSERT_TRUE(db->rollback());
    EXPECT_EQ(count("t"), 0);
    ASSERT_TRUE(db->beginDeferredTransaction());
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (1)"));
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(count("t"), 1);
    EXPECT_FALSE(db->commit());
    EXPECT_EQ(db->lastErrorCode(), kError);
}

TEST_F(DatabaseTest, KeptStatementsAreReusedWithFreshValuesAndEndTheirReads) {
    db->setShouldCacheStatements(true);
    ASSERT_TRUE(db->executeUpdate("PRAGMA journal_mode = WAL"));
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (k INTEGER, v TEXT)"));
    const std::string insert = "INSERT INTO t (k, v) VALUES (?, ?)";
    for (long long k = 0; k < 20; ++k)
        ASSERT_TRUE(db->executeUpdate(insert, {k, k % 2 ? DatabaseValue(std::to_string(k)) : DatabaseValue()}));
    // A failed use (wrong argument count, NaN) leaves the statement usable.
    EXPECT_FALSE(db->executeUpdate(insert, {1LL}));
    EXPECT_EQ(db->lastErrorCode(), kRange);
    EXPECT_FALSE(db->executeUpdate(insert, {std::nan(""), nullptr}));
    EXPECT_TRUE(db->executeUpdate(insert, {20LL, std::string("20")}));
    EXPECT_EQ(count("t"), 21);
    EXPECT_EQ(count("t WHERE v IS NULL"), 10);  // no value carried over from an earlier use

    // The same text open twice at once: each result set has its own statement.
    const std::string select = "SELECT k FROM t WHERE k < ? ORDER BY k";
    auto outer = db->executeQuery(select, {3LL});
    ASSERT_TRUE(outer);
    std::vector<long long> pairs;
    while (outer->next()) {
        auto inner = db->executeQuery(select, {outer->int64ForColumn(0) + 1});
        ASSERT_TRUE(inner);
        while (inner->next()) pairs.push_back(outer->int64ForColumn(0) * 10 + inner->int64ForColumn(0));
    }
    EXPECT_EQ(pairs, (std::vector<long long>{0, 10, 11, 20, 21, 22}));

    // A result set closed half-way gives its statement back reset: the
    // connection holds no old snapshot, so it sees another connection's write.
    auto partial = db->executeQuery(select, {100LL});
    ASSERT_TRUE(partial && partial->next());
    partial->close();
    auto other = Database::databaseWithPath(path);
    ASSERT_TRUE(other->open());
    ASSERT_TRUE(other->executeUpdate("INSERT INTO t (k, v) VALUES (99, 'x')"));
    EXPECT_EQ(count("t"), 22);
    EXPECT_TRUE(other->close());

    // Closing finalises the kept statements (SQLite refuses to close a
    // connection with statements alive); so does turning the cache off.
    auto open = db->executeQuery(select, {5LL});
    ASSERT_TRUE(open && open->next());
    db->setShouldCacheStatements(false);
    open->close();
    EXPECT_TRUE(db->executeUpdate(insert, {30LL, nullptr}));
    db->setShouldCacheStatements(true);
    EXPECT_TRUE(db->executeUpdate(insert, {31LL, nullptr}));
    EXPECT_TRUE(db->close()) << db->lastErrorMessage();
    ASSERT_TRUE(db->open());
    EXPECT_EQ(count("t"), 24);
}

// A statement prepared for reuse references its values for one run only:
// each run's texts and bytes are gone right after it (the sanitizer would
// catch a later read), and what a run leaves unbound or failed never reaches
// the next one. It belongs to its connection as opened then.
TEST_F(DatabaseTest, AStatementPreparedForReuseTakesEachRunsValuesAndEndsWithItsConnection) {
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT NOT NULL, b BLOB)"));
    const auto insert = db->prepareForReuse("INSERT INTO t (k, v, b) VALUES (?, ?, ?)");
    ASSERT_TRUE(insert.isValid()) << db->lastErrorMessage();
    for (long long k = 0; k < 20; ++k) {
        ASSERT_TRUE(
            db->executeUpdate(insert, {k, std::string(100 + k, 'a' + k % 26),
                                       k % 2 ? DatabaseValue(dataFromString(std::string(k, 'b'))) : DatabaseValue()}))
            << db->lastErrorMessage();
    }
    struct Case {
        const char* name;
        DatabaseArguments arguments;
        int code;
    };
    const Case failures[] = {
        {"too few arguments", {1000LL}, kRange},
        {"NaN", {1000LL, std::nan(""), nullptr}, kMismatch},
        {"constraint", {5LL, std::string("again"), nullptr}, kConstraint},
        {"null text", {1000LL, nullptr, nullptr}, kConstraint},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(db->executeUpdate(insert, c.arguments));
        EXPECT_EQ(db->lastErrorCode(), c.code);
        EXPECT_TRUE(
            db->executeUpdate(insert, {100LL + static_cast<long long>(&c - failures), std::string("x"), nullptr}))
            << db->lastErrorMessage();
    }
    EXPECT_EQ(count("t"), 24);
    auto rows = db->executeQuery("SELECT v, b FROM t WHERE k = 7");
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->stringForColumn(0), std::string(107, 'h'));
    EXPECT_EQ(rows->dataForColumn(1), dataFromString(std::string(7, 'b')));
    rows->close();
    EXPECT_EQ(count("t WHERE k >= 100 AND b IS NULL"), 4);  // nothing carried over from a failed run

    EXPECT_FALSE(db->prepareForReuse("INSERT INTO t (k, v) VALUES (1, 'a'); SELECT 1").isValid());
    EXPECT_EQ(db->lastErrorCode(), kMisuse);
    EXPECT_FALSE(db->executeUpdate(Database::PreparedStatement(), {}));
    EXPECT_EQ(db->lastErrorCode(), kMisuse);
    // Closing finalises it (SQLite refuses to close a connection with
    // statements alive); it is not one of the connection opened again.
    EXPECT_TRUE(db->close()) << db->lastErrorMessage();
    EXPECT_FALSE(db->executeUpdate(insert, {200LL, std::string("x"), nullptr}));
    ASSERT_TRUE(db->open());
    EXPECT_FALSE(db->executeUpdate(insert, {200LL, std::string("x"), nullptr}));
    EXPECT_EQ(db->lastErrorCode(), kMisuse);
    EXPECT_EQ(count("t"), 24);
}

TEST_F(DatabaseTest, BusyTimeoutOnlyOnAnOpenConnection) {
    auto db = Database::databaseWithPath(":memory:");
    EXPECT_FALSE(db->setBusyTimeout(30));
    EXPECT_EQ(db->lastErrorCode(), 21);  // SQLITE_MISUSE
    ASSERT_TRUE(db->open());
    EXPECT_TRUE(db->setBusyTimeout(30));
    EXPECT_FALSE(db->hadError());
}

}  // namespace

// The commit listener hears the WAL's frames after every commit and takes
// over the checkpoints: the WAL grows past SQLite's automatic step until the
// owner checkpoints it; a sync needs a WAL to sync.
TEST_F(DatabaseTest, TheCommitListenerHearsTheWALAndTakesOverItsCheckpoints) {
    EXPECT_FALSE(db->syncWAL()) << "no log in rollback-journal mode";
    EXPECT_EQ(db->lastErrorCode(), kMisuse);
    ASSERT_TRUE(db->executeUpdate("PRAGMA journal_mode = WAL"));
    ASSERT_TRUE(db->executeUpdate("PRAGMA wal_autocheckpoint = 10"));
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (v BLOB)"));
    std::vector<int> heard;
    ASSERT_TRUE(db->setWALCommitListener([&](int frames) { heard.push_back(frames); }));
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(db->executeUpdate("INSERT INTO t (v) VALUES (?)", {NSData(3000, static_cast<uint8_t>(i))}));
    }
    ASSERT_EQ(heard.size(), 20u);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_GT(heard.back(), 20) << "no automatic checkpoint restarted the log";
    EXPECT_TRUE(db->syncWAL()) << db->lastErrorMessage();

    int logFrames = 0;
    int copied = 0;
    ASSERT_TRUE(db->checkpointWAL(&logFrames, &copied));
    EXPECT_EQ(logFrames, heard.back());
    EXPECT_EQ(copied, logFrames);
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (v) VALUES (x'00')"));
    EXPECT_LT(heard.back(), 5) << "the checkpointed log starts over";

    ASSERT_TRUE(db->setWALCommitListener(nullptr));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (v) VALUES (x'01')"));
    EXPECT_EQ(heard.size(), 21u);
    EXPECT_EQ(count("t"), 22);
}
