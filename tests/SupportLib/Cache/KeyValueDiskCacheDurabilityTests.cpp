// Kills a writer of the disk cache at random moments: every store it reported
// as done must be there whole, nothing torn, and the temporary files of
// interrupted writes are removed when the cache is next opened.
#include <filesystem>
#include <iostream>

#include "CrashTesting.h"
#include "Platform/CommonCrypto/CommonDigest.h"
#include "Platform/Foundation/NSData+Hex.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "PlatformTest.h"
#include "Support/Cache/KeyValueDiskCache.h"

namespace fs = std::filesystem;

namespace {

// Kills per test in CI; ZUN_DURABILITY_KILLS=1000 for a longer run by hand.
constexpr int kCacheKills = 40;
constexpr long kCacheSlots = 40;
constexpr std::size_t kCacheValueSize = 20000;

std::string cacheSlotKey(long item) {
    return "https://example.com/slot/" + std::to_string(item % kCacheSlots);
}

class KeyValueDiskCacheDurabilityTest : public PlatformTest {};

}  // namespace

TEST_F(KeyValueDiskCacheDurabilityTest, EveryConfirmedStoreSurvivesKillsWhole) {
    const std::string folder = (sandboxRoot() / "cache").string();
    // About the process dying, not the power: on a tmpfs where one can be mounted.
    const CrashTesting::SmallFileSystem disk(folder, 32u << 20);
    std::mt19937 random(1216);
    long next = 0;
    int leftovers = 0;
    // The parent reads the entry files directly: opening the cache here would
    // start its queue thread, and the next fork would copy a process with threads.
    const auto entryPath = [&](long slot) {
        return folder + "/" + hexEncodedString(CC_SHA256(dataFromString(cacheSlotKey(slot))));
    };
    const int kills = CrashTesting::killCount(kCacheKills);
    for (int kill = 0; kill < kills; ++kill) {
        const long confirmed = CrashTesting::runAndKill(
            next,
            [&](long first, const std::function<void(long)>& done) {
                auto cache = KeyValueDiskCache::initWithPath(folder);
                if (!cache) return;
                for (long item = first;; ++item) {
                    if (cache->setObject(dataFromString(CrashTesting::itemValue(item, kCacheValueSize)),
                                         cacheSlotKey(item)))
                        done(item);
                }
            },
            random, 5000);
        leftovers += CrashTesting::countTemporaryFiles(folder);
        for (long slot = 0; slot < kCacheSlots; ++slot) {
            const long newestConfirmed = confirmed - ((confirmed - slot) % kCacheSlots + kCacheSlots) % kCacheSlots;
            if (newestConfirmed < 0) continue;
            const auto bytes = PlatformFileIO::read(entryPath(slot));
            ASSERT_TRUE(bytes) << "slot " << slot << " lost item " << newestConfirmed << " after kill " << kill;
            const auto item = CrashTesting::itemOfValue(*bytes, kCacheValueSize);
            ASSERT_TRUE(item) << "slot " << slot << " holds a torn value after kill " << kill;
            EXPECT_GE(*item, newestConfirmed);
        }
        next = confirmed + 1;
    }
    // The next start: the cache opens, removes what the kills left and answers every slot.
    auto cache = KeyValueDiskCache::initWithPath(folder);
    ASSERT_TRUE(cache);
    for (long slot = 0; slot < kCacheSlots && slot < next; ++slot) {
        const auto value = cache->objectForKey(cacheSlotKey(slot));
        ASSERT_TRUE(value);
        EXPECT_TRUE(CrashTesting::itemOfValue(stringFromData(*value), kCacheValueSize));
    }
    // The folder is read on the cache's queue; the synchronous reads above
    // waited for their turn behind it.
    EXPECT_EQ(CrashTesting::countTemporaryFiles(folder), 0);
    std::cout << kills << " kills, " << next << " confirmed stores, " << leftovers
              << " temporary files left by kills (removed on opening)\n";
}
