#include "Sections/GameTools/KDLW/Collections/Grid/ZUNRoleHeroItem.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// A hero id: a JSON string, or a JSON integer as its digits.
JSONTransformer<std::optional<std::string>> heroIdTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::optional<std::string>> {
                if (value.is_string()) return std::optional<std::string>(value.get<std::string>());
                if (value.is_number_integer()) return std::optional<std::string>(value.dump());
                return std::optional<std::string>();
            },
            nullptr};
}

// A level: a JSON number (fraction dropped) or a text that begins with an
// integer after blanks;
// anything else is no level.
JSONTransformer<Json> levelTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<Json> {
                if (value.is_number() && !value.is_boolean()) return Json(JsonNumber::integerValue(value));
                if (value.is_string()) {
                    const auto& text = value.get_ref<const std::string&>();
                    std::size_t start = 0;
                    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
                    auto scan = PlatformNumberText::scanInteger(text, start);
                    if (scan.hasDigits) return Json(scan.value);
                }
                return Json();
            },
            nullptr};
}

}  // namespace

const JSONModelClass& ZUNRoleHeroItem::modelClass() {
    using M = ZUNRoleHeroItem;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNRoleHeroItem", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("id"), heroIdTransformer())
            .property("level", &M::level, std::string("level"), levelTransformer())
            .build();
    return cls;
}

std::optional<std::int64_t> ZUNRoleHeroItem::levelValue() const {
    if (!level.is_number_integer()) return std::nullopt;
    return level.get<std::int64_t>();
}
