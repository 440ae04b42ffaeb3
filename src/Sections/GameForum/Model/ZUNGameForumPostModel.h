#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Sections/GameForum/Model/ZUNGameForumPost.h"

class ZUNUserInfoModel;

// Tag values of posts ("tags"), and the reward list's filter value.
inline constexpr const char* ZUNGameForumPostTagTop = "top";                     // pinned ("置顶")
inline constexpr const char* ZUNGameForumPostTagFeatured = "featured";           // featured ("精华")
inline constexpr const char* ZUNGameForumPostTagBlock = "block";                 // hidden by an admin ("屏蔽")
inline constexpr const char* ZUNGameForumPostTagRewardFlower = "reward_flower";  // carries a flower reward
inline constexpr const char* ZUNGameForumPostTagReward = "reward";               // not a tag: the reward list's filter

// How a post's flower reward ended ("reward_type"); only Open means that the
// reward still runs.
enum ZUNGameForumPostRewardType : std::int64_t {
    ZUNGameForumPostRewardTypeAuto = 0,     // "auto"
    ZUNGameForumPostRewardTypeUser = 1,     // "user"
    ZUNGameForumPostRewardTypeTimeout = 2,  // "timeout"
    ZUNGameForumPostRewardTypeOpen = 3,     // null, "" or a value that is not a text
};

// A user's rights in one game's forum (the author's "user.forum_perm_level",
// the profile's "forum_perm" entries).
enum ZUNGameForumCapacityLevel : std::int64_t {
    ZUNGameForumCapacityLevelNone = 0,
    ZUNGameForumCapacityLevelJunior = 1,  // "junior": blocks posts
    ZUNGameForumCapacityLevelSenior = 2,  // "senior": pins, features and blocks posts
};

// Changes of a post, posted on the default centre on the main thread. Each
// carries the post's identifier under the post id key.
inline constexpr const char* ZUNGameForumPostModelDeletedNotificationName =
    "ZUNGameForumPostModelDeletedNotificationName";
inline constexpr const char* ZUNGameForumPostModelLikedNotificationName = "ZUNGameForumPostModelLikedNotificationName";
inline constexpr const char* ZUNGameForumPostModelCommentedNotificationName =
    "ZUNGameForumPostModelCommentedNotificationName";
inline constexpr const char* ZUNGameForumPostModelTaggedNotificationName =
    "ZUNGameForumPostModelTaggedNotificationName";
inline constexpr const char* ZUNGameForumPostModelAcceptedCommentChangedNotificationName =
    "ZUNGameForumPostModelAcceptedCommentChangedNotificationName";
// User-info keys: the post's identifier (all five); the new like count
// (liked); the new comment count (commented); the tag the post gained
// (tagged); the server's reward-type text, "" when it gave none (accepted
// answer changed).
inline constexpr const char* ZUNGameForumPostModelNotificationPostIdKey = "ZUNGameForumPostModelNotificationPostIdKey";
inline constexpr const char* ZUNGameForumPostModelNotificationLikeCountKey =
    "ZUNGameForumPostModelNotificationLikeCountKey";
inline constexpr const char* ZUNGameForumPostModelNotificationCommentCountKey =
    "ZUNGameForumPostModelNotificationCommentCountKey";
inline constexpr const char* ZUNGameForumPostModelNotificationTagKey = "ZUNGameForumPostModelNotificationTagKey";
inline constexpr const char* ZUNGameForumPostModelNotificationRewardTypeKey =
    "ZUNGameForumPostModelNotificationRewardTypeKey";

// One thread of a game forum as the application server sends it (the
// "threads" arrays, the answer to a new post).
//
// JSON: "_id", "game_id", "user" (a profile object), "time", "title",
// "content", "images" (objects; their "url" texts, in order), "tags",
// "reward_flower_count", "reward_type", "user.forum_perm_level",
// "comment_count", "like_count", "entry" (the entry a tap on the row opens).
//
// A record is handed between screens as a value: change it only on the main
// thread, where the lists and pages that share it run.
class ZUNGameForumPostModel : public ZUNBaseModel, public ZUNGameForumPost {
public:
    std::optional<std::string> identifier;                     // "_id"
    std::int64_t time = 0;                                     // "time": seconds since 1970, server clock
    std::vector<std::string> images;                           // "images.url": remote image URLs, in order
    std::vector<std::string> tags;                             // "tags", in server order
    std::int64_t rewardType = ZUNGameForumPostRewardTypeAuto;  // "reward_type"; 0 when the key is absent
    std::int64_t forumLevel = ZUNGameForumCapacityLevelNone;   // "user.forum_perm_level"
    std::int64_t commentCount = 0;                             // "comment_count"
    std::int64_t likeCount = 0;                                // "like_count"
    Json entry;                                                // "entry": an object, or null

    ZUNGameForumPostModel() = default;
    ZUNGameForumPostModel(const ZUNGameForumPostModel&) = default;
    ~ZUNGameForumPostModel() override;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // A record of a JSON object; null when it is not an object or a value
    // does not fit.
    static std::shared_ptr<ZUNGameForumPostModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // The records of the array's objects; elements that do not map are left
    // out, anything but an array gives none.
    static std::vector<std::shared_ptr<ZUNGameForumPostModel>> modelsFromJSONArray(const Json& array);
    Json JSONDictionary() const;

    // The reward type of one "reward_type" value: 3 for anything but a
    // non-empty text; "auto" 0, "user" 1, "timeout" 2 (exact); none for any
    // other text.
    static std::optional<std::int64_t> rewardTypeFromJSON(const Json& value);
    // The author's level of one "forum_perm_level" value: a non-empty text
    // through the capacity record's levelFromString, anything else 0.
    static std::int64_t forumLevelFromJSON(const Json& value);

    // ZUNGameForumPost.
    const std::optional<std::string>& title() const override { return title_; }
    std::optional<std::string> content() const override { return content_; }
    std::optional<std::string> gameId() const override { return gameId_; }
    // A new uploader per image URL, in order.
    std::vector<std::shared_ptr<ZUNImageUploader>> imageUploaders() const override;
    bool hasImages() const override { return !images.empty(); }
    std::int64_t rewardFlowerCount() const override { return rewardFlowerCount_; }
    std::shared_ptr<ZUNUserInfoModel> user() const override { return user_; }

    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    void setContent(std::optional<std::string> content) { content_ = std::move(content); }
    void setGameId(std::optional<std::string> gameId) { gameId_ = std::move(gameId); }
    void setRewardFlowerCount(std::int64_t count) { rewardFlowerCount_ = count; }
    void setUser(std::shared_ptr<ZUNUserInfoModel> user) { user_ = std::move(user); }

    // The server's reward-type text after an accepted answer changed: none or
    // "" gives 3, "auto"/"user"/"timeout" 0/1/2, any other text 0.
    void setRewardTypeString(const std::optional<std::string>& rewardTypeString);
    // Appends the tag unless the post has it.
    void addTag(const std::string& tag);
    bool hasTag(std::string_view tag) const;
    bool isTop() const;       // tagged "top"
    bool isFeatured() const;  // tagged "featured"
    // Tagged "reward_flower", with flowers promised and the reward still open.
    bool isRewarding() const;

    // The same post: both identifiers and both game ids present and equal.
    bool isEqualToPost(const ZUNGameForumPostModel& other) const;
    // isEqualToPost when the other object is a post record (or a detail record).
    bool isEqualToObject(const std::shared_ptr<const NSObject>& other) const;

private:
    std::optional<std::string> gameId_;       // "game_id"
    std::shared_ptr<ZUNUserInfoModel> user_;  // "user"
    std::optional<std::string> title_;        // "title"
    std::optional<std::string> content_;      // "content"
    std::int64_t rewardFlowerCount_ = 0;      // "reward_flower_count"
};
