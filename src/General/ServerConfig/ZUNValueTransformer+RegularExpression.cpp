/*
 * Converts between pattern texts in JSON and compiled regular expressions, for a single value and
 * for an array. Both forward directions share one helper that yields null for a non-text or a
 * pattern that fails to compile; they differ in how they treat that null.
 */
#include "General/ServerConfig/ZUNValueTransformer+RegularExpression.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSRegularExpression.h"

namespace {

std::shared_ptr<NSRegularExpression> compiled(const Json& value) {
    if (!value.is_string()) return nullptr;
    return NSRegularExpression::regularExpressionWithPattern(value.get_ref<const std::string&>(), 0);
}

}  // namespace

JSONTransformer<std::shared_ptr<NSRegularExpression>> regularExpressionTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<NSRegularExpression>> {
                auto expression = compiled(value);
                // A null expression is reported as a failed conversion, so a caller can tell a bad
                // pattern from a successful result.
                if (!expression) return std::nullopt;
                return expression;
            },
            [](const std::shared_ptr<NSRegularExpression>& expression, Json& out) {
                out = expression ? Json(expression->pattern()) : Json();
            }};
}

JSONTransformer<std::vector<std::shared_ptr<NSRegularExpression>>> regularExpressionArrayTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::shared_ptr<NSRegularExpression>>> {
                std::vector<std::shared_ptr<NSRegularExpression>> expressions;
                if (!value.is_array()) return expressions;
                for (const auto& element : value) {
                    // A bad element is skipped instead of failing the whole array, so later
                    // indexes shift: ["a", 5, "b"] gives two expressions, with "b" at index 1.
                    if (auto expression = compiled(element)) expressions.push_back(std::move(expression));
                }
                return expressions;
            },
            [](const std::vector<std::shared_ptr<NSRegularExpression>>& expressions, Json& out) {
                out = Json::array();
                for (const auto& expression : expressions) {
                    if (expression) out.push_back(expression->pattern());
                }
            }};
}
