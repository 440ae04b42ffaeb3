#include "General/Lists/RemoteParameters/ZUNRankingListModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

namespace {

template <typename T>
const JSONModelClass& rankingFiltersModelClass(const char* name) {
    return JSONModelClassBuilder<T>(name, &ZUNBaseModel::modelClass())
        .property("categories", &T::categories, std::string("categories"), ZUNRemoteParamChoiceArrayTransformer())
        .property("currentCategory", &T::currentCategory, std::string("current_category"))
        .property("params", &T::params, std::string("params"), ZUNRemoteParamItemArrayTransformer())
        .build();
}

JSONTransformer<Json> objectOrNullTransformer() {
    return JSONTransformers::reversibleTransformer(
        [](const Json& value) { return value.is_object() ? value : Json(); });
}

JSONTransformer<Json> objectArrayOrNullTransformer() {
    return JSONTransformers::reversibleTransformer([](const Json& value) {
        if (!value.is_array()) return Json();
        Json rows = Json::array();
        for (const auto& row : value)
            if (row.is_object()) rows.push_back(row);
        return rows;
    });
}

}  // namespace

const JSONModelClass& ZUNRankingListModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNRankingListModel>("ZUNRankingListModel", &ZUNBaseModel::modelClass())
            .property("categories", &ZUNRankingListModel::categories, std::string("categories"),
                      ZUNRemoteParamChoiceArrayTransformer())
            .property("currentCategory", &ZUNRankingListModel::currentCategory, std::string("current_category"))
            .property("params", &ZUNRankingListModel::params, std::string("params"),
                      ZUNRemoteParamItemArrayTransformer())
            .property("css", &ZUNRankingListModel::css, std::string("css"), objectOrNullTransformer())
            .property("board", &ZUNRankingListModel::board, std::string("board"), objectArrayOrNullTransformer())
            .property("myself", &ZUNRankingListModel::myself, std::string("myself"), objectOrNullTransformer())
            .build();
    return cls;
}
