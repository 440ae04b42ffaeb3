#include "SDKs/CorvaneTallyline/CorvaneTallylineHTTPClient.h"

#include <nlohmann/json.hpp>

#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformURLPolicy.h"
#include "Platform/UIKit/UIApplication.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineConfig.h"

std::shared_ptr<CorvaneTallylineHTTPClient> CorvaneTallylineHTTPClient::sharedClientInEnvironment(
    const std::string& /*environment*/) {
    static const std::shared_ptr<CorvaneTallylineHTTPClient> client = std::make_shared<CorvaneTallylineHTTPClient>();
    return client;
}

bool CorvaneTallylineHTTPClient::isAllowedServerURL(const std::string& url) {
    return PlatformIsHTTPSOrLoopbackURL(url);
}

std::string CorvaneTallylineHTTPClient::parseErrorResponse(bool answered, const std::optional<NSData>& body,
                                                           long* code) {
    const auto config = CorvaneTallylineConfig::sharedInstance();
    if (code) *code = 0;
    if (!answered) return config->networkErrorString();
    if (body) {
        const Json parsed = NSJSONSerialization::JSONObjectWithData(*body).value_or(nullptr);
        if (parsed.is_object() && parsed.contains("reason") && parsed.contains("code")) {
            const Json& reason = parsed["reason"];
            const Json& number = parsed["code"];
            if (code && number.is_number()) *code = JsonNumber::integerValue(number);
            if (reason.is_string()) return reason.get<std::string>();
            return reason.dump();
        }
    }
    return config->serverErrorString();
}

void CorvaneTallylineHTTPClient::postRequest(const std::string& path, const Json& parameters, Success success,
                                             Failure failure) {
    send("POST", path, parameters, std::move(success), std::move(failure));
}

void CorvaneTallylineHTTPClient::getRequest(const std::string& path, const Json& parameters, Success success,
                                            Failure failure) {
    send("GET", path, parameters, std::move(success), std::move(failure));
}

void CorvaneTallylineHTTPClient::send(const std::string& method, const std::string& path, const Json& parameters,
                                      Success success, Failure failure) {
    const auto config = CorvaneTallylineConfig::sharedInstance();
    std::string base = config->serverBaseURL();
    const auto fail = [failure, config] {
        dispatch_async(dispatch_get_main_queue(), [failure, config] {
            if (failure) failure(config->networkErrorString(), -1);
        });
    };
    if (!isAllowedServerURL(base)) {
        fail();
        return;
    }
    if (!base.empty() && base.back() == '/') base.pop_back();
    std::string target = base + (path.empty() || path.front() != '/' ? "/" : "") + path;
    const Json body = parameters.is_object() ? parameters : Json::object();
    if (method == "GET" && !body.empty()) {
        std::string query;
        for (const auto& [key, value] : body.items()) {
            if (!query.empty()) query += '&';
            query += key + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
        }
        target += "?" + query;
    }
    const auto url = NSURL::URLWithString(target);
    if (!url) {
        fail();
        return;
    }
    NSURLRequest request(*url, NSURLRequestReloadIgnoringLocalCacheData);
    request.setHTTPMethod(method);
    if (method != "GET") {
        request.setValue(std::string("application/json; charset=utf-8"), "Content-Type");
        request.setHTTPBody(dataFromString(body.dump(-1, ' ', false, Json::error_handler_t::replace)));
    }
    auto self = this->self<CorvaneTallylineHTTPClient>();
    if (running_++ == 0) UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(true);
    NSURLConnection::sendAsynchronousRequest(
        request, NSOperationQueue::mainQueue(),
        [self, success, failure](std::shared_ptr<NSURLResponse> response, std::optional<NSData> data,
                                 NSErrorPtr error) {
            if (--self->running_ == 0) UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(false);
            const auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            if (!error && http && http->statusCode() >= 200 && http->statusCode() < 300) {
                if (success) success(data.value_or(NSData()));
                return;
            }
            long code = 0;
            const std::string message = parseErrorResponse(http != nullptr, data, &code);
            if (failure) failure(message, code);
        });
}
