// A whole answer of the flower ranking (or any JSON), read as a first page
// and again as the next page of itself.
// Properties: anything but an object never maps; the board holds only records; places start at 1, never
// fall, stay within their position, equal neighbours share one and a lower
// count takes its position, on one page and across pages; the filter values
// come from named items with a current value.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "FuzzRecords.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerRankingListModel.h"

namespace {

void checkPlaces(const ZUNPresentFlowerRankingListModel& model) {
    const auto& board = model.board();
    for (std::size_t i = 0; i < board.size(); ++i) {
        ZUN_FUZZ_CHECK(board[i] != nullptr);
        const auto place = board[i]->ranking;
        ZUN_FUZZ_CHECK(place >= 1 && place <= static_cast<std::int64_t>(i + 1));
        if (i == 0) {
            ZUN_FUZZ_CHECK(place == 1);
            continue;
        }
        ZUN_FUZZ_CHECK(place >= board[i - 1]->ranking);
        if (board[i]->count >= board[i - 1]->count) ZUN_FUZZ_CHECK(place == board[i - 1]->ranking);
        if (board[i]->count < board[i - 1]->count) ZUN_FUZZ_CHECK(place == static_cast<std::int64_t>(i + 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    zunFuzzDropKeyEverywhere(*json, "avatar");
    auto model = ZUNPresentFlowerRankingListModel::modelFromJSON(*json);
    if (!json->is_object()) {
        ZUN_FUZZ_CHECK(model == nullptr);
        return 0;
    }
    if (!model) return 0;
    const Json board = json->contains("board") ? (*json)["board"] : Json();
    ZUN_FUZZ_CHECK(model->board().size() <= (board.is_array() ? board.size() : 0));
    checkPlaces(*model);
    for (const auto& [name, value] : model->currentParamValues()) {
        bool named = false;
        for (const auto& item : model->params)
            if (item && item->name == name && item->current) named = true;
        ZUN_FUZZ_CHECK(named);
        (void)value;
    }
    const auto firstPage = model->board().size();
    auto next = ZUNPresentFlowerRankingListModel::modelFromJSON(*json);
    ZUN_FUZZ_CHECK(next != nullptr);
    model->mergeBoard(*next);
    ZUN_FUZZ_CHECK(model->board().size() == 2 * firstPage);
    checkPlaces(*model);
    return 0;
}
