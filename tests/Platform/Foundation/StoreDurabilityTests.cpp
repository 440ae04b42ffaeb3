// Kills a writer of each platform store at random moments and checks that
// every write it reported as done survives whole, that nothing is torn, and
// that the temporary files of interrupted writes are cleaned up when the store
// is next opened; and that a full disk keeps the old file.
#include "CrashTesting.h"
#include "PlatformTest.h"
#include "TestRequirements.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace fs = std::filesystem;

namespace {

// Kills per test in CI; ZUN_DURABILITY_KILLS=1000 for a longer run by hand.
constexpr int kKills = 40;
constexpr long kSlots = 40;                // items are written to key item % kSlots
constexpr std::size_t kValueSize = 2000;   // so that a kill often lands inside a write
constexpr int kMaxRunMicroseconds = 5000;  // after the child's first confirmed write
// The kill tests are about the process dying, not the power: where a tmpfs can
// be mounted they run on one, so that the stores' fsyncs cost nothing.
constexpr std::size_t kKillDiskBytes = 32u << 20;

// The keychain re-reads and re-seals its whole file on every call: a smaller
// store keeps its kill test quick.
constexpr long kKeychainSlots = 8;
constexpr std::size_t kKeychainValueSize = 300;

std::string slotKey(long item, long slots = kSlots) {
    return "slot" + std::to_string(item % slots);
}

// Checks one reopened store: for every slot, the value must be whole and at
// least as new as the last confirmed write to that slot.
void expectEveryConfirmedItem(long confirmed, const std::function<std::optional<std::string>(long slot)>& read,
                              long slots = kSlots, std::size_t valueSize = kValueSize) {
    for (long slot = 0; slot < slots; ++slot) {
        const long newestConfirmed = confirmed - ((confirmed - slot) % slots + slots) % slots;
        const auto value = read(slot);
        if (newestConfirmed < 0) continue;  // never confirmed; may or may not be there
        ASSERT_TRUE(value) << "slot " << slot << " lost item " << newestConfirmed;
        const auto item = CrashTesting::itemOfValue(*value, valueSize);
        ASSERT_TRUE(item) << "slot " << slot << " holds a torn value";
        EXPECT_EQ(*item % slots, slot);
        EXPECT_GE(*item, newestConfirmed) << "slot " << slot << " went back";
    }
}

class StoreDurabilityTest : public PlatformTest {};

}  // namespace

TEST_F(StoreDurabilityTest, UserDefaultsKeepEveryConfirmedWriteThroughKills) {
    const std::string folder = (sandboxRoot() / "Preferences").string();
    const CrashTesting::SmallFileSystem disk(folder, kKillDiskBytes);
    const std::string path = folder + "/store.plist";
    std::mt19937 random(1214);
    long next = 0;
    int leftovers = 0;
    const int kills = CrashTesting::killCount(kKills);
    for (int kill = 0; kill < kills; ++kill) {
        const long confirmed = CrashTesting::runAndKill(
            next,
            [&](long first, const std::function<void(long)>& done) {
                NSUserDefaults store(path);
                for (long item = first;; ++item) {
                    store.setObject(CrashTesting::itemValue(item, kValueSize), slotKey(item));
                    if (store.synchronize()) done(item);
                }
            },
            random, kMaxRunMicroseconds);
        leftovers += CrashTesting::countTemporaryFiles(folder);
        NSUserDefaults reopened(path);
        ASSERT_EQ(CrashTesting::countTemporaryFiles(folder), 0) << "after kill " << kill;
        ASSERT_FALSE(fs::exists(path + ".corrupt")) << "after kill " << kill;
        expectEveryConfirmedItem(confirmed, [&](long slot) { return reopened.stringForKey(slotKey(slot)); });
        if (HasFatalFailure()) return;
        next = confirmed + 1;
    }
    std::cout << kills << " kills, " << next << " confirmed writes, " << leftovers
              << " temporary files left by kills (removed on reopening)\n";
}

TEST_F(StoreDurabilityTest, KeychainKeepsEveryConfirmedWriteThroughKills) {
    const std::string folder = PlatformSandbox::keychainDirectory().string();
    const CrashTesting::SmallFileSystem disk(folder, kKillDiskBytes);
    std::mt19937 random(1215);
    long next = 0;
    int leftovers = 0;
    const int kills = CrashTesting::killCount(kKills);
    for (int kill = 0; kill < kills; ++kill) {
        const long confirmed = CrashTesting::runAndKill(
            next,
            [&](long first, const std::function<void(long)>& done) {
                for (long item = first;; ++item) {
                    if (PlatformKeychain::setString(CrashTesting::itemValue(item, kKeychainValueSize), "durability",
                                                    slotKey(item, kKeychainSlots)))
                        done(item);
                }
            },
            random, kMaxRunMicroseconds);
        leftovers += CrashTesting::countTemporaryFiles(folder);
        expectEveryConfirmedItem(
            confirmed,
            [&](long slot) { return PlatformKeychain::stringForService("durability", slotKey(slot, kKeychainSlots)); },
            kKeychainSlots, kKeychainValueSize);
        // Lookups leave the leftovers alone after their first sweep; the next write removes them.
        ASSERT_TRUE(PlatformKeychain::setString("after kill " + std::to_string(kill), "durability", "marker"));
        ASSERT_EQ(CrashTesting::countTemporaryFiles(folder), 0) << "after kill " << kill;
        ASSERT_FALSE(fs::exists(PlatformKeychain::filePath() + ".corrupt")) << "after kill " << kill;
        if (HasFatalFailure()) return;
        next = confirmed + 1;
    }
    std::cout << kills << " kills, " << next << " confirmed writes, " << leftovers
              << " temporary files left by kills (removed by the next write)\n";
}

TEST_F(StoreDurabilityTest, StaleTemporariesAreRemovedButLiveWritesAreLeftAlone) {
    const std::string folder = (sandboxRoot() / "t").string();
    fs::create_directories(folder);
    const std::string path = folder + "/store.plist";
    // Two dead writes' leftovers, an unrelated hidden file and another store's temporary.
    for (const char* name : {".store.plist.tmp-abc123", ".store.plist.tmp-ZZZZZZ", ".other", ".x.plist.tmp-abc123"}) {
        std::ofstream(folder + "/" + name) << "partial";
    }
    // A live write: its temporary is locked.
    const std::string live = folder + "/.store.plist.tmp-live01";
    const int fd = ::open(live.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // flock locks belong to the open file, so the check must come from another one: it does (it opens anew).
    EXPECT_EQ(PlatformFileIO::removeStaleTemporaries(path), 2);
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(folder + "/.other"));
    EXPECT_TRUE(fs::exists(folder + "/.x.plist.tmp-abc123"));
    ::close(fd);
    EXPECT_EQ(PlatformFileIO::removeStaleTemporaries(path), 1);
}

TEST_F(StoreDurabilityTest, FullDiskKeepsTheOldFileAndReportsFailure) {
    CrashTesting::SmallFileSystem disk((sandboxRoot() / "small").string(), 64 * 1024);
    if (!requireCapability(disk.mounted(), "a small tmpfs (mounting one is not permitted here)")) return;
    const std::string path = disk.folder() + "/store.plist";
    {
        NSUserDefaults store(path);
        ASSERT_TRUE(store.setObject("old", "value"));
        ASSERT_TRUE(store.synchronize());
    }
    const auto before = PlatformFileIO::read(path);
    ASSERT_TRUE(before);
    disk.fill();

    NSUserDefaults store(path);
    EXPECT_TRUE(store.setObject(std::string(16 * 1024, 'n'), "value"));  // accepted in memory
    NSErrorPtr error;
    EXPECT_FALSE(store.synchronize(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSFileWriteOutOfSpaceError);
    EXPECT_EQ(PlatformFileIO::read(path), before);
    EXPECT_EQ(CrashTesting::countTemporaryFiles(disk.folder()), 0);

    // Once there is room again, synchronize writes the new value.
    fs::remove(disk.folder() + "/filler");
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(NSUserDefaults(path).stringForKey("value"), std::string(16 * 1024, 'n'));
}

TEST_F(StoreDurabilityTest, FullDiskFailsAKeychainWriteAndKeepsTheOldItems) {
    CrashTesting::SmallFileSystem disk(PlatformSandbox::keychainDirectory().string(), 64 * 1024);
    if (!requireCapability(disk.mounted(), "a small tmpfs (mounting one is not permitted here)")) return;
    ASSERT_TRUE(PlatformKeychain::setString("old", "app", "token"));
    disk.fill();
    NSErrorPtr error;
    EXPECT_FALSE(PlatformKeychain::setString(std::string(32 * 1024, 'n'), "app", "token", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), PlatformKeychain::WriteFailed);
    EXPECT_EQ(PlatformKeychain::stringForService("app", "token"), "old");
    EXPECT_EQ(CrashTesting::countTemporaryFiles(disk.folder()), 0);

    // After a failed write the next change writes even an item the file holds (its flush is not known to
    // have happened).
    fs::remove(disk.folder() + "/filler");
    const CrashTesting::ReplacementWatch file(PlatformKeychain::filePath(), disk.folder() + "/keychain-link");
    file.watch();
    EXPECT_TRUE(PlatformKeychain::setString("old", "app", "token"));
    EXPECT_TRUE(file.replaced());
}

// Several threads changing and reading one store at once: every change lands,
// the file holds the last state, and nothing races (run under ThreadSanitizer).
class StoreThreads : public PlatformTest {};

TEST_F(StoreThreads, UserDefaultsTakeChangesFromManyThreads) {
    const std::string path = (sandboxRoot() / "threads.plist").string();
    const auto shared = std::make_shared<NSUserDefaults>(path);
    NSUserDefaults& store = *shared;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&store, shared, t] {
            // Odd threads set keys 1-4 of every five in a batch.
            std::optional<NSUserDefaults::Batch> batch;
            for (int i = 0; i < 25; ++i) {
                if (t % 2 == 1 && i % 5 == 1) batch.emplace(shared);
                store.setInteger(i, "t" + std::to_string(t) + "-" + std::to_string(i));
                (void)store.integerForKey("t0-0");
                if (i % 5 == 0) {
                    EXPECT_TRUE(store.synchronize());
                }
                if (i % 5 == 4) batch.reset();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(store.synchronize());
    NSUserDefaults reopened(path);
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(reopened.integerForKey("t" + std::to_string(t) + "-" + std::to_string(i)), i);
    }
}

// A change from another thread is written at once, and takes along what a
// batch of this thread holds.
TEST_F(StoreThreads, UserDefaultsWriteABatchWithAnotherThreadsChange) {
    const auto store = std::make_shared<NSUserDefaults>((sandboxRoot() / "batch.plist").string());
    ASSERT_TRUE(store->setObject("before", "a"));
    const CrashTesting::ReplacementWatch file(store->path(), (sandboxRoot() / "batch-link").string());
    {
        NSUserDefaults::Batch batch(store);
        store->setObject("y", "c");
        file.watch();
        std::thread([&store] { store->setObject("z", "d"); }).join();
        EXPECT_TRUE(file.replaced());
        const NSUserDefaults onDisk(store->path());
        EXPECT_EQ(onDisk.stringForKey("c"), "y");
        EXPECT_EQ(onDisk.stringForKey("d"), "z");
        file.watch();
    }
    EXPECT_FALSE(file.replaced());  // nothing was left for the batch's end
}

TEST_F(StoreThreads, KeychainTakesChangesFromManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 10; ++i) {
                EXPECT_TRUE(PlatformKeychain::setString(std::to_string(i), "threads", "t" + std::to_string(t)));
                (void)PlatformKeychain::stringForService("threads", "t0");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(PlatformKeychain::stringForService("threads", "t" + std::to_string(t)), "9");
}
