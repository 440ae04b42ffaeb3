// A KDLW line-up from the application server's JSON (an element of a list's
// "lineups", or the whole detail answer). Properties: a record that maps
// keeps "lineup" only as an array; its formation holds, in order, exactly the
// slots whose "pos" is not 0; its layout has no negative height, the full
// cell is at least the collapsed one, and a recommended line-up's card is the
// fixed 45 points lower. Author avatars are left out: mapping one starts an
// image download.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Json object = Json::parse(input, nullptr, false);
    if (object.is_discarded()) return 0;
    if (object.is_object()) {
        if (auto player = object.find("player"); player != object.end() && player->is_object()) player->erase("avatar");
    }
    const auto record = ZUNKDLWLineupModel::modelFromJSON(object);
    if (!record) return 0;
    const Json& slots = record->lineup();
    ZUN_FUZZ_CHECK(slots.is_null() || slots.is_array());
    ZUN_FUZZ_CHECK(record->heroFormModel != nullptr);
    std::size_t placed = 0;
    if (slots.is_array()) {
        for (const auto& slot : slots)
            if (ZUNHeroFormModel::positionOfEntry(slot).value_or(0) != 0) ++placed;
    }
    ZUN_FUZZ_CHECK(record->heroFormModel->lineup().size() == placed);

    for (std::uint64_t type : {0u, 1u}) {
        record->type = type;
        record->calculateFrameWithWidth(320);
        const auto& frame = record->cellFrame;
        ZUN_FUZZ_CHECK(frame != nullptr);
        ZUN_FUZZ_CHECK(frame->displayMode == 0);
        ZUN_FUZZ_CHECK(frame->textViewHeight >= 0 && frame->fullTextViewHeight >= frame->textViewHeight);
        ZUN_FUZZ_CHECK(frame->fullCellHeight >= frame->cellHeight);
        ZUN_FUZZ_CHECK(frame->lineupViewHeight == 196);
        ZUN_FUZZ_CHECK(record->attributedDescription != nullptr);
    }
    const double system = record->cellFrame->cellHeight;
    record->type = 2;
    record->calculateFrameWithWidth(320);
    ZUN_FUZZ_CHECK(record->cellFrame->cellHeight - system == 45);
    return 0;
}
