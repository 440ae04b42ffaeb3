#include "Sections/Messages/System/ZUNSystemNotificationModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

namespace {

JSONTransformer<double> systemNotificationSecondsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<double> {
                if (!value.is_number()) return std::nullopt;
                return value.get<double>();
            },
            [](const double& value, Json& out) { out = value; }};
}

}  // namespace

ZUNSystemNotificationModel::~ZUNSystemNotificationModel() = default;

const JSONModelClass& ZUNSystemNotificationModel::modelClass() {
    using M = ZUNSystemNotificationModel;
    using namespace JSONTransformers;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNSystemNotificationModel", &ZUNBaseModel::modelClass())
            .property("identify", &M::identify, std::string("_id"), textTransformer())
            .property("title", &M::title, std::string("content"), textTransformer())
            .property("detail", &M::detail, std::string("detail"), textTransformer())
            .property("timestamp", &M::timestamp, std::string("time"), systemNotificationSecondsTransformer())
            .property("imageURL", &M::imageURL, std::string("image.url"), URLTransformer())
            .property("type", &M::type, std::string("image.class"), textTransformer())
            .property("entry", &M::entry, std::string("entry"), objectValueTransformer())
            .build();
    return cls;
}

std::shared_ptr<ZUNSystemNotificationModel> ZUNSystemNotificationModel::modelFromJSON(const Json& dictionary,
                                                                                      NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNSystemNotificationModel>(dictionary, error);
}

std::optional<std::vector<std::shared_ptr<ZUNSystemNotificationModel>>> ZUNSystemNotificationModel::modelsFromJSONArray(
    const Json& array) {
    return JSONAdapter::modelsOfClass<ZUNSystemNotificationModel>(array);
}
