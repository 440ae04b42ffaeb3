#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNExpertHelpModel::modelClass() {
    using M = ZUNExpertHelpModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNExpertHelpModel", &ZUNBaseModel::modelClass())
            .property("gameId", &M::gameId, std::string("game_id"))
            .property("bannerURL", &M::bannerURL, std::string("banner"))
            .property("listBannerURL", &M::listBannerURL, std::string("list_banner"))
            .property("topic", &M::topic)
            .property("expertDesc", &M::expertDesc, std::string("expert_desc"))
            .property("expert", &M::expert, std::string("expert"),
                      JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
            .property("expertDetail", &M::expertDetail, std::string("expert_detail"))
            .property("attributes", &M::attributes, std::string("expert_attributes"))
            .property("introductionId", &M::introductionId, std::string("expert_introduction_article_id"))
            .property("title", &M::title)
            .property("tabTitle", &M::tabTitle, std::string("tab_title"))
            .property("expertTag", &M::expertTag, std::string("expert_tag"))
            .property("shareData", &M::shareData, std::string("share_data"),
                      JSONTransformers::dictionaryTransformer<ZUNShareWebPageModel>())
            .property("viewCount", &M::viewCount, std::string("view_count"))
            .property("gameName", &M::gameName, std::string("game_name"))
            .property("identifier", &M::identifier, std::string("_id"))
            .property("gameExpertHelpCount", &M::gameExpertHelpCount, std::string("game_expert_help_count"))
            .build();
    return cls;
}

std::shared_ptr<ZUNExpertHelpModel> ZUNExpertHelpModel::modelFromJSON(const Json& dictionary) {
    return JSONAdapter::modelOfClass<ZUNExpertHelpModel>(dictionary);
}

Json ZUNExpertHelpModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}
