#include "General/Validators/ZUNInputValidatorLimitationModel.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "General/Additions/NSString+Enhanced.h"
#include "General/ServerConfig/ZUNValueTransformer+RegularExpression.h"
#include "Platform/Foundation/NSRegularExpression.h"

namespace {

// The configured pattern text; a value of another kind is kept as its JSON
// text, so that a broken rule is logged and written back as it came.
JSONTransformer<std::optional<std::string>> patternTextTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::optional<std::string>> {
                if (value.is_null()) return std::nullopt;
                if (value.is_string()) return std::optional<std::string>(value.get<std::string>());
                return std::optional<std::string>(value.dump());
            },
            nullptr};
}

}  // namespace

ZUNInputValidatorLimitationModel::~ZUNInputValidatorLimitationModel() = default;

const JSONModelClass& ZUNInputValidatorLimitationModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNInputValidatorLimitationModel>("ZUNInputValidatorLimitationModel",
                                                                &ZUNBaseModel::modelClass())
            .property("minLength", &ZUNInputValidatorLimitationModel::minLength, "length.min")
            .property("maxLength", &ZUNInputValidatorLimitationModel::maxLength, "length.max")
            .property("regex", &ZUNInputValidatorLimitationModel::regex, "regex", regularExpressionTransformer())
            // Written after "regex", so that writing keeps the configured text.
            .property("regexPattern", &ZUNInputValidatorLimitationModel::regexPattern, "regex",
                      patternTextTransformer())
            .build();
    return cls;
}

void ZUNInputValidatorLimitationModel::modelDidReadJSON() {
    if (!regex && regexPattern) {
        std::fprintf(stderr, "[validators] the pattern %s does not compile: the field has no pattern check\n",
                     regexPattern->c_str());
    }
}

ZUNInputValidatorResult ZUNInputValidatorLimitationModel::checkString(std::string_view text) const {
    const auto count = static_cast<std::int64_t>(lengthRespecting32BitCharactersOrZeroForOnlyWhitespaces(text));
    if (count < minLength) return ZUNInputValidatorResultTooShort;
    if (count > maxLength) return ZUNInputValidatorResultTooLong;
    if (!regex) return ZUNInputValidatorResultValid;
    return regex->firstMatchInString(text) ? ZUNInputValidatorResultValid : ZUNInputValidatorResultIllegalCharacters;
}

std::optional<std::string> ZUNInputValidatorLimitationModel::defaultDescriptionForResult(
    ZUNInputValidatorResult result) const {
    switch (result) {
        case ZUNInputValidatorResultValid:
            return "符合";
        case ZUNInputValidatorResultTooShort:
            return "最少为" + std::to_string(minLength) + "个字符";
        case ZUNInputValidatorResultTooLong:
            return "最多为" + std::to_string(maxLength) + "个字符";
        case ZUNInputValidatorResultIllegalCharacters:
            return "包含非法字符";
        default:
            return std::nullopt;
    }
}

std::optional<std::string> ZUNInputValidatorLimitationModel::defaultDescriptionForResult(ZUNInputValidatorResult result,
                                                                                         std::string_view name) const {
    auto message = defaultDescriptionForResult(result);
    if (!message) return std::nullopt;
    return std::string(name) + *message;
}
