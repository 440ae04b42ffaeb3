// The resume records of the recruitment server read by the resume forms and
// the resume preview, for every kind of resume. Properties: a form keeps its
// rows whatever the record holds; text rows hold what the lenient getters
// read, dates their milliseconds, the document type its value or unset;
// "sex" is either unset or the value of one of its options; the preview has
// its fixed groups in order, "基本信息" first, every row with a value, each
// list group one block per entry with a separator between two, dates empty or
// "yyyy-MM-dd", and a gender only when the record has one.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Model/ResumeFormTemplates.h"
#include "Sections/Recruitment/ViewController/ResumePreviewFields.h"

namespace {

const BaseData& recruitResumeOptions() {
    static const auto options = [] {
        auto data = std::make_shared<BaseData>();
        for (auto* list : {&data->msPaperTypes, &data->rmsCardTypes, &data->paperTypes, &data->msEduLevels,
                           &data->eduLevels, &data->msWorkingYears, &data->workingYears, &data->salaries,
                           &data->countries, &data->rmsRank, &data->rmsLanguage}) {
            *list = {ListItemObj::itemWithTitle("零", 0, ""), ListItemObj::itemWithTitle("一", 1, ""),
                     ListItemObj::itemWithTitle("二", 2, "")};
        }
        data->workingPlaces = {CityObj::cityWithId(1, "上海")};
        return data;
    }();
    return *options;
}

bool recruitResumeIsDay(const std::string& text) {
    if (text.empty()) return true;
    if (text.size() < 10 || text[text.size() - 3] != '-' || text[text.size() - 6] != '-') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == text.size() - 3 || i == text.size() - 6) continue;
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

void recruitResumeCheckForm(ResumeKind kind, const Json& bean) {
    const auto& options = recruitResumeOptions();
    const auto group = makeResumeFormGroup(kind, options);
    const auto rowCount = group->fields.size();
    readResumeBean(*group, bean);
    ZUN_FUZZ_CHECK(group->fields.size() == rowCount);
    for (const auto& field : group->fields) {
        if (!bean.is_object()) {
            ZUN_FUZZ_CHECK(!field->hasChoice() && !field->hasDate());
            ZUN_FUZZ_CHECK(field->fieldType != FieldTypeText || !field->hasText());
            continue;
        }
        switch (field->fieldType) {
            case FieldTypeText:
                ZUN_FUZZ_CHECK(field->textValue == stringForKey(bean, field->key));
                break;
            case FieldTypeDate:
                ZUN_FUZZ_CHECK(field->longlongValue == longlongForKey(bean, field->key));
                break;
            case FieldTypeList:
                if (field->key == "papersType") {
                    ZUN_FUZZ_CHECK(field->intergerValue == integerForKey(bean, field->key, kFieldUnsetInteger));
                } else if (field->key == "sex") {
                    bool carried = false;
                    for (const auto& item : field->listItems) carried |= item->intergerValue == field->intergerValue;
                    ZUN_FUZZ_CHECK(field->intergerValue == kFieldUnsetInteger || carried);
                    ZUN_FUZZ_CHECK(!field->hasChoice() || field->intergerValue == integerForKey(bean, "sex"));
                } else {
                    ZUN_FUZZ_CHECK(field->intergerValue == integerForKey(bean, field->key));
                }
                break;
            default:
                ZUN_FUZZ_CHECK(false);
        }
    }
}

void recruitResumeCheckPreview(ResumeKind kind, const Json& detail) {
    const auto groups = resumePreviewGroups(kind, detail, recruitResumeOptions());
    const std::size_t expectedGroups[] = {7, 2, 9, 2};  // SocialNonArt, SocialArt, CampusNonArt, CampusArt
    ZUN_FUZZ_CHECK(groups.size() == expectedGroups[static_cast<int>(kind)]);
    ZUN_FUZZ_CHECK(groups.front()->name == "基本信息");
    for (const auto& group : groups) {
        bool lastWasSeparator = true;
        for (const auto& field : group->fields) {
            if (field->fieldType == FieldTypeSeparator) {
                ZUN_FUZZ_CHECK(!lastWasSeparator);
                lastWasSeparator = true;
                continue;
            }
            lastWasSeparator = false;
            ZUN_FUZZ_CHECK(field->fieldType == FieldTypeLabel || field->fieldType == FieldTypeAttachment);
            ZUN_FUZZ_CHECK(field->textValue.has_value());
            if (field->title == "开始时间" || field->title == "结束时间" || field->title == "毕业时间" ||
                field->title == "出生日期") {
                ZUN_FUZZ_CHECK(recruitResumeIsDay(*field->textValue));
            }
        }
        ZUN_FUZZ_CHECK(group->fields.empty() || !lastWasSeparator);
    }
    for (const auto& field : groups.front()->fields) {
        if (field->title != "性别") continue;
        const bool shown = !field->textValue->empty();
        ZUN_FUZZ_CHECK(!shown || (detail.is_object() && detail.contains("gender")));
        ZUN_FUZZ_CHECK(!shown || *field->textValue == "男" || *field->textValue == "女");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json parsed = Json::parse(data, data + size, nullptr, false);
    if (parsed.is_discarded()) return 0;
    // A record itself, or a detail reply whose "data"."bean" holds it.
    for (const Json& record : {parsed, dictionaryForKey(dictionaryForKey(parsed, "data"), "bean")}) {
        for (const auto kind :
             {ResumeKind::SocialNonArt, ResumeKind::SocialArt, ResumeKind::CampusNonArt, ResumeKind::CampusArt}) {
            recruitResumeCheckForm(kind, record);
            recruitResumeCheckPreview(kind, record);
        }
    }
    return 0;
}
