/*
 * Checks how two versions of a list section are turned into deletions, insertions and reloads, and
 * how that result drives live table and collection views. The diff tests compare plain index
 * lists. The other tests use a fixture that owns one list view of each kind and a LetterList data
 * source for each. A batch runs in a fixed order: show the old items, build the block, switch the
 * data source to the new items, then run the block inside the list's own update call. The texts
 * are then read back from the cells, so a wrong index is noticed even when the counts agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "General/Lists/BatchUpdates/ZUNDataSourceBatchUpdateHelper.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "PlatformTest.h"

namespace {

using Letters = std::vector<std::string>;

// Makes one single-character string per letter, so a whole section can be written as a short word.
// Spaces are skipped and repeated letters are kept, which the duplicate cases need.
std::vector<std::string> letters(const std::string& text) {
    std::vector<std::string> result;
    for (char c : text)
        if (c != ' ') result.emplace_back(1, c);
    return result;
}

// The zone model of the player's games: equal by game code, redrawn when its
// name changed.
struct Zone {
    std::string code;
    std::string name;
    bool zunbu_isEqual(const Zone& other) const { return code == other.code; }
    // Compares names alone, so the answer means something only for a pair that zunbu_isEqual has
    // already matched. Zones a and d below differ in name too, yet neither is expected as a
    // reload.
    bool zunbu_isEqualButShouldReload(const Zone& other) const { return name != other.name; }
};

// A section that is not a vector.
struct ZoneSection {
    std::vector<std::shared_ptr<Zone>> zones;
    NSInteger zunbu_itemCount() const { return static_cast<NSInteger>(zones.size()); }
    // The index is not checked, so it must lie in 0 to zunbu_itemCount() - 1. The reference points
    // into this section's vector and is good only while the section lives unchanged.
    const std::shared_ptr<Zone>& zunbu_itemAtIndex(NSInteger index) const { return zones[size_t(index)]; }
};

// Deletions are positions in oldItems and insertions are positions in newItems. The two lists use
// different numbering and cannot be compared with each other.
struct DiffCase {
    std::string oldItems, newItems;
    std::vector<NSInteger> deletions, insertions;
};

TEST(DataSourceBatchUpdateDiff, GreedyForwardMatchOfLetterSections) {
    // The expected indexes follow a walk over the old items, each taking the first equal new item
    // behind the previous match. For PPQ to PQP the first P takes 0 and the second takes 2. Q has
    // nothing left behind 2, so old 2 is deleted, and new 1, which nobody took, is inserted. The
    // walk does not look for the smallest change: in ABCDE to EDCBA, A takes the last place and
    // the other four are deleted and inserted again.
    const std::vector<DiffCase> cases = {
        {"PQRS", "PRTS", {1}, {2}},     {"PQ", "QP", {1}, {0}},   {"PQR", "RPQ", {2}, {0}},
        {"PQR", "RQP", {1, 2}, {0, 1}}, {"", "PQ", {}, {0, 1}},   {"PQ", "", {0, 1}, {}},
        {"PQR", "PQR", {}, {}},         {"PPQ", "PQP", {2}, {1}}, {"ABCDE", "EDCBA", {1, 2, 3, 4}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        auto result = ZUNDataSourceBatchUpdateHelper::sectionDiffResultBetweenOldDataSourceSection(letters(c.oldItems),
                                                                                                   letters(c.newItems));
        // Stops the test here on an empty result, because the next lines dereference the index
        // lists.
        ASSERT_FALSE(result.isEmpty());
        EXPECT_EQ(*result.deleteIndex, c.deletions) << c.oldItems << " -> " << c.newItems;
        EXPECT_EQ(*result.insertIndex, c.insertions) << c.oldItems << " -> " << c.newItems;
        EXPECT_TRUE(result.reloadIndex->empty());
    }
    // Empty means that there is no result at all, as in a default-constructed one. The unchanged
    // case PQR to PQR is not empty in this sense: it has its index lists, with nothing in them.
    EXPECT_TRUE(ZUNBatchUpdatableDataSourceSectionDiffResult{}.isEmpty());
}

TEST(DataSourceBatchUpdateDiff, ItemsDecideEqualityAndReloadsCountInTheOldSection) {
    ZoneSection before{{std::make_shared<Zone>(Zone{"a", "A"}), std::make_shared<Zone>(Zone{"b", "B"}),
                        std::make_shared<Zone>(Zone{"c", "C"})}};
    // Rebuilt from the server: new objects, same codes; b renamed, a gone, d new.
    ZoneSection after{{std::make_shared<Zone>(Zone{"b", "B2"}), std::make_shared<Zone>(Zone{"d", "D"}),
                       std::make_shared<Zone>(Zone{"c", "C"})}};
    // The sections hold shared pointers to different objects, so matching by pointer would delete
    // and insert all three zones. Matching by code pairs b (old 1, new 0) and c (2 and 2). That
    // leaves a to delete at old 0 and d to insert at new 1.
    auto result = ZUNDataSourceBatchUpdateHelper::sectionDiffResultBetweenOldDataSourceSection(before, after);
    EXPECT_EQ(*result.deleteIndex, std::vector<NSInteger>{0});
    // The renamed b is reported at its old place 1, although it stands at 0 in the new section.
    EXPECT_EQ(*result.reloadIndex, std::vector<NSInteger>{1});
    EXPECT_EQ(*result.insertIndex, std::vector<NSInteger>{1});

    // Identical sections: no deletion or insertion, reloads only where asked.
    auto same = ZUNDataSourceBatchUpdateHelper::sectionDiffResultBetweenOldDataSourceSection(
        std::vector<Zone>{{"a", "A"}, {"b", "B"}}, std::vector<Zone>{{"a", "A"}, {"b", "B!"}});
    EXPECT_TRUE(same.deleteIndex->empty());
    EXPECT_TRUE(same.insertIndex->empty());
    EXPECT_EQ(*same.reloadIndex, std::vector<NSInteger>{1});
}

// One data source for both kinds of list: section `section` shows `items`;
// other sections hold one fixed row each. Cells show their item.
struct LetterList : UITableViewDataSource, UICollectionViewDataSource {
    NSInteger sections = 1;
    NSInteger section = 0;
    Letters items;
    // Counts the cells requested by the list view. Tests set it back to 0 just before an update to
    // see how many rows that update redraws.
    int cellsAsked = 0;

    // Reads items without a range check, so a row beyond the current items must not be asked for.
    // This is why items and the list view's idea of its row count have to change together, within
    // one update.
    std::string text(NSIndexPath ip) const { return ip.section == section ? items[size_t(ip.row)] : "fixed"; }
    NSInteger count(NSInteger s) const { return s == section ? NSInteger(items.size()) : 1; }

    NSInteger numberOfSectionsInTableView(UITableView&) override { return sections; }
    NSInteger numberOfRowsInSection(UITableView&, NSInteger s) override { return count(s); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath ip) override {
        ++cellsAsked;
        auto cell = table.dequeueReusableCellWithIdentifier("row", ip);
        cell->textLabel()->setText(text(ip));
        return cell;
    }
    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override { return sections; }
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger s) override { return count(s); }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath ip) override {
        ++cellsAsked;
        auto cell = view.dequeueReusableCellWithReuseIdentifier("item", ip);
        cell->setAccessibilityLabel(text(ip));
        return cell;
    }
};

class DataSourceBatchUpdates : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The height of 2000 keeps the few rows used here on screen at once. A row outside the
        // visible area has no cell to read back.
        table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 2000), UITableViewStylePlain);
        table->registerClass<UITableViewCell>("row");
        table->setDataSource(tableList);
        auto layout = std::make_shared<UICollectionViewFlowLayout>();
        // Two items of width 300 do not fit side by side in 320 points, so the collection view
        // shows one item per line, like the table.
        layout->setItemSize(CGSizeMake(300, 40));
        collection = UICollectionView::initWithFrame(CGRectMake(0, 0, 320, 2000), layout);
        collection->registerClass<UICollectionViewCell>("item");
        collection->setDataSource(collectionList);
    }
    // Puts both list views into a known starting state. The layout calls matter: they create the
    // cells now, so that a later cell request belongs to the update under test and not to the
    // first display.
    void showInBoth(const Letters& items, NSInteger sections, NSInteger section) {
        for (auto& list : {tableList, collectionList}) {
            list->items = items;
            list->sections = sections;
            list->section = section;
        }
        table->reloadData();
        table->layoutIfNeeded();
        collection->reloadData();
        collection->layoutIfNeeded();
    }
    // Takes the row count from the table and not from the data source, so a table that lost track
    // of its rows gives a list of the wrong length. A missing cell or text becomes a question mark
    // instead of being skipped, which keeps the later rows in their places.
    std::vector<std::string> tableTexts() const {
        std::vector<std::string> texts;
        for (NSInteger row = 0; row < table->numberOfRowsInSection(tableList->section); ++row) {
            auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, tableList->section));
            texts.push_back(cell && cell->textLabel()->text() ? *cell->textLabel()->text() : "?");
        }
        return texts;
    }
    std::vector<std::string> collectionTexts() const {
        std::vector<std::string> texts;
        for (NSInteger item = 0; item < collection->numberOfItemsInSection(collectionList->section); ++item) {
            auto cell =
                collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, collectionList->section));
            texts.push_back(cell && cell->accessibilityLabel() ? *cell->accessibilityLabel() : "?");
        }
        return texts;
    }

    std::shared_ptr<LetterList> tableList = std::make_shared<LetterList>();
    std::shared_ptr<LetterList> collectionList = std::make_shared<LetterList>();
    std::shared_ptr<UITableView> table;
    std::shared_ptr<UICollectionView> collection;
};

struct ApplyCase {
    const char* name;
    std::string oldItems, newItems;
};

// Every case is run on a table and a collection view; their own consistency
// check throws on a batch that does not lead from the old counts to the new,
// and the cells then show the new list in order.
TEST_F(DataSourceBatchUpdates, BatchesPassTheListsConsistencyCheckOnTablesAndCollections) {
    const std::vector<ApplyCase> cases = {
        {"insert", "ABC", "AXBCY"},
        {"delete", "ABCDE", "BD"},
        {"move", "ABCDE", "ADBCE"},
        {"mixed", "ABCDEF", "XBDFYA"},
        {"reversed", "ABCDEFGH", "HGFEDCBA"},
        {"to empty", "ABC", ""},
        {"from empty", "", "ABC"},
        {"unchanged", "ABC", "ABC"},
        {"duplicates", "AAB", "ABAA"},
    };
    // With two sections, the updated one is tried both before and after the fixed one. A block
    // that ignored its section argument would touch the section whose count stays 1.
    for (NSInteger section : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in section " + std::to_string(section));
            showInBoth(letters(c.oldItems), 2, section);
            auto oldItems = letters(c.oldItems), newItems = letters(c.newItems);

            // The block is built from the two item lists passed in while the data source still
            // holds the old ones. In the duplicates case, AAB to ABAA, the greedy match deletes
            // old 2 and inserts at new 1 and 3, and 3 - 1 + 2 gives the 4 new rows.
            auto tableBlock =
                ZUNDataSourceBatchUpdateHelper::batchUpdateBlockOnView(table, oldItems, section, newItems, section);
            ASSERT_TRUE(tableBlock);
            // The new items must be in place before endUpdates, where the table compares the data
            // source's counts with the old counts and the edits made in between.
            tableList->items = newItems;
            table->beginUpdates();
            tableBlock();
            ASSERT_NO_THROW(table->endUpdates());
            EXPECT_EQ(tableTexts(), newItems);

            auto collectionBlock = ZUNDataSourceBatchUpdateHelper::batchUpdateBlockOnView(collection, oldItems, section,
                                                                                          newItems, section);
            ASSERT_TRUE(collectionBlock);
            collectionList->items = newItems;
            // The collection view calls the block itself, so the data source is switched before
            // this call and there is no begin and end pair.
            ASSERT_NO_THROW(collection->performBatchUpdates(collectionBlock));
            collection->layoutIfNeeded();
            EXPECT_EQ(collectionTexts(), newItems);
        }
    }
}

TEST_F(DataSourceBatchUpdates, ReloadsRedrawTheirRowsAndAnUnchangedSectionMakesNoCall) {
    std::vector<Zone> before{{"a", "A"}, {"b", "B"}};
    std::vector<Zone> after{{"a", "A"}, {"b", "B2"}};
    showInBoth({"A", "B"}, 1, 0);
    auto block = ZUNDataSourceBatchUpdateHelper::batchUpdateBlockOnView(table, before, 0, after, 0);
    ASSERT_TRUE(block);
    tableList->items = {"A", "B2"};
    tableList->cellsAsked = 0;
    table->beginUpdates();
    block();
    table->endUpdates();
    // Only the renamed row is asked for again. Reloading the whole section would ask for two
    // cells.
    EXPECT_EQ(tableList->cellsAsked, 1);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(tableTexts(), (Letters{"A", "B2"}));

    // The block of an unchanged section issues nothing: a call outside a
    // batch would be an update of its own and ask for cells.
    tableList->cellsAsked = 0;
    auto unchanged = ZUNDataSourceBatchUpdateHelper::batchUpdateBlockOnView(table, after, 0, after, 0);
    // An unchanged section still gives a callable block, so an empty one is kept for views that
    // cannot be updated this way.
    ASSERT_TRUE(unchanged);
    unchanged();
    EXPECT_EQ(tableList->cellsAsked, 0);
}

TEST_F(DataSourceBatchUpdates, OnlyTablesAndCollectionsGetABlock) {
    auto plain = std::make_shared<UIView>(CGRectZero);
    // The items differ here, so the missing block is due to the view alone. A null view is treated
    // like one of an unsupported kind.
    EXPECT_FALSE(ZUNDataSourceBatchUpdateHelper::batchUpdateBlockOnView(plain, letters("AB"), 0, letters("B"), 0));
    EXPECT_FALSE(ZUNDataSourceBatchUpdateHelper::batchUpdateBlockOnView(nullptr, letters("AB"), 0, letters("B"), 0));
    // A subclass has to be accepted as well, which a comparison of exact types would not do.
    class OwnTable : public UITableView {
    public:
        using UITableView::UITableView;
    };
    auto own = std::make_shared<OwnTable>(CGRectZero, UITableViewStylePlain);
    EXPECT_TRUE(ZUNDataSourceBatchUpdateHelper::batchUpdateBlockOnView(own, letters("AB"), 0, letters("B"), 0));
}

}  // namespace
