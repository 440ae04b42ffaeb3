#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/NSRange.h"

class NSRegularExpression;

// The outcome of a check.
using ZUNInputValidatorResult = NSUInteger;
inline constexpr ZUNInputValidatorResult ZUNInputValidatorResultValid = 0;
inline constexpr ZUNInputValidatorResult ZUNInputValidatorResultTooShort = 1;
inline constexpr ZUNInputValidatorResult ZUNInputValidatorResultTooLong = 2;
inline constexpr ZUNInputValidatorResult ZUNInputValidatorResultIllegalCharacters = 3;

// The limits of one input field, from an object
// {"length": {"min": n, "max": n}, "regex": "pattern"} of the validators file.
class ZUNInputValidatorLimitationModel : public ZUNBaseModel {
public:
    std::int64_t minLength = 0;  // "length.min"
    std::int64_t maxLength = 0;  // "length.max"
    // "regex" compiled with no options; none when absent or not compilable.
    std::shared_ptr<NSRegularExpression> regex;
    // "regex" as configured (also when it does not compile; a value that is
    // not a text is kept as its JSON text); none when absent.
    std::optional<std::string> regexPattern;

    ZUNInputValidatorLimitationModel() = default;
    ZUNInputValidatorLimitationModel(const ZUNInputValidatorLimitationModel&) = default;
    ~ZUNInputValidatorLimitationModel() override;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
    void modelDidReadJSON() override;

    // Counts the text in composed character sequences (0 when it holds only
    // white space and line ends): fewer than minLength is too short, more than
    // maxLength too long; then, with a pattern, the text must contain a match
    // somewhere (a pattern anchors itself to cover the whole text). A pattern
    // that was configured but does not compile (or is not a text) is no
    // pattern: the field has no pattern check (the model logs it when read).
    ZUNInputValidatorResult checkString(std::string_view text) const;

    // "符合", "最少为<min>个字符", "最多为<max>个字符", "包含非法字符" for results
    // 0 to 3; none for any other value.
    std::optional<std::string> defaultDescriptionForResult(ZUNInputValidatorResult result) const;
    // The field name directly followed by that message; none without a message.
    std::optional<std::string> defaultDescriptionForResult(ZUNInputValidatorResult result, std::string_view name) const;
};
