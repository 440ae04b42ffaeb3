// Friends, encounters (card matching) and the chat account's password.

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNPathSegment.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"

void ZUNHTTPInterfaceManager::chatLogin(PasswordCompletion completion) {
    const auto done = shareOnce(std::move(completion));
    GETNotStored(
        "/chat/login", nullptr,
        [done](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
            if (!done) return;
            Json password = object->objectForKey("password");
            if (zun_isValidStringAsRemoteData(password)) {
                done(password.get<std::string>());
            } else {
                done(std::nullopt);
            }
        },
        [done](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (done) done(std::nullopt);
        });
}

void ZUNHTTPInterfaceManager::discoveryEncounterWithSuccess(Success success, Failure failure) {
    GET("/discoveries/encounter", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::friendEncountersWithFirstUser(const std::optional<std::string>& userId,
                                                            const std::optional<std::string>& gameCode,
                                                            const std::optional<std::string>& from, Success success,
                                                            Failure failure) {
    Json parameters;
    if (userId) parameters["user_id"] = *userId;
    if (gameCode) parameters["game_code"] = *gameCode;
    if (from) parameters["from"] = *from;
    GET("/encounters/", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::friendEncountersLike(const std::string& userId,
                                                   const std::optional<std::string>& cardType, Success success,
                                                   Failure failure) {
    if (ZUNEndpointRefuseEmpty(userId, "user id", completionQueue, success, failure)) return;
    Json body;
    if (cardType) body["card_type"] = *cardType;
    POST("/encounters/" + ZUNPathSegment(userId) + "/like", body, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::friendEncountersDislike(const std::string& userId,
                                                      const std::optional<std::string>& cardType, Success success,
                                                      Failure failure) {
    if (ZUNEndpointRefuseEmpty(userId, "user id", completionQueue, success, failure)) return;
    Json body;
    if (cardType) body["card_type"] = *cardType;
    POST("/encounters/" + ZUNPathSegment(userId) + "/dislike", body, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::friendEncountersDislikedCountWithSuccess(Success success, Failure failure) {
    GET("/encounters/disliked-count", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::friendsUsingPermanentCache(bool usingPermanentCache, CachedSuccess success,
                                                         Failure failure) {
    GETWithPermanentCache("/friends/", Json{{ZUNHTTPRequestNeedPermanentURLCacheKey, usingPermanentCache}},
                          std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::deleteFriend(const std::string& userId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(userId, "user id", completionQueue, success, failure)) return;
    DELETE("/friends/" + ZUNPathSegment(userId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::friendRelation(const std::optional<std::string>& userId, Success success,
                                             Failure failure) {
    if (!ZUNEndpointHasText(userId)) {
        success.cancel();
        if (failure) failure(nullptr);
        return;
    }
    GET("/friends/relation/" + ZUNPathSegment(*userId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::friendRequestsCount(const std::optional<std::string>& lastVersion, Success success,
                                                  Failure failure) {
    Json parameters;
    if (ZUNEndpointHasText(lastVersion)) parameters["last_version"] = *lastVersion;
    GET("/friends/requests/new_count", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::friendRequestsWithRange(NSRange range, Success success, Failure failure) {
    GET("/friends/requests/", Json{{"start", range.location}, {"span", range.length}}, std::move(success),
        std::move(failure));
}

void ZUNHTTPInterfaceManager::requestFriend(const std::string& userId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(userId, "user id", completionQueue, success, failure)) return;
    POST("/friends/requests/" + ZUNPathSegment(userId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::deleteFriendRequest(const std::string& userId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(userId, "user id", completionQueue, success, failure)) return;
    DELETE("/friends/requests/" + ZUNPathSegment(userId), nullptr, std::move(success), std::move(failure));
}
