#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class ZUNUserInfoModel;

// Who took part in an area: the answer of GET "/expert-help/<help id>/users/abstract".
class ZUNExpertHelpJoinedModel : public ZUNBaseModel {
public:
    std::int64_t usersCount = 0;  // "users_count"
    // "some_users", in server order; empty unless an array. Elements that are
    // not user objects are left out.
    std::vector<std::shared_ptr<ZUNUserInfoModel>> users;

    static std::shared_ptr<ZUNExpertHelpJoinedModel> modelFromJSON(const Json& dictionary);
    Json JSONDictionary() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
