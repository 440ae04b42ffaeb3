#include "SDKs/Belfry/BelfryHttpClient.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformURLPolicy.h"
#include "SDKs/Belfry/BelfryConfig.h"
#include "Support/HTTP/HTTPRequestSerializer.h"
#include "Support/HTTP/HTTPResponseSerializer.h"
#include "Support/HTTP/NetworkActivityIndicatorManager.h"

namespace {

constexpr const char* belfryReservedCharacters = ":/?&=;+!@#$()',*";
constexpr const char* belfryFormContentType = "application/x-www-form-urlencoded; charset=utf-8";

std::optional<NSURL> belfryBaseURL(const std::string& serverURL) {
    if (!PlatformIsHTTPSOrLoopbackURL(serverURL)) return std::nullopt;
    std::string base = serverURL;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return NSURL::URLWithString(base + "/sdk/v1/");
}

std::string belfryLowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The integer a "code" holds: a number, or a text that is a whole decimal
// integer with nothing around it (" 0" is no code, not a success).
std::optional<long> belfryCode(const Json& value) {
    static_assert(sizeof(long) == sizeof(std::int64_t));
    // A number (not a boolean) that fits, its fraction dropped.
    if (value.is_number()) return JsonNumber::integer(value);
    if (value.is_string()) {
        const auto code = PlatformNumberText::integerFromText(value.get<std::string>());
        if (!code) return std::nullopt;
        return static_cast<long>(*code);
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<BelfryHttpClient> BelfryHttpClient::sharedClient() {
    static const std::shared_ptr<BelfryHttpClient> client =
        std::make_shared<BelfryHttpClient>(BelfryConfig::configuredServerURL());
    return client;
}

BelfryHttpClient::BelfryHttpClient(const std::string& serverURL)
    : HTTPRequestOperationManager(belfryBaseURL(serverURL)) {
    usable_ = baseURL().has_value();
    setResponseSerializer(HTTPResponseSerializer::serializer());
    NetworkActivityIndicatorManager::sharedManager()->setEnabled(true);
}

std::string BelfryHttpClient::formEncode(const Parameters& parameters) {
    Parameters sorted = parameters;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return belfryLowercase(a.first) < belfryLowercase(b.first); });
    std::string form;
    for (const auto& [name, value] : sorted) {
        if (!form.empty()) form += "&";
        form += CFURLCreateStringByAddingPercentEscapes(name, "[].", belfryReservedCharacters) + "=" +
                CFURLCreateStringByAddingPercentEscapes(value, "", belfryReservedCharacters);
    }
    return form;
}

void BelfryHttpClient::handleJSONResponse(const Json& object, const Success& success, const Failure& failure) {
    if (!object.is_object()) return failure(1004);
    const auto found = object.find("code");
    if (found == object.end()) return failure(9);
    const auto code = belfryCode(*found);
    if (!code) return failure(9);
    if (*code != 0) return failure(*code);
    success();
}

void BelfryHttpClient::handleResponse(const std::shared_ptr<NSURLResponse>& response, const Success& success,
                                      const Failure& failure) {
    const auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
    if (!http) return failure(9);
    if (http->statusCode() == 200) return success();
    failure(http->statusCode());
}

void BelfryHttpClient::postRequestWithPath(const std::string& path, const Parameters& parameters,
                                           const std::map<std::string, std::string>& header, Success success,
                                           Failure failure) {
    send("POST", path, "", header, std::string(belfryFormContentType), formEncode(parameters), std::move(success),
         std::move(failure));
}

void BelfryHttpClient::deleteRequestWithPath(const std::string& path, const Parameters& parameters,
                                             const std::map<std::string, std::string>& header, const std::string& body,
                                             Success success, Failure failure) {
    send("DELETE", path, formEncode(parameters), header, std::nullopt, body, std::move(success), std::move(failure));
}

void BelfryHttpClient::send(const std::string& method, const std::string& path, const std::string& query,
                            const std::map<std::string, std::string>& header, std::optional<std::string> contentType,
                            std::string body, Success success, Failure failure) {
    auto fail = [failure](long code) {
        if (failure) failure(code);
    };
    auto succeed = [success] {
        if (success) success();
    };
    const auto queue = completionQueue() ? completionQueue() : dispatch_get_main_queue();
    std::optional<NSURL> url;
    if (usable_) url = NSURL::URLWithString(path + (query.empty() ? "" : "?" + query), *baseURL());
    if (!url) {
        // Reported like a request that got no answer, on the main queue.
        dispatch_async(queue, [fail] { fail(1000); });
        return;
    }
    auto request = requestSerializer()->requestWithMethod(method, url->absoluteString(), nullptr);
    if (!request) {
        dispatch_async(queue, [fail] { fail(1000); });
        return;
    }
    request->setCachePolicy(NSURLRequestReloadIgnoringLocalCacheData);
    for (const auto& [name, value] : header) request->setValue(value, name);
    if (contentType) request->setValue(*contentType, "Content-Type");
    request->setHTTPBody(NSData(body.begin(), body.end()));
    auto operation = HTTPRequestOperationWithRequest(
        *request,
        [fail, succeed](const std::shared_ptr<HTTPRequestOperation>&, const Json& responseObject) {
            const auto bytes = NSDataFromResponseObject(responseObject).value_or(NSData{});
            handleJSONResponse(NSJSONSerialization::JSONObjectWithData(bytes).value_or(nullptr), succeed, fail);
        },
        [fail, succeed](const std::shared_ptr<HTTPRequestOperation>& operation, const NSErrorPtr&) {
            const auto response = operation ? operation->response() : nullptr;
            if (!response) return fail(1000);
            handleResponse(response, succeed, fail);
        });
    operationQueue()->addOperation(operation);
}
