#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSRange.h"
#include "Platform/Foundation/OnceBlock.h"
#include "Support/HTTP/HTTPRequestOperation.h"

class ZUNHTTPInterfaceSuccessResponseObject;
class ZUNHTTPInterfaceFailureResponseObject;
class ZUNHTTPRequestOperationManager;

// The app's one interface to the application server. Each typed method builds
// a path and parameters for one endpoint and hands them to one of the four
// verbs, which run the request through a fresh ZUNHTTPRequestOperationManager
// and turn the outcome into a success or failure response object.
//
// manager() answers a fresh instance on every call: take one per call and set
// its hooks (completionQueue, loading blocks, cacheResponseBlock), which then
// belong to that caller alone. sharedManager() is the one process-wide
// instance, for callers that set no hooks: its hooks cannot be set (in debug
// and test builds its verbs abort when one was; release builds ignore them
// and use the defaults), so no caller's setting can reach another's request.
//
// Completions: a request's success and failure are OnceBlocks of which
// exactly one runs, once (either may be empty). A request that ends with
// neither run is reported where its completions were made, in debug and test
// builds (OnceBlock.h); an endpoint that documents that it calls nothing
// drops them on purpose. Endpoints that read the permanent URL cache first
// take a CachedSuccess instead, which may run twice.
class ZUNHTTPInterfaceManager : public NSObject {
public:
    using Success = OnceBlock<void(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&)>;
    using Failure = OnceBlock<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;
    // The success of a request that reads the permanent URL cache first: the
    // cached copy (fromPermanentURLCache) at once when there is one, then the
    // fresh answer. The cached copy stands in for a failure of the fresh
    // request: after it, only a refusal in a received answer reaches failure.
    using CachedSuccess = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&)>;
    using LoadingBlock = std::function<void()>;
    using CacheResponseBlock = HTTPRequestOperation::CacheResponseBlock;
    // Raw handlers given to the request operation manager.
    using RawSuccess = HTTPRequestOperation::Success;
    using RawFailure = HTTPRequestOperation::Failure;

    ZUNHTTPInterfaceManager();
    ~ZUNHTTPInterfaceManager() override;

    // A fresh instance on every call; switches the network-activity indicator on.
    static std::shared_ptr<ZUNHTTPInterfaceManager> manager();
    // The same instance on every call (created once, thread-safely), for
    // callers that set no hooks; its hooks are never used (see above).
    static std::shared_ptr<ZUNHTTPInterfaceManager> sharedManager();

    // GET only; left unset by the app's callers. The endpoints whose answers
    // hold a secret (chat password, upload tokens) store nothing whatever it says.
    CacheResponseBlock cacheResponseBlock;
    // GET only: run when the request goes to the network / when it ends.
    LoadingBlock loadingStart;
    LoadingBlock loadingEnd;
    // Where outcomes are delivered; null means the main queue.
    dispatch_queue_t completionQueue = nullptr;

    // A fresh request operation manager for one request (completionQueue applied).
    std::shared_ptr<ZUNHTTPRequestOperationManager> requestOperationManager() const;

    // The four verbs. The path is relative to the configured host (normally
    // starting with "/", may carry its own query). GET parameters go into the
    // query, POST and PUT parameters into the JSON body.
    //
    // GET's parameters must not ask for the permanent URL cache
    // (ZUNHTTPRequestNeedPermanentURLCacheKey), whose copy would be a second
    // success: debug and test builds abort, release builds leave the key out.
    // GETWithPermanentCache is the GET whose parameters may ask for it.
    std::shared_ptr<HTTPRequestOperation> GET(const std::string& path, const Json& parameters, Success success,
                                              Failure failure);
    std::shared_ptr<HTTPRequestOperation> GETWithPermanentCache(const std::string& path, const Json& parameters,
                                                                CachedSuccess success, Failure failure);
    std::shared_ptr<HTTPRequestOperation> POST(const std::string& path, const Json& parameters, Success success,
                                               Failure failure);
    std::shared_ptr<HTTPRequestOperation> PUT(const std::string& path, const Json& parameters, Success success,
                                              Failure failure);
    std::shared_ptr<HTTPRequestOperation> DELETE(const std::string& path, const Json& parameters, Success success,
                                                 Failure failure);

    // The raw handlers that turn the HTTP layer's outcome into response
    // objects: the success handler of a pair (an answer that is a refusal
    // goes to failure), and a failure handler of its own. The pair is lost
    // when the handler goes without having run.
    RawSuccess getSuccessBlockWithSuccess(Success success, Failure failure) const;
    RawFailure getFailureBlock(Failure failure) const;

private:
    // One request's completions, shared by its raw handlers.
    class Outcome;
    static RawSuccess rawSuccessOf(std::shared_ptr<Outcome> outcome);
    static RawFailure rawFailureOf(std::shared_ptr<Outcome> outcome);
    // The hooks a verb uses: this instance's, or the defaults for the shared one.
    struct Hooks {
        CacheResponseBlock cacheResponseBlock;
        LoadingBlock loadingStart;
        LoadingBlock loadingEnd;
        dispatch_queue_t completionQueue = nullptr;
    };
    Hooks hooks() const;
    // Sends a GET for the outcome, with this cache block in place of the hooks' one.
    std::shared_ptr<HTTPRequestOperation> startGET(const std::string& path, const Json& parameters,
                                                   std::shared_ptr<Outcome> outcome,
                                                   const CacheResponseBlock& cacheResponse);
    // A GET whose answer holds a secret: no URL cache keeps it, whatever
    // cacheResponseBlock says (the endpoints of the chat password and the
    // upload tokens).
    std::shared_ptr<HTTPRequestOperation> GETNotStored(const std::string& path, const Json& parameters, Success success,
                                                       Failure failure);
    bool shared_ = false;

public:
    // ---- Typed endpoints, grouped by family (one source file per family) ----
    // Paging: "start"/"span" come as NSRange (location, length) or two
    // integers; NSNotFound in either means the key is left out, as each
    // method documents.
    //
    // Ids, codes and types written into a path are escaped as one path
    // segment each (ZUNPathSegment); values written by hand into a query
    // inside the path are escaped as query values. A method whose required
    // path value is missing or empty sends nothing and reports a failure
    // object (status "__server_error") on the completion queue.

    // Completions of the methods that hand on plain values; each method runs
    // exactly one of its completions, once.
    using TokenSuccess = OnceBlock<void(const std::string& token)>;
    using NotModifyBlock = OnceBlock<void()>;
    using PackageSuccess = OnceBlock<void()>;
    // An array with one entry per requested id, in request order: the
    // user's profile object, or null when the answer held none. Null (not an
    // array) when any chunk failed.
    using UserInfosCompletion = OnceBlock<void(const Json& userInfos)>;
    // None on success; the failure's message (never none) on failure.
    using ErrorMessageCompletion = OnceBlock<void(const std::optional<std::string>& errorMessage)>;
    using CountCompletion = OnceBlock<void(NSInteger count)>;
    using LoginRewardCompletion =
        OnceBlock<void(const std::optional<std::string>& message, NSInteger flowersCount, NSInteger rewardedCount)>;
    using PasswordCompletion = OnceBlock<void(const std::optional<std::string>& password)>;

    // Games, zones, static resources and upload tokens.
    std::shared_ptr<HTTPRequestOperation> gamesWithSuccess(Success success, Failure failure);
    void game(const std::string& gameId, Success success, Failure failure);
    void myGamesWithSuccess(Success success, Failure failure);
    void gameRolesWithGameCode(const std::string& gameCode, Success success, Failure failure);
    // One of the player's roles in a game: GET "/games/<code>/roles/<id>"
    // (both escaped); an empty code or id sends nothing and fails.
    std::shared_ptr<HTTPRequestOperation> gameRoleWithGameCode(const std::string& gameCode, const std::string& roleId,
                                                               Success success, Failure failure);
    void recentPlayingGamesWithSuccess(Success success, Failure failure);
    void addSpecialAreaWithGame(const std::string& gameCode, Success success, Failure failure);
    void addSpecialAreaWithGameArray(const Json& gameCodes, Success success, Failure failure);
    void deleteSpecialAreaWithGame(const std::string& gameCode, Success success, Failure failure);
    // Reads the permanent URL cache first: success may run twice.
    void specialAreaGetZoneListWithGameCodes(const std::vector<std::string>& gameCodes, bool ignoreCache,
                                             CachedSuccess success, Failure failure);
    void newZoneWithGameId(const std::string& gameCode, const std::optional<std::string>& lastVersion, Success success,
                           Failure failure);
    // A role id that is none or empty asks for the zone's own articles.
    void specialAreaQueryRoleArticlesWithGameCode(const std::string& gameCode, const std::optional<std::string>& roleID,
                                                  Success success, Failure failure);
    void articleWithGameCode(const std::string& gameCode, const std::string& tab, NSInteger start, NSInteger span,
                             Success success, Failure failure);
    // The token when the answer carries a non-empty one; otherwise failure
    // with null (answers) or with the failure object (failed calls).
    void getFilePickerTokenForType(const std::string& type, TokenSuccess success, Failure failure);
    void getFilePickerImageTokenWithSuccess(TokenSuccess success, Failure failure);
    // Status "static resources not modified" runs notModify alone.
    void staticFilesInfoWithCurrentVersion(const std::string& currentVersion, Success success, NotModifyBlock notModify,
                                           Failure failure);
    // Downloads the package body into the file at path (replaced only when
    // the download succeeds); the body is not read as an envelope.
    void staticFilesPackageWithVersion(const std::string& version, const std::vector<std::string>& files,
                                       const std::string& storePackageAtPath, PackageSuccess success, Failure failure);

    // Discovery, articles, videos and activities.
    // The first page (start 0) reads the permanent URL cache first.
    void discoveryWithRange(NSRange range, CachedSuccess success, Failure failure);
    void specialAreaQueryArticlesWithQueryString(const std::string& queryString, const Json& params, Success success,
                                                 Failure failure);
    void galleryWithGameCode(const std::string& gameCode, NSInteger start, NSInteger span, Success success,
                             Failure failure);
    void getArticleWithId(const std::string& articleId, Success success, Failure failure);
    void articleVisited(const std::string& articleId);
    void pkInfoOfArticle(const std::string& articleId, Success success, Failure failure);
    void videoListWithGameCode(const std::optional<std::string>& gameCode, Success success, Failure failure);
    void moreVideoListWithGameCode(const std::optional<std::string>& gameCode, const std::string& sort, NSInteger start,
                                   NSInteger span, Success success, Failure failure);
    void videoDetailWithVideoId(const std::string& videoId, Success success, Failure failure);
    void activitiesWithRange(NSRange range, Success success, Failure failure);
    void activity(const std::string& activityId, const std::string& visitedFromLocation, Success success,
                  Failure failure);

    // Comments, likes, bookmarks, reports and tagging.
    void commentsWithId(const std::string& objectId, const std::string& type, NSRange range,
                        const std::optional<std::string>& directCommentOf,
                        const std::optional<std::string>& excludeDirectCommentOf,
                        const std::optional<std::string>& sort, const std::optional<std::string>& tag, Success success,
                        Failure failure);
    void hotCommentsWithId(const std::string& objectId, const std::string& type, NSRange range,
                           const std::optional<std::string>& directCommentOf,
                           const std::optional<std::string>& excludeDirectCommentOf,
                           const std::optional<std::string>& tag, Success success, Failure failure);
    void addCommentWithId(const std::string& objectId, const std::string& type, const std::string& comment,
                          const std::optional<std::string>& tag, const std::optional<std::string>& parent,
                          const std::vector<std::string>& images, Success success, Failure failure);
    void deleteCommentWithObjectId(const std::string& objectId, const std::string& type, const std::string& commentId,
                                   Success success, Failure failure);
    void acceptComment(const std::string& commentId, const std::string& targetType, const std::string& objectId,
                       Success success, Failure failure);
    void queryLikeWithIdentify(const std::string& objectId, Success success, Failure failure);
    void queryLikeWithIdentify(const std::string& objectId, const std::string& type, Success success, Failure failure);
    void addLikesWithType(const std::string& type, const std::string& objectId, Success success, Failure failure);
    void deleteLikesWithType(const std::string& type, const std::string& objectId, Success success, Failure failure);
    void queryBookmarkWithIdentify(const std::string& objectId, Success success, Failure failure);
    void addBookmarkWithType(const std::string& type, const std::string& objectId, Success success, Failure failure);
    void deleteBookmarkWithType(const std::string& type, const std::string& objectId, Success success, Failure failure);
    void mySpaceQueryMyBookmarksWithStart(NSInteger start, NSInteger span, Success succes, Failure failure);
    void complainWithID(const std::string& objectId, const std::string& type, const std::string& reason,
                        Success success, Failure failure);
    void tag(const std::string& tag, const std::string& targetType, const std::string& objectId, Success success,
             Failure failure);

    // Forums and expert help.
    // Reads the permanent URL cache first: success may run twice.
    void gameForumListWithLastGameId(const std::optional<std::string>& lastGameId, NSInteger start, NSInteger span,
                                     CachedSuccess success, Failure failure);
    void gameForumWithGameId(const std::string& gameId, NSRange range, const std::optional<std::string>& tag,
                             Success success, Failure failure);
    // images: the uploaded images' URLs; fp_auth: their upload
    // authentication dictionaries (JSON arrays, sent when non-empty).
    void gameForumPostWithGameId(const std::string& gameId, const std::optional<std::string>& title,
                                 const std::optional<std::string>& content, const Json& images, const Json& fp_auth,
                                 NSInteger rewardFlowerCount, Success success, Failure failure);
    void gameForumMyPostWithRange(NSRange range, Success success, Failure failure);
    void gameForumDeletePostWithId(const std::string& threadId, Success success, Failure failure);
    // Reads the permanent URL cache first: success may run twice.
    void gameForumPostDetailWithPostId(const std::string& threadId, CachedSuccess success, Failure failure);
    void expertHelpEntryListWithGameId(const std::optional<std::string>& gameId, NSInteger start, NSInteger span,
                                       Success success, Failure failure);
    void getExpertHelpWithHelpId(const std::string& helpId, Success success, Failure failure);
    void getJoinWithHelpId(const std::string& helpId, Success success, Failure failure);
    void getQuestionsWithHelpId(const std::string& helpId, NSInteger start, NSInteger span, Success success,
                                Failure failure);
    void expertHelpQuestionWithHelpId(const std::string& helpId, const std::string& questionId, Success success,
                                      Failure failure);
    void addExpertHelpQuestionWithHelpId(const std::string& helpId, const std::optional<std::string>& content,
                                         const std::vector<std::string>& images, Success success, Failure failure);
    void deleteExpertHelpQuestionWithHelpId(const std::string& helpId, const std::string& questionId, Success success,
                                            Failure failure);

    // User info, album, voice and homepages.
    void mySpaceGetUserInfoWithSuccess(Success success, Failure failure);
    void mySpaceChangeNickname(const std::string& nickname, Success success, Failure failure);
    void mySpaceChangeAvatarUrl(const std::string& avatarURL, Success success, Failure failure);
    void mySpaceChangeBackground(const std::string& backgroundURL, Success success, Failure failure);
    void gender(const std::string& gender, Success success, Failure failure);
    void favoredGender(const std::string& gender, Success success, Failure failure);
    void manifesto(const std::string& manifesto, Success success, Failure failure);
    void likedGames(const std::vector<std::string>& likedGames, Success success, Failure failure);
    // The dictionary is the whole body; null sends nothing and calls nothing.
    void region(const Json& region, Success success, Failure failure);
    void location(const Json& location, Success success, Failure failure);
    void privacyOptionForAccessRole(bool allowAccessRoles, Success success, Failure failure);
    void authenticationWithSuccess(Success success, Failure failure);
    void uploadAlbumWithURL(const std::string& url, Success success, Failure failure);
    void deleteAlbumWithImageId(const std::string& imageId, Success success, Failure failure);
    void setUserAudio(const std::string& url, double duration, const Json& fp_auth, Success success, Failure failure);
    void usersHavePlayedVoiceOfRange(NSRange range, Success success, Failure failure);
    void voiceOfUserPlayed(const std::string& userId);
    // Reads the permanent URL cache first: success may run twice.
    void otherHomepage(const std::string& userId, CachedSuccess success, Failure failure);
    void otherHomepageTimeline(const std::string& userId, const std::optional<std::string>& lastId, NSInteger span,
                               Success success, Failure failure);
    // Profiles of many users, asked for in chunks of at most 100 ids, one
    // chunk after the other (ids: a JSON array of texts or numbers). Nothing
    // happens for an empty list; otherwise the completion runs once.
    void mutiUserInfo(const Json& userIds, UserInfosCompletion completion);
    // The chunk worker: asks for the chunk from start, appends its entries to
    // results and goes on with the next chunk.
    void mutiUserInfoInternal(const Json& userIds, NSUInteger start, UserInfosCompletion completion,
                              std::shared_ptr<Json> results);

    // Flowers, diamonds, gifts and rankings.
    void sendFlowerToUser(const std::string& userId, ErrorMessageCompletion completion);
    // "flowers_count", or NSNotFound when it is not a number or the call failed.
    void myFlowerCountWithCompletion(CountCompletion completion);
    // "total", or -1 when it is not a number or the call failed.
    void flowerReceivedCountWithCompletion(CountCompletion completion);
    // Success: none, "flowers_count", "rewarded_flowers_count" when both are
    // numbers, else "", -1, -1. Refused in a 200 answer: the message, the
    // giveable count (NSNotFound when the answer has none) and the rewarded
    // count (0 when none). Any other failure: the message, -1, -1.
    void flowerLoginRewardWithCompletion(LoginRewardCompletion completion);
    void flowerReceivedUnreadCount(const std::optional<std::string>& params, Success success, Failure failure);
    void flowerReceivedRanking(NSRange range, Success success, Failure failure);
    void flowerReceivedRecords(NSRange range, Success success, Failure failure);
    void flowerRewardedSuccess(Success success, Failure failure);
    void flowerRankingWithCategory(const std::string& category, const Json& params, NSRange range, Success success,
                                   Failure failure);
    void getDiamondExchangeFlowerInfoSuccess(Success success, Failure failure);
    void exchangeFlowerWithFlowerCount(NSInteger flowerCount, NSInteger price, Success success, Failure failure);
    void myDiamondsWithSuccess(Success success, Failure failure);
    void loginRewardDiamondWithSuccess(Success success, Failure failure);
    std::shared_ptr<HTTPRequestOperation> mySpaceQueryGiftListWithStart(NSUInteger start, NSUInteger span,
                                                                        Success success, Failure failure);
    // Segments are appended for present values (an empty text included).
    std::shared_ptr<HTTPRequestOperation> rankListWithGameCode(const std::optional<std::string>& gameCode,
                                                               const std::optional<std::string>& categories,
                                                               const Json& params, Success success, Failure failure);
    std::shared_ptr<HTTPRequestOperation> rankListWithGameCode(const std::optional<std::string>& gameCode,
                                                               const std::optional<std::string>& categories,
                                                               const std::optional<std::string>& subCategories,
                                                               const Json& params, Success success, Failure failure);

    // Friends, encounters and chat login.
    void chatLogin(PasswordCompletion completion);
    void discoveryEncounterWithSuccess(Success success, Failure failure);
    void friendEncountersWithFirstUser(const std::optional<std::string>& userId,
                                       const std::optional<std::string>& gameCode,
                                       const std::optional<std::string>& from, Success success, Failure failure);
    void friendEncountersLike(const std::string& userId, const std::optional<std::string>& cardType, Success success,
                              Failure failure);
    void friendEncountersDislike(const std::string& userId, const std::optional<std::string>& cardType, Success success,
                                 Failure failure);
    void friendEncountersDislikedCountWithSuccess(Success success, Failure failure);
    // With usingPermanentCache it reads the permanent URL cache first: success may run twice.
    void friendsUsingPermanentCache(bool usingPermanentCache, CachedSuccess success, Failure failure);
    void deleteFriend(const std::string& userId, Success success, Failure failure);
    // A none or empty id sends nothing and calls failure(nullptr) at once.
    void friendRelation(const std::optional<std::string>& userId, Success success, Failure failure);
    void friendRequestsCount(const std::optional<std::string>& lastVersion, Success success, Failure failure);
    void friendRequestsWithRange(NSRange range, Success success, Failure failure);
    void requestFriend(const std::string& userId, Success success, Failure failure);
    void deleteFriendRequest(const std::string& userId, Success success, Failure failure);

    // Display walls and game tools (parameters: JSON objects).
    void displayWallActivityByIdWithParameters(const Json& parameters, Success success, Failure failure);
    void displayWallMoreImagesWithParameters(const Json& parameters, Success success, Failure failure);
    void displayWallPastActivitiesWithParameters(const Json& parameters, Success success, Failure failure);
    std::shared_ptr<HTTPRequestOperation> displayWallImageWithParams(const Json& parameters, Success success,
                                                                     Failure failure);
    void uploadDisplayWallWithParameters(const Json& parameters, Success success, Failure failure);
    void displayWallDeleteImageWithParameters(const Json& parameters, Success success, Failure failure);
    std::shared_ptr<HTTPRequestOperation> mySpaceQueryUploadDisplayWallWithParameters(const Json& parameters,
                                                                                      Success success, Failure failure);
    void KDLWHeroDBWithSuccessBlock(Success success, Failure failure);
    void KDLWSkillDBWithSuccessBlock(Success success, Failure failure);
    void PRXEGeneralDBWithSuccess(Success success, Failure failure);
    void PRXESkillDBWithSuccess(Success success, Failure failure);
    void PRXEGroupsWithSuccess(Success success, Failure failure);
    // "type" ("system", "hotest", "latest", "mine"), "gameId", "start", "span".
    void lineUpsWithParameters(const Json& parameters, Success success, Failure failure);
    void KDLWLineupsWithParameters(const Json& parameters, Success success, Failure failure);
    void PRXELineupsWithParameters(const Json& parameters, Success success, Failure failure);
    void VMRTListWithParameters(const Json& parameters, Success success, Failure failure);
    void LineupDetailWithParameters(const Json& parameters, Success success, Failure failure);
    void uploadKDLWHeroLineup(const Json& lineup, const std::string& title, const std::string& desc, Success success,
                              Failure failure);
    void uploadPRXELineup(const Json& lineup, const std::string& title, const std::string& desc, Success success,
                          Failure failure);
    void uploadVMRTWithParameters(const Json& parameters, Success success, Failure failure);
    void KDLWDeleteLineupWithParameter(const Json& parameters, Success success, Failure failure);
    void PRXEDeleteLineupWithID(const std::string& lineupId, Success success, Failure failure);
    void VMRTDeleteWithID(const std::string& buildId, Success success, Failure failure);
    // heroIds: numbers or numeric texts, written as integers.
    void PRXESearchLineupWithIds(const Json& heroIds, const std::string& keyword, NSInteger start, NSInteger span,
                                 Success success, Failure failure);

    // Messages, notifications, push token and feedback.
    void myMessageWithStart(NSInteger start, NSInteger span, const std::optional<std::string>& lastVersion,
                            Success success, Failure failure);
    void systemNotificationWithStart(NSInteger start, NSInteger span, const std::optional<std::string>& lastVersion,
                                     Success success, Failure failure);
    void getMessageWithStart(NSInteger start, NSInteger span, const std::optional<std::string>& lastVersion,
                             Success success, Failure failue, const std::string& baseString);
    void messagePushedWithStart(NSInteger start, NSInteger span, Success success, Failure failure);
    void deleteSystemNotificationWithId(const std::string& notificationId, Success success, Failure failure);
    void deleteMyMessageWithId(const std::string& messageId, Success success, Failure failure);
    void updateBelfryToken(const std::string& token, NSUInteger atTime, Success success, Failure failure);
    void feedbackWithContent(const std::string& content, const std::optional<std::string>& email, Success success,
                             Failure failure);
};
