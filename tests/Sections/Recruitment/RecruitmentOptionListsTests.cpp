/*
 * Feeds a sample session reply into the shared BaseData and checks the option lists, their order
 * and the lookups built on them. One test covers a full reply, another fills the same object again
 * with almost nothing to show what is emptied and what stays, and a third drives the sorted
 * insertion directly. Filling again is no fresh start, since some lists keep their earlier content
 * when their key is absent.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlatformTest.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"

namespace {

class RecruitmentOptionListsTest : public PlatformTest {};

// Reduces items to their ids, so that the order of a list can be compared in one assertion.
std::vector<std::int64_t> recruitIds(const BaseData::Items& items) {
    std::vector<std::int64_t> ids;
    for (const auto& item : items) ids.push_back(item->intergerValue);
    return ids;
}

// Works for any record with Id and name, which lets one helper serve position types, sub types and
// places.
template <typename Record>
std::vector<std::pair<std::int64_t, std::string>> recruitEntries(const std::vector<std::shared_ptr<Record>>& records) {
    std::vector<std::pair<std::int64_t, std::string>> entries;
    for (const auto& record : records) entries.emplace_back(record->Id, record->name);
    return entries;
}

// Mixes usable entries with ones that must not get through: position type d names parent 9, which
// types does not have, e is a string, and card type 3 is no object. Several maps are written out
// of id order so that the checks can see the sorting.
const char* const kRecruitSession = R"({
    "fileUrl": "https://files.example.com",
    "types": {"2": "程序", "1": "美术"},
    "positionTypes": {
        "a": {"id": 11, "rank": 1, "value": "原画", "parentValue": "1", "name": "原画"},
        "b": {"id": 21, "rank": 1, "value": "服务端", "parentValue": "2", "name": "服务端"},
        "c": {"id": 12, "rank": 2, "value": "动画", "parentValue": "1", "name": "动画"},
        "d": {"id": 99, "rank": 1, "value": "孤儿", "parentValue": "9", "name": "孤儿"},
        "e": "not an object"
    },
    "recruitType": {"0": "校园招聘", "1": "社会招聘"},
    "campusPositionType": {"5": "策划"},
    "workingplaceMs": {"1": "上海", "2": "北京"},
    "citys": {"1": "上海"},
    "eduDegreeMs": {"3": "硕士", "1": "专科", "2": "本科"},
    "edus": {"3": "硕士", "1": "专科", "2": "本科"},
    "workingyearsMs": {"1": "1年", "10": "10年", "5": "5年"},
    "rmsCardType": {"2": {"value": "护照"}, "1": {"value": "身份证"}, "3": "bad"},
    "rmsCountry": {"86": {"name": "中国"}},
    "rmsLocation": {"31": {"name": "上海"}, "11": {"name": "北京"}},
    "rmsCity": {"3101": {"name": "上海"}, "1101": {"name": "朝阳"}},
    "languageSpeakings": {"1": "一般", "2": "熟练"},
    "rmsJobType": {"1": {"value": "全职"}},
    "rmsIttech": {"语言": [{"id": 5, "name": "C++"}, {"id": "6x", "name": "Go"}]},
    "feedbackType": {"3": "其他", "1": "功能"},
    "feedBackEmail": "hr@lantingmail.com",
    "version": {"tipContent": "请更新", "isContinue": "yes", "url": "https://apps.example.com"}
})";

TEST_F(RecruitmentOptionListsTest, SessionReplyFillsTheLists) {
    const auto data = BaseData::share();
    data->fillWithSessionData(Json::parse(kRecruitSession));
    EXPECT_EQ(data->fielUrl, "https://files.example.com");
    using Entries = std::vector<std::pair<std::int64_t, std::string>>;
    // Ids come from the keys of types and are sorted upwards behind a caption with id -1. Sub
    // types are attached by parentValue: 11 and 12 go to type 1, 21 goes to type 2, and both lists
    // start with their own -1 entry.
    EXPECT_EQ(recruitEntries(data->socialPositionTypes), (Entries{{-1, "职位类别"}, {1, "美术"}, {2, "程序"}}));
    // The caption has no sub type list at all, so subTypes must be checked before it is
    // dereferenced.
    EXPECT_FALSE(data->socialPositionTypes[0]->subTypes);
    EXPECT_EQ(recruitEntries(*data->socialPositionTypes[1]->subTypes),
              (Entries{{-1, "不限"}, {11, "原画"}, {12, "动画"}}));
    EXPECT_EQ(recruitEntries(*data->socialPositionTypes[2]->subTypes), (Entries{{-1, "不限"}, {21, "服务端"}}));
    EXPECT_EQ(recruitEntries(data->recruitTypes), (Entries{{0, "校园招聘"}, {1, "社会招聘"}}));
    EXPECT_EQ(recruitEntries(data->campusPositionTypes), (Entries{{-1, "职位类别"}, {5, "策划"}}));
    EXPECT_EQ(recruitEntries(data->workingPlaces), (Entries{{1, "上海"}, {2, "北京"}}));
    EXPECT_EQ(recruitEntries(data->areas), (Entries{{-1, "工作地点"}, {1, "上海"}}));
    // Id order per list.
    const std::pair<const BaseData::Items*, std::vector<std::int64_t>> orders[] = {
        {&data->msEduLevels, {1, 2, 3}},      // ascending
        {&data->eduLevels, {3, 2, 1}},        // descending
        {&data->msWorkingYears, {10, 5, 1}},  // descending
        {&data->rmsCardTypes, {1, 2}},        // ascending value map, the bad entry skipped
        {&data->provinces, {11, 31}},        {&data->speakingLevels, {2, 1}},
        {&data->feedbackTypes, {1, 3}},      {&data->salaries, {}},
    };
    // Ids are compared as numbers: the working years come out as 10, 5, 1, where a descending sort
    // of the keys as text would give 5, 10, 1. Nothing in the reply fills salaries, so that list
    // is empty.
    for (const auto& [list, ids] : orders) EXPECT_EQ(recruitIds(*list), ids);
    EXPECT_EQ(data->rmsCardTypes[0]->title, "身份证");
    EXPECT_EQ(data->msEduLevelForId(2), "本科");
    EXPECT_EQ(data->msEduLevelForId(7), "");
    // A city named like its province is written once, as with 31 and 3101. For 11 and 1101 the
    // names differ and all three parts appear.
    EXPECT_EQ(data->locationForCountryId(86, 31, 3101), "中国上海");
    EXPECT_EQ(data->locationForCountryId(86, 11, 1101), "中国北京朝阳");
    // An unknown province and city give an empty text even though country 86 is known.
    EXPECT_EQ(data->locationForCountryId(86, 0, 0), "");
    EXPECT_EQ(data->itteachForKey("语言", 5), "语言.C++");
    EXPECT_EQ(data->itteachForKey("语言", 6), "语言.Go");  // "6x" reads as 6
    EXPECT_EQ(data->itteachForKey("语言", 7), "");
    EXPECT_EQ(data->itteachForKey("工具", 5), "");
    EXPECT_EQ(data->feedBackEmail, "hr@lantingmail.com");
    EXPECT_EQ(data->versionTips, "请更新");
    EXPECT_TRUE(data->canGoOn);
    EXPECT_EQ(data->versionUrl, "https://apps.example.com");
}

TEST_F(RecruitmentOptionListsTest, MissingKeysGiveDefaultsOrKeepSimpleLists) {
    const auto data = BaseData::share();
    data->fillWithSessionData(Json::parse(kRecruitSession));
    // This fill lands on the data of the first one, so what is left afterwards shows how each list
    // treats an absent key.
    data->fillWithSessionData(Json::parse(R"({"recruitType": {"1": "社会招聘"}})"));
    // Lists that start with a caption fall back to the caption alone.
    EXPECT_EQ(data->socialPositionTypes.size(), 1u);
    EXPECT_EQ(data->socialPositionTypes[0]->name, "职位类别");
    ASSERT_EQ(data->areas.size(), 1u);
    EXPECT_EQ(data->areas[0]->name, "工作地点");
    EXPECT_EQ(data->campusPositionTypes.size(), 1u);
    EXPECT_TRUE(data->msEduLevels.empty());
    EXPECT_TRUE(data->rmsJobType.empty());                                           // a value list is always emptied
    EXPECT_EQ(recruitIds(data->speakingLevels), (std::vector<std::int64_t>{2, 1}));  // a simple list stays
    EXPECT_EQ(recruitIds(data->feedbackTypes), (std::vector<std::int64_t>{1, 3}));
    EXPECT_TRUE(data->rmsIttech.is_null());
    EXPECT_FALSE(data->canGoOn);
    EXPECT_EQ(data->fielUrl, "");
    // Nothing at all reads as an object without keys.
    data->fillWithSessionData(Json());
    EXPECT_TRUE(data->recruitTypes.empty());
}

// The ascending list grows as a; ba; bac; bacd; beacd. A new item goes behind those with the same
// id, so c follows a and e follows b in both directions.
TEST_F(RecruitmentOptionListsTest, SortedInsertionKeepsArrivalOrderOfEqualIds) {
    BaseData::Items ascending, descending;
    const std::pair<std::int64_t, const char*> arrivals[] = {{2, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {1, "e"}};
    for (const auto& [id, title] : arrivals) {
        BaseData::ascAddItem(ListItemObj::itemWithTitle(title, id, ""), ascending);
        BaseData::descAddItem(ListItemObj::itemWithTitle(title, id, ""), descending);
    }
    std::string up, down;
    for (const auto& item : ascending) up += item->title;
    for (const auto& item : descending) down += item->title;
    EXPECT_EQ(up, "beacd");
    EXPECT_EQ(down, "dacbe");
    // Two items have id 2; the lookup returns the one that comes first in the list.
    EXPECT_EQ(BaseData::titleForId(2, ascending), "a");
}

}  // namespace
