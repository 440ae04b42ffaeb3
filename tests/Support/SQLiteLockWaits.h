#pragma once

// Hears each time an SQLite connection waits for a lock that another
// connection holds. A connection with a busy timeout sleeps between its tries
// through its file-system layer (VFS); while one of these is alive, the
// connections opened from then on use a layer that passes everything to the
// default one and counts those sleeps. A test that checks that a write waits
// for another store's transaction holds the transaction until the write was
// seen waiting, instead of for a fixed time the write may not reach on a
// loaded machine. One at a time; any thread.
class SQLiteLockWaits {
public:
    SQLiteLockWaits();
    ~SQLiteLockWaits();
    SQLiteLockWaits(const SQLiteLockWaits&) = delete;
    SQLiteLockWaits& operator=(const SQLiteLockWaits&) = delete;

    // The waits heard so far.
    int count() const;
    // Until a wait was heard (real time): false when none came within timeoutSeconds.
    [[nodiscard]] bool waitForOne(double timeoutSeconds = 30) const;
};
