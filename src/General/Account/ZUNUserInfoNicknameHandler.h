#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZUNInputValidatorLimitationModel;

// The nickname rules: the "nickname" limits of the server-configured input
// validators (read afresh on each check, so an updated package applies).
class ZUNUserInfoNicknameHandler {
public:
    static std::shared_ptr<ZUNUserInfoNicknameHandler> handler();

    // None for a valid nickname; "只能包含中英文、数字和下划线" when the
    // pattern does not match; otherwise the limits' text ("最少为%ld个字符",
    // "最多为%ld个字符").
    // The "nickname" limits of the current configuration; none when the
    // configuration has no such entry (then every nickname is accepted and
    // the lengths read 0).
    std::shared_ptr<ZUNInputValidatorLimitationModel> limitationModel() const;
    std::int64_t minLength() const;
    std::int64_t maxLength() const;

    std::optional<std::string> errorHintForNickname(const std::string& nickname) const;
};
