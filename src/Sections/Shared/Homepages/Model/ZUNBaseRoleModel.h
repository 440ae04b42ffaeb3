#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

// A player's role in one game. Read leniently from the server's role
// objects: texts only as JSON strings (anything else counts as missing),
// "level" as a number or numeric text (else 0), "level_str" only when it is a
// non-empty string. Reading one from JSON queues its icon with the shared
// image prefetcher.
class ZUNBaseRoleModel : public ZUNBaseModel {
public:
    std::optional<std::string> identifier;   // "role_id"
    std::optional<std::string> name;         // "name"
    std::optional<std::string> icon;         // "icon": the role's picture URL
    std::int64_t level = 0;                  // "level"
    std::optional<std::string> levelString;  // "level_str"
    std::optional<std::string> server;       // "server"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    void modelDidReadJSON() override;
};
