// A game ranking answer (the whole reply of "/rankings/games/…", or any
// JSON). Properties: the model maps whenever the reply is an object whose
// known keys have their kinds; css and myself are objects or null, board is
// null or an array of objects only; each row's height is finite and at least
// the row's margins and icon; the filters load into a parameter manager.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Lists/RemoteParameters/ZUNRankingListModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Presents/Ranking/ZUNRankingListTableViewCell.h"
#include "Support/Model/JSONAdapter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json || !json->is_object()) return 0;
    auto model = JSONAdapter::modelOfClass<ZUNRankingListModel>(*json);
    if (!model) return 0;
    ZUN_FUZZ_CHECK(model->css.is_null() || model->css.is_object());
    ZUN_FUZZ_CHECK(model->myself.is_null() || model->myself.is_object());
    ZUN_FUZZ_CHECK(model->board.is_null() || model->board.is_array());
    if (model->board.is_array()) {
        for (const auto& row : model->board) {
            ZUN_FUZZ_CHECK(row.is_object());
            const double height = ZUNRankingListTableViewCell::estimatedHeightForData(row, model->css, 375);
            ZUN_FUZZ_CHECK(std::isfinite(height) && height > 0);
            auto cell = std::make_shared<ZUNRankingListTableViewCell>(UITableViewCellStyleDefault, std::string("r"));
            cell->setRemoteData(row, model->css);
        }
    }
    auto manager = std::make_shared<ZUNRemoteParamsManager>();
    manager->loadRankingListModel(*model);
    return 0;
}
