// Photo walls of activities and the tools of the three tool games (KDLW
// "g3", PRXE "g10", VMRT "l10"): hero, skill and group databases, line-ups
// and builds. Several methods pick their path values out of one parameters
// object.

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNPathSegment.h"

namespace {

// parameters[key] as a path segment, or none (and the request refused)
// when it is not a non-empty text or number.
std::optional<std::string> requiredSegment(const Json& parameters, const char* key,
                                           const dispatch_queue_t& completionQueue,
                                           ZUNHTTPInterfaceManager::Success& success,
                                           ZUNHTTPInterfaceManager::Failure& failure) {
    auto text = ZUNEndpointRequiredText(parameters, key);
    if (!text) {
        ZUNEndpointReportInvalidArgument(completionQueue, success, failure,
                                         std::string("parameter \"") + key + "\" is missing");
        return std::nullopt;
    }
    return ZUNPathSegment(*text);
}

// parameters[key] when present (null when not).
Json valueFor(const Json& parameters, const char* key) {
    if (!parameters.is_object()) return Json();
    auto it = parameters.find(key);
    return it == parameters.end() ? Json() : *it;
}

}  // namespace

void ZUNHTTPInterfaceManager::displayWallActivityByIdWithParameters(const Json& parameters, Success success,
                                                                    Failure failure) {
    auto activityId = requiredSegment(parameters, "activity_id", completionQueue, success, failure);
    if (!activityId) return;
    GET("/shortcut/walls/" + *activityId, valueFor(parameters, "params"), std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::displayWallMoreImagesWithParameters(const Json& parameters, Success success,
                                                                  Failure failure) {
    auto activityId = requiredSegment(parameters, "activity_id", completionQueue, success, failure);
    if (!activityId) return;
    GET("/walls/" + *activityId + "/images/", valueFor(parameters, "params"), std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::displayWallPastActivitiesWithParameters(const Json& parameters, Success success,
                                                                      Failure failure) {
    auto gameId = requiredSegment(parameters, "game_id", completionQueue, success, failure);
    if (!gameId) return;
    GET("/walls/games/" + *gameId + "/", nullptr, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::displayWallImageWithParams(const Json& parameters,
                                                                                          Success success,
                                                                                          Failure failure) {
    auto wallId = requiredSegment(parameters, "wall_id", completionQueue, success, failure);
    if (!wallId) return nullptr;
    auto imageId = requiredSegment(parameters, "image_id", completionQueue, success, failure);
    if (!imageId) return nullptr;
    return GET("/walls/" + *wallId + "/images/" + *imageId, nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::uploadDisplayWallWithParameters(const Json& parameters, Success success,
                                                              Failure failure) {
    auto wallId = requiredSegment(parameters, "wall_id", completionQueue, success, failure);
    if (!wallId) return;
    // The whole dictionary is the body, "wall_id" included.
    POST("/walls/" + *wallId + "/images/", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::displayWallDeleteImageWithParameters(const Json& parameters, Success success,
                                                                   Failure failure) {
    auto wallId = requiredSegment(parameters, "wall_id", completionQueue, success, failure);
    if (!wallId) return;
    auto imageId = requiredSegment(parameters, "image_id", completionQueue, success, failure);
    if (!imageId) return;
    DELETE("/walls/" + *wallId + "/images/" + *imageId, nullptr, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::mySpaceQueryUploadDisplayWallWithParameters(
    const Json& parameters, Success success, Failure failure) {
    return GET("/walls/images/mine/", parameters, std::move(success), std::move(failure));
}

// The four "game-db/" paths without a leading slash are resolved against the
// host's base URL like the others.
void ZUNHTTPInterfaceManager::KDLWHeroDBWithSuccessBlock(Success success, Failure failure) {
    GET("game-db/g3/heroes", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::KDLWSkillDBWithSuccessBlock(Success success, Failure failure) {
    GET("game-db/g3/skills", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::PRXEGeneralDBWithSuccess(Success success, Failure failure) {
    GET("game-db/g10/heroes", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::PRXESkillDBWithSuccess(Success success, Failure failure) {
    GET("game-db/g10/skills", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::PRXEGroupsWithSuccess(Success success, Failure failure) {
    GET("/game-db/g10/groups", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::lineUpsWithParameters(const Json& parameters, Success success, Failure failure) {
    auto gameCode = requiredSegment(parameters, "gameId", completionQueue, success, failure);
    if (!gameCode) return;
    const Json start = valueFor(parameters, "start");
    const Json span = valueFor(parameters, "span");
    if (start.is_null() || span.is_null()) {
        ZUNEndpointReportInvalidArgument(completionQueue, success, failure,
                                         "parameters \"start\" and \"span\" are required");
        return;
    }
    const Json type = valueFor(parameters, "type");
    std::string path;
    if (type == "system") {
        path = "/lineups/" + *gameCode + "/recommend/";
    } else if (type == "hotest") {
        path = "/lineups/" + *gameCode + "/players/hotest/";
    } else if (type == "latest") {
        path = "/lineups/" + *gameCode + "/players/newest/";
    } else if (type == "mine") {
        path = "/lineups/" + *gameCode + "/mine/";
    } else {
        ZUNEndpointReportInvalidArgument(completionQueue, success, failure, "unknown line-up list type");
        return;
    }
    GET(path, Json{{"start", start}, {"span", span}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::KDLWLineupsWithParameters(const Json& parameters, Success success, Failure failure) {
    lineUpsWithParameters(parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::PRXELineupsWithParameters(const Json& parameters, Success success, Failure failure) {
    lineUpsWithParameters(parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::VMRTListWithParameters(const Json& parameters, Success success, Failure failure) {
    lineUpsWithParameters(parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::LineupDetailWithParameters(const Json& parameters, Success success, Failure failure) {
    auto gameCode = requiredSegment(parameters, "game_code", completionQueue, success, failure);
    if (!gameCode) return;
    auto lineupId = requiredSegment(parameters, "lineup_id", completionQueue, success, failure);
    if (!lineupId) return;
    GET("/lineups/" + *gameCode + "/" + *lineupId, nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::uploadKDLWHeroLineup(const Json& lineup, const std::string& title,
                                                   const std::string& desc, Success success, Failure failure) {
    if (lineup.is_null()) {
        ZUNEndpointReportInvalidArgument(completionQueue, success, failure, "the line-up is missing");
        return;
    }
    POST("/lineups/g3/", Json{{"title", title}, {"desc", desc}, {"lineup", lineup}}, std::move(success),
         std::move(failure));
}

void ZUNHTTPInterfaceManager::uploadPRXELineup(const Json& lineup, const std::string& title, const std::string& desc,
                                               Success success, Failure failure) {
    if (lineup.is_null()) {
        ZUNEndpointReportInvalidArgument(completionQueue, success, failure, "the line-up is missing");
        return;
    }
    POST("/lineups/g10/", Json{{"title", title}, {"desc", desc}, {"lineup", lineup}}, std::move(success),
         std::move(failure));
}

void ZUNHTTPInterfaceManager::uploadVMRTWithParameters(const Json& parameters, Success success, Failure failure) {
    POST("/lineups/l10/", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::KDLWDeleteLineupWithParameter(const Json& parameters, Success success, Failure failure) {
    // "game_id" wins over "game_code" when both are there.
    const char* gameKey = ZUNEndpointRequiredText(parameters, "game_id") ? "game_id" : "game_code";
    auto gameCode = requiredSegment(parameters, gameKey, completionQueue, success, failure);
    if (!gameCode) return;
    auto lineupId = requiredSegment(parameters, "lineup_id", completionQueue, success, failure);
    if (!lineupId) return;
    DELETE("/lineups/" + *gameCode + "/" + *lineupId, nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::PRXEDeleteLineupWithID(const std::string& lineupId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(lineupId, "line-up id", completionQueue, success, failure)) return;
    DELETE("/lineups/g10/" + ZUNPathSegment(lineupId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::VMRTDeleteWithID(const std::string& buildId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(buildId, "build id", completionQueue, success, failure)) return;
    DELETE("/lineups/l10/" + ZUNPathSegment(buildId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::PRXESearchLineupWithIds(const Json& heroIds, const std::string& keyword, NSInteger start,
                                                      NSInteger span, Success success, Failure failure) {
    std::string query;
    if (heroIds.is_array()) {
        for (const auto& heroId : heroIds) {
            if (!query.empty()) query += '&';
            query += "hero_id=" + std::to_string(ZUNEndpointIntegerValue(heroId));
        }
    }
    GET("/lineups/g10/search/?" + query, Json{{"start", start}, {"span", span}, {"keyword", keyword}},
        std::move(success), std::move(failure));
}
