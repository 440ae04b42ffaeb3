// The current user's profile, album, voice introduction, other users'
// homepages and the batch look-up of many users' profiles.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNPathSegment.h"
#include "Support/HTTP/HTTPRequestSerializer.h"

namespace {

// Ids asked for in one batch request.
constexpr NSUInteger kUserInfoChunkSize = 100;
// The key of a profile's user id.
constexpr const char* kUserIdKey = "_id";

}  // namespace

void ZUNHTTPInterfaceManager::mySpaceGetUserInfoWithSuccess(Success success, Failure failure) {
    GET("/shortcut/user-info/", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::mySpaceChangeNickname(const std::string& nickname, Success success, Failure failure) {
    PUT("/user-info/nickname", Json{{"nickname", nickname}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::mySpaceChangeAvatarUrl(const std::string& avatarURL, Success success, Failure failure) {
    PUT("/user-info/avatar", Json{{"avatar", avatarURL}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::mySpaceChangeBackground(const std::string& backgroundURL, Success success,
                                                      Failure failure) {
    PUT("/user-info/background", Json{{"background", backgroundURL}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::gender(const std::string& gender, Success success, Failure failure) {
    PUT("/user-info/gender", Json{{"gender", gender}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::favoredGender(const std::string& gender, Success success, Failure failure) {
    // The server reads the same key as for the user's own gender.
    PUT("/user-info/favored-gender", Json{{"gender", gender}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::manifesto(const std::string& manifesto, Success success, Failure failure) {
    PUT("/user-info/manifesto", Json{{"manifesto", manifesto}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::likedGames(const std::vector<std::string>& likedGames, Success success, Failure failure) {
    PUT("/user-info/liked-games", Json{{"liked_games", likedGames}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::region(const Json& region, Success success, Failure failure) {
    if (region.is_null()) {
        // Nothing to send: neither completion runs (documented).
        success.cancel();
        failure.cancel();
        return;
    }
    PUT("/user-info/region", region, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::location(const Json& location, Success success, Failure failure) {
    if (location.is_null()) {
        success.cancel();
        failure.cancel();
        return;
    }
    PUT("/user-info/location", location, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::privacyOptionForAccessRole(bool allowAccessRoles, Success success, Failure failure) {
    // Texts, not JSON booleans.
    PUT("/user-info/privacy", Json{{"allow_access_roles", allowAccessRoles ? "true" : "false"}}, std::move(success),
        std::move(failure));
}

void ZUNHTTPInterfaceManager::authenticationWithSuccess(Success success, Failure failure) {
    PUT("/user-info/cert", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::uploadAlbumWithURL(const std::string& url, Success success, Failure failure) {
    POST("/user-info/images/", Json{{"url", url}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::deleteAlbumWithImageId(const std::string& imageId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(imageId, "image id", completionQueue, success, failure)) return;
    DELETE("/user-info/images/" + ZUNPathSegment(imageId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::setUserAudio(const std::string& url, double duration, const Json& fp_auth,
                                           Success success, Failure failure) {
    PUT("/user-info/audio", Json{{"url", url}, {"fp_auth", fp_auth}, {"duration", duration}}, std::move(success),
        std::move(failure));
}

void ZUNHTTPInterfaceManager::usersHavePlayedVoiceOfRange(NSRange range, Success success, Failure failure) {
    Json parameters;
    if (!ZUNEndpointIsNotFound(range.location)) parameters = Json{{"start", range.location}, {"span", range.length}};
    GET("/user-info/audio/play-records/", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::voiceOfUserPlayed(const std::string& userId) {
    if (userId.empty()) return;
    POST("/user-info/" + ZUNPathSegment(userId) + "/audio/play-records/", nullptr, nullptr, nullptr);
}

void ZUNHTTPInterfaceManager::otherHomepage(const std::string& userId, CachedSuccess success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(userId, "user id", completionQueue, success, failure)) return;
    GETWithPermanentCache("/shortcut/user-homepages/" + ZUNPathSegment(userId),
                          Json{{ZUNHTTPRequestNeedPermanentURLCacheKey, true}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::otherHomepageTimeline(const std::string& userId, const std::optional<std::string>& lastId,
                                                    NSInteger span, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(userId, "user id", completionQueue, success, failure)) return;
    Json parameters{{"span", span}};
    if (lastId) parameters["last_id"] = *lastId;
    GET("/timelines/users/" + ZUNPathSegment(userId) + "/", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::mutiUserInfo(const Json& userIds, UserInfosCompletion completion) {
    if (!userIds.is_array() || userIds.empty()) {
        // Nothing to ask for: the completion does not run (documented).
        completion.cancel();
        return;
    }
    auto results = std::make_shared<Json>(Json::array());
    results->get_ref<Json::array_t&>().reserve(userIds.size());
    mutiUserInfoInternal(userIds, 0, std::move(completion), std::move(results));
}

void ZUNHTTPInterfaceManager::mutiUserInfoInternal(const Json& userIds, NSUInteger start,
                                                   UserInfosCompletion completion, std::shared_ptr<Json> results) {
    const NSUInteger count = userIds.is_array() ? userIds.size() : 0;
    if (start >= count) {
        if (completion) completion(*results);
        return;
    }
    const NSUInteger chunkSize = std::min(kUserInfoChunkSize, count - start);
    std::vector<std::string> chunk;
    chunk.reserve(chunkSize);
    std::string query;
    for (NSUInteger i = start; i < start + chunkSize; ++i) {
        chunk.push_back(ZUNEndpointObjectText(userIds[i]).value_or(std::string()));
        if (!query.empty()) query += '&';
        query += "user_id=" + HTTPPercentEscapedQueryString(chunk.back());
    }

    auto self = std::static_pointer_cast<ZUNHTTPInterfaceManager>(shared_from_this());
    // Each chunk's answer decides: the completion, or the next chunk.
    const auto done = shareOnce(std::move(completion));
    auto onSuccess = [self, userIds, start, chunkSize, chunk = std::move(chunk), done,
                      results](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
        const Json userInfos = object->objectForKey("user_infos");
        bool usable = userInfos.is_array() && !userInfos.empty();
        std::unordered_map<std::string, const Json*> byUserId;
        if (usable) {
            for (const auto& info : userInfos) {
                // A profile that is not an object cannot be read: the chunk fails.
                if (!info.is_object()) {
                    usable = false;
                    break;
                }
                auto id = info.find(kUserIdKey);
                if (id != info.end() && id->is_string()) byUserId.emplace(id->get<std::string>(), &info);
            }
        }
        if (!usable) {
            if (done) done(nullptr);
            return;
        }
        for (const auto& id : chunk) {
            auto found = byUserId.find(id);
            results->push_back(found == byUserId.end() ? Json() : *found->second);
        }
        self->mutiUserInfoInternal(userIds, start + chunkSize, UserInfosCompletion(done), results);
    };
    auto onFailure = [done](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
        if (done) done(nullptr);
    };
    GET("/user-info/multi?" + query, nullptr, std::move(onSuccess), std::move(onFailure));
}
