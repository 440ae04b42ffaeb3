#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboData.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboHTTPClient.h"

namespace {

constexpr const char* kWeiboFriendsOff = "好友查询功能关闭";
constexpr const char* kWeiboQueryBusy = "上次查询进行中，请等待上次返回结果后重新尝试";
constexpr const char* kWeiboNotWeiboUser = "当前登录用户为非微博授权用户";
constexpr const char* kWeiboRequestFailed = "微博请求失败";
constexpr const char* kWeiboNetworkError = "网络错误";

std::string weiboManagerText(const Json& entry, const char* key) {
    return CorvaneCoinrail_text(entry, key).value_or("");
}

Json weiboManagerArray(const Json& value) {
    return value.is_array() ? value : Json::array();
}

Json weiboManagerCurrentUser() {
    return CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo();
}

std::shared_ptr<CorvaneCoinrailFriend> weiboManagerProfile(const std::string& account,
                                                           const std::optional<std::string>& avatar,
                                                           const std::optional<std::string>& nickname) {
    auto record = std::make_shared<CorvaneCoinrailFriend>();
    record->uid = account;
    record->userType = "sinaweibo";
    record->avatar = avatar;
    record->nickname = nickname;
    record->relationType = 0;
    return record;
}

}  // namespace

std::string CorvaneCoinrailFriend::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("<CorvaneCoinrailFriend: ") + address + "> uid: " + uid.value_or("(null)") +
           ", userType: " + userType.value_or("(null)") + ", nickname: " + nickname.value_or("(null)") +
           ", avatar: " + avatar.value_or("(null)") + ", relation: " + std::to_string(relationType) + "\n";
}

std::shared_ptr<CorvaneCoinrailWeiboManager> CorvaneCoinrailWeiboManager::sharedManager() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CorvaneCoinrailWeiboManager> shared = std::make_shared<CorvaneCoinrailWeiboManager>();
    return shared;
}

void CorvaneCoinrailWeiboManager::reset() {
    ZUN_ASSERT_MAIN_THREAD();
    queryEnded = false;
    weiboExpireTime = 172800;
    sdkRequestPageSize = 200;
    allSDKExpireTime = 1209600;
    nonSDKExpireTime = 172800;
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    if (config->enableFriend) {
        const Json friends = CorvaneCoinrail_member(config->modules, "friends");
        const auto take = [&](const char* key, std::int32_t& target) {
            const Json value = CorvaneCoinrail_member(friends, key);
            // Clamped to the member's range.
            if (value.is_number())
                target = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(JsonNumber::integerValue(value), INT32_MIN, INT32_MAX));
        };
        take("batch_limit", sdkRequestPageSize);
        take("resync_all_interval", allSDKExpireTime);
        take("resync_nonsdk_interval", nonSDKExpireTime);
    }
    bilateralList = Json::array();
    friendsList = Json::array();
    mergeList = Json::array();
    requestList = Json::array();
    responseList = Json::array();
    cacheList = weiboManagerArray(CorvaneCoinrailWeiboData::sharedInstance()->friendListWithUid(uid));
}

// Open API.

void CorvaneCoinrailWeiboManager::requestUserInfo(const std::string& weiboUid, const std::string& token,
                                                  ObjectSuccess success, WeiboFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailWeiboHTTPClient::sharedClient()->getRequest(
        "users/show.json", Json{{"uid", weiboUid}, {"access_token", token}},
        [success, failure](const auto&, const NSData& body) {
            const Json answer = CorvaneCoinrail_JSONObjectWithData(body);
            if (!answer.is_object()) {
                if (failure) failure("weibo error", 1);
                return;
            }
            if (success) success(answer);
        },
        failure);
}

void CorvaneCoinrailWeiboManager::getList(const char* path, const std::string& pageKey, const std::string& weiboUid,
                                          const std::string& token, int count, int pageValue, ObjectSuccess success,
                                          WeiboFailure failure) {
    CorvaneCoinrailWeiboHTTPClient::sharedClient()->getRequest(
        path,
        Json{{"uid", weiboUid},
             {"access_token", token},
             {"count", std::to_string(count)},
             {pageKey, std::to_string(pageValue)}},
        [success, failure](const auto&, const NSData& body) {
            const Json answer = CorvaneCoinrail_JSONObjectWithData(body);
            if (!answer.is_object()) {
                if (failure) failure("weibo error", 1);
                return;
            }
            if (success) success(CorvaneCoinrail_member(answer, "users"));
        },
        failure);
}

void CorvaneCoinrailWeiboManager::requestFriendsUserListOfUser(const std::string& weiboUid, const std::string& token,
                                                               int count, int cursor, ObjectSuccess success,
                                                               WeiboFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    getList("friendships/friends.json", "cursor", weiboUid, token, count, cursor, std::move(success),
            std::move(failure));
}

void CorvaneCoinrailWeiboManager::requestFollowersUserListOfUser(const std::string& weiboUid, const std::string& token,
                                                                 int count, int cursor, ObjectSuccess success,
                                                                 WeiboFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    getList("friendships/followers.json", "cursor", weiboUid, token, count, cursor, std::move(success),
            std::move(failure));
}

void CorvaneCoinrailWeiboManager::requestBiFollowersUserListOfUser(const std::string& weiboUid,
                                                                   const std::string& token, int count, int page,
                                                                   ObjectSuccess success, WeiboFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    getList("friendships/friends/bilateral.json", "page", weiboUid, token, count, page, std::move(success),
            std::move(failure));
}

// The player's profile.

void CorvaneCoinrailWeiboManager::getWeiboUserInfoSuccess(FriendSuccess success, CodeFailure failuer) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json info = weiboManagerCurrentUser();
    const auto store = CorvaneCoinrailWeiboData::sharedInstance();
    const std::string account = weiboManagerText(info, "uid");
    const auto id = store->weiboIdWithUid(account);
    const auto token = store->accessTokenWithUid(account);
    if (weiboManagerText(info, "userType") != "sinaweibo" || !id || !token) {
        if (failuer) failuer(3, kWeiboNotWeiboUser);
        return;
    }
    auto self = this->self<CorvaneCoinrailWeiboManager>();
    requestUserInfo(
        *id, *token,
        [self, account, success](const Json& profile) {
            const auto store = CorvaneCoinrailWeiboData::sharedInstance();
            store->setAvatar(CorvaneCoinrail_text(profile, "avatar_large"),
                             CorvaneCoinrail_text(profile, "screen_name"), account);
            if (success)
                success(weiboManagerProfile(account, store->avatarWithUid(account), store->nicknameWithUid(account)));
        },
        [account, success, failuer](const std::string&, long code) {
            CorvaneCoinrailLog::debug("获取微博信息失败");
            if (code == 1) {
                if (failuer) failuer(99, kWeiboRequestFailed);
                return;
            }
            const auto store = CorvaneCoinrailWeiboData::sharedInstance();
            const auto avatar = store->avatarWithUid(account);
            const auto nickname = store->nicknameWithUid(account);
            if (avatar && nickname) {
                if (success) success(weiboManagerProfile(account, avatar, nickname));
            } else if (failuer) {
                failuer(0, kWeiboNetworkError);
            }
        });
}

// The friend query.

void CorvaneCoinrailWeiboManager::getWeiboFriendListSuccess(FriendListSuccess success, CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!CorvaneCoinrailConfig::sharedInstance()->enableFriend) {
        if (failure) failure(1, kWeiboFriendsOff);
        return;
    }
    if (!queryEnded) {
        if (failure) failure(2, kWeiboQueryBusy);
        return;
    }
    successBlock = std::move(success);
    failureBlock = std::move(failure);
    const Json info = weiboManagerCurrentUser();
    if (weiboManagerText(info, "userType") != "sinaweibo") {
        if (failureBlock) failureBlock(3, kWeiboNotWeiboUser);
        return;
    }
    uid = weiboManagerText(info, "uid");
    const auto store = CorvaneCoinrailWeiboData::sharedInstance();
    weiboId = store->weiboIdWithUid(uid);
    accessToken = store->accessTokenWithUid(uid);
    if (!weiboId || !accessToken) {
        if (failureBlock) failureBlock(3, kWeiboNotWeiboUser);
        return;
    }
    ++generation_;
    stopLoop();
    reset();
    const std::int64_t now = CorvaneCoinrailAccountData::nowSeconds();
    const auto synced = store->updateTimeWithUid(uid);
    if (synced && *synced + weiboExpireTime >= now && store->weiboQuerySuccessWithUid(uid) == 1) {
        querySDKFriendList();
        return;
    }
    auto self = this->self<CorvaneCoinrailWeiboManager>();
    const auto generation = generation_;
    requestUserInfo(
        *weiboId, *accessToken,
        [self, generation](const Json& profile) {
            if (generation == self->generation_) self->handleUserInfo(profile);
        },
        [self, generation](const std::string&, long code) {
            if (generation != self->generation_) return;
            CorvaneCoinrailLog::debug("获取微博信息失败");
            if (code == 1) {
                self->queryEnded = true;
                if (self->failureBlock) self->failureBlock(99, kWeiboRequestFailed);
                return;
            }
            self->outputFriendList();
        });
}

void CorvaneCoinrailWeiboManager::handleUserInfo(const Json& profile) {
    ZUN_ASSERT_MAIN_THREAD();
    const long long friends = CorvaneCoinrail_integer(profile, "friends_count");
    const long long bilateral = CorvaneCoinrail_integer(profile, "bi_followers_count");
    if (friends <= 0) {
        friendsNumber = bilateralNumber = 0;
    } else {
        friendsNumber = static_cast<std::int32_t>((friends - 1) / kPageSize + 1);
        bilateralNumber = static_cast<std::int32_t>((bilateral - 1) / kPageSize + 1);
    }
    friendsCount = bilateralCount = 0;
    CorvaneCoinrailLog::debug("Weibo server request list count : friends " +
                              std::to_string(std::min<long long>(friends, 1600)) + ", bilateral " +
                              std::to_string(std::min<long long>(bilateral, 1600)));
    for (int page = 1; page <= bilateralNumber; ++page) getCurrentUserBilateralList(page);
    for (int index = 0; index < friendsNumber; ++index) getCurrentUserFriendsList(index);
    waiForWeiboLoopCheck();
}

void CorvaneCoinrailWeiboManager::addPageUsers(const Json& users, bool bilateral) {
    Json& list = bilateral ? bilateralList : friendsList;
    if (users.is_array()) {
        for (const auto& user : users) {
            list.push_back(Json{{"weibo_uid", weiboManagerText(user, "id")},
                                {"weibo_avatar", weiboManagerText(user, "avatar_large")},
                                {"weibo_nickname", weiboManagerText(user, "screen_name")},
                                {"fans_type", bilateral ? 3 : 1},
                                {"status", "0"},
                                {"uid", ""},
                                {"display_username", ""},
                                {"nickname", ""},
                                {"avatar", ""}});
        }
    }
}

void CorvaneCoinrailWeiboManager::getCurrentUserFriendsList(int index) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = this->self<CorvaneCoinrailWeiboManager>();
    const auto generation = generation_;
    requestFriendsUserListOfUser(
        weiboId.value_or(""), accessToken.value_or(""), kPageSize, index * kPageSize,
        [self, generation](const Json& users) {
            if (generation != self->generation_) return;
            self->addPageUsers(users, false);
            ++self->friendsCount;
        },
        [self, generation](const std::string&, long) {
            if (generation == self->generation_) ++self->friendsCount;
        });
}

void CorvaneCoinrailWeiboManager::getCurrentUserBilateralList(int page) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = this->self<CorvaneCoinrailWeiboManager>();
    const auto generation = generation_;
    requestBiFollowersUserListOfUser(
        weiboId.value_or(""), accessToken.value_or(""), kPageSize, page,
        [self, generation](const Json& users) {
            if (generation != self->generation_) return;
            self->addPageUsers(users, true);
            ++self->bilateralCount;
        },
        [self, generation](const std::string&, long) {
            if (generation == self->generation_) ++self->bilateralCount;
        });
}

// Waiting.

void CorvaneCoinrailWeiboManager::startLoop(void (CorvaneCoinrailWeiboManager::*tick)()) {
    stopLoop();
    loopCount = 0;
    loopEnded = false;
    std::weak_ptr<CorvaneCoinrailWeiboManager> weak = self<CorvaneCoinrailWeiboManager>();
    loopTimer = NSTimer::scheduledTimerWithTimeInterval(kTickSeconds, true, [weak, tick](NSTimer& timer) {
        const auto self = weak.lock();
        if (!self || self->loopEnded) {
            timer.invalidate();
            return;
        }
        ((*self).*tick)();
    });
}

void CorvaneCoinrailWeiboManager::stopLoop() {
    loopEnded = true;
    if (loopTimer) loopTimer->invalidate();
    loopTimer = nullptr;
}

void CorvaneCoinrailWeiboManager::waiForWeiboLoopCheck() {
    ZUN_ASSERT_MAIN_THREAD();
    isListsCompleted = false;
    startLoop(&CorvaneCoinrailWeiboManager::checkWeiboRequestsFinished);
}

void CorvaneCoinrailWeiboManager::checkWeiboRequestsFinished() {
    ZUN_ASSERT_MAIN_THREAD();
    if (loopEnded) return;
    ++loopCount;
    const bool done = bilateralCount == bilateralNumber && friendsCount == friendsNumber;
    if (!done && loopCount < kWaitTicks) return;
    isListsCompleted = done;
    stopLoop();
    mergeWeiboFriendLists();
}

void CorvaneCoinrailWeiboManager::waitForSDKLoopCheck() {
    ZUN_ASSERT_MAIN_THREAD();
    startLoop(&CorvaneCoinrailWeiboManager::checkSDKRequestsFinished);
}

void CorvaneCoinrailWeiboManager::checkSDKRequestsFinished() {
    ZUN_ASSERT_MAIN_THREAD();
    if (loopEnded) return;
    ++loopCount;
    if (blockCount != blockNumber && loopCount < kWaitTicks) return;
    stopLoop();
    updateCacheList();
}

// Merging.

Json CorvaneCoinrailWeiboManager::mergedWeiboLists(const Json& bilateral, const Json& friends) {
    ZUN_ASSERT_MAIN_THREAD();
    Json merged = Json::array();
    std::unordered_set<std::string> seen;
    seen.reserve((bilateral.is_array() ? bilateral.size() : 0) + (friends.is_array() ? friends.size() : 0));
    for (const Json* list : {&bilateral, &friends}) {
        if (!list->is_array()) continue;
        for (const auto& entry : *list)
            if (seen.insert(weiboManagerText(entry, "weibo_uid")).second) merged.push_back(entry);
    }
    return merged;
}

Json CorvaneCoinrailWeiboManager::cacheWithMergedEntries(const Json& cache, const Json& merged, std::size_t limit) {
    ZUN_ASSERT_MAIN_THREAD();
    Json result = weiboManagerArray(cache);
    std::unordered_set<std::string> cached;
    cached.reserve(result.size() + (merged.is_array() ? merged.size() : 0));
    for (const auto& entry : result) cached.insert(weiboManagerText(entry, "weibo_uid"));
    if (merged.is_array())
        for (const auto& entry : merged)
            if (cached.insert(weiboManagerText(entry, "weibo_uid")).second) result.push_back(entry);
    if (result.size() > limit) return weiboManagerArray(merged);
    return result;
}

void CorvaneCoinrailWeiboManager::mergeWeiboFriendLists() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto store = CorvaneCoinrailWeiboData::sharedInstance();
    store->setWeiboQuerySuccess(isListsCompleted ? 1 : 0, uid);
    CorvaneCoinrailLog::debug("Weibo server response list count : friends " + std::to_string(friendsList.size()) +
                              ", bilateral " + std::to_string(bilateralList.size()));
    mergeList = mergedWeiboLists(bilateralList, friendsList);
    CorvaneCoinrailLog::debug("Weibo merge list count : " + std::to_string(mergeList.size()));
    mergeListToCacheList();
}

void CorvaneCoinrailWeiboManager::mergeListToCacheList() {
    ZUN_ASSERT_MAIN_THREAD();
    cacheList = cacheWithMergedEntries(cacheList, mergeList);
    const auto store = CorvaneCoinrailWeiboData::sharedInstance();
    store->setFriendList(cacheList, uid);
    store->setWeiboUpdateTime(CorvaneCoinrailAccountData::nowSeconds(), uid);
    querySDKFriendList();
}

// What to ask the SDK server.

void CorvaneCoinrailWeiboManager::querySDKFriendList() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto synced = CorvaneCoinrailWeiboData::sharedInstance()->updateTimeWithUid(uid);
    const std::int64_t now = CorvaneCoinrailAccountData::nowSeconds();
    if (!synced)
        queryUnchekedList();
    else if (*synced + allSDKExpireTime < now)
        queryAllList();
    else if (*synced + nonSDKExpireTime < now)
        queryNonSDKList();
    else
        queryUnchekedList();
}

void CorvaneCoinrailWeiboManager::queryAllList() {
    ZUN_ASSERT_MAIN_THREAD();
    requestList = Json::array();
    for (const auto& entry : cacheList) {
        Json item{{"sina_weibo_uid", weiboManagerText(entry, "weibo_uid")},
                  {"fans_type", CorvaneCoinrail_member(entry, "fans_type")},
                  {"op_type", weiboManagerText(entry, "status") == "0" ? 1 : 2}};
        if (const auto account = weiboManagerText(entry, "uid"); !account.empty()) item["user_id"] = account;
        requestList.push_back(std::move(item));
    }
    exchangeFriendUids();
}

void CorvaneCoinrailWeiboManager::queryNonSDKList() {
    ZUN_ASSERT_MAIN_THREAD();
    requestList = Json::array();
    for (const auto& entry : cacheList) {
        if (!weiboManagerText(entry, "uid").empty()) continue;
        requestList.push_back(Json{{"sina_weibo_uid", weiboManagerText(entry, "weibo_uid")},
                                   {"fans_type", CorvaneCoinrail_member(entry, "fans_type")},
                                   {"op_type", weiboManagerText(entry, "status") == "0" ? 1 : 2}});
    }
    exchangeFriendUids();
}

void CorvaneCoinrailWeiboManager::queryUnchekedList() {
    ZUN_ASSERT_MAIN_THREAD();
    requestList = Json::array();
    for (const auto& entry : cacheList) {
        if (weiboManagerText(entry, "status") != "0") continue;
        requestList.push_back(Json{{"sina_weibo_uid", weiboManagerText(entry, "weibo_uid")},
                                   {"fans_type", CorvaneCoinrail_member(entry, "fans_type")},
                                   {"op_type", 1}});
    }
    exchangeFriendUids();
}

// SDK batches.

void CorvaneCoinrailWeiboManager::exchangeFriendUids() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::size_t n = requestList.size();
    CorvaneCoinrailLog::debug("SDK server query request list count : " + std::to_string(n));
    if (n == 0) {
        outputFriendList();
        return;
    }
    blockCount = 0;
    if (sdkRequestPageSize < 1) {
        blockNumber = 1;
        exchangeFirendUidsWithBlock(Json::array());
    } else {
        const std::size_t size = static_cast<std::size_t>(sdkRequestPageSize);
        blockNumber = static_cast<std::int32_t>((n - 1) / size + 1);
        for (std::size_t start = 0; start < n; start += size) {
            Json batch = Json::array();
            for (std::size_t i = start; i < std::min(n, start + size); ++i) batch.push_back(requestList[i]);
            exchangeFirendUidsWithBlock(batch);
        }
    }
    waitForSDKLoopCheck();
}

void CorvaneCoinrailWeiboManager::exchangeFirendUidsWithBlock(const Json& items) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json info = weiboManagerCurrentUser();
    auto self = this->self<CorvaneCoinrailWeiboManager>();
    const auto generation = generation_;
    CorvaneCoinrailLoginModel::sharedModel()->getWeiboFriendsList(
        CorvaneCoinrail_text(info, "uid"), CorvaneCoinrail_text(info, "token"), items,
        [self, generation](const Json& answers) {
            if (generation != self->generation_) return;
            if (answers.is_array()) {
                for (const auto& answer : answers) {
                    Json entry{{"weibo_uid", weiboManagerText(answer, "sina_weibo_uid")}};
                    if (answer.is_object()) {
                        if (const auto id = CorvaneCoinrail_text(answer, "user_id")) entry["uid"] = *id;
                        if (const auto name = CorvaneCoinrail_text(answer, "display_username"))
                            entry["display_username"] = *name;
                        for (const char* key : {"nickname", "avatar"})
                            if (answer.contains(key) && !answer[key].is_null()) entry[key] = answer[key];
                    }
                    self->responseList.push_back(std::move(entry));
                }
            }
            ++self->blockCount;
        },
        [self, generation](const std::string&) {
            if (generation == self->generation_) ++self->blockCount;
        });
}

void CorvaneCoinrailWeiboManager::updateCacheList() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailLog::debug("SDK server query response list count : " + std::to_string(responseList.size()));
    std::unordered_map<std::string, std::size_t> firstAnswer;
    firstAnswer.reserve(responseList.size());
    for (std::size_t i = 0; i < responseList.size(); ++i)
        firstAnswer.emplace(weiboManagerText(responseList[i], "weibo_uid"), i);
    Json updated = Json::array();
    for (const auto& entry : cacheList) {
        const auto it = firstAnswer.find(weiboManagerText(entry, "weibo_uid"));
        if (it == firstAnswer.end()) {
            updated.push_back(entry);
            continue;
        }
        Json copy = entry;
        const Json& answer = responseList[it->second];
        for (const char* key : {"uid", "display_username", "nickname", "avatar"})
            if (answer.contains(key)) copy[key] = answer[key];
        copy["status"] = "1";
        updated.push_back(std::move(copy));
    }
    cacheList = std::move(updated);
    const auto store = CorvaneCoinrailWeiboData::sharedInstance();
    store->setFriendList(cacheList, uid);
    store->setUpdateTime(CorvaneCoinrailAccountData::nowSeconds(), uid);
    outputFriendList();
}

void CorvaneCoinrailWeiboManager::outputFriendList() {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<CorvaneCoinrailFriend>> friends;
    for (const auto& entry : cacheList) {
        const std::string account = weiboManagerText(entry, "uid");
        if (account.empty()) continue;
        auto record = std::make_shared<CorvaneCoinrailFriend>();
        record->uid = account;
        record->avatar = CorvaneCoinrail_text(entry, "weibo_avatar");
        record->nickname = CorvaneCoinrail_text(entry, "weibo_nickname");
        record->userType = "sinaweibo";
        record->relationType = static_cast<std::uint64_t>(CorvaneCoinrail_integer(entry, "fans_type"));
        friends.push_back(std::move(record));
    }
    queryEnded = true;
    if (successBlock) {
        CorvaneCoinrailLog::debug("Weibo friend list output count : " + std::to_string(friends.size()));
        successBlock(friends);
    }
}
