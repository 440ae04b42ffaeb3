/*
 * Checks the field lists behind the resume form and the resume preview by calling the model
 * functions directly. On the form side, makeResumeFormGroup turns a kind and the option lists into
 * a group of unanswered fields, which readResumeBean then fills from JSON. On the preview side,
 * resumePreviewGroups builds the finished groups from a detail record in one call. Both choose
 * keys, option lists and gender codes by kind, so the case tables vary the kind, and small helpers
 * flatten groups into strings so that whole lists can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PlatformTest.h"
#include "RecruitmentTestDays.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Model/ResumeFormTemplates.h"
#include "Sections/Recruitment/ViewController/ResumePreviewFields.h"

namespace {

// Entries are written id first, while itemWithTitle takes the title first. The order is kept, and
// the list comparisons below rely on it.
BaseData::Items items(std::vector<std::pair<std::int64_t, std::string>> entries) {
    BaseData::Items list;
    for (auto& [id, title] : entries) list.push_back(ListItemObj::itemWithTitle(title, id, ""));
    return list;
}

// Builds a separate BaseData, so nothing here touches the shared one. The lists differ on purpose:
// 本科 is 3 in msEduLevels but 8 in eduLevels, so an expected title or code also tells which list a
// kind has read.
std::shared_ptr<BaseData> resumeOptions() {
    auto options = std::make_shared<BaseData>();
    options->msPaperTypes = items({{1, "身份证"}, {2, "护照"}});
    options->rmsCardTypes = items({{5, "居民身份证"}});
    options->paperTypes = items({{1, "身份证"}, {3, "军官证"}});
    options->msEduLevels = items({{0, "其他"}, {3, "本科"}, {4, "硕士"}});
    options->eduLevels = items({{7, "大专"}, {8, "本科"}});
    options->msWorkingYears = items({{2, "3-5年"}});
    options->workingYears = items({{4, "五年以上"}});
    options->salaries = items({{6, "10k-15k"}});
    options->countries = items({{86, "中国"}});
    options->workingPlaces = {CityObj::cityWithId(1, "上海"), CityObj::cityWithId(2, "杭州")};
    return options;
}

std::shared_ptr<FieldObj> fieldFor(const FieldGroupObj& group, const std::string& key) {
    for (const auto& field : group.fields) {
        if (field->key == key) return field;
    }
    ADD_FAILURE() << "no field " << key;
    // After the recorded failure an empty field is returned in place of null, so callers can use
    // the result at once and the remaining checks still run.
    return std::make_shared<FieldObj>();
}

// "<title>=<value>" of every row, separators as "-", attachments as "[<title>]<value>".
std::vector<std::string> rows(const FieldGroupObj& group) {
    std::vector<std::string> out;
    // A value that was never set appears as "?", which keeps it apart from one that is set but
    // empty.
    for (const auto& field : group.fields) {
        switch (field->fieldType) {
            case FieldTypeSeparator:
                out.push_back("-");
                break;
            case FieldTypeAttachment:
                out.push_back("[" + field->title + "]" + field->textValue.value_or("?"));
                break;
            default:
                out.push_back(field->title + "=" + field->textValue.value_or("?"));
        }
    }
    return out;
}

// The first row with the title wins. Titles are compared as the preview writes them, without the
// "：" that ends the form titles. "<no row>" tells a missing row from an unset value ("?") and from
// an empty one.
std::string valueOf(const FieldGroupObj& group, const std::string& title) {
    for (const auto& field : group.fields) {
        if (field->title == title) return field->textValue.value_or("?");
    }
    return "<no row>";
}

class RecruitmentResumeFieldListsTest : public PlatformTest {};

// MARK: form templates

TEST_F(RecruitmentResumeFieldListsTest, EachKindHasItsTitleRowsLimitsAndRequiredFlags) {
    struct Case {
        std::int64_t recruitType, type;
        const char* title;
        std::vector<std::string> keys;
    };
    const std::vector<std::string> common{"resumeName", "name", "sex", "birthDate"};
    // recruitType 0 is campus and 1 social; type 2 is art and 1 the rest. The order of the keys is
    // the order of the rows. Only the art kinds ask for expectWorkPlaceId, only the social kinds
    // for companyName, and only the social art form does without highSchool and eduMajors.
    const Case cases[] = {
        {0,
         2,
         "校招美术类简历",
         {"resumeName", "name", "sex", "birthDate", "expectWorkPlaceId", "papersType", "papersNumber", "email",
          "mobilePhone", "highSchool", "highDegreeStr", "eduMajors"}},
        {0,
         1,
         "校招非美术类简历",
         {"resumeName", "name", "sex", "birthDate", "papersType", "papersNumber", "email", "mobilePhone", "highSchool",
          "highDegreeStr", "eduMajors"}},
        {1,
         2,
         "社招美术类简历",
         {"resumeName", "name", "sex", "birthDate", "expectWorkPlaceId", "papersType", "papersNumber", "email",
          "mobilePhone", "highDegreeStr", "companyName"}},
        {1,
         1,
         "社招非美术类简历",
         {"resumeName", "name", "sex", "birthDate", "papersType", "papersNumber", "email", "mobilePhone", "highSchool",
          "highDegreeStr", "eduMajors", "companyName", "startDate", "endDate"}},
    };
    const auto options = resumeOptions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto kind = resumeFormKind(c.recruitType, c.type);
        ASSERT_TRUE(kind);
        EXPECT_EQ(resumeFormTitle(*kind), c.title);
        const auto group = makeResumeFormGroup(*kind, *options);
        EXPECT_EQ(group->name, "个人信息");
        EXPECT_EQ(group->icon, "xinxi");
        std::vector<std::string> keys;
        for (const auto& field : group->fields) {
            keys.push_back(field->key);
            // The full-width colon takes three bytes in UTF-8, so the last three bytes of the
            // title are compared. A title shorter than that would make substr throw.
            EXPECT_EQ(field->title.substr(field->title.size() - 3), "：") << field->key;
            // Every field is required except startDate, endDate and, in the social non-art form
            // alone, companyName. The social art form does require companyName.
            EXPECT_EQ(field->mustInput, !(field->key == "companyName" && *kind == ResumeKind::SocialNonArt) &&
                                            field->key != "startDate" && field->key != "endDate")
                << field->key;
        }
        EXPECT_EQ(keys, c.keys);
        const std::pair<const char*, std::int64_t> limits[] = {
            {"resumeName", 25},  {"name", 15},       {"papersNumber", 36}, {"email", 140},
            {"mobilePhone", -1}, {"highSchool", 33}, {"eduMajors", 66},    {"companyName", 66}};
        // Keys that a kind does not have are passed over, so one table serves all four kinds;
        // highSchool, for one, is not looked at for social art.
        for (const auto& [key, limit] : limits) {
            for (const auto& field : group->fields) {
                if (field->key == key) {
                    EXPECT_EQ(field->maxTextValueLength, limit) << key;
                }
            }
        }
        EXPECT_EQ(fieldFor(*group, "email")->textDataType, TextDataTypeEmail);
        EXPECT_EQ(fieldFor(*group, "mobilePhone")->textDataType, TextDataTypeMobile);
        // A choice without an answer shows the prompt, while a text field starts out empty.
        EXPECT_EQ(fieldFor(*group, "sex")->textValue, "请选择");
        EXPECT_EQ(fieldFor(*group, "name")->textValue, "");
    }
    // Codes outside the table give no kind at all: here an unknown recruitType, then an unknown
    // type.
    EXPECT_FALSE(resumeFormKind(2, 1));
    EXPECT_FALSE(resumeFormKind(1, 0));
}

TEST_F(RecruitmentResumeFieldListsTest, ChoiceListsAndDateBoundsFollowTheKind) {
    const auto options = resumeOptions();
    const auto socialOthers = makeResumeFormGroup(ResumeKind::SocialNonArt, *options);
    const auto campusArt = makeResumeFormGroup(ResumeKind::CampusArt, *options);
    const auto campusOthers = makeResumeFormGroup(ResumeKind::CampusNonArt, *options);

    // Reduces the choices to title and code, so that wording, codes and order are checked in one
    // comparison.
    auto codes = [](const std::shared_ptr<FieldObj>& field) {
        std::vector<std::pair<std::string, std::int64_t>> out;
        for (const auto& item : field->listItems) out.emplace_back(item->title, item->intergerValue);
        return out;
    };
    using Codes = std::vector<std::pair<std::string, std::int64_t>>;
    // The same number means different things by kind: 1 is 男 in the social non-art form but 女 in
    // the campus art form.
    EXPECT_EQ(codes(fieldFor(*socialOthers, "sex")), (Codes{{"男", 1}, {"女", 2}}));
    EXPECT_EQ(codes(fieldFor(*campusArt, "sex")), (Codes{{"男", 0}, {"女", 1}}));
    // Each kind draws on its own option list: paperTypes for social non-art, rmsCardTypes for
    // campus non-art. The degrees 7 and 8 below come from eduLevels.
    EXPECT_EQ(codes(fieldFor(*socialOthers, "papersType")), (Codes{{"身份证", 1}, {"军官证", 3}}));
    EXPECT_EQ(codes(fieldFor(*campusOthers, "papersType")), (Codes{{"居民身份证", 5}}));
    EXPECT_EQ(codes(fieldFor(*socialOthers, "highDegreeStr")), (Codes{{"大专", 7}, {"本科", 8}}));

    const auto places = fieldFor(*campusArt, "expectWorkPlaceId");
    EXPECT_EQ(codes(places), (Codes{{"上海", 1}, {"杭州", 2}}));
    // Here 0 means that no place is chosen, and the field starts there; the city ids in use begin
    // at 1, so none collides with it. papersType has kFieldUnsetInteger for the same purpose.
    EXPECT_EQ(places->unexpectedIntegerValue, 0);
    EXPECT_EQ(places->intergerValue, 0);
    EXPECT_EQ(fieldFor(*campusArt, "papersType")->unexpectedIntegerValue, kFieldUnsetInteger);

    const auto birth = std::dynamic_pointer_cast<DateFieldObj>(fieldFor(*campusArt, "birthDate"));
    ASSERT_TRUE(birth);
    // The lower bound is the earliest date, so it lies the most years back. The picker allows
    // birth dates from 60 to 20 years ago and starts at 25.
    EXPECT_EQ(birth->minimumDate, Functions::dateForYearsAgo(60));
    EXPECT_EQ(birth->maximumDate, Functions::dateForYearsAgo(20));
    EXPECT_EQ(birth->initialDate, Functions::dateForYearsAgo(25));
    const auto start = std::dynamic_pointer_cast<DateFieldObj>(fieldFor(*socialOthers, "startDate"));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->minimumDate, Functions::dateForYearsAgo(60));
    // An upper bound must exist, but its value is left open here, and no day is preselected.
    EXPECT_TRUE(start->maximumDate);
    EXPECT_FALSE(start->initialDate);
}

TEST_F(RecruitmentResumeFieldListsTest, ABeanFillsTheFieldsAndAMissingSexStaysUnsetInEveryKind) {
    const auto options = resumeOptions();
    struct Case {
        ResumeKind kind;
        Json bean;
        std::int64_t sex;  // expected list value
        const char* why;
    };
    // A code counts only if it is among the choices of the form. Social non-art offers 1 and 2, so
    // 0 stays unset there, while the campus forms take 0 as 男. The text "2" is read as the number
    // 2, and 7 fits no list.
    const Case cases[] = {
        {ResumeKind::SocialNonArt, Json::object(), kFieldUnsetInteger, "no sex: asked for, not sent as 0"},
        {ResumeKind::SocialNonArt, {{"sex", 0}}, kFieldUnsetInteger, "0 is no option of the social non-art form"},
        {ResumeKind::SocialNonArt, {{"sex", "2"}}, 2, "a text code"},
        {ResumeKind::CampusArt, Json::object(), kFieldUnsetInteger, "no sex: not silently 男"},
        {ResumeKind::CampusArt, {{"sex", 0}}, 0, "0 is 男 in campus forms"},
        {ResumeKind::SocialArt, {{"sex", 1}}, 1, "1 is 女"},
        {ResumeKind::CampusNonArt, {{"sex", 7}}, kFieldUnsetInteger, "no such option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // readResumeBean writes into the group it is given, so each case needs a new one, or a
        // value from the case before could remain.
        const auto group = makeResumeFormGroup(c.kind, *options);
        readResumeBean(*group, c.bean);
        EXPECT_EQ(fieldFor(*group, "sex")->intergerValue, c.sex);
        EXPECT_EQ(fieldFor(*group, "papersType")->intergerValue, kFieldUnsetInteger) << "missing: unset";
    }

    const auto group = makeResumeFormGroup(ResumeKind::CampusArt, *options);
    // The JSON types are mixed on purpose: the number 42 becomes text, the texts for birthDate and
    // highDegreeStr become numbers, and an array where text is expected reads as empty.
    readResumeBean(*group, {{"resumeName", "我的简历"},
                            {"name", 42},
                            {"birthDate", std::to_string(kJuly1990)},
                            {"papersType", 2},
                            {"highDegreeStr", "3"},
                            {"email", Json::array()}});
    EXPECT_EQ(fieldFor(*group, "resumeName")->textValue, "我的简历");
    EXPECT_EQ(fieldFor(*group, "name")->textValue, "42");
    EXPECT_EQ(fieldFor(*group, "email")->textValue, "");
    EXPECT_EQ(fieldFor(*group, "birthDate")->longlongValue, kJuly1990);
    EXPECT_EQ(fieldFor(*group, "papersType")->intergerValue, 2);
    EXPECT_EQ(fieldFor(*group, "highDegreeStr")->intergerValue, 3);
    EXPECT_EQ(fieldFor(*group, "expectWorkPlaceId")->intergerValue, 0) << "missing: 0, the field's unset value";

    const auto untouched = makeResumeFormGroup(ResumeKind::CampusArt, *options);
    // A bean that is an array and not an object has no keys to read, so the name stays as the
    // group was built.
    readResumeBean(*untouched, Json::array({1, 2}));
    EXPECT_EQ(fieldFor(*untouched, "resumeName")->textValue, "");
}

// MARK: preview field lists

TEST_F(RecruitmentResumeFieldListsTest, BasicGroupOfEachKindReadsItsOwnKeys) {
    const auto options = resumeOptions();
    // One detail record with the full first group it should give. Where there are several
    // education entries the first one counts: of the degrees 4 and 3 in the social art case, 学历
    // shows 4, which is 硕士.
    struct Case {
        std::int64_t recruitType, type;
        Json detail;
        std::vector<std::string> expected;
    };
    // The kinds read different keys for the same row: the birth date comes from birthDate for 1/2
    // but from birthday for 1/1, and the document type from idType or papersType. A key the record
    // lacks still gives its row, with an empty value, as 出生日期= in the campus cases.
    const Case cases[] = {
        {1,
         2,
         {{"name", "甲"},
          {"gender", true},
          {"birthDate", kJuly1990},
          {"idType", 2},
          {"idNumber", "E123"},
          {"otherCity", "上海"},
          {"mobilePhone", "13800000000"},
          {"email", "a@lantingmail.com"},
          {"resumeEducationList", Json::array({{{"education", 4}}, {{"education", 3}}})},
          {"workingYears", 2},
          {"currentCompany", "工作室"},
          {"expectWorkPlace", "杭州"}},
         {"姓名=甲", "性别=女", "出生日期=1990-07-15", "证件类型=护照", "证件号码=E123", "所在地=上海",
          "手机号码=13800000000", "邮箱=a@lantingmail.com", "学历=硕士", "工作年限=3-5年", "目前工作单位=工作室",
          "工作地点=杭州"}},
        {1,
         1,
         {{"name", "乙"},
          {"gender", 1},
          {"birthday", kJuly1990},
          {"papersType", 3},
          {"papersNumber", "J9"},
          {"mobilePhone", "13900000000"},
          {"email", "b@lantingmail.com"},
          {"workYears", 4},
          {"expectSalary", 6},
          {"countryId", 1},
          {"selfIntroduction", "勤奋"}},
         {"姓名=乙", "性别=男", "出生日期=1990-07-15", "证件类型=军官证", "证件号码=J9", "手机号码=13900000000",
          "邮箱=b@lantingmail.com", "工作年限=五年以上", "期望薪酬=10k-15k", "国籍=中国", "自我评价=勤奋"}},
        {0,
         2,
         {{"name", "丙"},
          {"gender", "false"},
          {"idType", 1},
          {"educationSchool", ""},
          {"educationOtherSchool", "美院"},
          {"resumeEducationList", Json::array({{{"major", "油画"}, {"education", 3}, {"endDate", kMarch2015}}})},
          {"isRecommended", "yes"},
          {"expectWorkPlace", "上海"},
          {"internshipAndProjectExperience", "无"}},
         {"姓名=丙", "性别=男", "出生日期=", "证件类型=身份证",
          "证件号码=", "所在地=", "手机号码=", "邮箱=", "所在学校=美院", "专业=油画", "学历=本科",
          "毕业时间=2015-03-01", "是否内推=是", "期望工作地点=上海", "实习或项目经历=无"}},
        {0,
         1,
         {{"name", "丁"},
          {"gender", 1},
          {"idType", 5},
          {"marryState", 0},
          {"educationLevel", 4},
          {"graduateDate", 0},
          {"politicalStatus", 2},
          {"currentCountryId", 999},
          {"otherCity", "巴黎"},
          {"nationalityId", 86},
          {"selfAssessment", "好"}},
         {"姓名=丁", "性别=女", "出生日期=", "证件类型=居民身份证", "证件号码=", "手机号码=", "邮箱=", "婚姻状况=未选",
          "最高学历=硕士", "毕业时间=", "政治面貌=团员", "所在城市=巴黎", "国籍=中国", "自我评价=好"}},
    };
    // Some values take a detour. In case 0/2 the empty educationSchool gives way to
    // educationOtherSchool, 美院. In 1/1 a countryId of 1 shows 中国 although the option list has only
    // 86, whereas the nationalityId 86 in 0/1 is in that list.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recruitType << "/" << c.type);
        const auto groups = resumePreviewGroups(resumePreviewKind(c.recruitType, c.type), c.detail, *options);
        ASSERT_FALSE(groups.empty());
        EXPECT_EQ(groups[0]->name, "基本信息");
        EXPECT_EQ(groups[0]->icon, "xinxi");
        // Compares the whole list in order, so a missing, extra or moved row fails as well as a
        // wrong value.
        EXPECT_EQ(rows(*groups[0]), c.expected);
    }
}

TEST_F(RecruitmentResumeFieldListsTest, GenderCodesDifferBetweenSocialNonArtAndTheOtherKinds) {
    const auto options = resumeOptions();
    struct Case {
        Json gender;  // null: no "gender" key
        const char* socialNonArt;
        const char* others;
    };
    // For social non-art 1 is 男 and the other codes 女; for the other kinds 0 is 男 and the rest 女.
    // The text "1" and true count as 1. A missing, empty or array value shows nothing and does not
    // fall through to 女.
    const Case cases[] = {
        {1, "男", "女"},    {0, "女", "男"},  {2, "女", "女"}, {"1", "男", "女"},
        {true, "男", "女"}, {Json(), "", ""}, {"", "", ""},    {Json::array(), "", ""},
    };
    // The three kinds that share the second set of codes: social art, campus art and campus
    // non-art.
    const std::pair<std::int64_t, std::int64_t> others[] = {{1, 2}, {0, 2}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gender.dump());
        Json detail = Json::object();
        // A null in the table stands for a record without the key, so no null value is put in.
        if (!c.gender.is_null()) detail["gender"] = c.gender;
        EXPECT_EQ(valueOf(*resumePreviewGroups(ResumeKind::SocialNonArt, detail, *options)[0], "性别"), c.socialNonArt);
        for (const auto& [recruitType, type] : others) {
            EXPECT_EQ(valueOf(*resumePreviewGroups(resumePreviewKind(recruitType, type), detail, *options)[0], "性别"),
                      c.others)
                << recruitType << "/" << type;
        }
    }
    // What the forms store for the same persons.
    EXPECT_EQ(resumeMaleCode(ResumeKind::SocialNonArt), 1);
    // The forms store 男 as 0 for these three kinds, the same code that the preview shows as 男 for
    // them. The two sides must change together.
    EXPECT_EQ(resumeMaleCode(ResumeKind::CampusArt), 0);
    EXPECT_EQ(resumeMaleCode(ResumeKind::CampusNonArt), 0);
    EXPECT_EQ(resumeMaleCode(ResumeKind::SocialArt), 0);
}

TEST_F(RecruitmentResumeFieldListsTest, ListGroupsSeparateEntriesAndKeepTheirOrder) {
    const auto options = resumeOptions();
    // Three entries are enough to show that separators stand between entries only: two of them,
    // with none before the first or after the last.
    const Json appendix = Json::array({{{"fileName", "a.png"}, {"location", "/a"}},
                                       {{"fileName", "b.png"}, {"location", "/b"}},
                                       {{"fileName", "c.png"}, {"location", "/c"}}});
    const auto socialArt = resumePreviewGroups(ResumeKind::SocialArt, {{"resumeAppendixList", appendix}}, *options);
    ASSERT_EQ(socialArt.size(), 2u);
    EXPECT_EQ(socialArt[1]->name, "相关作品");
    EXPECT_EQ(rows(*socialArt[1]), (std::vector<std::string>{"[]a.png", "-", "[]b.png", "-", "[]c.png"}));
    const auto campusArt = resumePreviewGroups(ResumeKind::CampusArt, Json::object(), *options);
    // With an education entry this group has 15 rows, as in the 0/2 case above; without one, three
    // are left out and 12 remain.
    EXPECT_EQ(campusArt[0]->fields.size(), 12u) << "no education entry: no 专业, 学历, 毕业时间";
    EXPECT_TRUE(campusArt[1]->fields.empty());
    // Social art differs from campus art here: its 学历 row stays even without an education entry.
    // The degree then reads as 0, which msEduLevels names 其他.
    EXPECT_EQ(valueOf(*resumePreviewGroups(ResumeKind::SocialArt, Json::object(), *options)[0], "学历"), "其他")
        << "no entry reads option 0";

    const auto campus = resumePreviewGroups(
        ResumeKind::CampusNonArt,
        {{"resumeAppendixList", appendix},
         {"resumeEducationList",
          Json::array({{{"otherSchool", "夜校"}, {"startDate", kJuly1990}, {"endDate", 0}},
                       {{"university", {{"id", 7}}},
                        {"schoolList", Json::array({{{"id", 6}, {"name", "甲大"}}, {{"id", "7"}, {"name", "乙大"}}})}},
                       {{"university", {{"id", 8}}}, {"schoolList", Json::array({{{"id", 6}, {"name", "甲大"}}})}}})},
         {"cardre", "班长"}},
        *options);
    std::vector<std::string> names;
    for (const auto& group : campus) names.push_back(group->name);
    EXPECT_EQ(names, (std::vector<std::string>{"基本信息", "教育经历", "工作经历", "项目经验", "语言能力", "IT技能",
                                               "家庭成员", "奖励活动", "相关作品"}));
    // Campus non-art shows the location of an attachment under the title 名称, while social art
    // above shows the fileName with an empty title.
    EXPECT_EQ(rows(*campus[8]), (std::vector<std::string>{"[名称]/a", "-", "[名称]/b", "-", "[名称]/c"}));
    const auto& education = *campus[1];
    // Three entries of eight rows and two separators make 26 fields. The entries start at 0, 9 and
    // 18, so the indexes 2, 11 and 20 used below are the school row of each.
    ASSERT_EQ(education.fields.size(), 8u * 3 + 2);
    EXPECT_EQ(education.fields[0]->textValue, "1990-07-15");
    EXPECT_EQ(education.fields[1]->textValue, "") << "a date of 0 shows empty";
    EXPECT_EQ(education.fields[2]->textValue, "夜校");
    EXPECT_EQ(education.fields[8]->fieldType, FieldTypeSeparator);
    // The university id is the number 7 and the matching school has the text "7", so the ids must
    // match across both JSON types. In the third entry id 8 is not listed, and the name stays
    // empty.
    EXPECT_EQ(education.fields[11]->textValue, "乙大");
    EXPECT_EQ(education.fields[20]->textValue, "") << "no listed school matches";
    // This group is a single record and not a list, so its three rows are there even though only
    // one of the keys is given.
    EXPECT_EQ(rows(*campus[7]), (std::vector<std::string>{"学生干部=班长", "获得奖励=", "社会实践="}));
    EXPECT_EQ(campus[4]->fields.size(), 6u) << "languages come from the record itself";
    // A list the record lacks gives a group without rows, but the group itself stays in place, so
    // the positions of the later groups hold for any record.
    EXPECT_TRUE(campus[2]->fields.empty());

    const auto social = resumePreviewGroups(
        ResumeKind::SocialNonArt,
        {{"resumeAttachs", Json::array({{{"attach", {{"name", "作品集.pdf"}}}}, {{"attach", "x"}}})},
         {"resumeWorks", Json::array({{{"company", "工作室"}, {"beginDate", kMarch2015}}})}},
        *options);
    ASSERT_EQ(social.size(), 7u);
    // The second attach is a text and not an object. It still gets its separator and its row, with
    // an empty name.
    EXPECT_EQ(rows(*social[6]), (std::vector<std::string>{"[名称]作品集.pdf", "-", "[名称]"}));
    // A single entry gives its eight rows and no separator. Only beginDate and company are in the
    // record, so the other six stay empty.
    EXPECT_EQ(rows(*social[2]),
              (std::vector<std::string>{"开始时间=2015-03-01", "结束时间=", "公司名称=工作室",
                                        "所在部门=", "职位名称=", "工作地点=", "工作内容=", "工作业绩="}));
}

}  // namespace
