// A published VMRT build from the application server's JSON (an element of a
// build list, or the detail answer), or an array of them. Properties: any
// object maps (wrong kinds read as absent), a list keeps exactly its objects,
// the skill-group count matches the four groups, the basic attributes'
// display text always names the level, and the row layout has no negative
// height with the full row at least the collapsed one. Author avatars are
// left out: mapping one starts an image download.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"

namespace {

void vmrtFuzzDropAvatar(Json& object) {
    if (!object.is_object()) return;
    if (auto player = object.find("player"); player != object.end() && player->is_object()) player->erase("avatar");
}

void vmrtFuzzCheckRecord(ZUNVMRTListModel& record) {
    std::int64_t groups = 0;
    for (const auto* group :
         {&record.positiveSkills, &record.nagativeSkills, &record.stuntSkills, &record.talentSkills}) {
        if (!group->empty()) ++groups;
        for (const auto& item : *group) ZUN_FUZZ_CHECK(item != nullptr);
    }
    ZUN_FUZZ_CHECK(record.countOfSkillSections() == groups);
    ZUN_FUZZ_CHECK(record.entry.is_null() || record.entry.is_object());
    if (record.attribute) {
        const std::string text = record.attribute->selfDescription();
        ZUN_FUZZ_CHECK(text.find(std::to_string(record.attribute->level) + "级") != std::string::npos);
    }
    record.calculateFrameWithWidth(375);
    const auto& frame = record.cellFrame;
    ZUN_FUZZ_CHECK(frame != nullptr && frame->displayMode == 0);
    ZUN_FUZZ_CHECK(frame->textViewHeight >= 0 && frame->fullTextViewHeight >= 0);
    ZUN_FUZZ_CHECK(frame->cellHeight > 0 && frame->fullCellHeight > 0);
    record.setCardContentHeight(120);
    ZUN_FUZZ_CHECK(frame->fullCellHeightWithShowAllSkills > 120);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Json value = Json::parse(input, nullptr, false);
    if (value.is_discarded()) return 0;
    if (value.is_array()) {
        std::size_t objects = 0;
        for (auto& element : value) {
            if (element.is_object()) ++objects;
            vmrtFuzzDropAvatar(element);
        }
        auto records = ZUNVMRTListModel::modelsFromJSONArray(value);
        ZUN_FUZZ_CHECK(records.size() == objects);
        for (const auto& record : records) vmrtFuzzCheckRecord(*record);
        return 0;
    }
    vmrtFuzzDropAvatar(value);
    auto record = ZUNVMRTListModel::modelFromJSON(value);
    ZUN_FUZZ_CHECK(value.is_object() == (record != nullptr));
    if (record) vmrtFuzzCheckRecord(*record);
    return 0;
}
