#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class NSTimer;

// A microblog profile handed to the host: the player's own (relationType 0)
// or a contact's who has an SDK account (1 followed, 3 mutual follower).
class CorvaneCoinrailFriend : public NSObject {
public:
    std::optional<std::string> uid;  // SDK account id
    std::optional<std::string> userType;
    std::optional<std::string> nickname;
    std::optional<std::string> avatar;
    std::uint64_t relationType = 0;

    std::string description() const;
};

// The player's microblog profile and those of the player's microblog contacts
// who also have SDK accounts.
//
// A friend query reads the player's follow list and mutual-follower list from
// the open API (pages of 200, all requested at once), merges them into the
// friend cache of the SDK account (CorvaneCoinrailWeiboData), sends the
// contacts' ids in batches to the SDK server, which answers which of them are
// SDK accounts, and returns those. Each stage waits for its answers at most
// 50 ticks of 0.2 s (10 s) on the main run loop and goes on with what came;
// each is skipped while its data is fresh (the open API for weiboExpireTime
// after a complete stage; the SDK server sees every entry again after
// allSDKExpireTime, entries without an account after nonSDKExpireTime, and
// otherwise only new entries). Answers that arrive for an earlier query are
// dropped.
//
// Failures to the host: (1, "好友查询功能关闭") friends switched off;
// (2, "上次查询进行中，请等待上次返回结果后重新尝试") a query under way;
// (3, "当前登录用户为非微博授权用户") no microblog login; (99, "微博请求失败")
// the open API refused the profile; (0, "网络错误") profile only, no answer
// and nothing stored. A failed page or batch is not reported.
//
// Main thread only; one shared manager.
class CorvaneCoinrailWeiboManager : public NSObject {
public:
    using FriendSuccess = std::function<void(const std::shared_ptr<CorvaneCoinrailFriend>&)>;
    using FriendListSuccess = std::function<void(const std::vector<std::shared_ptr<CorvaneCoinrailFriend>>&)>;
    using CodeFailure = std::function<void(long code, const std::string& message)>;
    using ObjectSuccess = std::function<void(const Json& object)>;
    using WeiboFailure = std::function<void(const std::string& message, long code)>;

    static constexpr std::int32_t kPageSize = 200;
    static constexpr std::size_t kCacheLimit = 2000;
    static constexpr int kWaitTicks = 50;
    static constexpr double kTickSeconds = 0.2;

    static std::shared_ptr<CorvaneCoinrailWeiboManager> sharedManager();

    void reset();
    // The open API. Success gets the parsed answer (the "users" array for the
    // list calls); a body that is not a JSON object fails as ("weibo error", 1).
    void requestUserInfo(const std::string& weiboUid, const std::string& accessToken, ObjectSuccess success,
                         WeiboFailure failure);
    void requestFriendsUserListOfUser(const std::string& weiboUid, const std::string& accessToken, int count,
                                      int cursor, ObjectSuccess success, WeiboFailure failure);
    void requestFollowersUserListOfUser(const std::string& weiboUid, const std::string& accessToken, int count,
                                        int cursor, ObjectSuccess success, WeiboFailure failure);
    void requestBiFollowersUserListOfUser(const std::string& weiboUid, const std::string& accessToken, int count,
                                          int page, ObjectSuccess success, WeiboFailure failure);

    void getWeiboUserInfoSuccess(FriendSuccess success, CodeFailure failuer);
    void getWeiboFriendListSuccess(FriendListSuccess success, CodeFailure failure);

    void handleUserInfo(const Json& profile);
    void getCurrentUserFriendsList(int index);
    void getCurrentUserBilateralList(int page);
    void waiForWeiboLoopCheck();
    void checkWeiboRequestsFinished();
    void mergeWeiboFriendLists();
    void mergeListToCacheList();
    void querySDKFriendList();
    void queryAllList();
    void queryNonSDKList();
    void queryUnchekedList();
    void exchangeFriendUids();
    void exchangeFirendUidsWithBlock(const Json& items);
    void waitForSDKLoopCheck();
    void checkSDKRequestsFinished();
    void updateCacheList();
    void outputFriendList();

    // The two lists merged, mutual followers first, each "weibo_uid" once
    // (the first entry wins). Linear: one hash look-up per entry.
    static Json mergedWeiboLists(const Json& bilateral, const Json& friends);
    // The cache followed by the merged entries it lacks; the merge alone when
    // that would exceed `limit` entries. Linear as above.
    static Json cacheWithMergedEntries(const Json& cache, const Json& merged, std::size_t limit = kCacheLimit);

    FriendListSuccess successBlock;
    CodeFailure failureBlock;
    std::string uid;
    std::optional<std::string> weiboId;
    std::optional<std::string> accessToken;
    Json cacheList = Json::array();
    Json bilateralList = Json::array();
    Json friendsList = Json::array();
    std::int32_t bilateralNumber = 0;
    std::int32_t friendsNumber = 0;
    std::int32_t bilateralCount = 0;
    std::int32_t friendsCount = 0;
    std::int32_t loopCount = 0;
    std::shared_ptr<NSTimer> loopTimer;
    bool loopEnded = true;
    bool isListsCompleted = false;
    Json mergeList = Json::array();
    Json requestList = Json::array();
    std::int32_t sdkRequestPageSize = 200;
    std::int32_t weiboExpireTime = 172800;
    std::int32_t allSDKExpireTime = 1209600;
    std::int32_t nonSDKExpireTime = 172800;
    std::int32_t blockNumber = 0;
    std::int32_t blockCount = 0;
    Json responseList = Json::array();
    bool queryEnded = true;

private:
    void getList(const char* path, const std::string& pageKey, const std::string& weiboUid,
                 const std::string& accessToken, int count, int pageValue, ObjectSuccess success, WeiboFailure failure);
    void startLoop(void (CorvaneCoinrailWeiboManager::*tick)());
    void stopLoop();
    void addPageUsers(const Json& users, bool bilateral);
    // Grows with every query that passes its checks; answers of an earlier
    // query compare unequal and are dropped.
    std::uint64_t generation_ = 0;
};
