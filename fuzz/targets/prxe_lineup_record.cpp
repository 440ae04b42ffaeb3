// A PRXE line-up from the application server's JSON (an element of a list's
// "lineups", or the whole detail answer). Properties: every object maps (a
// wrongly typed field is only absent); "lineup" is kept only as an array;
// the formation holds, in order, exactly the slots whose "pos" is not 0; the
// general ids of the bonus summary come from positions 1, 5 and 9 only; the
// layout has no negative height, the full cell differs from the collapsed
// one by the text difference less one spacing, and the width is not used.
// Author avatars are left out: mapping one starts an image download.
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Json object = Json::parse(input, nullptr, false);
    if (object.is_discarded() || !object.is_object()) return 0;
    if (auto player = object.find("player"); player != object.end() && player->is_object()) player->erase("avatar");
    const auto record = ZUNPRXELineupModel::modelFromJSON(object);
    ZUN_FUZZ_CHECK(record != nullptr);
    const Json& slots = record->lineup();
    ZUN_FUZZ_CHECK(slots.is_null() || slots.is_array());
    ZUN_FUZZ_CHECK(record->heroFormModel != nullptr);
    std::size_t placed = 0, generals = 0;
    if (slots.is_array()) {
        for (const auto& slot : slots) {
            const auto position = ZUNHeroFormModel::positionOfEntry(slot).value_or(0);
            if (position != 0) ++placed;
            if ((position == 1 || position == 5 || position == 9) && slot.is_object() && slot.contains("id") &&
                (slot["id"].is_string() || (slot["id"].is_number() && !slot["id"].is_boolean()))) {
                ++generals;
            }
        }
    }
    ZUN_FUZZ_CHECK(record->heroFormModel->lineup().size() == placed);
    const auto ids = ZUNDetailOfAttributeModel::getIdsWithLineupModel(slots);
    ZUN_FUZZ_CHECK((ids ? ids->size() : 0) == generals);

    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    for (std::uint64_t type : {1u, 2u}) {
        record->type = type;
        record->calculateFrameWithWidth(type == 1 ? 320 : 10);
        const auto& frame = record->cellFrame;
        ZUN_FUZZ_CHECK(frame != nullptr);
        ZUN_FUZZ_CHECK(frame->displayMode == 0);
        ZUN_FUZZ_CHECK(frame->textViewHeight >= 0 && frame->fullTextViewHeight >= frame->textViewHeight);
        const double difference = (frame->fullCellHeight - frame->cellHeight) -
                                  (frame->fullTextViewHeight - frame->textViewHeight - css->lengthOfVerticalSpacing1());
        ZUN_FUZZ_CHECK(std::fabs(difference) <= 1e-6 * (1 + frame->fullCellHeight));
        ZUN_FUZZ_CHECK(record->attributedDescription != nullptr);
    }
    return 0;
}
