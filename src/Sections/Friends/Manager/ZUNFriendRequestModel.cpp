#include "Sections/Friends/Manager/ZUNFriendRequestModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"
#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNFriendRequestModel::modelClass() {
    using M = ZUNFriendRequestModel;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNFriendRequestModel", &ZUNBaseModel::modelClass())
                                           .property("identifier", &M::identifier, std::string("request_id"))
                                           .property("user", &M::user, std::string("user"),
                                                     JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
                                           .property("status", &M::status, std::string("status"))
                                           .build();
    return cls;
}

bool ZUNFriendRequestModel::accepted() const {
    return status == ZUNFriendRelationFriend;
}

void ZUNFriendRequestModel::setAccepted(bool value) {
    if (value == accepted()) return;
    status = value ? ZUNFriendRelationFriend : "init";
}

std::string ZUNFriendRequestModel::requesterId() const {
    return user && user->userId ? *user->userId : std::string();
}

std::vector<std::shared_ptr<ZUNFriendRequestModel>> ZUNFriendRequestModel::modelsFromJSONArray(const Json& array) {
    std::vector<std::shared_ptr<ZUNFriendRequestModel>> requests;
    if (!array.is_array()) return requests;
    for (const auto& element : array) {
        if (auto model = JSONAdapter::modelOfClass<ZUNFriendRequestModel>(element)) {
            requests.push_back(std::move(model));
        }
    }
    return requests;
}
