// Message boxes (my messages, system notifications, pushed posts), the push
// service's device token and user feedback.

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNPathSegment.h"
#include "Support/HTTP/HTTPRequestSerializer.h"

void ZUNHTTPInterfaceManager::myMessageWithStart(NSInteger start, NSInteger span,
                                                 const std::optional<std::string>& lastVersion, Success success,
                                                 Failure failure) {
    getMessageWithStart(start, span, lastVersion, std::move(success), std::move(failure), "/messages/mine/");
}

void ZUNHTTPInterfaceManager::systemNotificationWithStart(NSInteger start, NSInteger span,
                                                          const std::optional<std::string>& lastVersion,
                                                          Success success, Failure failure) {
    getMessageWithStart(start, span, lastVersion, std::move(success), std::move(failure), "/messages/notifications/");
}

void ZUNHTTPInterfaceManager::getMessageWithStart(NSInteger start, NSInteger span,
                                                  const std::optional<std::string>& lastVersion, Success success,
                                                  Failure failue, const std::string& baseString) {
    // A start of 0 sends no paging keys: the server's first page applies.
    std::string path = baseString;
    bool hasQuery = false;
    if (start >= 1 && span >= 1) {
        path += "?start=" + std::to_string(start) + "&span=" + std::to_string(span);
        hasQuery = true;
    }
    if (lastVersion) {
        path += (hasQuery ? "&last_version=" : "?last_version=") + HTTPPercentEscapedQueryString(*lastVersion);
    }
    GET(path, nullptr, std::move(success), std::move(failue));
}

void ZUNHTTPInterfaceManager::messagePushedWithStart(NSInteger start, NSInteger span, Success success,
                                                     Failure failure) {
    GET("/messages/pushed/?start=" + std::to_string(start) + "&span=" + std::to_string(span), nullptr,
        std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::deleteSystemNotificationWithId(const std::string& notificationId, Success success,
                                                             Failure failure) {
    // Without an id the request would address the whole box.
    if (ZUNEndpointRefuseEmpty(notificationId, "message id", completionQueue, success, failure)) return;
    DELETE("/messages/notifications/" + ZUNPathSegment(notificationId), nullptr, std::move(success),
           std::move(failure));
}

void ZUNHTTPInterfaceManager::deleteMyMessageWithId(const std::string& messageId, Success success, Failure failure) {
    // The boxes share one deletion path.
    deleteSystemNotificationWithId(messageId, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::updateBelfryToken(const std::string& token, NSUInteger atTime, Success success,
                                                Failure failure) {
    POST("/messages/belfry-token-update", Json{{"token", token}, {"time", atTime}}, std::move(success),
         std::move(failure));
}

void ZUNHTTPInterfaceManager::feedbackWithContent(const std::string& content, const std::optional<std::string>& email,
                                                  Success success, Failure failure) {
    Json body{{"content", content}};
    if (ZUNEndpointHasText(email)) body["email"] = *email;
    POST("/feedbacks/", body, std::move(success), std::move(failure));
}
