// Game forums and the expert question-and-answer areas.

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNPathSegment.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"

void ZUNHTTPInterfaceManager::gameForumListWithLastGameId(const std::optional<std::string>& lastGameId, NSInteger start,
                                                          NSInteger span, CachedSuccess success, Failure failure) {
    Json parameters{{"start", start}, {"span", span}, {ZUNHTTPRequestNeedPermanentURLCacheKey, true}};
    if (ZUNEndpointHasText(lastGameId)) parameters["game_id"] = *lastGameId;
    GETWithPermanentCache("/forums/", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::gameForumWithGameId(const std::string& gameId, NSRange range,
                                                  const std::optional<std::string>& tag, Success success,
                                                  Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameId, "game id", completionQueue, success, failure)) return;
    // "tag" is always sent; each paging key is tested by itself.
    Json parameters{{"tag", ZUNEndpointHasText(tag) ? *tag : std::string()}};
    if (!ZUNEndpointIsNotFound(range.location)) parameters["start"] = range.location;
    if (!ZUNEndpointIsNotFound(range.length)) parameters["span"] = range.length;
    GET("/forums/games/" + ZUNPathSegment(gameId) + "/threads/", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::gameForumPostWithGameId(const std::string& gameId,
                                                      const std::optional<std::string>& title,
                                                      const std::optional<std::string>& content, const Json& images,
                                                      const Json& fp_auth, NSInteger rewardFlowerCount, Success success,
                                                      Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameId, "game id", completionQueue, success, failure)) return;
    Json body = Json::object();
    if (ZUNEndpointHasText(title)) body["title"] = *title;
    if (ZUNEndpointHasText(content)) body["content"] = *content;
    if (zun_isValidArrayAsRemoteData(images)) body["images"] = images;
    if (zun_isValidArrayAsRemoteData(fp_auth)) body["fp_auth"] = fp_auth;
    body["reward_flower_count"] = rewardFlowerCount;
    POST("/forums/games/" + ZUNPathSegment(gameId) + "/threads/", body, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::gameForumMyPostWithRange(NSRange range, Success success, Failure failure) {
    Json parameters;
    if (!ZUNEndpointIsNotFound(range.location)) parameters["start"] = range.location;
    if (!ZUNEndpointIsNotFound(range.length)) parameters["span"] = range.length;
    GET("/forums/mine/threads/", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::gameForumDeletePostWithId(const std::string& threadId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(threadId, "thread id", completionQueue, success, failure)) return;
    DELETE("/forums/mine/threads/" + ZUNPathSegment(threadId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::gameForumPostDetailWithPostId(const std::string& threadId, CachedSuccess success,
                                                            Failure failure) {
    if (ZUNEndpointRefuseEmpty(threadId, "thread id", completionQueue, success, failure)) return;
    GETWithPermanentCache("/forums/threads/" + ZUNPathSegment(threadId),
                          Json{{ZUNHTTPRequestNeedPermanentURLCacheKey, true}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::expertHelpEntryListWithGameId(const std::optional<std::string>& gameId, NSInteger start,
                                                            NSInteger span, Success success, Failure failure) {
    const std::string path = ZUNEndpointHasText(gameId) ? "/expert-help/games/" + ZUNPathSegment(*gameId) + "/"
                                                        : std::string("/expert-help/");
    Json parameters;
    if (!ZUNEndpointIsNotFound(start) && !ZUNEndpointIsNotFound(span)) {
        parameters = Json{{"start", start}, {"span", span}};
    }
    GET(path, parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::getExpertHelpWithHelpId(const std::string& helpId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(helpId, "area id", completionQueue, success, failure)) return;
    GET("/expert-help/" + ZUNPathSegment(helpId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::getJoinWithHelpId(const std::string& helpId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(helpId, "area id", completionQueue, success, failure)) return;
    GET("/expert-help/" + ZUNPathSegment(helpId) + "/users/abstract", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::getQuestionsWithHelpId(const std::string& helpId, NSInteger start, NSInteger span,
                                                     Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(helpId, "area id", completionQueue, success, failure)) return;
    GET("/expert-help/" + ZUNPathSegment(helpId) + "/questions/", Json{{"start", start}, {"span", span}},
        std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::expertHelpQuestionWithHelpId(const std::string& helpId, const std::string& questionId,
                                                           Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(helpId, "area id", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(questionId, "question id", completionQueue, success, failure)) return;
    GET("/expert-help/" + ZUNPathSegment(helpId) + "/questions/" + ZUNPathSegment(questionId), nullptr,
        std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::addExpertHelpQuestionWithHelpId(const std::string& helpId,
                                                              const std::optional<std::string>& content,
                                                              const std::vector<std::string>& images, Success success,
                                                              Failure failure) {
    if (ZUNEndpointRefuseEmpty(helpId, "area id", completionQueue, success, failure)) return;
    Json body = Json::object();
    if (ZUNEndpointHasText(content)) body["content"] = *content;
    if (!images.empty()) body["images"] = images;
    POST("/expert-help/" + ZUNPathSegment(helpId) + "/questions/", body, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::deleteExpertHelpQuestionWithHelpId(const std::string& helpId,
                                                                 const std::string& questionId, Success success,
                                                                 Failure failure) {
    if (ZUNEndpointRefuseEmpty(helpId, "area id", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(questionId, "question id", completionQueue, success, failure)) return;
    DELETE("/expert-help/" + ZUNPathSegment(helpId) + "/questions/" + ZUNPathSegment(questionId), nullptr,
           std::move(success), std::move(failure));
}
