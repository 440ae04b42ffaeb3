#include "Sections/GameTools/Lineup/ZUNLineupModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// "share_data": a share model when the object maps, otherwise none (a share
// object the app cannot read does not cost the line-up).
JSONTransformer<std::shared_ptr<ZUNShareWebPageModel>> lineupShareDataTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<ZUNShareWebPageModel>> {
                if (!value.is_object()) return std::nullopt;
                auto model = JSONAdapter::modelOfClass<ZUNShareWebPageModel>(value);
                if (!model) return std::nullopt;
                return model;
            },
            nullptr};
}

// "lineup": an array kept as it came; anything else counts as none.
JSONTransformer<Json> lineupSlotsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<Json> {
                if (!value.is_array()) return std::nullopt;
                return value;
            },
            nullptr};
}

}  // namespace

const JSONModelClass& ZUNLineupCellFrameModel::modelClass() {
    using M = ZUNLineupCellFrameModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNLineupCellFrameModel", &ZUNBaseModel::modelClass())
            .property("displayMode", &M::displayMode, std::nullopt)
            .property("textViewHeight", &M::textViewHeight, std::nullopt)
            .property("cellHeight", &M::cellHeight, std::nullopt)
            .property("fullTextViewHeight", &M::fullTextViewHeight, std::nullopt)
            .property("fullCellHeight", &M::fullCellHeight, std::nullopt)
            .property("lineupViewHeight", &M::lineupViewHeight, std::nullopt)
            .property("fullCellHeightWithShowAllSkills", &M::fullCellHeightWithShowAllSkills, std::nullopt)
            .build();
    return cls;
}

ZUNLineupModel::~ZUNLineupModel() = default;

const JSONModelClass& ZUNLineupModel::modelClass() {
    using M = ZUNLineupModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNLineupModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("_id"))
            .property("liked", &M::liked, std::string("have_liked"), JSONTransformers::booleanTransformer())
            .property("bookmarked", &M::bookmarked, std::string("have_bookmarked"))
            .property("canNotBeLiked", &M::canNotBeLiked, std::nullopt)
            .property("likeCount", &M::likeCount, std::string("like_count"))
            .property("commentCount", &M::commentCount, std::string("comment_count"))
            .property("time", &M::time, std::string("time"))
            .property("createTime", &M::createTime, std::string("create_time"))
            .property("timeString", &M::timeString, std::nullopt)
            .property("simplifiedTimeString", &M::simplifiedTimeString, std::nullopt)
            .property("createTimeString", &M::createTimeString, std::nullopt)
            .property("simplifiedCreateTimeString", &M::simplifiedCreateTimeString, std::nullopt)
            .property("lineupName", &M::lineupName, std::string("title"))
            .property("lineupDesc", &M::lineupDesc, std::string("desc"))
            .property("simpleDesc", &M::simpleDesc, std::nullopt)
            .property("player", &M::player, std::string("player"),
                      JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
            .property("lineup", &M::lineup_, std::string("lineup"), lineupSlotsTransformer())
            .property("heroFormModel", &M::heroFormModel, std::nullopt)
            .property("type", &M::type, std::nullopt)
            .property("cellFrame", &M::cellFrame, std::nullopt)
            .property("shareData", &M::shareData, std::string("share_data"), lineupShareDataTransformer())
            .build();
    return cls;
}

void ZUNLineupModel::modelDidReadJSON() {
    setLineup(lineup_);
}

void ZUNLineupModel::setLineup(const Json& lineup) {
    lineup_ = lineup.is_array() ? lineup : Json(nullptr);
    heroFormModel = createHeroFormModel();
    if (!heroFormModel) return;
    Json placed = Json::array();
    if (lineup_.is_array()) {
        for (const auto& slot : lineup_) {
            // A missing "pos", or one that reads as 0, is an empty slot.
            auto position = ZUNHeroFormModel::positionOfEntry(slot);
            if (position.value_or(0) != 0) placed.push_back(slot);
        }
    }
    heroFormModel->setLineup(placed);
}

std::shared_ptr<ZUNLineupCellFrameModel> ZUNLineupModel::createLineupCellFrameModelWithWidth(CGFloat) {
    return nullptr;
}

void ZUNLineupModel::calculateFrameWithWidth(CGFloat width) {
    (void)createLineupCellFrameModelWithWidth(width);
    auto dates = ZUNDateManager::manager();
    timeString = dates->serverTimeToDetailDisplayString(time, true);
    simplifiedTimeString = dates->serverTimeToDetailDisplayString(time, false);
    createTimeString = dates->serverTimeToDetailDisplayString(createTime, true);
    simplifiedCreateTimeString = dates->serverTimeToDetailDisplayString(createTime, false);
}

ZUNKDLWLineupStyleSheet* ZUNLineupModel::css() {
    return ZUNKDLWLineupStyleSheet::currentStyleSheet();
}
