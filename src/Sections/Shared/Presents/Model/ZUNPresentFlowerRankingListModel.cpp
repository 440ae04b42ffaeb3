#include "Sections/Shared/Presents/Model/ZUNPresentFlowerRankingListModel.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// A JSON number as a whole number; anything else (null and texts included) 0.
JSONTransformer<std::int64_t> standingTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::int64_t> {
                return value.is_number() ? JsonNumber::integerValue(value) : 0;
            },
            nullptr};
}

JSONTransformer<ZUNPresentFlowerRankingListModel::Board> boardTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<ZUNPresentFlowerRankingListModel::Board> {
                return ZUNPresentFlowerModel::modelsFromJSONArray(value);
            },
            [](const ZUNPresentFlowerRankingListModel::Board& board, Json& out) {
                out = Json::array();
                for (const auto& record : board)
                    if (record) out.push_back(record->JSONDictionary());
            }};
}

}  // namespace

const JSONModelClass& ZUNPresentFlowerRankingListModel::modelClass() {
    using M = ZUNPresentFlowerRankingListModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPresentFlowerRankingListModel", &ZUNBaseModel::modelClass())
            .property("categories", &M::categories, std::string("categories"), ZUNRemoteParamChoiceArrayTransformer())
            .property("currentCategory", &M::currentCategory, std::string("current_category"),
                      JSONTransformers::textTransformer())
            .property("params", &M::params, std::string("params"), ZUNRemoteParamItemArrayTransformer())
            .property("board", &M::board_, std::string("board"), boardTransformer())
            .property("total", &M::total, std::string("received.total"), standingTransformer())
            .property("place", &M::place, std::string("received.place"), standingTransformer())
            .build();
    return cls;
}

std::shared_ptr<ZUNPresentFlowerRankingListModel> ZUNPresentFlowerRankingListModel::modelFromJSON(const Json& answer) {
    if (!answer.is_object()) return nullptr;
    return JSONAdapter::modelOfClass<ZUNPresentFlowerRankingListModel>(answer);
}

void ZUNPresentFlowerRankingListModel::modelDidReadJSON() {
    Board read = std::move(board_);
    setBoard(read);
}

void ZUNPresentFlowerRankingListModel::setBoard(const Board& board) {
    board_.clear();
    appendBoard(board);
}

void ZUNPresentFlowerRankingListModel::appendBoard(const Board& records) {
    Board kept;
    for (const auto& record : records)
        if (record) kept.push_back(record);
    ZUNPresentFlowerModel::numberPlaces(kept, board_.empty() ? nullptr : board_.back().get(), board_.size());
    board_.insert(board_.end(), kept.begin(), kept.end());
}

void ZUNPresentFlowerRankingListModel::mergeBoard(const ZUNPresentFlowerRankingListModel& other) {
    appendBoard(other.board_);
}

std::map<std::string, std::string> ZUNPresentFlowerRankingListModel::currentParamValues() const {
    std::map<std::string, std::string> values;
    for (const auto& item : params) {
        if (item && item->name && item->current) values[*item->name] = *item->current;
    }
    return values;
}
