/*
 * Checks the searchable index: changes by identifier and domain, handing over from the calling
 * thread, grouped writing to an SQLite file, recovery from broken files and reading of the former
 * JSON file. Changes pass from the caller to a background side that stores them and then calls the
 * completion handlers, so the tests count completions in atomics and wait for them before looking
 * at files or write counts. Destroying an index stores what is still pending, which the restart
 * tests use by closing one index in a scope and opening another on the same file. User activities
 * are checked separately, for which one is current.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/CoreSpotlight/CSSearchableIndex.h"
#include "Platform/CoreSpotlight/NSUserActivity.h"
#include "PlatformTest.h"

namespace {

using SearchableIndex = PlatformTest;

// The title is repeated among the keywords, so a replacement can be checked in a list as well as
// in a plain field. The thumbnail starts with a byte that is not valid UTF-8 text, so it has to be
// stored as binary data.
std::shared_ptr<CSSearchableItem> makeItem(const std::string& id, const std::string& domain, const std::string& title) {
    auto set = std::make_shared<CSSearchableItemAttributeSet>(kUTTypeItem);
    set->title = title;
    set->keywords = {"游戏", title};
    set->thumbnailData = NSData{0x89, 'P', 'N', 'G'};
    return std::make_shared<CSSearchableItem>(id, domain, set);
}

// Keeps the order given; the expected lists in the tests rely on the index returning its items
// sorted by identifier.
std::vector<std::string> identifiers(const std::vector<std::shared_ptr<CSSearchableItem>>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item->uniqueIdentifier);
    return ids;
}

TEST_F(SearchableIndex, ItemsAreAddedReplacedAndDeletedByIdentifierDomainOrAll) {
    auto index = CSSearchableIndex::defaultSearchableIndex();
    // Atomic because the handlers run on another thread. They hold references to these locals, so
    // the test waits for them before it ends.
    std::atomic<int> completions = 0;
    std::atomic<bool> onCallingThread = false;
    const auto caller = std::this_thread::get_id();
    index->indexSearchableItems(
        {makeItem("g1", "app.game", "One"), makeItem("g2", "app.game", "Two"), makeItem("z1", "app.zone", "Zone"),
         makeItem("a1", "app.game.article", "Art"), makeItem("x1", "app.gamex", "Other"),
         makeItem("m1", "app.game-x", "Minus"), makeItem("s1", "app.game/x", "Slash")},
        [&](const std::shared_ptr<NSError>& error) {
            EXPECT_FALSE(error);
            // Only records the fact; it is checked after the wait, once the handler has finished.
            if (std::this_thread::get_id() == caller) onCallingThread = true;
            ++completions;
        });
    // Handlers come once the items are stored, on a queue of the system's.
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    EXPECT_FALSE(onCallingThread);
    EXPECT_EQ(identifiers(index->platformItems()),
              (std::vector<std::string>{"a1", "g1", "g2", "m1", "s1", "x1", "z1"}));

    // The same identifier replaces the item.
    index->indexSearchableItems({makeItem("g1", "app.game", "One again")});
    // No completion is awaited here: reading from the index already reflects what was handed over
    // before.
    auto g1 = index->platformItemWithIdentifier("g1");
    ASSERT_TRUE(g1);
    EXPECT_EQ(g1->attributeSet->title, "One again");
    EXPECT_EQ(g1->attributeSet->keywords, (std::vector<std::string>{"游戏", "One again"}));
    EXPECT_EQ(g1->attributeSet->thumbnailData, (NSData{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(index->platformItemCount(), 7u);

    // A domain covers its subdomains, not names that merely start alike
    // ("app.game-x" and "app.game/x" sort next to the subdomains).
    EXPECT_EQ(identifiers(index->platformItemsInDomain("app.game")), (std::vector<std::string>{"a1", "g1", "g2"}));
    // Deleting uses the same rule as the query. The characters - . / follow one another in ASCII,
    // so a range search over sorted names with a bound off by one would also take m1 or s1.
    index->deleteSearchableItemsWithDomainIdentifiers({"app.game"});
    EXPECT_EQ(identifiers(index->platformItems()), (std::vector<std::string>{"m1", "s1", "x1", "z1"}));
    // An unknown identifier in the middle is passed over and does not keep the later ones from
    // being deleted.
    index->deleteSearchableItemsWithIdentifiers({"z1", "unknown", "m1"});
    EXPECT_EQ(identifiers(index->platformItems()), (std::vector<std::string>{"s1", "x1"}));
    index->deleteAllSearchableItemsWithCompletionHandler([&](const auto&) { ++completions; });
    ASSERT_TRUE(runUntil([&] { return completions == 2; }));
    EXPECT_TRUE(index->platformItems().empty());
}

// A call hands its items over and returns: nothing is written on the
// calling thread, and what was handed over while the system was busy is
// written in one transaction.
TEST_F(SearchableIndex, CallsHandOverAndTheirChangesAreWrittenTogether) {
    namespace fs = std::filesystem;
    auto index = CSSearchableIndex::defaultSearchableIndex();
    // Must come before the first call; otherwise the background side could store part of the items
    // early and the number of writes would vary.
    index->platformSetStoringSuspended(true);
    std::atomic<int> completions = 0;
    for (int i = 0; i < 100; ++i)
        index->indexSearchableItems({makeItem("i" + std::to_string(i), "app.article", "Article")},
                                    [&](const auto& error) {
                                        EXPECT_FALSE(error);
                                        ++completions;
                                    });
    // Joins the same batch as the additions and has to be applied after them: 100 added, i0
    // removed, 99 left.
    index->deleteSearchableItemsWithIdentifiers({"i0"}, [&](const auto&) { ++completions; });
    // Holds only because the test starts without an index file; a hundred calls have not created
    // one.
    EXPECT_FALSE(fs::exists(CSSearchableIndex::platformIndexPath()));
    EXPECT_EQ(completions, 0);

    index->platformSetStoringSuspended(false);
    // One completion for each of the 100 additions and one for the deletion, even though there is
    // a single write.
    ASSERT_TRUE(runUntil([&] { return completions == 101; }));
    EXPECT_EQ(index->platformStoreWrites(), 1u);
    EXPECT_EQ(index->platformItemCount(), 99u);
    EXPECT_FALSE(index->platformItemWithIdentifier("i0"));

    // What one main-queue turn hands over, one call each, is one write.
    for (int i = 100; i < 110; ++i)
        index->indexSearchableItems({makeItem("i" + std::to_string(i), "app.article", "Article")},
                                    [&](const auto&) { ++completions; });
    ASSERT_TRUE(runUntil([&] { return completions == 111; }));
    EXPECT_EQ(index->platformStoreWrites(), 2u);
    // 99 items from before plus the ten new ones.
    EXPECT_EQ(index->platformItemCount(), 109u);
}

TEST_F(SearchableIndex, TheIndexSurvivesARestartAndReplacesABrokenFile) {
    {
        // The scope ends the first index before the second opens, which stands in for the end of a
        // process.
        CSSearchableIndex first;
        auto video = makeItem("v1", "app.video", "Clip");
        video->attributeSet->contentType = kUTTypeVideo;
        video->attributeSet->duration = 12.5;
        video->attributeSet->playCount = 40;
        video->attributeSet->url = "https://example.com/v1";
        // No handler and no wait: only the destructor ensures that the item reaches the file.
        first.indexSearchableItems({video});
    }                             // what was handed over is stored when the index goes
    CSSearchableIndex restarted;  // a new process reads the same file
    auto items = restarted.platformItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->domainIdentifier, "app.video");
    EXPECT_EQ(items[0]->attributeSet->contentType, kUTTypeVideo);
    EXPECT_EQ(items[0]->attributeSet->duration, 12.5);
    EXPECT_EQ(items[0]->attributeSet->playCount, 40);
    EXPECT_EQ(items[0]->attributeSet->url, "https://example.com/v1");

    // The first text does not look like a database at all; the second starts with the 15
    // characters of a real SQLite header and so gets past a check of those alone.
    for (const char* broken : {"{not json", "SQLite format 3 and then nothing that holds"}) {
        std::ofstream(CSSearchableIndex::platformIndexPath(), std::ios::trunc) << broken;
        {
            CSSearchableIndex reopened;
            EXPECT_TRUE(reopened.platformItems().empty()) << broken;
            reopened.indexSearchableItems({makeItem("n1", "app.zone", "New")});
        }
        // A third index reads the file again, which shows that the new item was stored over the
        // broken content and not just held in memory.
        EXPECT_EQ(identifiers(CSSearchableIndex().platformItems()), std::vector<std::string>{"n1"});
    }
}

// An index file of the former format (one JSON document) is read into the
// store once and removed; an unreadable one counts as empty.
TEST_F(SearchableIndex, AFormerIndexFileIsReadOnceAndRemoved) {
    namespace fs = std::filesystem;
    const fs::path former = CSSearchableIndex::platformFormerIndexPath();
    // Nothing has been stored yet, so the folder may not exist, and ofstream does not create one.
    fs::create_directories(former.parent_path());
    // The entries cover different cases: g1 is complete with a base64 thumbnail, v1 has no domain,
    // the third has no identifier and is skipped, and z1 is there to be deleted.
    std::ofstream(former)
        << R"({"items":[)"
        << R"({"uniqueIdentifier":"g1","domainIdentifier":"app.game",)"
        << R"("attributeSet":{"contentType":"public.item","title":"One","thumbnailData":"iVBORw=="}},)"
        << R"({"uniqueIdentifier":"v1","attributeSet":{"contentType":"public.video","duration":3}},)"
        << R"({"domainIdentifier":"no identifier"},)"
        << R"({"uniqueIdentifier":"z1","domainIdentifier":"app.zone",)"
        << R"("attributeSet":{"contentType":"public.item"}}]})";
    {
        CSSearchableIndex index;
        index.deleteSearchableItemsWithDomainIdentifiers({"app.zone"});  // a deletion reads the former file too
        // z1 is gone although the deletion was the first call, so the former items must be taken
        // in before any change is applied.
        EXPECT_EQ(identifiers(index.platformItems()), (std::vector<std::string>{"g1", "v1"}));
        EXPECT_FALSE(fs::exists(former));
        auto g1 = index.platformItemWithIdentifier("g1");
        ASSERT_TRUE(g1);
        EXPECT_EQ(g1->domainIdentifier, "app.game");
        EXPECT_EQ(g1->attributeSet->title, "One");
        EXPECT_EQ(g1->attributeSet->thumbnailData, (NSData{0x89, 'P', 'N', 'G'}));
        EXPECT_EQ(index.platformItemWithIdentifier("v1")->attributeSet->duration, 3);
        index.indexSearchableItems({makeItem("a1", "app.article", "Art")});
    }
    // The items taken over and the one added later are now in the same store, with the former file
    // gone.
    EXPECT_EQ(identifiers(CSSearchableIndex().platformItems()), (std::vector<std::string>{"a1", "g1", "v1"}));

    std::ofstream(former) << "{not json";
    CSSearchableIndex reopened;
    // The unreadable former file adds nothing, but it must not cost the three items already
    // stored.
    EXPECT_EQ(reopened.platformItemCount(), 3u);
    EXPECT_FALSE(fs::exists(former));
}

// A deletion that finds nothing writes nothing while the file (or its
// absence) already reads as the index; a broken file is still replaced.
TEST_F(SearchableIndex, ADeletionOfNothingLeavesTheFileAsItIs) {
    namespace fs = std::filesystem;
    const fs::path file = CSSearchableIndex::platformIndexPath();
    {
        CSSearchableIndex fresh;
        std::atomic<int> completions = 0;
        // The completion is called, without an error, even when there was nothing to delete or
        // write.
        fresh.deleteAllSearchableItemsWithCompletionHandler([&](const auto& error) {
            EXPECT_FALSE(error);
            ++completions;
        });
        fresh.deleteSearchableItemsWithIdentifiers({"g1"});
        fresh.deleteSearchableItemsWithDomainIdentifiers({"app.game"});
        ASSERT_TRUE(runUntil([&] { return completions == 1; }));
        EXPECT_TRUE(fresh.platformItems().empty());
        EXPECT_FALSE(fs::exists(file));
        // Not even the folder may appear, since creating it would already be a write.
        EXPECT_FALSE(fs::exists(file.parent_path()));
        fresh.indexSearchableItems({makeItem("g1", "app.game", "One")});
        EXPECT_EQ(fresh.platformItemCount(), 1u);
        // Taken after the addition, so the comparison below isolates the deletion of an unknown
        // identifier.
        const auto writes = fresh.platformStoreWrites();
        fresh.deleteSearchableItemsWithIdentifiers({"unknown"});
        EXPECT_EQ(fresh.platformItemCount(), 1u);
        EXPECT_EQ(fresh.platformStoreWrites(), writes);
        fresh.deleteAllSearchableItemsWithCompletionHandler();
    }
    EXPECT_TRUE(CSSearchableIndex().platformItems().empty());  // the clearing that removed an item was written

    std::ofstream(file, std::ios::trunc) << "{not json";
    {
        CSSearchableIndex broken;
        // The broken file reads as empty, so this finds nothing to delete. It must still write, or
        // the unreadable content would stay on disk.
        broken.deleteAllSearchableItemsWithCompletionHandler();
    }
    std::ifstream in(file, std::ios::binary);
    // Fifteen characters, because the sixteenth byte of the SQLite header is a zero that the
    // string literal compared below does not include.
    std::string header(15, '\0');
    in.read(header.data(), 15);
    EXPECT_EQ(header, "SQLite format 3");
    EXPECT_EQ(CSSearchableIndex().platformItemCount(), 0u);
}

// An index whose store cannot be written reports it to every completion.
TEST_F(SearchableIndex, AStoreThatCannotBeWrittenFailsTheCompletions) {
    namespace fs = std::filesystem;
    const fs::path file = CSSearchableIndex::platformIndexPath();
    // With a folder at this path the database file can be neither opened nor created, whatever
    // rights the test runs with.
    fs::create_directories(file);  // a folder where the file should be
    CSSearchableIndex index;
    std::atomic<int> failures = 0;
    index.indexSearchableItems({makeItem("g1", "app.game", "One")}, [&](const std::shared_ptr<NSError>& error) {
        EXPECT_TRUE(error);
        if (error) {
            EXPECT_EQ(error->domain(), CSIndexErrorDomain);
            EXPECT_EQ(error->code(), CSIndexErrorCodeIndexUnavailableError);
        }
        // Counted last, so the wait below ends only after the error's domain and code have been
        // checked.
        ++failures;
    });
    ASSERT_TRUE(runUntil([&] { return failures == 1; }));
    // An item that could not be stored is not kept in memory as if it were indexed.
    EXPECT_TRUE(index.platformItems().empty());
}

TEST_F(SearchableIndex, OneUserActivityIsCurrentAtATime) {
    auto first = std::make_shared<NSUserActivity>("app.article");
    first->title = "Read";
    // The nested braces build an object: the key all holds another object with the one entry type.
    first->userInfo = Json{{"all", {{"type", "article"}}}};
    first->requiredUserInfoKeys = {"all"};
    first->eligibleForSearch = true;
    first->addUserInfoEntriesFromDictionary(Json{{"extra", 1}});
    // Adding merges into the existing dictionary, so all and extra are both there.
    EXPECT_EQ(first->userInfo.size(), 2u);
    first->becomeCurrent();
    EXPECT_TRUE(first->isCurrent());
    auto second = std::make_shared<NSUserActivity>("app.article");
    second->becomeCurrent();
    // Making the second current pushes the first aside without any call on the first.
    EXPECT_FALSE(first->isCurrent());
    EXPECT_EQ(NSUserActivity::platformCurrentActivity(), second);
    second->invalidate();
    EXPECT_EQ(NSUserActivity::platformCurrentActivity(), nullptr);
    second->becomeCurrent();  // an invalidated activity stays gone
    EXPECT_FALSE(second->isCurrent());
    // The list holds the first and the second activity; the refused attempt after invalidating is
    // not added.
    EXPECT_EQ(NSUserActivity::platformActivitiesMadeCurrent().size(), 2u);
}

using SearchableIndexThreads = PlatformTest;

// Calls from several threads while the system's side reads: every change is
// stored once and every completion called once.
TEST_F(SearchableIndexThreads, CallsFromSeveralThreadsAreAllStored) {
    auto index = CSSearchableIndex::defaultSearchableIndex();
    std::atomic<int> completions = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                index->indexSearchableItems(
                    {makeItem(std::to_string(t) + "-" + std::to_string(i), "app.article", "Article")},
                    [&](const auto& error) {
                        EXPECT_FALSE(error);
                        ++completions;
                    });
            // Each thread deletes its own first item, after its own additions, so the outcome does
            // not depend on how the threads interleave.
            index->deleteSearchableItemsWithIdentifiers({std::to_string(t) + "-0"});
        });
    std::size_t seen = 0;
    // Reads while the threads are still writing. The highest count seen varies from run to run, so
    // only its upper limit is checked.
    for (int i = 0; i < 20; ++i) seen = std::max(seen, index->platformItemCount());
    for (auto& thread : threads) thread.join();
    // Four threads with 50 additions each; the deletions pass no handler and are not counted.
    ASSERT_TRUE(runUntil([&] { return completions == 200; }));
    EXPECT_LE(seen, 200u);
    // 200 additions less one deleted item for each of the four threads.
    EXPECT_EQ(index->platformItemCount(), 196u);
}

}  // namespace
