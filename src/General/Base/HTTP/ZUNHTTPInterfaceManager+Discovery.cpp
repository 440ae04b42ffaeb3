// Discovery feed, articles, albums, videos and activities.

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNPathSegment.h"

void ZUNHTTPInterfaceManager::discoveryWithRange(NSRange range, CachedSuccess success, Failure failure) {
    const auto start = ZUNEndpointIsNotFound(range.location) ? 0 : static_cast<NSInteger>(range.location);
    const auto span = ZUNEndpointIsNotFound(range.length) ? 0 : static_cast<NSInteger>(range.length);
    const std::string path =
        "/shortcut/discovery/index?start=" + std::to_string(start) + "&span=" + std::to_string(span);
    // Only the first page is shown at once from the permanent cache.
    Json parameters;
    if (start == 0) parameters[ZUNHTTPRequestNeedPermanentURLCacheKey] = true;
    GETWithPermanentCache(path, parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::specialAreaQueryArticlesWithQueryString(const std::string& queryString,
                                                                      const Json& params, Success success,
                                                                      Failure failure) {
    std::string path = "/articles/";
    if (!queryString.empty()) path += "?" + queryString;
    GET(path, params, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::galleryWithGameCode(const std::string& gameCode, NSInteger start, NSInteger span,
                                                  Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameCode, "game code", completionQueue, success, failure)) return;
    GET("/articles/games/" + ZUNPathSegment(gameCode) + "/albums/?start=" + std::to_string(start) +
            "&span=" + std::to_string(span),
        nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::getArticleWithId(const std::string& articleId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(articleId, "article id", completionQueue, success, failure)) return;
    GET("/articles/" + ZUNPathSegment(articleId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::articleVisited(const std::string& articleId) {
    if (articleId.empty()) return;
    POST("/articles/" + ZUNPathSegment(articleId) + "/view", nullptr, nullptr, nullptr);
}

void ZUNHTTPInterfaceManager::pkInfoOfArticle(const std::string& articleId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(articleId, "article id", completionQueue, success, failure)) return;
    GET("/articles/" + ZUNPathSegment(articleId) + "/pk-info", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::videoListWithGameCode(const std::optional<std::string>& gameCode, Success success,
                                                    Failure failure) {
    const std::string path = ZUNEndpointHasText(gameCode) ? "/shortcut/videos/games/" + ZUNPathSegment(*gameCode) + "/"
                                                          : std::string("/shortcut/videos/games/discovery/");
    GET(path, nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::moreVideoListWithGameCode(const std::optional<std::string>& gameCode,
                                                        const std::string& sort, NSInteger start, NSInteger span,
                                                        Success success, Failure failure) {
    const std::string path =
        ZUNEndpointHasText(gameCode) ? "/videos/games/" + ZUNPathSegment(*gameCode) + "/" : std::string("/videos/");
    GET(path, Json{{"sort", sort}, {"start", start}, {"span", span}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::videoDetailWithVideoId(const std::string& videoId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(videoId, "video id", completionQueue, success, failure)) return;
    GET("/shortcut/videos/" + ZUNPathSegment(videoId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::activitiesWithRange(NSRange range, Success success, Failure failure) {
    Json parameters;
    if (!ZUNEndpointIsNotFound(range.location) && !ZUNEndpointIsNotFound(range.length)) {
        parameters = Json{{"start", range.location}, {"span", range.length}};
    }
    GET("/activities/", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::activity(const std::string& activityId, const std::string& visitedFromLocation,
                                       Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(activityId, "activity id", completionQueue, success, failure)) return;
    POST("/activities/" + ZUNPathSegment(activityId) + "/view", Json{{"from", visitedFromLocation}}, std::move(success),
         std::move(failure));
}
