#include "General/Media/ZUNWebImageModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNWebImageModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNWebImageModel>("ZUNWebImageModel", &ZUNBaseModel::modelClass())
            .property("icon", &ZUNWebImageModel::icon, std::string("url"))
            .property("desc", &ZUNWebImageModel::desc, std::string("desc"))
            .build();
    return cls;
}

std::vector<std::shared_ptr<ZUNWebImageModel>> ZUNWebImageModel::modelsFromImageRecords(const Json& records) {
    if (!records.is_array()) return {};
    auto models = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNWebImageModel>(records);
    std::erase(models, nullptr);
    return models;
}
