#include <gtest/gtest.h>

#include "CommentTableTestSupport.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "PlatformTest.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentListManager.h"

namespace {

using Items = ZUNCommentListManager::Items;
using IndexSet = ZUNCommentListManager::IndexSet;

class ZUNCommentListManagerTest : public PlatformTest {
public:
    ZUNCommentListManager list;
};

std::vector<std::string> listIds(const std::optional<Items>& items) {
    std::vector<std::string> out;
    for (const auto& item : items.value_or(Items())) {
        if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) {
            out.push_back(model->identifier.value_or("?"));
        } else if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
            out.push_back("up" + std::to_string(uploader->idendifier()));
        }
    }
    return out;
}

// Sections are found by name, a taken name answers its section, and every
// operation on an unknown name answers nothing.
TEST_F(ZUNCommentListManagerTest, SectionsAreFoundByNameAndUnknownNamesDoNothing) {
    EXPECT_EQ(list.addSectionWithName("Hot"), 0);
    EXPECT_EQ(list.addSectionWithName("New"), 1);
    EXPECT_EQ(list.addSectionWithName("Hot"), 0);
    EXPECT_EQ(list.sections().size(), 2u);
    EXPECT_EQ(list.nameWithSection(1), "New");
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.sectionWithName("Red"));
    EXPECT_FALSE(list.insertData({testComment("a")}, {0}, "Red"));
    EXPECT_FALSE(list.removeData({testComment("a")}, "Red"));
    EXPECT_FALSE(list.clearSection("Red"));
    EXPECT_FALSE(list.dataInSection("Red"));
    EXPECT_FALSE(list.indexPathForData(testComment("a"), "Red"));
    EXPECT_FALSE(list.replaceUploader(testUploader(1), testComment("a"), "Red"));
    EXPECT_FALSE(list.modelAtIndexPath(NSIndexPath{5, 0}));
    EXPECT_FALSE(list.commentAtIndexPath(NSIndexPath{0, 0}));
}

// Items match by their own equality (comments by identifier, uploads by row
// id): one already there is skipped and the later ones move up by one index.
TEST_F(ZUNCommentListManagerTest, ItemsAlreadyThereAreSkippedAndLaterOnesMoveUp) {
    list.addSectionWithName("New");
    ASSERT_EQ(*list.insertData({testComment("a2"), testUploader(7)}, {0, 1}, "New"), (IndexSet{0, 1}));
    auto inserted = list.insertData({testComment("a1"), testComment("a2"), testUploader(7), testComment("a3")},
                                    {0, 1, 2, 3}, "New");
    ASSERT_TRUE(inserted);
    EXPECT_EQ(*inserted, (IndexSet{0, 1}));
    EXPECT_EQ(listIds(list.dataInSection("New")), (std::vector<std::string>{"a1", "a3", "a2", "up7"}));
    EXPECT_EQ(*list.removeData({testComment("a3"), testComment("zz")}, "New"), IndexSet{1});
    EXPECT_EQ(list.indexPathForData(testComment("a2"), "New"), (NSIndexPath{0, 1}));
    EXPECT_EQ(list.indexPathForData(testUploader(7), "New"), (NSIndexPath{0, 2}));
    EXPECT_TRUE(ZUNCommentListManager::sameItem(testUploader(7), testUploader(7)));
    EXPECT_FALSE(ZUNCommentListManager::sameItem(testComment("a"), testUploader(7)));
}

// Clearing a section detaches its uploads' callbacks; pending uploads are
// listed section by section; the first/last counts span every section.
TEST_F(ZUNCommentListManagerTest, ClearingDetachesUploadsAndCountsSpanSections) {
    list.addSectionWithName("Hot");
    list.addSectionWithName("New");
    auto up1 = testUploader(1), up2 = testUploader(2);
    up1->success = [](const auto&) {};
    up1->failure = [](const auto&) {};
    list.insertData({up1, testComment("h1")}, {0, 1}, "Hot");
    list.insertData({up2, testComment("n1"), testComment("n2")}, {0, 1, 2}, "New");
    EXPECT_EQ(list.pendingUploaders(), (std::vector<std::shared_ptr<ZUNCommentModelUploader>>{up1, up2}));
    struct Count {
        NSIndexPath path;
        NSInteger before, after;
    };
    for (const Count& c : {Count{{0, 0}, 0, 4}, Count{{1, 0}, 2, 2}, Count{{1, 2}, 4, 0}}) {
        EXPECT_EQ(list.rowsBeforeAndAfter(c.path), std::make_pair(c.before, c.after))
            << c.path.section << "," << c.path.row;
    }
    EXPECT_TRUE(list.clearSection("Hot"));
    EXPECT_FALSE(up1->success);
    EXPECT_FALSE(up1->failure);
    EXPECT_EQ(list.pendingUploaders(), (std::vector<std::shared_ptr<ZUNCommentModelUploader>>{up2}));
    EXPECT_FALSE(list.isEmpty());
}

// A comment standing in several rows (as copies) takes one state and count in
// all of them; disabling is set only when given.
TEST_F(ZUNCommentListManagerTest, ALikeReachesEveryRowOfTheComment) {
    list.addSectionWithName("Hot");
    list.addSectionWithName("New");
    list.insertData({testComment("a"), testComment("b")}, {0, 1}, "Hot");
    list.insertData({testComment("b"), testComment("a")}, {0, 1}, "New");
    const std::vector<NSIndexPath> rows{{0, 0}, {1, 1}};
    EXPECT_EQ(list.indexPathsEqualToModel(testComment("a")), rows);
    EXPECT_EQ(list.setLikeForModel(testComment("a"), true, 5), rows);
    for (const auto& path : rows) {
        auto comment = list.commentAtIndexPath(path);
        ASSERT_TRUE(comment);
        EXPECT_TRUE(comment->haveLiked);
        EXPECT_EQ(comment->likeCount(), 5);
        EXPECT_FALSE(comment->canNotBeLiked);
    }
    list.setLikeForModel(testComment("a"), false, 4, true);
    EXPECT_TRUE(list.commentAtIndexPath(NSIndexPath{1, 1})->canNotBeLiked);
    EXPECT_FALSE(list.commentAtIndexPath(NSIndexPath{0, 1})->haveLiked);
    EXPECT_EQ(list.commentAtIndexPath(NSIndexPath{0, 1})->likeCount(), 0);
}

// A deleted comment's rows go; rows quoting it, comments and uploads, lose the
// quote and their cached layouts.
TEST_F(ZUNCommentListManagerTest, DeletingACommentDropsItsRowsAndItsQuotes) {
    list.addSectionWithName("New");
    auto quoting = testComment("q");
    quoting->parent = testComment("gone");
    auto pending = testUploader(3);
    pending->parent = testComment("gone");
    list.insertData({pending, testComment("gone"), quoting, testComment("keep")}, {0, 1, 2, 3}, "New");
    list.rowAtIndexPath(NSIndexPath{0, 2})->measuredSizes[0] = ZUNCommentTableViewCell::TextSizes{};
    const auto deletion = list.deleteComment("gone");
    EXPECT_EQ(deletion.deleted, (std::vector<NSIndexPath>{{0, 1}}));
    EXPECT_EQ(deletion.reloaded, (std::vector<NSIndexPath>{{0, 0}, {0, 2}}));
    EXPECT_EQ(listIds(list.dataInSection("New")), (std::vector<std::string>{"up3", "q", "keep"}));
    EXPECT_FALSE(quoting->parent);
    EXPECT_FALSE(pending->parent);
    EXPECT_FALSE(list.rowAtIndexPath(NSIndexPath{0, 1})->measuredSizes[0]);
}

// A finished upload's comment comes directly below the uploads still
// pending; an upload not listed, or no comment, changes nothing.
TEST_F(ZUNCommentListManagerTest, AFinishedUploadBecomesItsCommentBelowThePendingOnes) {
    list.addSectionWithName("New");
    auto up1 = testUploader(1), up2 = testUploader(2);
    list.insertData({up1, up2, testComment("old")}, {0, 1, 2}, "New");
    EXPECT_FALSE(list.replaceUploader(testUploader(9), testComment("c1"), "New"));
    EXPECT_FALSE(list.replaceUploader(up1, nullptr, "New"));
    auto replaced = list.replaceUploader(up1, testComment("c1"), "New");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->removed, IndexSet{0});
    EXPECT_EQ(replaced->inserted, IndexSet{1});
    EXPECT_EQ(listIds(list.dataInSection("New")), (std::vector<std::string>{"up2", "c1", "old"}));
}

// Picture uploaders made from remote addresses are kept for the same
// addresses and made afresh for others; file addresses are never kept.
TEST_F(ZUNCommentListManagerTest, PictureUploadersAreKeptForTheSameRemoteAddresses) {
    ZUNCommentModelTableViewData row(testComment("a"));
    std::vector<std::shared_ptr<ZUNImageUploader>> made;
    const std::vector<std::string> remote{"http://127.0.0.1:1/p1.jpg", "http://127.0.0.1:1/p2.jpg"};
    const auto first = row.pictureUploadersFor(0, remote, made);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(row.pictureUploadersFor(0, remote, made), first);
    EXPECT_NE(row.pictureUploadersFor(0, {"http://127.0.0.1:1/p3.jpg"}, made), first);
    EXPECT_EQ(row.pictureUploadersFor(1, {"file:///tmp/p.jpg"}, made).size(), 1u);
    ASSERT_TRUE(row.pictureUploaders);
    EXPECT_TRUE((*row.pictureUploaders)[1].addresses.empty());
    row.clearCache();
    EXPECT_FALSE(row.pictureUploaders);
}

}  // namespace
