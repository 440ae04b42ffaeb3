#pragma once

#include <memory>
#include <optional>
#include <string>

// The nickname rules: the "nickname" limits of the server-configured input
// validators (read afresh on each check, so an updated package applies).
class ZUNUserInfoNicknameHandler {
public:
    static std::shared_ptr<ZUNUserInfoNicknameHandler> handler();

    // None for a valid nickname; "只能包含中英文、数字和下划线" when the
    // pattern does not match; otherwise the limits' text ("最少为%ld个字符",
    // "最多为%ld个字符").
    std::optional<std::string> errorHintForNickname(const std::string& nickname) const;
};
