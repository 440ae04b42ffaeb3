#include "Sections/Homepages/Manager/ZUNHomepageManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPLoadingHooks.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"

namespace {

Json answerOf(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    return response ? response->responseObject() : Json();
}

}  // namespace

ZUNHomepageManager::ZUNHomepageManager() = default;

ZUNHomepageManager::~ZUNHomepageManager() {
    if (observingFlowerFailures_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNHomepageManager::setOwnerId(const std::string& ownerId) {
    ZUN_ASSERT_MAIN_THREAD();
    ownerId_ = ownerId;
}

std::shared_ptr<ZUNOtherHomepageGame> ZUNHomepageManager::homepageOfAnswer(const Json& answer) {
    return ZUNOtherHomepageGame::modelFromJSON(answer);
}

void ZUNHomepageManager::loadHomepage() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNHomepageManager> weak = self<ZUNHomepageManager>();
    auto http = ZUNHTTPInterfaceManager::manager();
    ZUNHTTPForwardLoadingHooks(*http, weak);
    http->otherHomepage(
        ownerId_,
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            if (auto manager = weak.lock()) manager->handleHomepageAnswer(answerOf(response));
        },
        bindWeak(weak, &ZUNHomepageManager::handleHomepageFailure));
}

void ZUNHomepageManager::handleHomepageAnswer(const Json& answer) {
    ZUN_ASSERT_MAIN_THREAD();
    auto record = homepageOfAnswer(answer);
    if (!record) return handleHomepageFailure();
    homepage_ = std::move(record);
    flowersSentFromHere_ = 0;
    if (homepageLoaded) homepageLoaded(homepage_);
}

void ZUNHomepageManager::handleHomepageFailure() {
    ZUN_ASSERT_MAIN_THREAD();
    if (homepage_) return;  // a page already shown stays as it is
    if (loadFailed) loadFailed();
}

bool ZUNHomepageManager::loadRelation(RelationAnswer done) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!ZUNLoginManager::manager()->hasLogin()) {
        done.cancel();
        return false;
    }
    std::weak_ptr<ZUNHomepageManager> weak = self<ZUNHomepageManager>();
    auto shared = shareOnce(std::move(done));
    // A manager that is gone reports nothing.
    auto answer = [weak, shared](bool answered, const std::optional<std::string>& relation) {
        if (!weak.lock()) return shared.cancel();
        if (shared) shared(answered, relation);
    };
    ZUNHTTPInterfaceManager::manager()->friendRelation(
        ownerId_,
        [answer](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            answer(true, ZUNFriendRelations::relationOfRecord(answerOf(response)));
        },
        [answer](const auto&) { answer(false, std::nullopt); });
    return true;
}

void ZUNHomepageManager::addFriend(const std::shared_ptr<NSObject>& object, FriendRequestDone done) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNHomepageManager> weak = self<ZUNHomepageManager>();
    std::weak_ptr<NSObject> sender = object;
    auto report = shareOnce(std::move(done));
    auto finish = [report](FriendRequestOutcome outcome) {
        if (report) report(outcome);
    };
    ZUNHTTPInterfaceManager::manager()->friendRelation(
        ownerId_,
        [weak, sender, finish, report](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto manager = weak.lock();
            // A relation that arrives after the manager went sends nothing and reports nothing.
            if (!manager) return report.cancel();
            const auto relation = ZUNFriendRelations::relationOfRecord(answerOf(response));
            if (relation == ZUNFriendRelationRequesting) return finish(FriendRequestOutcome::AlreadyRequesting);
            if (relation == ZUNFriendRelationFriend) return finish(FriendRequestOutcome::AlreadyFriends);
            // A request to somebody who asked first accepts theirs.
            const bool theyAsked = relation == ZUNFriendRelationRequested;
            ZUNFriendRelations::requestFriendWithUser(
                manager->ownerId_, sender.lock(), [finish, theyAsked](const std::optional<std::string>& result) {
                    if (!result) return finish(FriendRequestOutcome::Failed);
                    finish(theyAsked ? FriendRequestOutcome::BecameFriends : FriendRequestOutcome::Requested);
                });
        },
        [finish](const auto&) { finish(FriendRequestOutcome::Failed); });
}

void ZUNHomepageManager::recordVoicePlayed() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNHTTPInterfaceManager::manager()->voiceOfUserPlayed(ownerId_);
}

bool ZUNHomepageManager::sendFlower() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!ZUNPresentManager::manager()->sendFlowerToUser(ownerId_)) return false;
    ++flowersSentFromHere_;
    // Only a flower sent from here can be taken back: the notices matter from the first one on.
    if (!observingFlowerFailures_) {
        observingFlowerFailures_ = true;
        NSNotificationCenter::defaultCenter()->addObserver(self<ZUNHomepageManager>(),
                                                           &ZUNHomepageManager::flowerSendingFailed,
                                                           ZUNPresentManager::kFlowerSendingFailedNotification);
    }
    return true;
}

std::optional<std::int64_t> ZUNHomepageManager::addFlowerToTotal() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!homepage_) return std::nullopt;
    return ++homepage_->flowersTotal;
}

void ZUNHomepageManager::flowerSendingFailed(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& info = notification.userInfo();
    if (!info.is_object() || flowersSentFromHere_ <= 0 || !homepage_) return;
    auto receiver = info.find(ZUNPresentManager::kFlowerSendingFailedReceiverKey);
    if (receiver == info.end() || !receiver->is_string() || receiver->get_ref<const std::string&>() != ownerId_) return;
    --flowersSentFromHere_;
    homepage_->flowersTotal = std::max<std::int64_t>(0, homepage_->flowersTotal - 1);
    if (flowerTakenBack) flowerTakenBack(homepage_->flowersTotal);
}
