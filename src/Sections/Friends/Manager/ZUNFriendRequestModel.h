#pragma once
#include <memory>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class ZUNUserInfoModel;

// One friend request that another user sent to the logged-in user (an
// element of "requests" of GET "/friends/requests/"): "request_id", the
// requester's "user" record and the request's "status" ("friend" once the two
// are friends; anything else is an open request). Two requests are the same
// request when their identifiers are equal. A plain record.
class ZUNFriendRequestModel : public ZUNBaseModel {
public:
    std::string identifier;                  // "request_id"
    std::shared_ptr<ZUNUserInfoModel> user;  // "user"
    std::string status;                      // "status"

    // Whether status is "friend"; setting a new value writes "friend" or
    // "init".
    bool accepted() const;
    void setAccepted(bool accepted);
    // The requester's user id ("" without one).
    std::string requesterId() const;

    static std::vector<std::shared_ptr<ZUNFriendRequestModel>> modelsFromJSONArray(const Json& array);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
