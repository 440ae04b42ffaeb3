// Comments, likes, bookmarks, reports and the moderators' tags of any object
// the server addresses by a target type and an id.

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNPathSegment.h"

namespace {

// "/<prefix>/<type>/<id>": the type goes first whatever the argument order.
std::string typedObjectPath(const char* prefix, const std::string& type, const std::string& objectId) {
    return std::string(prefix) + ZUNPathSegment(type) + "/" + ZUNPathSegment(objectId);
}

}  // namespace

void ZUNHTTPInterfaceManager::commentsWithId(const std::string& objectId, const std::string& type, NSRange range,
                                             const std::optional<std::string>& directCommentOf,
                                             const std::optional<std::string>& excludeDirectCommentOf,
                                             const std::optional<std::string>& sort,
                                             const std::optional<std::string>& tag, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(type, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    Json parameters = Json::object();
    // Only the location decides; the length goes out as it is.
    if (!ZUNEndpointIsNotFound(range.location)) {
        parameters["start"] = range.location;
        parameters["span"] = range.length;
    }
    if (ZUNEndpointHasText(directCommentOf)) parameters["direct_comment_of_user"] = *directCommentOf;
    if (ZUNEndpointHasText(excludeDirectCommentOf))
        parameters["without_direct_comment_of_user"] = *excludeDirectCommentOf;
    if (ZUNEndpointHasText(sort)) parameters["sort"] = *sort;
    if (ZUNEndpointHasText(tag)) parameters["tag"] = *tag;
    GET(typedObjectPath("/comments/", type, objectId), parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::hotCommentsWithId(const std::string& objectId, const std::string& type, NSRange range,
                                                const std::optional<std::string>& directCommentOf,
                                                const std::optional<std::string>& excludeDirectCommentOf,
                                                const std::optional<std::string>& tag, Success success,
                                                Failure failure) {
    commentsWithId(objectId, type, range, directCommentOf, excludeDirectCommentOf, std::string("hot"), tag,
                   std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::addCommentWithId(const std::string& objectId, const std::string& type,
                                               const std::string& comment, const std::optional<std::string>& tag,
                                               const std::optional<std::string>& parent,
                                               const std::vector<std::string>& images, Success success,
                                               Failure failure) {
    if (ZUNEndpointRefuseEmpty(type, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    Json body{{"content", comment}, {"parent_id", ZUNEndpointHasText(parent) ? *parent : std::string()}};
    if (ZUNEndpointHasText(tag)) body["tag"] = *tag;
    if (!images.empty()) body["images"] = images;
    POST(typedObjectPath("/comments/", type, objectId), body, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::deleteCommentWithObjectId(const std::string& objectId, const std::string& type,
                                                        const std::string& commentId, Success success,
                                                        Failure failure) {
    if (ZUNEndpointRefuseEmpty(type, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(commentId, "comment id", completionQueue, success, failure)) return;
    DELETE(typedObjectPath("/comments/", type, objectId) + "/items/" + ZUNPathSegment(commentId), nullptr,
           std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::acceptComment(const std::string& commentId, const std::string& targetType,
                                            const std::string& objectId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(targetType, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(commentId, "comment id", completionQueue, success, failure)) return;
    PUT(typedObjectPath("/comments/", targetType, objectId) + "/accept/" + ZUNPathSegment(commentId), nullptr,
        std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::queryLikeWithIdentify(const std::string& objectId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    GET("/likes/" + ZUNPathSegment(objectId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::queryLikeWithIdentify(const std::string& objectId, const std::string& type,
                                                    Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(type, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    GET(typedObjectPath("/likes/", type, objectId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::addLikesWithType(const std::string& type, const std::string& objectId, Success success,
                                               Failure failure) {
    if (ZUNEndpointRefuseEmpty(type, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    PUT(typedObjectPath("/likes/", type, objectId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::deleteLikesWithType(const std::string& type, const std::string& objectId, Success success,
                                                  Failure failure) {
    if (ZUNEndpointRefuseEmpty(type, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    DELETE(typedObjectPath("/likes/", type, objectId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::queryBookmarkWithIdentify(const std::string& objectId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    GET("/bookmarks/" + ZUNPathSegment(objectId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::addBookmarkWithType(const std::string& type, const std::string& objectId, Success success,
                                                  Failure failure) {
    if (ZUNEndpointRefuseEmpty(type, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    PUT(typedObjectPath("/bookmarks/", type, objectId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::deleteBookmarkWithType(const std::string& type, const std::string& objectId,
                                                     Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(type, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    DELETE(typedObjectPath("/bookmarks/", type, objectId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::mySpaceQueryMyBookmarksWithStart(NSInteger start, NSInteger span, Success succes,
                                                               Failure failure) {
    GET("/bookmarks/?start=" + std::to_string(start) + "&span=" + std::to_string(span), nullptr, std::move(succes),
        std::move(failure));
}

void ZUNHTTPInterfaceManager::complainWithID(const std::string& objectId, const std::string& type,
                                             const std::string& reason, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(type, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    POST(typedObjectPath("/reports/", type, objectId), Json{{"reason", reason}}, std::move(success),
         std::move(failure));
}

void ZUNHTTPInterfaceManager::tag(const std::string& tag, const std::string& targetType, const std::string& objectId,
                                  Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(tag, "tag", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(targetType, "target type", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(objectId, "object id", completionQueue, success, failure)) return;
    PUT("/tagging/" + ZUNPathSegment(tag) + "/" + typedObjectPath("", targetType, objectId), nullptr,
        std::move(success), std::move(failure));
}
