/*
 * Parses small JSON samples into the recruitment records and checks how the conversion treats
 * numbers given as text, text given as numbers, several spellings of a yes, absent keys and values
 * of the wrong type. The factories differ on input that is no object: some give no record, others
 * a record with defaults, and the tests fix which does which. No server or main loop is involved,
 * but the time text of an application depends on the default time zone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSTimeZone.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Model/ApplicationObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"

namespace {

class RecruitmentRecordsTest : public PlatformTest {};

TEST_F(RecruitmentRecordsTest, PositionReadsEveryField) {
    const auto position = PositionObj::positionFromDictionary(Json::parse(R"({
        "id": "12", "groupId": 3, "type": 1, "onlineDate": 1420070400000, "offlineDate": "1420070400001",
        "recruitCount": 4294967297, "state": 1, "creatorId": 9, "property": 2, "showInHomepage": true, "deptCode": 77,
        "name": "原画师", "code": 1001, "rank": "P5",
        "description": "职责<br><br><br>画画<br>上色", "requirement": "<br>熟练<br><br>",
        "salaryRange": "面议", "followUp": "", "dbType": "art", "applover": "a", "apploveTime": "t",
        "deptNames": "美术部", "workPlace": "上海", "typeName": "美术", "propertyName": "全职",
        "passport": "player", "positionType": "2", "citys": [{"id": 1, "name": "上海"}, 7, {"id": "2", "name": 3}],
        "smallAble": "yes", "delivered": "1", "ico": "ic_art"
    })"));
    ASSERT_TRUE(position);
    // Ids and dates may arrive as text or as numbers; code goes the other way, from the number
    // 1001 to a text.
    EXPECT_EQ(position->Id, 12);
    EXPECT_EQ(position->onlineDate, 1420070400000);
    EXPECT_EQ(position->offlineDate, 1420070400001);
    // 4294967297 is 2 to the power of 32 plus 1; cut to 32 bits it would read as 1.
    EXPECT_EQ(position->recruitCount, 4294967297);
    EXPECT_EQ(position->showInHomepage, 1);
    EXPECT_EQ(position->code, "1001");
    // A run of three br tags shrinks to one line break here and a single tag becomes one, while
    // the two at the end of the requirement stay two.
    EXPECT_EQ(position->desc, "职责\r\n画画\r\n上色");
    EXPECT_EQ(position->requirement, "\r\n熟练\r\n\r\n");
    EXPECT_TRUE(position->isArt());
    EXPECT_FALSE(position->isSocial());
    ASSERT_TRUE(position->citys);
    ASSERT_EQ(position->citys->size(), 2u);  // the element that is no object is skipped
    EXPECT_EQ((*position->citys)[1]->Id, 2);
    EXPECT_EQ((*position->citys)[1]->name, "3");
    EXPECT_TRUE(position->smallAble);
    EXPECT_TRUE(position->delivered);
    EXPECT_EQ(position->ico, "ic_art");
}

TEST_F(RecruitmentRecordsTest, PositionEdgeCases) {
    struct Case {
        const char* json;
        bool hasCitys;
        std::size_t citys;
        bool delivered;
        bool social;
    };
    // An absent citys, or one that is no array, gives no value, whereas an empty array gives an
    // empty list. A positionType of 1 counts as social both as text and as a number.
    const Case cases[] = {
        {R"({})", false, 0, false, false},
        {R"({"citys": []})", true, 0, false, false},
        {R"({"citys": "上海"})", false, 0, false, false},
        {R"({"delivered": "YES", "positionType": "1"})", false, 0, true, true},
        {R"({"delivered": "no", "positionType": 1})", false, 0, false, true},
        {R"({"delivered": 0})", false, 0, false, false},
    };
    for (const auto& c : cases) {
        const auto position = PositionObj::positionFromDictionary(Json::parse(c.json));
        // Even an empty object gives a position, with its fields at their defaults.
        ASSERT_TRUE(position) << c.json;
        EXPECT_EQ(position->citys.has_value(), c.hasCitys) << c.json;
        if (position->citys) {
            EXPECT_EQ(position->citys->size(), c.citys);
        }
        EXPECT_EQ(position->delivered, c.delivered) << c.json;
        EXPECT_EQ(position->isSocial(), c.social) << c.json;
    }
    // Null, an array and a plain string are no objects. Position, page and city then come back as
    // null pointers, but the sub type is a record with id 0 and an empty name.
    for (const Json& nothing : {Json(), Json::array(), Json("x")}) {
        EXPECT_FALSE(PositionObj::positionFromDictionary(nothing));
        EXPECT_FALSE(PageObj::pageFromDictionary(nothing));
        EXPECT_FALSE(CityObj::cityFromDictionary(nothing));
        const auto sub = PositionSubTypeObj::positionSubTypeFromDictionary(nothing);
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->Id, 0);
        EXPECT_EQ(sub->name, "");
    }
    const auto page =
        PageObj::pageFromDictionary(Json::parse(R"({"pageSize": 20, "pageNumber": "2", "pageTotal": 5})"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pageSize, 20);
    EXPECT_EQ(page->pageNumber, 2);
    EXPECT_EQ(page->pageTotal, 5);
    // A type made from an id and a name has a sub type list from the start; a default-built one
    // has no value there.
    EXPECT_TRUE(SocialPositonTypeObj::positionTypeWithId(3, "美术")->subTypes);
    EXPECT_FALSE(SocialPositonTypeObj().subTypes);
}

// Completeness is read from isCompleted and the start from stateDate. The first sample gives
// isComplet and startDate conflicting values to show that they are ignored; the second has just
// those two and ends up with the defaults.
TEST_F(RecruitmentRecordsTest, ResumeSummaryUsesTheServersKeys) {
    const auto resume = ResumeInfoObj::resumeInfoFromDictionary(Json::parse(R"({
        "id": "12", "type": 2, "recruitType": 1, "resumeName": "我的简历", "isCompleted": true, "isComplet": false,
        "stateDate": 1000, "startDate": 2000, "endDate": 3000, "updateTime": 4294967297, "expectWorkMatching": "true"
    })"));
    EXPECT_EQ(resume->Id, 12);
    EXPECT_EQ(resume->type, 2);
    EXPECT_TRUE(resume->isComplet);
    EXPECT_EQ(resume->startDate, 1000);
    EXPECT_EQ(resume->endDate, 3000);
    EXPECT_EQ(resume->updateTime, 4294967297);
    EXPECT_TRUE(resume->expectWorkMatching);
    const auto other = ResumeInfoObj::resumeInfoFromDictionary(Json::parse(R"({"isComplet": true, "startDate": 5})"));
    EXPECT_FALSE(other->isComplet);
    EXPECT_EQ(other->startDate, 0);
    // Unlike a position, a resume summary is created even from null.
    const auto empty = ResumeInfoObj::resumeInfoFromDictionary(Json());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Id, 0);
    EXPECT_EQ(empty->resumeName, "");
}

TEST_F(RecruitmentRecordsTest, ApplicationsAndMessages) {
    // Has to come before the parsing. The commitTime of 1420070400000 ms falls on midnight UTC and
    // Shanghai is eight hours ahead, so the time part reads 08:00:00.
    NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    const auto application = ApplicationObj::applicationFromDictionary(
        Json::parse(R"({"id": "42", "positionCode": 1001, "commitTime": 1420070400000, "status": "未处理"})"));
    EXPECT_EQ(application->Id, 42);
    EXPECT_EQ(application->positionCode, "1001");
    EXPECT_EQ(application->commitTimeString, "2015-01-01 08:00:00");
    EXPECT_EQ(application->status, "未处理");
    EXPECT_EQ(application->resumeName, "");
    const auto empty = ApplicationObj::applicationFromDictionary(Json::object());
    EXPECT_EQ(empty->Id, 0);
    EXPECT_EQ(empty->positionName, "");
    EXPECT_EQ(empty->commitTimeString, "");
    // An empty object gives texts that are present but empty, while null leaves them without a
    // value; code that reads them has to handle both.
    const auto none = ApplicationObj::applicationFromDictionary(Json());
    EXPECT_FALSE(none->positionName);
    EXPECT_FALSE(none->commitTimeString);

    // The texts YES, true and 1 count as read, as does the boolean; no and an absent key do not.
    const std::pair<const char*, bool> reads[] = {{R"({"isRead": "YES"})", true},
                                                  {R"({"isRead": "true"})", true},
                                                  {R"({"isRead": "1"})", true},
                                                  {R"({"isRead": "no"})", false},
                                                  {R"({})", false},
                                                  {R"({"isRead": true})", true}};
    for (const auto& [json, read] : reads)
        EXPECT_EQ(MessageObj::messageWithDictionary(Json::parse(json))->isRead, read);
    const auto message = MessageObj::messageWithDictionary(
        Json::parse(R"({"id": 3, "resumePositionId": "8", "content": "<p>通过</p>", "sendTime": 4294967297})"));
    EXPECT_EQ(message->Id, 3);
    EXPECT_EQ(message->resumePositionId, 8);
    // The markup of a message is kept as it came, unlike the br tags in a position's description.
    EXPECT_EQ(message->content, "<p>通过</p>");
    EXPECT_EQ(message->sendTime, 4294967297);
    // Null still gives a message object, but its content has no value.
    EXPECT_FALSE(MessageObj::messageWithDictionary(Json())->content);
}

}  // namespace
