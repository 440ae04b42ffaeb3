#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModelMapping.h"
#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNExpertHelpQuestionSnapshotModel::modelClass() {
    using M = ZUNExpertHelpQuestionSnapshotModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNExpertHelpQuestionSnapshotModel", &ZUNBaseModel::modelClass())
            .property("user", &M::user, std::string("user"),
                      JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
            .property("expert", &M::expert, std::string("expert"),
                      JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
            .property("time", &M::time)
            .property("content", &M::content)
            .property("images", &M::images)
            .property("featured", &M::featured)
            .property("commentCount", &M::commentCount, std::string("comment_count"))
            .property("helpId", &M::helpId, std::string("expert_help_id"))
            .property("identifier", &M::identifier, std::string("_id"))
            .property("answer", &M::answer, std::string("answer"), ZUNExpertHelpModelMapping::objectOnlyTransformer())
            .build();
    return cls;
}

std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel> ZUNExpertHelpQuestionSnapshotModel::modelFromJSON(
    const Json& dictionary) {
    return JSONAdapter::modelOfClass<ZUNExpertHelpQuestionSnapshotModel>(dictionary);
}

Json ZUNExpertHelpQuestionSnapshotModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}
