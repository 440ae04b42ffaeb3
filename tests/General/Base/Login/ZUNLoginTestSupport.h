#pragma once

#include <atomic>
#include <memory>

#include "General/Base/Cache/ZUNPermanentURLCache.h"
#include "RunLoopPump.h"
#include "Support/Cache/KeyValueCache.h"

// A login change empties the permanent URL cache in the background; tests
// that change the login let that work end before the process does.
inline void loginTestDrainBackgroundWork() {
    const auto permanent = ZUNPermanentURLCache::sharedCache();
    permanent->migrateLegacyStoreIfNeeded();
    const auto cache = permanent->cache();
    if (!cache) return;
    auto done = std::make_shared<std::atomic<bool>>(false);
    cache->removeAllObjects([done](bool) { done->store(true); });
    runUntil([done] { return done->load(); }, 30);
}
