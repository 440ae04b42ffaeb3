#include "Sections/Games/Manager/ZUNGameManager.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Shared/Media/Model/ZUNWebImagePrefetcher.h"
#include "Support/Model/JSONAdapter.h"

ZUNGameManager::ZUNGameManager() = default;

ZUNGameManager::~ZUNGameManager() = default;

void ZUNGameManager::setGameId(const std::optional<std::string>& gameId) {
    ZUN_ASSERT_MAIN_THREAD();
    gameId_ = gameId.value_or(std::string());
}

void ZUNGameManager::loadGame() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameManager> weakSelf = self<ZUNGameManager>();
    ZUNHTTPInterfaceManager::manager()->game(
        gameId_,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            Json answer = Json::object();
            if (response) {
                for (const char* key : {"game", "entrances", "articles", "share_data"}) answer[key] = (*response)[key];
            }
            dispatch_async(dispatch_get_main_queue(), bindWeak(weakSelf, &ZUNGameManager::handleGameAnswer, answer));
        },
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            auto manager = weakSelf.lock();
            if (manager && manager->loadFailed) manager->loadFailed();
        });
}

bool ZUNGameManager::loadLikeState() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!ZUNLoginManager::manager()->hasLogin()) return false;
    std::weak_ptr<ZUNGameManager> weakSelf = self<ZUNGameManager>();
    ZUNHTTPInterfaceManager::manager()->queryLikeWithIdentify(
        gameId_,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const bool liked = likedOfAnswer(response ? (*response)["have_liked"] : Json(nullptr));
            dispatch_async(dispatch_get_main_queue(), bindWeak(weakSelf, &ZUNGameManager::handleLikeAnswer, liked));
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {});
    return true;
}

bool ZUNGameManager::likedOfAnswer(const Json& haveLiked) {
    return zun_isValidNumberAsRemoteData(haveLiked) &&
           (haveLiked.is_boolean() ? haveLiked.get<bool>() : haveLiked.get<double>() != 0);
}

std::shared_ptr<ZUNGameInfo> ZUNGameManager::gameInfoOfAnswer(const Json& answer) {
    auto info = std::make_shared<ZUNGameInfo>();
    if (!answer.is_object()) return info;
    const Json game = answer.value("game", Json(nullptr));
    info->baseModel = game.is_object() ? JSONAdapter::modelOfClass<ZUNBaseGameModel>(game) : nullptr;
    const Json entrances = answer.value("entrances", Json(nullptr));
    if (entrances.is_array())
        info->setActivities(JSONAdapter::modelsOfClass<ZUNGameInfoActivityModel>(entrances).value_or(
            std::vector<std::shared_ptr<ZUNGameInfoActivityModel>>()));
    info->essence = answer.value("articles", Json(nullptr));
    const Json shareData = answer.value("share_data", Json(nullptr));
    if (shareData.is_object()) info->shareData = JSONAdapter::modelOfClass<ZUNShareWebPageModel>(shareData);
    return info;
}

void ZUNGameManager::handleGameAnswer(const Json& answer) {
    ZUN_ASSERT_MAIN_THREAD();
    auto info = gameInfoOfAnswer(answer);
    info->isLiked = likeStateBeforeGame_;
    setGameInfo(info);
    if (gameLoaded) gameLoaded(info);
}

void ZUNGameManager::handleLikeAnswer(bool liked) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameInfo_) {
        likeStateBeforeGame_ = liked;
        return;
    }
    gameInfo_->isLiked = liked;
    if (likeStateChanged) likeStateChanged(liked);
}

void ZUNGameManager::setGameInfo(std::shared_ptr<ZUNGameInfo> info) {
    ZUN_ASSERT_MAIN_THREAD();
    gameInfo_ = std::move(info);
    const auto game = gameInfo_ ? gameInfo_->baseModel : nullptr;
    if (game) ZUNWebImagePrefetcher::sharedImagePrefetcher()->prefetchURLs(game->albums);
    // A missing or zero measure makes no ratio (not an infinite one).
    const float ratio = game ? static_cast<float>(game->widthPresent) / static_cast<float>(game->heightPresent) : 0.0f;
    screenshotWidthHeightRatio_ = std::isfinite(ratio) && ratio > 0 ? ratio : 0.0f;
    mediaItems_.clear();
    if (!game || (game->albums.empty() && !hasVideo())) return;
    if (hasVideo()) mediaItems_.push_back(game->videoCoverURL.value_or(std::string()));
    mediaItems_.insert(mediaItems_.end(), game->albums.begin(), game->albums.end());
}

bool ZUNGameManager::hasVideo() const {
    const auto& video = gameInfo_ && gameInfo_->baseModel ? gameInfo_->baseModel->videoURL : std::nullopt;
    return video && !video->empty();
}

bool ZUNGameManager::isPortraitGame() const {
    return gameInfo_ && gameInfo_->baseModel && gameInfo_->baseModel->orientation == 2;
}
