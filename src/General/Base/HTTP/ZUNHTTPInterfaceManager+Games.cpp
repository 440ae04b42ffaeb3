// Games, zones, the static-files package and upload tokens.

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"
#include "General/Base/HTTP/ZUNPathSegment.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Support/HTTP/HTTPRequestSerializer.h"
#include "Support/HTTP/HTTPResponseSerializer.h"

namespace {

// The status with which the server answers a files-info request for the
// version that is installed already.
constexpr const char* kStaticResourcesNotModified = "static resources not modified";
// Longer file lists are not sent: the whole package is asked for instead.
constexpr NSUInteger kMaxPackageFileListLength = 4500;

}  // namespace

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::gamesWithSuccess(Success success, Failure failure) {
    return GET("/games/", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::game(const std::string& gameId, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameId, "game id", completionQueue, success, failure)) return;
    // No slash between the prefix and the id.
    GET("/shortcut/games/" + ZUNPathSegment(gameId), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::myGamesWithSuccess(Success success, Failure failure) {
    GET("/games/mine", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::gameRolesWithGameCode(const std::string& gameCode, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameCode, "game code", completionQueue, success, failure)) return;
    GET("/games/" + ZUNPathSegment(gameCode) + "/roles/", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::recentPlayingGamesWithSuccess(Success success, Failure failure) {
    GET("/zones/games/played/recent/", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::addSpecialAreaWithGame(const std::string& gameCode, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameCode, "game code", completionQueue, success, failure)) return;
    PUT("/zones/" + ZUNPathSegment(gameCode), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::addSpecialAreaWithGameArray(const Json& gameCodes, Success success, Failure failure) {
    POST("/zones/", Json{{"game_code", gameCodes}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::deleteSpecialAreaWithGame(const std::string& gameCode, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameCode, "game code", completionQueue, success, failure)) return;
    DELETE("/zones/" + ZUNPathSegment(gameCode), nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::specialAreaGetZoneListWithGameCodes(const std::vector<std::string>& gameCodes,
                                                                  bool ignoreCache, CachedSuccess success,
                                                                  Failure failure) {
    std::string path = "/zones/";
    if (!gameCodes.empty()) {
        std::string query;
        for (const auto& code : gameCodes) {
            if (!query.empty()) query += '&';
            query += "game_code=" + HTTPPercentEscapedQueryString(code);
        }
        path += "?" + query;
    }
    Json parameters{{ZUNHTTPRequestIgnoreCacheParameterKey, ignoreCache},
                    {ZUNHTTPRequestNeedPermanentURLCacheKey, true}};
    GETWithPermanentCache(path, parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::newZoneWithGameId(const std::string& gameCode,
                                                const std::optional<std::string>& lastVersion, Success success,
                                                Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameCode, "game code", completionQueue, success, failure)) return;
    Json parameters;
    if (ZUNEndpointHasText(lastVersion)) parameters["activity_last_version"] = *lastVersion;
    GET("/zones/v2/" + ZUNPathSegment(gameCode), parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::specialAreaQueryRoleArticlesWithGameCode(const std::string& gameCode,
                                                                       const std::optional<std::string>& roleID,
                                                                       Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameCode, "game code", completionQueue, success, failure)) return;
    std::string path = "/zones/" + ZUNPathSegment(gameCode);
    if (ZUNEndpointHasText(roleID)) path += "/roles/" + ZUNPathSegment(*roleID);
    path += "/articles/";
    GET(path, Json{{"start", 0}, {"span", 30}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::articleWithGameCode(const std::string& gameCode, const std::string& tab, NSInteger start,
                                                  NSInteger span, Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameCode, "game code", completionQueue, success, failure)) return;
    if (ZUNEndpointRefuseEmpty(tab, "tab", completionQueue, success, failure)) return;
    GET("/zones/" + ZUNPathSegment(gameCode) + "/articles/" + ZUNPathSegment(tab) + "/",
        Json{{"start", start}, {"span", span}}, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::getFilePickerTokenForType(const std::string& type, TokenSuccess success,
                                                        Failure failure) {
    if (ZUNEndpointRefuseEmpty(type, "file type", completionQueue, success, failure)) return;
    const OnceOutcome<TokenSuccess::Signature, Failure::Signature> outcome(std::move(success), std::move(failure));
    auto onSuccess = [outcome](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
        Json token = object->objectForKey("token");
        if (zun_isValidStringAsRemoteData(token)) {
            outcome.succeed(token.get<std::string>());
        } else {
            outcome.fail(nullptr);
        }
    };
    GETNotStored("/filepicker/gen-token/type/" + ZUNPathSegment(type), nullptr, std::move(onSuccess),
                 outcome.failureBlock());
}

void ZUNHTTPInterfaceManager::getFilePickerImageTokenWithSuccess(TokenSuccess success, Failure failure) {
    getFilePickerTokenForType("image", std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::staticFilesInfoWithCurrentVersion(const std::string& currentVersion, Success success,
                                                                NotModifyBlock notModify, Failure failure) {
    // Exactly one of the three runs: an answer, or a refusal that is either
    // "not modified" or a failure. Each side drops what it does not run.
    const auto answered = shareOnce(std::move(success));
    const OnceOutcome<NotModifyBlock::Signature, Failure::Signature> refused(std::move(notModify), std::move(failure));
    auto onSuccess = [answered, refused](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
        refused.cancel();
        if (answered) answered(object);
    };
    auto onFailure = [answered, refused](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& object) {
        answered.cancel();
        if (object && object->status() == kStaticResourcesNotModified) {
            refused.succeed();
        } else {
            refused.fail(object);
        }
    };
    GET("/static-resources/", Json{{"cur_version", currentVersion}}, std::move(onSuccess), std::move(onFailure));
}

void ZUNHTTPInterfaceManager::staticFilesPackageWithVersion(const std::string& version,
                                                            const std::vector<std::string>& files,
                                                            const std::string& storePackageAtPath,
                                                            PackageSuccess success, Failure failure) {
    // The changed files as compact JSON text; none (the whole package) for
    // an empty list or a text too long for the query.
    std::string fileList;
    if (!files.empty()) {
        auto text = stringWithJSONObject(Json(files));
        if (text && utf16Length(*text) <= kMaxPackageFileListLength) fileList = std::move(*text);
    }
    const Json parameters{{"files", version + "," + fileList}};

    auto manager = requestOperationManager();
    NSErrorPtr error;
    std::optional<NSURLRequest> request;
    if (auto url = manager->URLForPath("/static-resources/package")) {
        request = manager->requestSerializer()->requestWithMethod("GET", url->absoluteString(), parameters, &error);
    }
    if (!request) {
        if (!error) {
            ZUNEndpointReportInvalidArgument(completionQueue, success, failure, "the package URL cannot be made");
            return;
        }
        success.cancel();
        if (!failure) return;
        auto object = ZUNHTTPInterfaceFailureResponseObject::responseObjectWithOperation(nullptr, error);
        dispatch_async(completionQueue ? completionQueue : dispatch_get_main_queue(),
                       [failure = shareOnce(std::move(failure)), object] { failure(object); });
        return;
    }
    const OnceOutcome<PackageSuccess::Signature, Failure::Signature> outcome(std::move(success), std::move(failure));
    auto operation = manager->HTTPRequestOperationWithRequest(
        *request, [outcome](const std::shared_ptr<HTTPRequestOperation>&, const Json&) { outcome.succeed(); },
        [outcome](const std::shared_ptr<HTTPRequestOperation>& operation, const NSErrorPtr& error) {
            outcome.fail(ZUNHTTPInterfaceFailureResponseObject::responseObjectWithOperation(operation, error));
        });
    // The body is a package, never an envelope: accept any type of content.
    operation->setResponseSerializer(HTTPResponseSerializer::serializer());
    operation->setOutputFilePath(storePackageAtPath);
    manager->enqueueOperation(operation);
}
