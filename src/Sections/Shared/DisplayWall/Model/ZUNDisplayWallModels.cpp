#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// Lists keep no null element (a JSON null in a photo array).
template <typename T>
void displayWallDropNulls(std::vector<std::shared_ptr<T>>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

template <typename T>
std::optional<std::vector<std::shared_ptr<T>>> displayWallModelsFromArray(const Json& array) {
    auto models = JSONAdapter::modelsOfClass<T>(array);
    if (models) displayWallDropNulls(*models);
    return models;
}

}  // namespace

// ---- ZUNDisplayModel ----

const JSONModelClass& ZUNDWTableCellFrameModel::modelClass() {
    using M = ZUNDWTableCellFrameModel;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNDWTableCellFrameModel", &ZUNBaseModel::modelClass())
                                           .property("displayMode", &M::displayMode, std::nullopt)
                                           .property("textViewHeight", &M::textViewHeight, std::nullopt)
                                           .property("cellHeight", &M::cellHeight, std::nullopt)
                                           .property("fullTextViewHeight", &M::fullTextViewHeight, std::nullopt)
                                           .property("fullCellHeight", &M::fullCellHeight, std::nullopt)
                                           .property("imageHeight", &M::imageHeight, std::nullopt)
                                           .build();
    return cls;
}

const JSONModelClass& ZUNDisplayModel::modelClass() {
    using M = ZUNDisplayModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNDisplayModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("_id"))
            .property("liked", &M::liked, std::string("have_liked"), JSONTransformers::booleanTransformer())
            .property("canNotBeLiked", &M::canNotBeLiked, std::nullopt)
            .property("likeCount", &M::likeCount, std::string("like_count"))
            .property("commentCount", &M::commentCount, std::string("comment_count"))
            .property("time", &M::time, std::string("time"))
            .property("timeString", &M::timeString, std::nullopt)
            .property("picturePath", &M::picturePath, std::string("url"))
            .property("pictureDescription", &M::pictureDescription, std::string("desc"))
            .property("belongActivity", &M::belongActivity, std::string("wall_id"))
            .property("user", &M::user, std::string("user"),
                      JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
            .property("shareData", &M::shareData, std::string("share_data"),
                      JSONTransformers::dictionaryTransformer<ZUNShareWebPageModel>())
            .property("status", &M::status, std::nullopt)
            .property("sendingIdentifier", &M::sendingIdentifier, std::string("sendingIdentifier"))
            .property("wallIdentifier", &M::wallIdentifier, std::string("wall_id"))
            .property("wallName", &M::wallName, std::string("wall.name"))
            .property("wallEndTime", &M::wallEndTime, std::string("wall.end_time"))
            .property("activityStatus", &M::activityStatus, std::nullopt)
            .build();
    return cls;
}

std::shared_ptr<ZUNDisplayModel> ZUNDisplayModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNDisplayModel>(dictionary, error);
}

std::optional<std::vector<std::shared_ptr<ZUNDisplayModel>>> ZUNDisplayModel::modelsFromJSONArray(const Json& array) {
    return displayWallModelsFromArray<ZUNDisplayModel>(array);
}

Json ZUNDisplayModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}

void ZUNDisplayModel::addTimeInfos() {
    auto dates = ZUNDateManager::manager();
    timeString = dates->serverTimeToDetailDisplayString(time, true);
    if (wallEndTime == 0) {
        activityStatus = ZUNDisplayWallStateNoEndTime;
        return;
    }
    activityStatus = dates->numberOfSecondsFromNowToServerTime(wallEndTime) >= 1 ? ZUNDisplayWallStateRunning
                                                                                 : ZUNDisplayWallStateEnded;
}

// ---- ZUNActivityModel ----

const JSONModelClass& ZUNActivityModel::modelClass() {
    using M = ZUNActivityModel;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNActivityModel", &ZUNBaseModel::modelClass())
                                           .property("identifier", &M::identifier, std::string("_id"))
                                           .property("title", &M::title, std::string("name"))
                                           .property("subTitle", &M::subTitle, std::string("desc"))
                                           .property("beginTime", &M::beginTime, std::string("begin_time"))
                                           .property("endTime", &M::endTime, std::string("end_time"))
                                           .property("timeLeft", &M::timeLeft, std::string("remain_desc"))
                                           .property("posterPath", &M::posterPath, std::string("icon"))
                                           .property("hotImages", &M::hotImages, std::string("hot_images"))
                                           .property("latestImages", &M::latestImages, std::string("new_images"))
                                           .property("ruleUrl", &M::ruleUrl, std::string("rule_url"))
                                           .property("gameId", &M::gameId, std::string("game_id"))
                                           .property("shareData", &M::shareData, std::string("share_data"),
                                                     JSONTransformers::dictionaryTransformer<ZUNShareWebPageModel>())
                                           .property("status", &M::status, std::nullopt)
                                           .build();
    return cls;
}

std::shared_ptr<ZUNActivityModel> ZUNActivityModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    auto model = JSONAdapter::modelOfClass<ZUNActivityModel>(dictionary, error);
    if (model) {
        displayWallDropNulls(model->hotImages);
        displayWallDropNulls(model->latestImages);
    }
    return model;
}

Json ZUNActivityModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}

// ---- ZUNPastImageModel ----

const JSONModelClass& ZUNPastImageModel::modelClass() {
    using M = ZUNPastImageModel;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNPastImageModel", &ZUNBaseModel::modelClass())
                                           .property("identifier", &M::identifier, std::nullopt)
                                           .property("image", &M::image, std::string("url"))
                                           .build();
    return cls;
}

std::shared_ptr<ZUNPastImageModel> ZUNPastImageModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNPastImageModel>(dictionary, error);
}

Json ZUNPastImageModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}

// ---- ZUNPastActivityModel ----

const JSONModelClass& ZUNPastActivityModel::modelClass() {
    using M = ZUNPastActivityModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPastActivityModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("_id"))
            .property("title", &M::title, std::string("name"))
            .property("participantsCount", &M::participantsCount, std::string("user_count"))
            .property("hotImages", &M::hotImages, std::string("hot_images"))
            .build();
    return cls;
}

std::shared_ptr<ZUNPastActivityModel> ZUNPastActivityModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    auto model = JSONAdapter::modelOfClass<ZUNPastActivityModel>(dictionary, error);
    if (model) displayWallDropNulls(model->hotImages);
    return model;
}

std::optional<std::vector<std::shared_ptr<ZUNPastActivityModel>>> ZUNPastActivityModel::modelsFromJSONArray(
    const Json& array) {
    auto models = displayWallModelsFromArray<ZUNPastActivityModel>(array);
    if (models) {
        for (auto& model : *models) displayWallDropNulls(model->hotImages);
    }
    return models;
}

Json ZUNPastActivityModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}
