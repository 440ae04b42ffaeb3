#include "Sections/Recruitment/Model/ResumeFormTemplates.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"

namespace {

enum class Options { None, SexA, SexB, WorkPlaces, MsPaperTypes, RmsCardTypes, PaperTypes, MsEduLevels, EduLevels };
enum class Bounds { None, Birth, Work };

struct TemplateRow {
    const char* key;
    const char* title;
    std::int32_t fieldType;
    bool required;
    std::int64_t maxLength;  // -1: none
    std::int32_t textDataType = TextDataTypePlain;
    Options options = Options::None;
    Bounds bounds = Bounds::None;
};

constexpr std::int32_t kText = FieldTypeText;
constexpr std::int32_t kList = FieldTypeList;
constexpr std::int32_t kDate = FieldTypeDate;

const TemplateRow kResumeName{"resumeName", "简历名称：", kText, true, 25};
const TemplateRow kName{"name", "姓名：", kText, true, 15};
const TemplateRow kSexA{"sex", "性别：", kList, true, -1, TextDataTypePlain, Options::SexA};
const TemplateRow kSexB{"sex", "性别：", kList, true, -1, TextDataTypePlain, Options::SexB};
const TemplateRow kBirthDate{"birthDate", "出生日期：",      kDate,         true,
                             -1,          TextDataTypePlain, Options::None, Bounds::Birth};
const TemplateRow kWorkPlace{"expectWorkPlaceId", "期望工作地点：",   kList, true, -1,
                             TextDataTypePlain,   Options::WorkPlaces};
const TemplateRow kPapersNumber{"papersNumber", "证件号码：", kText, true, 36};
const TemplateRow kEmail{"email", "邮箱：", kText, true, 140, TextDataTypeEmail};
const TemplateRow kMobile{"mobilePhone", "手机号码：", kText, true, -1, TextDataTypeMobile};
const TemplateRow kHighSchool{"highSchool", "最高学历学校：", kText, true, 33};
const TemplateRow kEduMajors{"eduMajors", "最高学历专业：", kText, true, 66};

TemplateRow papersType(Options options) {
    return {"papersType", "证件类型：", kList, true, -1, TextDataTypePlain, options};
}
TemplateRow highDegree(Options options) {
    return {"highDegreeStr", "最高学历：", kList, true, -1, TextDataTypePlain, options};
}

std::vector<TemplateRow> templateRows(ResumeKind kind) {
    switch (kind) {
        case ResumeKind::CampusArt:
            return {kResumeName,
                    kName,
                    kSexA,
                    kBirthDate,
                    kWorkPlace,
                    papersType(Options::MsPaperTypes),
                    kPapersNumber,
                    kEmail,
                    kMobile,
                    kHighSchool,
                    highDegree(Options::MsEduLevels),
                    kEduMajors};
        case ResumeKind::CampusNonArt:
            return {kResumeName,   kName,  kSexA,   kBirthDate,  papersType(Options::RmsCardTypes),
                    kPapersNumber, kEmail, kMobile, kHighSchool, highDegree(Options::MsEduLevels),
                    kEduMajors};
        case ResumeKind::SocialArt:
            return {kResumeName,
                    kName,
                    kSexA,
                    kBirthDate,
                    kWorkPlace,
                    papersType(Options::MsPaperTypes),
                    kPapersNumber,
                    kEmail,
                    kMobile,
                    highDegree(Options::MsEduLevels),
                    {"companyName", "工作单位：", kText, true, 66}};
        case ResumeKind::SocialNonArt:
            return {kResumeName,
                    kName,
                    kSexB,
                    kBirthDate,
                    papersType(Options::PaperTypes),
                    kPapersNumber,
                    kEmail,
                    kMobile,
                    kHighSchool,
                    highDegree(Options::EduLevels),
                    kEduMajors,
                    {"companyName", "最近工作单位：", kText, false, 66},
                    {"startDate", "工作开始时间：", kDate, false, -1, TextDataTypePlain, Options::None, Bounds::Work},
                    {"endDate", "工作结束时间：", kDate, false, -1, TextDataTypePlain, Options::None, Bounds::Work}};
    }
    return {};
}

BaseData::Items sexItems(std::int64_t male) {
    return {ListItemObj::itemWithTitle("男", male, ""), ListItemObj::itemWithTitle("女", male + 1, "")};
}

BaseData::Items optionItems(Options options, const BaseData& data) {
    switch (options) {
        case Options::None:
            return {};
        case Options::SexA:
            return sexItems(0);
        case Options::SexB:
            return sexItems(1);
        case Options::WorkPlaces: {
            BaseData::Items items;
            for (const auto& city : data.workingPlaces) {
                if (city) items.push_back(ListItemObj::itemWithTitle(city->name, city->Id, ""));
            }
            return items;
        }
        case Options::MsPaperTypes:
            return data.msPaperTypes;
        case Options::RmsCardTypes:
            return data.rmsCardTypes;
        case Options::PaperTypes:
            return data.paperTypes;
        case Options::MsEduLevels:
            return data.msEduLevels;
        case Options::EduLevels:
            return data.eduLevels;
    }
    return {};
}

std::shared_ptr<FieldObj> makeField(const TemplateRow& row, const BaseData& data) {
    std::shared_ptr<FieldObj> field;
    if (row.fieldType == kDate) {
        auto date = std::make_shared<DateFieldObj>();
        if (row.bounds == Bounds::Birth) {
            date->minimumDate = Functions::dateForYearsAgo(60);
            date->maximumDate = Functions::dateForYearsAgo(20);
            date->initialDate = Functions::dateForYearsAgo(25);
        } else if (row.bounds == Bounds::Work) {
            date->minimumDate = Functions::dateForYearsAgo(60);
            date->maximumDate = NSDate::date();
        }
        field = date;
    } else {
        field = std::make_shared<FieldObj>();
    }
    field->key = row.key;
    field->title = row.title;
    field->fieldType = row.fieldType;
    field->textDataType = row.textDataType;
    field->mustInput = row.required;
    field->maxTextValueLength = row.maxLength;
    field->listItems = optionItems(row.options, data);
    if (row.options == Options::WorkPlaces) {
        field->unexpectedIntegerValue = 0;
        field->intergerValue = 0;
    }
    field->textValue = row.fieldType == kText ? "" : "请选择";
    return field;
}

bool carriesOption(const FieldObj& field, std::int64_t value) {
    return std::any_of(field.listItems.begin(), field.listItems.end(),
                       [value](const auto& item) { return item && item->intergerValue == value; });
}

}  // namespace

std::optional<ResumeKind> resumeFormKind(std::int64_t recruitType, std::int64_t type) {
    if (recruitType == 1 && type == 1) return ResumeKind::SocialNonArt;
    if (recruitType == 1 && type == 2) return ResumeKind::SocialArt;
    if (recruitType == 0 && type == 1) return ResumeKind::CampusNonArt;
    if (recruitType == 0 && type == 2) return ResumeKind::CampusArt;
    return std::nullopt;
}

ResumeKind resumePreviewKind(std::int64_t recruitType, std::int64_t type) {
    if (recruitType == 1) return type == 2 ? ResumeKind::SocialArt : ResumeKind::SocialNonArt;
    return type == 2 ? ResumeKind::CampusArt : ResumeKind::CampusNonArt;
}

std::string resumeFormTitle(ResumeKind kind) {
    switch (kind) {
        case ResumeKind::SocialNonArt:
            return "社招非美术类简历";
        case ResumeKind::SocialArt:
            return "社招美术类简历";
        case ResumeKind::CampusNonArt:
            return "校招非美术类简历";
        case ResumeKind::CampusArt:
            return "校招美术类简历";
    }
    return {};
}

std::int64_t resumeMaleCode(ResumeKind kind) {
    return kind == ResumeKind::SocialNonArt ? 1 : 0;
}

std::shared_ptr<FieldGroupObj> makeResumeFormGroup(ResumeKind kind, const BaseData& options) {
    auto group = std::make_shared<FieldGroupObj>();
    group->name = "个人信息";
    group->icon = "xinxi";
    for (const auto& row : templateRows(kind)) group->fields.push_back(makeField(row, options));
    return group;
}

void readResumeBean(FieldGroupObj& group, const Json& bean) {
    if (!bean.is_object()) return;
    for (const auto& field : group.fields) {
        if (!field) continue;
        switch (field->fieldType) {
            case FieldTypeText:
                field->textValue = stringForKey(bean, field->key);
                break;
            case FieldTypeDate:
                field->longlongValue = longlongForKey(bean, field->key);
                break;
            case FieldTypeList:
                if (field->key == "papersType") {
                    field->intergerValue = integerForKey(bean, field->key, field->unexpectedIntegerValue);
                } else if (field->key == "sex") {
                    const auto value = integerForKey(bean, field->key, field->unexpectedIntegerValue);
                    field->intergerValue = carriesOption(*field, value) ? value : field->unexpectedIntegerValue;
                } else {
                    field->intergerValue = integerForKey(bean, field->key);
                }
                break;
            default:
                break;
        }
    }
}
