/*
 * Turns the JSON detail of one resume into the titled groups of read-only rows that a preview
 * shows. resumePreviewGroups picks one of four builders by resume kind; each builder reads the
 * record key by key, turns ids into words through the option lists of BaseData or the PersonalInts
 * lookups, and appends rows in the order they are to appear. Parts that repeat, such as education
 * or work, go through listGroup, which calls a row callback once per array entry. Nothing is kept
 * between calls: the groups are built afresh each time and handed to the caller. The four kinds
 * use different server keys, option lists and gender codes, so a row moved from one builder to
 * another needs all three checked.
 */
#include "Sections/Recruitment/ViewController/ResumePreviewFields.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"

namespace {

using Group = std::shared_ptr<FieldGroupObj>;
using Groups = std::vector<Group>;
using Fields = std::vector<std::shared_ptr<FieldObj>>;

// For this country id the record carries its own text, so campusNonArt shows otherCity or
// otherNationality instead of a looked-up name. The social non-art form does not apply this rule
// to its countryId.
constexpr std::int64_t kOtherCountry = 999;

// Sets only the kind, title and value; every other member of the row keeps the default that
// FieldObj gives it.
std::shared_ptr<FieldObj> previewRow(std::int32_t kind, std::string title, std::string value) {
    auto field = std::make_shared<FieldObj>();
    field->fieldType = kind;
    field->title = std::move(title);
    field->textValue = std::move(value);
    return field;
}

// Appends the row even when the value is empty, so a missing answer shows as a title with a blank
// beside it and the rows keep their places. The order of the calls is the order of the rows.
void label(Fields& fields, std::string title, std::string value) {
    fields.push_back(previewRow(FieldTypeLabel, std::move(title), std::move(value)));
}

// The time is read as a 64-bit integer and written in the same year-month-day pattern that the
// edit form sends.
std::string previewDate(const Json& record, std::string_view key) {
    return Functions::dateStringFromLongLongTime(longlongForKey(record, key), "yyyy-MM-dd");
}

// The list must belong to the same resume kind as the key: idType, for example, is looked up in
// msPaperTypes for the two art kinds but in rmsCardTypes for campus non-art.
std::string previewOption(const Json& record, std::string_view key, const BaseData::Items& list) {
    return BaseData::titleForId(integerForKey(record, key), list);
}

// Whether the record holds a gender at all: a number (or flag), or a text that is not empty.
bool hasGender(const Json& record) {
    if (!record.is_object()) return false;
    const auto found = record.find("gender");
    if (found == record.end()) return false;
    // Zero and false count as a given gender, while null, an empty text, an object or an array do
    // not. The text is fetched only after is_string has passed, because get_ref throws on a value
    // of another type.
    return found->is_number() || found->is_boolean() ||
           (found->is_string() && !found->get_ref<const std::string&>().empty());
}

// "女" for a true flag, "男" for a false one (the campus and social art kinds).
std::string flagGender(const Json& record) {
    // A flag has only two answers, so a missing gender must be caught before it is read; otherwise
    // the row would state a gender that the record does not hold.
    if (!hasGender(record)) return {};
    return boolForKey(record, "gender") ? "女" : "男";
}

Group makeGroup(std::string name, std::string icon, Fields fields = {}) {
    auto group = std::make_shared<FieldGroupObj>();
    group->name = std::move(name);
    group->icon = std::move(icon);
    group->fields = std::move(fields);
    return group;
}

// One block of rows per entry of the array, a separator before every entry but the first.
Group listGroup(std::string name, std::string icon, const Json& record, std::string_view arrayKey,
                const std::function<void(Fields&, const Json&)>& rows) {
    Fields fields;
    // Held in a local of its own, so the entries stay alive while the callbacks run.
    const Json entries = arrayForKey(record, arrayKey);
    bool first = true;
    // The array test matters because nlohmann::json can also loop over other values: an object
    // would yield its members and a plain number or text would yield itself once. Anything but an
    // array gives no rows here.
    for (const auto& entry : entries.is_array() ? entries : Json::array()) {
        // Placed before an entry rather than after it, so the group never ends on a separator.
        // Three language entries of three rows each give 9 rows and 2 separators, 11 fields in
        // all.
        if (!first) fields.push_back(FieldObj::separatorField());
        first = false;
        rows(fields, entry);
    }
    // The group is returned even when it has no rows, so the number and order of groups for a kind
    // do not depend on what the resume holds.
    return makeGroup(std::move(name), std::move(icon), std::move(fields));
}

// Builds a callback for listGroup that adds one attachment row per entry, with the text that value
// picks from it. No title becomes an empty one. The callback owns both arguments, since it is used
// after this function has returned.
std::function<void(Fields&, const Json&)> attachmentRow(std::optional<std::string> title,
                                                        std::function<std::string(const Json&)> value) {
    return [title = std::move(title), value = std::move(value)](Fields& fields, const Json& entry) {
        // The title is copied, not moved, because the same callback runs again for the next entry.
        fields.push_back(previewRow(FieldTypeAttachment, title.value_or(""), value(entry)));
    };
}

// Shared by the two art kinds, whose rows have no title and show fileName. The non-art kinds build
// their own group with the title "名称" and take the text from other keys.
Group artWorksGroup(const Json& record) {
    return listGroup("相关作品", "fujian", record, "resumeAppendixList",
                     attachmentRow(std::nullopt, [](const Json& entry) { return stringForKey(entry, "fileName"); }));
}

// Returns a copy, as the array it comes from ends with this call. A missing or empty array gives a
// null value; front must not be called on an empty array.
Json firstEntry(const Json& record, std::string_view key) {
    const Json entries = arrayForKey(record, key);
    return entries.is_array() && !entries.empty() ? entries.front() : Json();
}

Groups socialArt(const Json& d, const BaseData& o) {
    Fields f;
    label(f, "姓名", stringForKey(d, "name"));
    label(f, "性别", flagGender(d));
    label(f, "出生日期", previewDate(d, "birthDate"));
    label(f, "证件类型", previewOption(d, "idType", o.msPaperTypes));
    label(f, "证件号码", stringForKey(d, "idNumber"));
    label(f, "所在地", stringForKey(d, "otherCity"));
    label(f, "手机号码", stringForKey(d, "mobilePhone"));
    label(f, "邮箱", stringForKey(d, "email"));
    // Only the first education entry counts here; later ones are not shown. Without any entry the
    // lookup runs on a null record and the row still appears, whereas campusArt leaves its
    // education rows out.
    label(f, "学历", previewOption(firstEntry(d, "resumeEducationList"), "education", o.msEduLevels));
    label(f, "工作年限", previewOption(d, "workingYears", o.msWorkingYears));
    label(f, "目前工作单位", stringForKey(d, "currentCompany"));
    label(f, "工作地点", stringForKey(d, "expectWorkPlace"));
    return {makeGroup("基本信息", "xinxi", std::move(f)), artWorksGroup(d)};
}

Groups socialNonArt(const Json& d, const BaseData& o) {
    Fields f;
    label(f, "姓名", stringForKey(d, "name"));
    // Here gender is a number: 1 is "男" and any other given value, 0 included, is "女". The other
    // three kinds use flagGender, where true means "女", so the two readings cannot be swapped.
    label(f, "性别", hasGender(d) ? (integerForKey(d, "gender") == 1 ? "男" : "女") : "");
    label(f, "出生日期", previewDate(d, "birthday"));
    label(f, "证件类型", previewOption(d, "papersType", o.paperTypes));
    label(f, "证件号码", stringForKey(d, "papersNumber"));
    label(f, "手机号码", stringForKey(d, "mobilePhone"));
    label(f, "邮箱", stringForKey(d, "email"));
    label(f, "工作年限", previewOption(d, "workYears", o.workingYears));
    label(f, "期望薪酬", previewOption(d, "expectSalary", o.salaries));
    label(f, "国籍", PersonalInts::contryForId(integerForKey(d, "countryId")));
    label(f, "自我评价", stringForKey(d, "selfIntroduction"));
    Groups groups{makeGroup("基本信息", "xinxi", std::move(f))};
    // Capturing the options by reference is enough, because listGroup runs the callback before it
    // returns and does not keep it.
    groups.push_back(listGroup("教育经历", "jiaoyu", d, "resumeEducations", [&o](Fields& r, const Json& e) {
        label(r, "开始时间", previewDate(e, "beginDate"));
        label(r, "结束时间", previewDate(e, "endDate"));
        label(r, "学校", stringForKey(e, "school"));
        label(r, "专业", stringForKey(e, "major"));
        label(r, "学历", previewOption(e, "degree", o.eduLevels));
        label(r, "专业描述", stringForKey(e, "majorDesc"));
    }));
    groups.push_back(listGroup("工作经历", "gongzuo", d, "resumeWorks", [](Fields& r, const Json& e) {
        label(r, "开始时间", previewDate(e, "beginDate"));
        label(r, "结束时间", previewDate(e, "endDate"));
        label(r, "公司名称", stringForKey(e, "company"));
        label(r, "所在部门", stringForKey(e, "department"));
        label(r, "职位名称", stringForKey(e, "position"));
        label(r, "工作地点", stringForKey(e, "workPlace"));
        label(r, "工作内容", stringForKey(e, "responsibility"));
        label(r, "工作业绩", stringForKey(e, "performance"));
    }));
    groups.push_back(listGroup("项目经验", "xiangmu", d, "resumeProjects", [](Fields& r, const Json& e) {
        label(r, "开始时间", previewDate(e, "beginDate"));
        label(r, "结束时间", previewDate(e, "endDate"));
        label(r, "项目名称", stringForKey(e, "name"));
        label(r, "项目描述", stringForKey(e, "description"));
        label(r, "担任角色", stringForKey(e, "role"));
        label(r, "职责描述", stringForKey(e, "responsibility"));
    }));
    groups.push_back(listGroup("语言能力", "yuyan", d, "resumeLanguages", [&o](Fields& r, const Json& e) {
        label(r, "语言", previewOption(e, "language", o.languages));
        label(r, "听说能力", previewOption(e, "speaking", o.speakingLevels));
        label(r, "读写能力", previewOption(e, "writing", o.writtingLevels));
    }));
    groups.push_back(listGroup("IT技能", "it", d, "resumeITSkills", [&o](Fields& r, const Json& e) {
        // The skill is shown as the text stored under skillId, without a lookup; only the two rows
        // after it go through option lists.
        label(r, "名称", stringForKey(e, "skillId"));
        label(r, "熟练程度", previewOption(e, "proficiency", o.itskillProficiencys));
        label(r, "使用时间", previewOption(e, "experience", o.itskillUsetimes));
    }));
    // The file name sits one level down, in the entry's "attach" dictionary.
    groups.push_back(listGroup("相关作品", "fujian", d, "resumeAttachs", attachmentRow("名称", [](const Json& e) {
                                   return stringForKey(dictionaryForKey(e, "attach"), "name");
                               })));
    return groups;
}

Groups campusArt(const Json& d, const BaseData& o) {
    Fields f;
    label(f, "姓名", stringForKey(d, "name"));
    label(f, "性别", flagGender(d));
    label(f, "出生日期", previewDate(d, "birthDate"));
    label(f, "证件类型", previewOption(d, "idType", o.msPaperTypes));
    label(f, "证件号码", stringForKey(d, "idNumber"));
    label(f, "所在地", stringForKey(d, "otherCity"));
    label(f, "手机号码", stringForKey(d, "mobilePhone"));
    label(f, "邮箱", stringForKey(d, "email"));
    const auto school = stringForKey(d, "educationSchool");
    // educationSchool wins and educationOtherSchool only fills in when it is empty. campusSchool
    // goes the other way round and tries otherSchool first.
    label(f, "所在学校", school.empty() ? stringForKey(d, "educationOtherSchool") : school);
    const Json educations = arrayForKey(d, "resumeEducationList");
    // These three rows exist only when there is an education entry, so the group has 15 rows with
    // one and 12 without. Code that uses the rows must not rely on a fixed index for those that
    // follow.
    if (educations.is_array() && !educations.empty()) {
        const Json& education = educations.front();
        label(f, "专业", stringForKey(education, "major"));
        label(f, "学历", previewOption(education, "education", o.msEduLevels));
        label(f, "毕业时间", previewDate(education, "endDate"));
    }
    // There is no blank state as there is for gender: the row always reads "是" or "否".
    label(f, "是否内推", boolForKey(d, "isRecommended") ? "是" : "否");
    label(f, "期望工作地点", stringForKey(d, "expectWorkPlace"));
    label(f, "实习或项目经历", stringForKey(d, "internshipAndProjectExperience"));
    return {makeGroup("基本信息", "xinxi", std::move(f)), artWorksGroup(d)};
}

// The school of a campus education entry: the typed one, else the listed one of the entry's university.
std::string campusSchool(const Json& entry) {
    auto school = stringForKey(entry, "otherSchool");
    if (!school.empty()) return school;
    const auto universityId = integerForKey(dictionaryForKey(entry, "university"), "id");
    const Json schools = arrayForKey(entry, "schoolList");
    // The first entry with the matching id wins. With an empty otherSchool, university id 12 and
    // listed ids 7 and 12, the name of the second is returned.
    for (const auto& item : schools.is_array() ? schools : Json::array()) {
        if (integerForKey(item, "id") == universityId) return stringForKey(item, "name");
    }
    // school is known to be empty at this point, so a university that is not in the list gives a
    // blank row.
    return school;
}

Groups campusNonArt(const Json& d, const BaseData& o) {
    Fields f;
    label(f, "姓名", stringForKey(d, "name"));
    label(f, "性别", flagGender(d));
    label(f, "出生日期", previewDate(d, "birthDate"));
    label(f, "证件类型", previewOption(d, "idType", o.rmsCardTypes));
    label(f, "证件号码", stringForKey(d, "idNumber"));
    label(f, "手机号码", stringForKey(d, "mobilePhone"));
    label(f, "邮箱", stringForKey(d, "email"));
    label(f, "婚姻状况", PersonalInts::marryStateForId(integerForKey(d, "marryState")));
    label(f, "最高学历", previewOption(d, "educationLevel", o.msEduLevels));
    label(f, "毕业时间", previewDate(d, "graduateDate"));
    label(f, "政治面貌", PersonalInts::partyNameForId(integerForKey(d, "politicalStatus")));
    const auto countryId = integerForKey(d, "currentCountryId");
    // For a listed country the place is put together from three ids. The location and city ids
    // fall back to kFieldUnsetInteger, so an absent one reaches the lookup as unset.
    label(f, "所在城市",
          countryId == kOtherCountry
              ? stringForKey(d, "otherCity")
              : o.locationForCountryId(countryId, integerForKey(d, "locationId", kFieldUnsetInteger),
                                       integerForKey(d, "currentCityId", kFieldUnsetInteger)));
    const auto nationalityId = integerForKey(d, "nationalityId");
    label(f, "国籍",
          nationalityId == kOtherCountry ? stringForKey(d, "otherNationality") : o.countryForId(nationalityId));
    label(f, "自我评价", stringForKey(d, "selfAssessment"));

    Groups groups{makeGroup("基本信息", "xinxi", std::move(f))};
    groups.push_back(listGroup("教育经历", "jiaoyu", d, "resumeEducationList", [&o](Fields& r, const Json& e) {
        label(r, "开始时间", previewDate(e, "startDate"));
        label(r, "结束时间", previewDate(e, "endDate"));
        label(r, "所在学校", campusSchool(e));
        label(r, "所在学院", stringForKey(e, "academy"));
        label(r, "专业", stringForKey(e, "major"));
        label(r, "学历", previewOption(e, "education", o.msEduLevels));
        label(r, "班级排名", previewOption(e, "classOrder", o.rmsRank));
        label(r, "研究方向", stringForKey(e, "description"));
    }));
    groups.push_back(listGroup("工作经历", "gongzuo", d, "resumeWorkexperienceList", [&o](Fields& r, const Json& e) {
        label(r, "开始时间", previewDate(e, "startDate"));
        label(r, "结束时间", previewDate(e, "endDate"));
        label(r, "工作单位", stringForKey(e, "company"));
        label(r, "工作性质", previewOption(e, "jobType", o.rmsJobType));
        label(r, "公司性质", previewOption(e, "companyType", o.rmsCompanyType));
        label(r, "职位名称", stringForKey(e, "position"));
        label(r, "公司规模", previewOption(e, "companySize", o.rmsCompanySize));
        label(r, "工作职责", stringForKey(e, "responsibility"));
        label(r, "证明人", stringForKey(e, "authenticator"));
        label(r, "联系方式", stringForKey(e, "authenticatorContact"));
    }));
    groups.push_back(listGroup("项目经验", "xiangmu", d, "resumeProjectList", [](Fields& r, const Json& e) {
        label(r, "开始时间", previewDate(e, "startDate"));
        label(r, "结束时间", previewDate(e, "endDate"));
        label(r, "项目名称", stringForKey(e, "projectName"));
        label(r, "职务/角色", stringForKey(e, "position"));
        label(r, "项目描述", stringForKey(e, "projectDescription"));
        label(r, "项目职责", stringForKey(e, "responsibility"));
    }));
    // The languages are fixed keys of the resume itself, not an array, so these six rows are
    // always present and have no separators.
    Fields languages;
    label(languages, "英语等级", previewOption(d, "englishLevel", o.rmsEngLevel));
    label(languages, "英语口语", previewOption(d, "oralEnglishLevel", o.rmsLanguage));
    label(languages, "语言2", stringForKey(d, "otherLanguage1"));
    // Two rows carry the title "等级"; each is told apart only by standing directly below the
    // language it grades, so the pairs must stay together.
    label(languages, "等级", previewOption(d, "level1", o.rmsLanguage));
    label(languages, "语言3", stringForKey(d, "otherLanguage2"));
    label(languages, "等级", previewOption(d, "level2", o.rmsLanguage));
    groups.push_back(makeGroup("语言能力", "yuyan", std::move(languages)));
    groups.push_back(listGroup("IT技能", "it", d, "resumeIttechList", [&o](Fields& r, const Json& e) {
        // The skill category needs both the parent name techPName and the id techId for its
        // lookup.
        label(r, "IT技能类别", o.itteachForKey(stringForKey(e, "techPName"), integerForKey(e, "techId")));
        label(r, "使用时间", stringForKey(e, "duration"));
        label(r, "熟练程度", stringForKey(e, "proficiency"));
    }));
    groups.push_back(listGroup("家庭成员", "jiating", d, "resumeFamilyList", [](Fields& r, const Json& e) {
        label(r, "姓名", stringForKey(e, "name"));
        label(r, "关系", stringForKey(e, "relation"));
        label(r, "单位", stringForKey(e, "company"));
        label(r, "职业", stringForKey(e, "position"));
        label(r, "联系方式", stringForKey(e, "contactWay"));
    }));
    Fields rewards;
    label(rewards, "学生干部", stringForKey(d, "cardre"));
    label(rewards, "获得奖励", stringForKey(d, "reward"));
    label(rewards, "社会实践", stringForKey(d, "activity"));
    groups.push_back(makeGroup("奖励活动", "jiangli", std::move(rewards)));
    // Reads the same array as artWorksGroup but shows each entry's location in place of its
    // fileName.
    groups.push_back(listGroup("相关作品", "fujian", d, "resumeAppendixList",
                               attachmentRow("名称", [](const Json& e) { return stringForKey(e, "location"); })));
    return groups;
}

}  // namespace

// The result holds 2 groups for either art kind, 7 for social non-art and 9 for campus non-art,
// whatever the detail contains.
std::vector<std::shared_ptr<FieldGroupObj>> resumePreviewGroups(ResumeKind kind, const Json& detail,
                                                                const BaseData& options) {
    switch (kind) {
        case ResumeKind::SocialArt:
            return socialArt(detail, options);
        case ResumeKind::SocialNonArt:
            return socialNonArt(detail, options);
        case ResumeKind::CampusArt:
            return campusArt(detail, options);
        case ResumeKind::CampusNonArt:
            return campusNonArt(detail, options);
    }
    // Reached only by a value outside the four kinds, which gives no groups. With no default case
    // in the switch, compilers that check enum switches can report a newly added kind.
    return {};
}
