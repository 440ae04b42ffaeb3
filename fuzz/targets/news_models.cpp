// Feed articles by style (JSON text: one article object or an array of them).
// Properties: the class made is the one the style table names for the
// object's style; fields of the wrong kind never fail an article (an "entry"
// or "params" that is no object leaves the identifier none); texts are texts
// as sent, the view count a JSON number's
// count and 0 for anything else; equality needs an identifier; an article
// written back maps to the same class, style and identifier; a strict array
// maps exactly when every element does.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::optional<std::string> newsFuzzText(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

bool newsFuzzCheckOne(const Json& object) {
    auto model = JSONAdapter::modelOfClass<ZUNNewsModel>(object);
    const auto style = newsFuzzText(object, "style");
    const JSONModelClass& expected = ZUNNewsModel::classForParsingModelFromStyle(style);
    ZUN_FUZZ_CHECK(model);
    if (!model) return false;

    ZUN_FUZZ_CHECK(model->jsonModelClass().name() == expected.name());
    ZUN_FUZZ_CHECK(model->style == style);
    ZUN_FUZZ_CHECK(model->title == newsFuzzText(object, "title"));
    ZUN_FUZZ_CHECK(model->label == newsFuzzText(object, "label"));
    ZUN_FUZZ_CHECK(model->visitedState == 0);
    const auto count = object.find("view_count");
    if (count == object.end() || !JsonNumber::isNumber(*count)) ZUN_FUZZ_CHECK(model->viewCount == 0);
    if (count != object.end() && count->is_number_unsigned()) {
        ZUN_FUZZ_CHECK(model->viewCount == count->get<std::uint64_t>());
    }
    ZUN_FUZZ_CHECK(model->shareData.is_null() || model->shareData.is_object());
    ZUN_FUZZ_CHECK(model->isEqualToNews(*model) == model->identifier.has_value());

    // Written back, the article maps to the same kind with the same identifier.
    auto again = JSONAdapter::modelOfClass<ZUNNewsModel>(JSONAdapter::JSONDictionaryFromModel(*model));
    ZUN_FUZZ_CHECK(again);
    ZUN_FUZZ_CHECK(again->jsonModelClass().name() == model->jsonModelClass().name());
    ZUN_FUZZ_CHECK(again->identifier == model->identifier);
    ZUN_FUZZ_CHECK(again->viewCount == model->viewCount);
    if (model->identifier) ZUN_FUZZ_CHECK(again->isEqualToNews(*model));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    if (json->is_object()) {
        newsFuzzCheckOne(*json);
    } else if (json->is_array()) {
        bool all = true;
        for (const auto& element : *json) all = (element.is_object() && newsFuzzCheckOne(element)) && all;
        auto strict = JSONAdapter::modelsOfClass<ZUNNewsModel>(*json);
        ZUN_FUZZ_CHECK(strict.has_value() == all);
        if (strict) ZUN_FUZZ_CHECK(strict->size() == json->size());
        auto lenient = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNNewsModel>(*json);
        ZUN_FUZZ_CHECK(lenient.size() <= json->size());
    }
    return 0;
}
