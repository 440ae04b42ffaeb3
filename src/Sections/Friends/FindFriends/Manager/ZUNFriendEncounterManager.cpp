#include "Sections/Friends/FindFriends/Manager/ZUNFriendEncounterManager.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"

ZUNFriendEncounterManager::ZUNFriendEncounterManager() = default;

ZUNFriendEncounterManager::ZUNFriendEncounterManager(std::optional<std::string> gameCode,
                                                     std::optional<std::string> firstUserId,
                                                     std::optional<std::string> from)
    : firstUserId_(std::move(firstUserId)), gameCode_(std::move(gameCode)), from_(std::move(from)) {}

ZUNFriendEncounterManager::~ZUNFriendEncounterManager() = default;

// MARK: - Loading

void ZUNFriendEncounterManager::setLoadingState(NSInteger state) {
    ZUN_ASSERT_MAIN_THREAD();
    if (state == loadingState_) return;
    loadingState_ = state;
    if (loadingStateChanged) loadingStateChanged(state);
}

bool ZUNFriendEncounterManager::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (loadingState_ == ZUNFindFriendLoadingStateLoading || loadingState_ == ZUNFindFriendLoadingStateFinished)
        return false;
    setLoadingState(ZUNFindFriendLoadingStateLoading);
    std::weak_ptr<ZUNFriendEncounterManager> weakSelf = self<ZUNFriendEncounterManager>();
    ZUNHTTPInterfaceManager::manager()->friendEncountersWithFirstUser(
        firstUserId_, gameCode_, from_,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto manager = weakSelf.lock();
            if (!manager) return;
            manager->handleCards(cardsOfAnswer(response ? response->responseObject() : Json()));
        },
        bindWeak(weakSelf, &ZUNFriendEncounterManager::handleFailure));
    return true;
}

ZUNFriendEncounterManager::Cards ZUNFriendEncounterManager::cardsOfAnswer(const Json& answer) {
    if (!answer.is_object()) return {};
    auto cards = ZUNFriendCorrelationModel::modelsFromJSONArray(answer.value("cards", Json()));
    return cards ? *cards : Cards{};
}

void ZUNFriendEncounterManager::handleCards(const Cards& cards) {
    ZUN_ASSERT_MAIN_THREAD();
    firstUserId_.reset();
    if (cardsArrived) cardsArrived(cards);
    setLoadingState(ZUNFindFriendLoadingStateFinished);
    if (loadFinished) loadFinished(true);
}

void ZUNFriendEncounterManager::handleFailure() {
    ZUN_ASSERT_MAIN_THREAD();
    setLoadingState(ZUNFindFriendLoadingStateFailed);
    if (loadFinished) loadFinished(false);
}

// MARK: - The deck's data

void ZUNFriendEncounterManager::setupNewData(const Cards& models, NSInteger beginIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger begin = std::max(maximumDataCursor_, beginIndex);
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (models[i]) data_[begin + static_cast<NSInteger>(i)] = models[i];
    }
    maximumDataCursor_ = begin + static_cast<NSInteger>(models.size());
    models_ = models;
}

ZUNFriendEncounterManager::Card ZUNFriendEncounterManager::modelAtIndex(NSInteger index) const {
    auto it = data_.find(index);
    return it == data_.end() ? nullptr : it->second;
}

void ZUNFriendEncounterManager::removeDataAtIndex(NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    data_.erase(index);
}

void ZUNFriendEncounterManager::clearData() {
    ZUN_ASSERT_MAIN_THREAD();
    data_.clear();
    maximumDataCursor_ = 0;
}

void ZUNFriendEncounterManager::reset() {
    ZUN_ASSERT_MAIN_THREAD();
    setLoadingState(ZUNFindFriendLoadingStateIdle);
    clearData();
    models_.clear();
    viewedCount_ = 0;
    continousDislikeCount_ = 0;
}

NSInteger ZUNFriendEncounterManager::numberOfTotalCards() const {
    return loadingState_ == ZUNFindFriendLoadingStateFinished ? maximumDataCursor_
                                                              : std::numeric_limits<NSInteger>::max();
}

// MARK: - Likes and passes

ZUNFriendEncounterManager::Card ZUNFriendEncounterManager::likeCardAtIndex(NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    auto card = modelAtIndex(index);
    if (!card || card->liked()) return nullptr;
    if (card->user && card->user->userId)
        ZUNHTTPInterfaceManager::manager()->friendEncountersLike(*card->user->userId, card->cardType, nullptr, nullptr);
    card->setLiked(true);
    return card;
}

bool ZUNFriendEncounterManager::canBeSkippedWithoutNetwork(NSInteger index) const {
    auto card = modelAtIndex(index);
    return !card || card->liked();
}

ZUNFriendEncounterManager::SkipPrompts ZUNFriendEncounterManager::cardSkippedAtIndex(NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    SkipPrompts prompts;
    if (auto card = modelAtIndex(index)) {
        ++viewedCount_;
        prompts.checkInformationCompletion = viewedCount_ >= maximumViewedCountBeforeCheckInformationCompletion;
        if (card->liked()) {
            continousDislikeCount_ = 0;
        } else {
            if (card->user && card->user->userId)
                ZUNHTTPInterfaceManager::manager()->friendEncountersDislike(*card->user->userId, card->cardType,
                                                                            nullptr, nullptr);
            ++continousDislikeCount_;
            prompts.settingGuidance = continousDislikeCount_ >= maximumContinousDislikeCountBeforeShowSettingGuidance;
        }
    }
    removeDataAtIndex(index);
    return prompts;
}
