#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Sections/Recruitment/Network/BaseInts.h"

// The sub-app's own session on the recruitment server (see BaseInts).
class LoginInts : public BaseInts {
public:
    using Block = std::function<void(bool success, const std::optional<std::string>& message)>;

    // Nothing at all (no request, no block) unless both texts are given (an
    // empty text counts as given). POST "/getSession.api" with "username"
    // and "password" (lower-case hex MD5 of the password). Without "error":
    // AppInfo loginUser's session = "data"."jsessionid", token =
    // "data"."bean"."token", account = the account; block (true, none).
    // With "error" (false, "desc"); failure (false, failure text); the
    // session values stay.
    void asyncLoginWithAccount(const std::optional<std::string>& account, const std::optional<std::string>& password,
                               Block block) const;
    // POST "/logout.api"; (true, none) / (false, "desc") / (false, failure
    // text). The session values stay.
    void asyncLogoutWithBlock(Block block) const;
};
