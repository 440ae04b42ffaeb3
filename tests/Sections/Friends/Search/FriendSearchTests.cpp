// The friend search: the variant strings a friend's readings give, the
// similarity of each level with the ranges it paints, and the ranking.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "PlatformTest.h"
#include "Sections/Friends/Search/ZUNFriendListViewControllerSearchDelegate.h"
#include "Sections/Friends/Search/ZUNFriendModel.h"
#include "Sections/Friends/Search/ZUNFriendTableViewCell.h"

namespace {

using FriendSearch = ZUNFriendListViewControllerSearchDelegate;

std::shared_ptr<ZUNFriendModel> friendSearchFriend(const std::string& nickname, const Json& pinyin,
                                                   const std::string& id = "u") {
    auto model = ZUNFriendModel::modelFromJSON(
        Json{{"user", {{"_id", id}, {"nickname", nickname}}}, {"pinyin", pinyin}, {"initial", "P"}});
    EXPECT_TRUE(model);
    return model;
}

// 朋友 with one reading each.
const Json kFriendSearchPengyou = Json::array({{"朋", "peng"}, {"友", "you"}});
// 长Ab王: 长 has two readings, "Ab" is a literal run.
const Json kFriendSearchChangAbWang = Json::array({{"长", "chang", "zhang"}, {"Ab", "Ab"}, {"王", "wang"}});

TEST(FriendSearchScore, LevelsScoresAndRangesAsOneTable) {
    struct Case {
        const char* name;
        std::string nickname;
        Json pinyin;
        std::string search;
        std::int64_t similarity;
        std::vector<NSRange> ranges;
    };
    const Json twelve = Json::array({{"一", "yi"},
                                     {"二", "er"},
                                     {"三", "san"},
                                     {"四", "si"},
                                     {"五", "wu"},
                                     {"六", "liu"},
                                     {"七", "qi"},
                                     {"八", "ba"},
                                     {"九", "jiu"},
                                     {"十", "shi"},
                                     {"百", "bai"},
                                     {"千", "qian"}});
    const std::vector<Case> cases = {
        // Nickname level: 10 000 per occurrence, case-insensitive, not overlapping.
        {"one nickname hit", "长Ab王", kFriendSearchChangAbWang, "a", 10000, {{1, 1}}},
        {"two nickname hits", "abAB", Json::array({{"abAB", "abAB"}}), "Ab", 20000, {{0, 2}, {2, 2}}},
        {"hits do not overlap", "aaa", Json::array({{"aaa", "aaa"}}), "aa", 10000, {{0, 2}}},
        {"spaces are removed", "长Ab王", kFriendSearchChangAbWang, " A ", 10000, {{1, 1}}},
        // Initials level: 100 × (position part + length part).
        {"initials from the start", "朋友", kFriendSearchPengyou, "py", 9200, {{0, 2}}},
        {"initials starting inside a literal run", "长Ab王", kFriendSearchChangAbWang, "bw", 7200, {{2, 2}}},
        {"initials ending inside a literal run",
         "张Abc",
         Json::array({{"张", "zhang"}, {"Abc", "Abc"}}),
         "zab",
         9300,
         {{0, 3}}},
        {"initials of the second reading", "长Ab王", kFriendSearchChangAbWang, "zAb", 9300, {{0, 3}}},
        {"the length part stops at 10", "一二三四五六七八九十百千", twelve, "yesswlqbjsbq", 10000, {{0, 12}}},
        {"offset 8 and 9 both give 10",
         "01234567朋",
         Json::array({{"01234567", "01234567"}, {"朋", "peng"}}),
         "p",
         1100,
         {{8, 1}}},
        {"offset 9", "012345678朋", Json::array({{"012345678", "012345678"}, {"朋", "peng"}}), "p", 1100, {{9, 1}}},
        // Full level: at most 100, any sign; the initials' range stays.
        {"whole readings", "朋友", kFriendSearchPengyou, "pengyou", 92, {{0, 2}}},
        {"a reading in the middle", "朋友", kFriendSearchPengyou, "gyo", 92, {{0, 2}}},
        {"the other reading", "长Ab王", kFriendSearchChangAbWang, "zhang", 91, {{0, 1}}},
        {"from offset 10 on it drops out",
         "0123456789朋",
         Json::array({{"0123456789", "0123456789"}, {"朋", "peng"}}),
         "pe",
         -9,
         {{10, 1}}},
        {"initials at offset 10 leave their range",
         "0123456789朋",
         Json::array({{"0123456789", "0123456789"}, {"朋", "peng"}}),
         "p",
         -9,
         {{10, 1}, {10, 1}}},
        // Nothing.
        {"spaces only", "朋友", kFriendSearchPengyou, "   ", 0, {}},
        {"no match", "朋友", kFriendSearchPengyou, "x", 0, {}},
        {"readings that do not spell the nickname are not searched",
         "朋友",
         Json::array({{"朋", "peng"}}),
         "py",
         0,
         {}},
        {"an entry without a reading is not searched",
         "朋友",
         Json::array({Json::array({"朋", "peng"}), Json::array({"友"})}),
         "p",
         0,
         {}},
        {"an empty reading is not searched", "朋友", Json::array({{"朋", ""}, {"友", "you"}}), "y", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = friendSearchFriend(c.nickname, c.pinyin);
        std::vector<NSRange> ranges;
        EXPECT_EQ(FriendSearch::similarityForFriend(*model, c.search, ranges), c.similarity);
        ASSERT_EQ(ranges.size(), c.ranges.size());
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(ranges[i].location, c.ranges[i].location) << i;
            EXPECT_EQ(ranges[i].length, c.ranges[i].length) << i;
        }
    }
}

TEST(FriendSearchVariants, OffsetsOfEveryEntryInBothStrings) {
    auto model = friendSearchFriend("长Ab王", kFriendSearchChangAbWang);
    EXPECT_EQ(model->pinyinSum(), (std::vector<NSUInteger>{0, 1, 3}));
    const ZUNFriendModel::SearchVariants full = {{"changAbwang", {0, 5, 7}}, {"zhangAbwang", {0, 5, 7}}};
    const ZUNFriendModel::SearchVariants initials = {{"cAbw", {0, 1, 3}}, {"zAbw", {0, 1, 3}}};
    EXPECT_EQ(model->pinyinForSearch(), full);
    EXPECT_EQ(model->pinyinInitialForSearch(), initials);
    EXPECT_FALSE(model->shouldPerformOriginalSearchForPinyinAt(0));
    EXPECT_TRUE(model->shouldPerformOriginalSearchForPinyinAt(1));
    EXPECT_FALSE(model->shouldPerformOriginalSearchForPinyinAt(3));
}

TEST(FriendSearchVariants, FourCharactersOfTwoReadingsGiveFifteen) {
    auto model = friendSearchFriend(
        "长乐行重",
        Json::array({{"长", "chang", "zhang"}, {"乐", "le", "yue"}, {"行", "xing", "hang"}, {"重", "zhong", "chong"}}));
    const auto& full = model->pinyinForSearch();
    const auto& initials = model->pinyinInitialForSearch();
    ASSERT_EQ(full.size(), ZUNFriendModel::maximumSearchStringCount());
    ASSERT_EQ(initials.size(), 15u);
    // Variant 0 takes every first reading, variant 1 changes the first entry
    // (least significant); the sixteenth, every second reading, is not made.
    EXPECT_EQ(full[0].first, "changlexingzhong");
    EXPECT_EQ(full[1].first, "zhanglexingzhong");
    EXPECT_EQ(full[2].first, "changyuexingzhong");
    EXPECT_EQ(full[1].second, (std::vector<NSUInteger>{0, 5, 7, 11}));
    for (const auto& [text, starts] : full) EXPECT_NE(text, "zhangyuehangchong");
    for (const auto& [text, starts] : initials) EXPECT_NE(text, "zyhc");
}

TEST(FriendSearchVariants, ANicknameWithoutEntriesHasOneEmptyVariant) {
    auto model = friendSearchFriend("", Json::array());
    EXPECT_EQ(model->pinyinForSearch(), (ZUNFriendModel::SearchVariants{{"", {}}}));
    std::vector<NSRange> ranges;
    EXPECT_EQ(FriendSearch::similarityForFriend(*model, "a", ranges), 0);
}

class FriendSearchOwnerStub : public ZUNFriendListSearchOwner {
public:
    const DataMap& dataMap() const override { return map; }
    std::shared_ptr<UIViewController> searchOwnerViewController() override { return nullptr; }
    void didSelectUser(const std::shared_ptr<ZUNUserInfoModel>& user) override { selected.push_back(user); }
    DataMap map;
    std::vector<std::shared_ptr<ZUNUserInfoModel>> selected;
};

class FriendSearchRankingTest : public PlatformTest {};

TEST_F(FriendSearchRankingTest, ListsBestFirstAndLeavesOutWhatScoresNothing) {
    auto owner = std::make_shared<FriendSearchOwnerStub>();
    owner->map["#"] = {
        friendSearchFriend("0123456789朋", Json::array({{"0123456789", "0123456789"}, {"朋", "peng"}}), "far")};
    owner->map["P"] = {friendSearchFriend("朋友", kFriendSearchPengyou, "initials"),
                       friendSearchFriend("p朋p", Json::array({{"p", "p"}, {"朋", "peng"}, {"p", "p"}}), "twice")};
    owner->map["X"] = {friendSearchFriend("小朋", Json::array({{"小", "xiao"}, {"朋", "peng"}}), "later"),
                       friendSearchFriend("王", Json::array({{"王", "wang"}}), "none")};
    auto search = std::make_shared<FriendSearch>(owner);
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 600), UITableViewStylePlain);
    table->registerClass<ZUNFriendTableViewCell>("ZUNFriendTableViewCell");
    table->setDataSource(search);
    table->setDelegate(search);

    search->search("p");
    std::vector<std::string> ids;
    for (const auto& item : search->searchResults()) ids.push_back(*item->friendModel->user->userId);
    EXPECT_EQ(ids, (std::vector<std::string>{"twice", "initials", "later"}));
    EXPECT_EQ(search->searchResults()[0]->similarity, 20000);
    EXPECT_EQ(search->searchResults()[2]->similarity, 8100);
    search->updateTableFooterView(*table);
    EXPECT_NE(table->tableFooterView(), search->emptyView());
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);

    search->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1, 0));
    ASSERT_EQ(owner->selected.size(), 1u);
    EXPECT_EQ(owner->selected[0]->userId, "initials");

    search->search("  ");
    EXPECT_TRUE(search->searchResults().empty());
    search->updateTableFooterView(*table);
    EXPECT_EQ(table->tableFooterView(), search->emptyView());
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)), search->noResultDummyCell());
    search->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(owner->selected.size(), 1u);
}

}  // namespace
