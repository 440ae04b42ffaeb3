#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpJoinedModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModelMapping.h"
#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNExpertHelpJoinedModel::modelClass() {
    using M = ZUNExpertHelpJoinedModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNExpertHelpJoinedModel", &ZUNBaseModel::modelClass())
            .property("usersCount", &M::usersCount, std::string("users_count"))
            .property("users", &M::users, std::string("some_users"),
                      ZUNExpertHelpModelMapping::modelListLeavingOutFailuresTransformer<ZUNUserInfoModel>())
            .build();
    return cls;
}

std::shared_ptr<ZUNExpertHelpJoinedModel> ZUNExpertHelpJoinedModel::modelFromJSON(const Json& dictionary) {
    return JSONAdapter::modelOfClass<ZUNExpertHelpJoinedModel>(dictionary);
}

Json ZUNExpertHelpJoinedModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}
