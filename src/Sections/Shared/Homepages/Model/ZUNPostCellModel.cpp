#include "Sections/Shared/Homepages/Model/ZUNPostCellModel.h"

#include <nlohmann/json.hpp>

#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// A JSON number as seconds, fraction kept; anything else counts as missing.
JSONTransformer<double> postCellSecondsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<double> {
                if (!value.is_number()) return std::nullopt;
                return value.get<double>();
            },
            [](const double& value, Json& out) { out = value; }};
}

}  // namespace

ZUNPostCellModel::~ZUNPostCellModel() = default;

const std::vector<std::pair<std::string, std::string>>& ZUNPostCellModel::JSONKeyPathsByPropertyKey() {
    static const std::vector<std::pair<std::string, std::string>> keyPaths = {
        {"identifier", "id"},      {"title", "title"},
        {"type", "type"},          {"gameName", "game_name"},
        {"timestamp", "time"},     {"target", "target"},
        {"prefix", "prefix"},      {"comment", "comment"},
        {"idAndTypes", "objects"}, {"imagesPortrait", "comment.image_portrait"},
    };
    return keyPaths;
}

JSONTransformer<std::shared_ptr<ZUNCommentModel>> ZUNPostCellModel::commentJSONTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<ZUNCommentModel>> {
                if (!value.is_object()) return std::nullopt;
                auto comment = ZUNCommentModel::modelFromJSON(value);
                if (!comment) return std::nullopt;
                return comment;
            },
            [](const std::shared_ptr<ZUNCommentModel>& comment, Json& out) {
                out = comment ? comment->JSONDictionary() : Json();
            }};
}

const JSONModelClass& ZUNPostCellModel::modelClass() {
    using M = ZUNPostCellModel;
    using namespace JSONTransformers;
    static const JSONModelClass& cls = []() -> const JSONModelClass& {
        const auto& keys = JSONKeyPathsByPropertyKey();
        const auto path = [&keys](const std::string& property) {
            for (const auto& [name, keyPath] : keys) {
                if (name == property) return keyPath;
            }
            return std::string();
        };
        return JSONModelClassBuilder<M>("ZUNPostCellModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, path("identifier"), textTransformer())
            .property("title", &M::title, path("title"), textTransformer())
            .property("type", &M::type, path("type"), textTransformer())
            .property("gameName", &M::gameName, path("gameName"), textTransformer())
            .property("timestamp", &M::timestamp, path("timestamp"), postCellSecondsTransformer())
            .property("target", &M::target_, path("target"), objectValueTransformer())
            .property("prefix", &M::prefix, path("prefix"), textTransformer())
            .property("comment", &M::comment, path("comment"), commentJSONTransformer())
            .property("idAndTypes", &M::idAndTypes, path("idAndTypes"), arrayValueTransformer())
            .property("imagesPortrait", &M::imagesPortrait, path("imagesPortrait"), booleanTransformer())
            .build();
    }();
    return cls;
}

std::shared_ptr<ZUNPostCellModel> ZUNPostCellModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNPostCellModel>(dictionary, error);
}

std::vector<std::shared_ptr<ZUNPostCellModel>> ZUNPostCellModel::modelsFromJSONArrayLeavingOutFailures(
    const Json& array) {
    std::vector<std::shared_ptr<ZUNPostCellModel>> items;
    for (auto& item : JSONAdapter::modelsOfClassLeavingOutFailures<ZUNPostCellModel>(array)) {
        if (item) items.push_back(std::move(item));
    }
    return items;
}

NSInteger ZUNPostCellModel::timelineIconType() const {
    const std::string kind = type.value_or("");
    if (kind == "comment") return comment && comment->parent ? 0 : 3;
    if (kind == "expert_help_question") return 1;
    if (kind == "forum_thread") return 4;
    if (kind == "wall_image" || kind == "lineup") return 2;
    return 5;
}

bool ZUNPostCellModel::holdsRecordWithIdentifier(std::string_view recordId) const {
    if (!idAndTypes.is_array()) return false;
    for (const auto& record : idAndTypes) {
        if (!record.is_object()) continue;
        const auto found = record.find("_id");
        if (found == record.end()) continue;
        if (found->is_string() ? found->get_ref<const std::string&>() == recordId
                               : found->is_number() && found->dump() == recordId) {
            return true;
        }
    }
    return false;
}
