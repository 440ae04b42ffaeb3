#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreSpotlight/CSSearchableIndex.h"
#include "Platform/CoreSpotlight/NSUserActivity.h"
#include "PlatformTest.h"

namespace {

using SearchableIndex = PlatformTest;

std::shared_ptr<CSSearchableItem> makeItem(const std::string& id, const std::string& domain, const std::string& title) {
    auto set = std::make_shared<CSSearchableItemAttributeSet>(kUTTypeItem);
    set->title = title;
    set->keywords = {"游戏", title};
    set->thumbnailData = NSData{0x89, 'P', 'N', 'G'};
    return std::make_shared<CSSearchableItem>(id, domain, set);
}

std::vector<std::string> identifiers(const std::vector<std::shared_ptr<CSSearchableItem>>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item->uniqueIdentifier);
    return ids;
}

TEST_F(SearchableIndex, ItemsAreAddedReplacedAndDeletedByIdentifierDomainOrAll) {
    auto index = CSSearchableIndex::defaultSearchableIndex();
    int completions = 0;
    index->indexSearchableItems(
        {makeItem("g1", "app.game", "One"), makeItem("g2", "app.game", "Two"), makeItem("z1", "app.zone", "Zone"),
         makeItem("a1", "app.game.article", "Art"), makeItem("x1", "app.gamex", "Other")},
        [&](const std::shared_ptr<NSError>& error) {
            EXPECT_FALSE(error);
            ++completions;
        });
    EXPECT_EQ(completions, 0);  // handlers come later, on the main queue
    runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(identifiers(index->platformItems()), (std::vector<std::string>{"a1", "g1", "g2", "x1", "z1"}));

    // The same identifier replaces the item.
    index->indexSearchableItems({makeItem("g1", "app.game", "One again")});
    auto g1 = index->platformItemWithIdentifier("g1");
    ASSERT_TRUE(g1);
    EXPECT_EQ(g1->attributeSet->title, "One again");
    EXPECT_EQ(g1->attributeSet->keywords, (std::vector<std::string>{"游戏", "One again"}));
    EXPECT_EQ(g1->attributeSet->thumbnailData, (NSData{0x89, 'P', 'N', 'G'}));

    // A domain covers its subdomains, not names that merely start alike.
    EXPECT_EQ(identifiers(index->platformItemsInDomain("app.game")), (std::vector<std::string>{"a1", "g1", "g2"}));
    index->deleteSearchableItemsWithDomainIdentifiers({"app.game"});
    EXPECT_EQ(identifiers(index->platformItems()), (std::vector<std::string>{"x1", "z1"}));
    index->deleteSearchableItemsWithIdentifiers({"z1", "unknown"});
    EXPECT_EQ(identifiers(index->platformItems()), (std::vector<std::string>{"x1"}));
    index->deleteAllSearchableItemsWithCompletionHandler([&](const auto&) { ++completions; });
    runUntilIdle();
    EXPECT_TRUE(index->platformItems().empty());
    EXPECT_EQ(completions, 2);
}

TEST_F(SearchableIndex, TheIndexSurvivesARestartAndIgnoresABrokenFile) {
    {
        CSSearchableIndex first;
        auto video = makeItem("v1", "app.video", "Clip");
        video->attributeSet->contentType = kUTTypeVideo;
        video->attributeSet->duration = 12.5;
        video->attributeSet->playCount = 40;
        video->attributeSet->url = "https://example.com/v1";
        first.indexSearchableItems({video});
    }
    CSSearchableIndex restarted;  // a new process reads the same file
    auto items = restarted.platformItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->domainIdentifier, "app.video");
    EXPECT_EQ(items[0]->attributeSet->contentType, kUTTypeVideo);
    EXPECT_EQ(items[0]->attributeSet->duration, 12.5);
    EXPECT_EQ(items[0]->attributeSet->playCount, 40);
    EXPECT_EQ(items[0]->attributeSet->url, "https://example.com/v1");

    std::ofstream(CSSearchableIndex::platformIndexPath()) << "{not json";
    CSSearchableIndex broken;
    EXPECT_TRUE(broken.platformItems().empty());
    broken.indexSearchableItems({makeItem("n1", "app.zone", "New")});
    EXPECT_EQ(identifiers(CSSearchableIndex().platformItems()), std::vector<std::string>{"n1"});
}

// A deletion that finds nothing writes nothing while the file (or its
// absence) already reads as the index; a broken file is still replaced.
TEST_F(SearchableIndex, ADeletionOfNothingLeavesTheFileAsItIs) {
    namespace fs = std::filesystem;
    const fs::path file = CSSearchableIndex::platformIndexPath();
    {
        CSSearchableIndex fresh;
        int completions = 0;
        fresh.deleteAllSearchableItemsWithCompletionHandler([&](const auto& error) {
            EXPECT_FALSE(error);
            ++completions;
        });
        fresh.deleteSearchableItemsWithIdentifiers({"g1"});
        fresh.deleteSearchableItemsWithDomainIdentifiers({"app.game"});
        runUntilIdle();
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(file.parent_path()));
        fresh.indexSearchableItems({makeItem("g1", "app.game", "One")});
        fresh.deleteAllSearchableItemsWithCompletionHandler();
    }
    EXPECT_TRUE(CSSearchableIndex().platformItems().empty());  // the clearing that removed an item was written

    std::ofstream(file) << "{not json";
    CSSearchableIndex broken;
    broken.deleteAllSearchableItemsWithCompletionHandler();
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"items":[]})");
}

TEST_F(SearchableIndex, OneUserActivityIsCurrentAtATime) {
    auto first = std::make_shared<NSUserActivity>("app.article");
    first->title = "Read";
    first->userInfo = Json{{"all", {{"type", "article"}}}};
    first->requiredUserInfoKeys = {"all"};
    first->eligibleForSearch = true;
    first->addUserInfoEntriesFromDictionary(Json{{"extra", 1}});
    EXPECT_EQ(first->userInfo.size(), 2u);
    first->becomeCurrent();
    EXPECT_TRUE(first->isCurrent());
    auto second = std::make_shared<NSUserActivity>("app.article");
    second->becomeCurrent();
    EXPECT_FALSE(first->isCurrent());
    EXPECT_EQ(NSUserActivity::platformCurrentActivity(), second);
    second->invalidate();
    EXPECT_EQ(NSUserActivity::platformCurrentActivity(), nullptr);
    second->becomeCurrent();  // an invalidated activity stays gone
    EXPECT_FALSE(second->isCurrent());
    EXPECT_EQ(NSUserActivity::platformActivitiesMadeCurrent().size(), 2u);
}

}  // namespace
