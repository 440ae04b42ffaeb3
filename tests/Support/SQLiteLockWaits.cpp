#include "SQLiteLockWaits.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

struct LockWaitLayer {
    std::mutex mutex;
    std::condition_variable heard;
    int waits = 0;
    sqlite3_vfs* inner = nullptr;  // the default layer when the first listener came
    sqlite3_vfs layer{};           // a copy of it whose sleeps are counted
    bool active = false;
};

LockWaitLayer& lockWaitLayer() {
    static LockWaitLayer shared;
    return shared;
}

int lockWaitSleep(sqlite3_vfs*, int microseconds) {
    LockWaitLayer& shared = lockWaitLayer();
    {
        std::lock_guard lock(shared.mutex);
        ++shared.waits;
    }
    shared.heard.notify_all();
    return shared.inner->xSleep(shared.inner, microseconds);
}

}  // namespace

SQLiteLockWaits::SQLiteLockWaits() {
    LockWaitLayer& shared = lockWaitLayer();
    std::lock_guard lock(shared.mutex);
    if (shared.active) {
        std::fprintf(stderr, "SQLiteLockWaits: one at a time\n");
        std::abort();
    }
    if (!shared.inner) {
        sqlite3_initialize();
        shared.inner = sqlite3_vfs_find(nullptr);
        shared.layer = *shared.inner;
        shared.layer.zName = "zun-lock-waits";
        shared.layer.pNext = nullptr;
        shared.layer.xSleep = lockWaitSleep;
    }
    shared.waits = 0;
    shared.active = true;
    // Kept registered for the process: connections opened meanwhile may outlive this object.
    sqlite3_vfs_register(&shared.layer, /*makeDflt=*/1);
}

SQLiteLockWaits::~SQLiteLockWaits() {
    LockWaitLayer& shared = lockWaitLayer();
    std::lock_guard lock(shared.mutex);
    sqlite3_vfs_register(shared.inner, /*makeDflt=*/1);
    shared.active = false;
}

int SQLiteLockWaits::count() const {
    LockWaitLayer& shared = lockWaitLayer();
    std::lock_guard lock(shared.mutex);
    return shared.waits;
}

bool SQLiteLockWaits::waitForOne(double timeoutSeconds) const {
    LockWaitLayer& shared = lockWaitLayer();
    std::unique_lock lock(shared.mutex);
    return shared.heard.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return shared.waits > 0; });
}
