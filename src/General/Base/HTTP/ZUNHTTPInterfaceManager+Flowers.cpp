// Flowers, diamonds, gift packs and rankings.

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNPathSegment.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Support/HTTP/HTTPRequestOperation.h"

namespace {

// The message of a failed call handed to plain-value completions: never
// none, so a failure without a message cannot pass for a success.
std::string failureMessage(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& object) {
    return object && object->message() ? *object->message() : std::string();
}

// "start" and "span" from the range unless its location is NSNotFound.
void addRange(Json& parameters, NSRange range) {
    if (ZUNEndpointIsNotFound(range.location)) return;
    parameters["start"] = range.location;
    parameters["span"] = range.length;
}

// The HTTP status of the answer a failed call received; 0 without one.
long statusCodeOf(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& object) {
    if (!object || !object->operation()) return 0;
    auto response = object->operation()->response();
    return response ? response->statusCode() : 0;
}

}  // namespace

void ZUNHTTPInterfaceManager::sendFlowerToUser(const std::string& userId, ErrorMessageCompletion completion) {
    const auto done = shareOnce(std::move(completion));
    if (userId.empty()) {
        if (done) {
            dispatch_async(completionQueue ? completionQueue : dispatch_get_main_queue(),
                           [done] { done(std::string("user id is empty")); });
        }
        return;
    }
    PUT(
        "/flowers/types/flower/users/" + ZUNPathSegment(userId), nullptr,
        [done](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            if (done) done(std::nullopt);
        },
        [done](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& object) {
            if (done) done(failureMessage(object));
        });
}

void ZUNHTTPInterfaceManager::myFlowerCountWithCompletion(CountCompletion completion) {
    const auto done = shareOnce(std::move(completion));
    GET(
        "/flowers/mine", nullptr,
        [done](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
            Json count = object->objectForKey("flowers_count");
            if (done)
                done(zun_isValidNumberAsRemoteData(count) ? ZUNEndpointIntegerValue(count)
                                                          : static_cast<NSInteger>(NSNotFound));
        },
        [done](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (done) done(static_cast<NSInteger>(NSNotFound));
        });
}

void ZUNHTTPInterfaceManager::flowerReceivedCountWithCompletion(CountCompletion completion) {
    const auto done = shareOnce(std::move(completion));
    GET(
        "/flowers/received/types/flower/total", nullptr,
        [done](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
            Json total = object->objectForKey("total");
            if (done) done(zun_isValidNumberAsRemoteData(total) ? ZUNEndpointIntegerValue(total) : -1);
        },
        [done](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (done) done(-1);
        });
}

void ZUNHTTPInterfaceManager::flowerLoginRewardWithCompletion(LoginRewardCompletion completion) {
    const auto done = shareOnce(std::move(completion));
    POST(
        "/flowers/mine/login-reward", nullptr,
        [done](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
            if (!done) return;
            Json flowers = object->objectForKey("flowers_count");
            Json rewarded = object->objectForKey("rewarded_flowers_count");
            if (zun_isValidNumberAsRemoteData(flowers) && zun_isValidNumberAsRemoteData(rewarded)) {
                done(std::nullopt, ZUNEndpointIntegerValue(flowers), ZUNEndpointIntegerValue(rewarded));
            } else {
                done(std::string(), -1, -1);
            }
        },
        [done](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& object) {
            if (!done) return;
            // The server answered with another status: it may still say
            // how many flowers the user has. A refusal that does not say it
            // passes NSNotFound, so the stored count is kept.
            if (statusCodeOf(object) == 200) {
                auto valueOf = [&object](const char* key, NSInteger missing) {
                    Json value = object ? object->objectForKey(key) : Json();
                    return zun_isValidNumberAsRemoteData(value) ? ZUNEndpointIntegerValue(value) : missing;
                };
                done(failureMessage(object), valueOf("flowers_count", static_cast<NSInteger>(NSNotFound)),
                     valueOf("rewarded_flowers_count", 0));
            } else {
                done(failureMessage(object), -1, -1);
            }
        });
}

void ZUNHTTPInterfaceManager::flowerReceivedUnreadCount(const std::optional<std::string>& params, Success success,
                                                        Failure failure) {
    Json parameters;
    if (params) parameters["params"] = *params;
    GET("/flowers/received/types/flower/records/unread/count", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::flowerReceivedRanking(NSRange range, Success success, Failure failure) {
    Json parameters;
    addRange(parameters, range);
    GET("/flowers/received/types/flower/ranking", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::flowerReceivedRecords(NSRange range, Success success, Failure failure) {
    Json parameters;
    addRange(parameters, range);
    GET("/flowers/received/types/flower/records", parameters, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::flowerRewardedSuccess(Success success, Failure failure) {
    GET("/flowers/mine/types/flower/recent-records", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::flowerRankingWithCategory(const std::string& category, const Json& params, NSRange range,
                                                        Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(category, "category", completionQueue, success, failure)) return;
    Json parameters = params.is_object() ? params : Json::object();
    addRange(parameters, range);
    GET("/flowers/rankings/types/flower/categories/" + ZUNPathSegment(category), parameters, std::move(success),
        std::move(failure));
}

void ZUNHTTPInterfaceManager::getDiamondExchangeFlowerInfoSuccess(Success success, Failure failure) {
    GET("/flowers/purchase/types/flower", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::exchangeFlowerWithFlowerCount(NSInteger flowerCount, NSInteger price, Success success,
                                                            Failure failure) {
    POST("/flowers/purchase/types/flower", Json{{"flower_count", flowerCount}, {"price", price}}, std::move(success),
         std::move(failure));
}

void ZUNHTTPInterfaceManager::myDiamondsWithSuccess(Success success, Failure failure) {
    GET("/diamonds/mine", nullptr, std::move(success), std::move(failure));
}

void ZUNHTTPInterfaceManager::loginRewardDiamondWithSuccess(Success success, Failure failure) {
    POST("/diamonds/mine/login-reward", nullptr, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::mySpaceQueryGiftListWithStart(NSUInteger start,
                                                                                             NSUInteger span,
                                                                                             Success success,
                                                                                             Failure failure) {
    return GET("/gifts/mine/", Json{{"start", start}, {"span", span}}, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::rankListWithGameCode(
    const std::optional<std::string>& gameCode, const std::optional<std::string>& categories, const Json& params,
    Success success, Failure failure) {
    std::string path = "/rankings/games";
    if (gameCode) path += "/" + ZUNPathSegment(*gameCode);
    if (categories) path += "/categories/" + ZUNPathSegment(*categories);
    return GET(path, params, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::rankListWithGameCode(
    const std::optional<std::string>& gameCode, const std::optional<std::string>& categories,
    const std::optional<std::string>& subCategories, const Json& params, Success success, Failure failure) {
    std::string path = "/game-ranks";
    if (gameCode) path += "/" + ZUNPathSegment(*gameCode);
    if (categories) path += "/categories/" + ZUNPathSegment(*categories);
    if (subCategories) path += "/sub-categories/" + ZUNPathSegment(*subCategories);
    return GET(path, params, std::move(success), std::move(failure));
}
