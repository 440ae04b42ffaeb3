#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNDateManager.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using Text = std::optional<std::string>;

struct StyleRow {
    const char* style;
    const JSONModelClass& (*modelClass)();
};

// The style table: fixed, never sent by the server; styles match exactly.
const StyleRow kStyleRows[] = {
    {"video", &ZUNTextVideoNewsModel::modelClass},
    {"graphic", &ZUNTextGraphicNewsModel::modelClass},
    {"album", &ZUNGalleryNewsModel::modelClass},
    {"text", &ZUNTextNewsModel::modelClass},
    {"topic", &ZUNTextBannerNewsModel::modelClass},
    {"vote", &ZUNVoteNewsModel::modelClass},
    {"pk", &ZUNPKNewsModel::modelClass},
    {"exam", &ZUNExamNewsModel::modelClass},
    {"forum-thread-graphic", &ZUNGameForumPostTextGraphicNewsModel::modelClass},
    {"forum-thread-text", &ZUNTextNewsModel::modelClass},
    {"lineup_g10", &ZUNLineupNewsModel::modelClass},
    {"lineup_g3", &ZUNLineupNewsModel::modelClass},
    {"lineup_l10", &ZUNLineupNewsModel::modelClass},
    {"activity", &ZUNActivityNewsModel::modelClass},
    {"encounter", &ZUNEncountNewsModel::modelClass},
    {"recommended-expert-help", &ZUNRecommandExpertHelpNewModel::modelClass},
    {"tab-expert-help", &ZUNTabExpertHelpNewModel::modelClass},
};

}  // namespace

const JSONModelClass& ZUNNewsModel::modelClass() {
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNNewsModel>("ZUNNewsModel", &ZUNDiscoveryModel::modelClass())
            .property("publishTimestamp", &ZUNNewsModel::publishTimestamp, std::string("publish_time"),
                      publishTimestampJSONTransformer())
            .property("title", &ZUNNewsModel::title, std::string("title"), textTransformer())
            .property("desc", &ZUNNewsModel::desc, std::string("abstract"), textTransformer())
            .property("type", &ZUNNewsModel::type, std::string("type"), textTransformer())
            .property("style", &ZUNNewsModel::style, std::string("style"), textTransformer())
            .property("defaultAction", &ZUNNewsModel::defaultAction, std::string("fallback"), textTransformer())
            .property("label", &ZUNNewsModel::label, std::string("label"), textTransformer())
            .property("shareURL", &ZUNNewsModel::shareURL, std::string("share_url"), textTransformer())
            .property("shareData", &ZUNNewsModel::shareData, std::string("shareData"),
                      JSONTransformers::objectValueTransformer())
            .property("identifier", &ZUNNewsModel::identifier, std::string("identifier"), textTransformer())
            .property("viewCount", &ZUNNewsModel::viewCount, std::string("view_count"), viewCountJSONTransformer())
            .classForParsingJSONDictionary(
                [](const Json& dictionary) { return &ZUNNewsModel::classForParsingJSONDictionary(dictionary); })
            .build();
    return cls;
}

const JSONModelClass& ZUNNewsModel::classForParsingModelFromStyle(const std::optional<std::string>& style) {
    if (style) {
        for (const auto& row : kStyleRows) {
            if (*style == row.style) return row.modelClass();
        }
    }
    return ZUNTextNewsModel::modelClass();
}

const JSONModelClass& ZUNNewsModel::classForParsingJSONDictionary(const Json& dictionary) {
    Text style;
    if (dictionary.is_object()) {
        const auto found = dictionary.find("style");
        if (found != dictionary.end() && found->is_string()) style = found->get<std::string>();
    }
    return classForParsingModelFromStyle(style);
}

std::map<std::string, std::string> ZUNNewsModel::containerOfParsingModelClass() {
    std::map<std::string, std::string> container;
    for (const auto& row : kStyleRows) container.emplace(row.style, row.modelClass().name());
    return container;
}

JSONTransformer<std::optional<std::string>> ZUNNewsModel::publishTimestampJSONTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<Text> {
                if (!JsonNumber::isNumber(value) && !value.is_string()) return std::nullopt;
                return ZUNDateManager::manager()->serverTimeToDetailDisplayString(JsonNumber::integerValue(value),
                                                                                  false);
            },
            nullptr};
}

JSONTransformer<std::uint64_t> ZUNNewsModel::viewCountJSONTransformer() {
    return JSONTransformers::countTransformer();
}

bool ZUNNewsModel::isEqualToNews(const ZUNNewsModel& other) const {
    if (jsonModelClass().name() != other.jsonModelClass().name()) return false;
    return identifier && other.identifier && *identifier == *other.identifier;
}
