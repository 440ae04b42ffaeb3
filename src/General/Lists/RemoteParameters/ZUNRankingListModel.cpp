#include "General/Lists/RemoteParameters/ZUNRankingListModel.h"

namespace {

template <typename T>
JSONModelClass rankingFiltersModelClass(const char* name) {
    return JSONModelClassBuilder<T>(name, &ZUNBaseModel::modelClass())
        .property("categories", &T::categories, std::string("categories"), ZUNRemoteParamChoiceArrayTransformer())
        .property("currentCategory", &T::currentCategory, std::string("current_category"))
        .property("params", &T::params, std::string("params"), ZUNRemoteParamItemArrayTransformer())
        .build();
}

}  // namespace

const JSONModelClass& ZUNRankingListModel::modelClass() {
    static const JSONModelClass cls = rankingFiltersModelClass<ZUNRankingListModel>("ZUNRankingListModel");
    return cls;
}
