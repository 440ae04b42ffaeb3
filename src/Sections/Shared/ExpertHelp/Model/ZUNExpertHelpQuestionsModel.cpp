#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionsModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModelMapping.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNExpertHelpQuestionsModel::modelClass() {
    using M = ZUNExpertHelpQuestionsModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNExpertHelpQuestionsModel", &ZUNBaseModel::modelClass())
            .property(
                "questions", &M::questions, std::string("questions"),
                ZUNExpertHelpModelMapping::modelListLeavingOutFailuresTransformer<ZUNExpertHelpQuestionSnapshotModel>())
            .property("titleName", &M::titleName, std::string("title"))
            .property("tabName", &M::tabName, std::string("tab_title"))
            .property("expertTag", &M::expertTag, std::string("expert_tag"))
            .property("expert", &M::expert, std::string("expert"),
                      JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
            .property("count", &M::count)
            .build();
    return cls;
}

std::shared_ptr<ZUNExpertHelpQuestionsModel> ZUNExpertHelpQuestionsModel::modelFromJSON(const Json& dictionary) {
    return JSONAdapter::modelOfClass<ZUNExpertHelpQuestionsModel>(dictionary);
}

Json ZUNExpertHelpQuestionsModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}
