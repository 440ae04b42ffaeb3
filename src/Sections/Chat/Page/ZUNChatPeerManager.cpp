#include "Sections/Chat/Page/ZUNChatPeerManager.h"

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

ZUNChatPeerManager::~ZUNChatPeerManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNChatPeerManager::setUser(const std::shared_ptr<ZUNUserInfoModel>& user) {
    ZUN_ASSERT_MAIN_THREAD();
    user_ = user;
    // Once: a second registration would report every change twice.
    if (!observingFriendList_) {
        observingFriendList_ = true;
        NSNotificationCenter::defaultCenter()->addObserver(self<ZUNChatPeerManager>(),
                                                           &ZUNChatPeerManager::friendListChanged,
                                                           ZUNFriendListChangedRemoteNotificationName);
    }
    if (userChanged) userChanged(user_);
}

std::string ZUNChatPeerManager::peerId() const {
    return user_ ? user_->userId.value_or("") : std::string();
}

void ZUNChatPeerManager::loadUser(const std::string& userId) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto database = ZUNSharedDatabase::database();
    if (database->usersSyncronized()) {
        if (auto user = std::dynamic_pointer_cast<ZUNUserInfoModel>(database->userWithId(userId))) setUser(user);
    }
    if (user_) return;
    std::weak_ptr<ZUNChatPeerManager> weak = self<ZUNChatPeerManager>();
    database->fetchUserWithIdAndSyncWithServer(userId, [weak, userId](const ZUNSharedDatabase::Record& record) {
        auto manager = weak.lock();
        if (!manager) return;
        auto user = std::dynamic_pointer_cast<ZUNUserInfoModel>(record);
        if (!user) {
            user = std::make_shared<ZUNUserInfoModel>();
            user->userId = userId;
            user->nickname = kPlaceholderNickname;
        }
        if (!manager->user_) manager->setUser(user);
    });
}

void ZUNChatPeerManager::refreshUser() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string userId = peerId();
    if (userId.empty()) return;
    std::weak_ptr<ZUNChatPeerManager> weak = self<ZUNChatPeerManager>();
    ZUNSharedDatabase::database()->fetchUserFromServerWithId(
        userId, [weak, userId](const ZUNSharedDatabase::Record& record) {
            auto manager = weak.lock();
            auto user = std::dynamic_pointer_cast<ZUNUserInfoModel>(record);
            if (manager && user && manager->peerId() == userId) manager->setUser(user);
        });
}

void ZUNChatPeerManager::loadRelation(RelationAnswer done) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNChatPeerManager> weak = self<ZUNChatPeerManager>();
    const std::optional<std::string> peer = user_ ? user_->userId : std::nullopt;
    auto shared = shareOnce(std::move(done));
    ZUNHTTPInterfaceManager::sharedManager()->friendRelation(
        peer,
        [weak, shared](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            if (!weak.lock()) return shared.cancel();
            if (shared) {
                shared(true, ZUNFriendRelations::relationOfRecord(response ? response->responseObject() : Json()));
            }
        },
        [weak, shared](const auto&) {
            if (!weak.lock()) return shared.cancel();
            if (shared) shared(false, std::nullopt);
        });
}

void ZUNChatPeerManager::requestFriendship(const std::shared_ptr<UIViewController>& from, RelationBlock done) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string peer = peerId();
    if (peer.empty()) {
        if (done) done(std::nullopt);
        return;
    }
    std::weak_ptr<ZUNChatPeerManager> weak = self<ZUNChatPeerManager>();
    ZUNFriendRelations::requestFriendWithUser(
        peer, from, [weak, done = shareOnce(std::move(done))](const std::optional<std::string>& relation) {
            if (!weak.lock()) return done.cancel();
            if (done) done(relation);
        });
}

void ZUNChatPeerManager::friendListChanged(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    // The owner's own request: it already has its answer.
    const auto page = owner.lock();
    if (page && notification.object() == page) return;
    const Json& info = notification.userInfo();
    const auto user = info.is_object() ? info.find(ZUNFriendListChangedRemoteNotificationUserKey) : info.end();
    const bool aboutThePeer = !info.is_object() || user == info.end() ||
                              (user->is_string() && user->get_ref<const std::string&>() == peerId());
    if (aboutThePeer && relationMayHaveChanged) relationMayHaveChanged();
}
