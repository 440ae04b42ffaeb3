#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboHTTPClient.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "Support/HTTP/HTTPRequestSerializer.h"
#include "Support/HTTP/HTTPResponseSerializer.h"

namespace {

std::string weiboClientParameterNames(const Json& parameters) {
    std::string names;
    if (parameters.is_object())
        for (const auto& [name, value] : parameters.items()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

}  // namespace

std::shared_ptr<CorvaneCoinrailWeiboHTTPClient> CorvaneCoinrailWeiboHTTPClient::sharedClient() {
    static std::mutex mutex;
    static std::shared_ptr<CorvaneCoinrailWeiboHTTPClient> shared;
    std::lock_guard lock(mutex);
    if (!shared) {
        std::string root = CorvaneCoinrailDeployment::current().weiboAPIBaseURL;
        if (!root.empty() && root.back() != '/') root += '/';
        std::optional<NSURL> base;
        if (!root.empty() && CorvaneCoinrailDeployment::isAllowedURL(root)) base = NSURL::URLWithString(root);
        shared = std::make_shared<CorvaneCoinrailWeiboHTTPClient>(base);
    }
    return shared;
}

CorvaneCoinrailWeiboHTTPClient::CorvaneCoinrailWeiboHTTPClient(std::optional<NSURL> baseURL)
    : HTTPRequestOperationManager(std::move(baseURL)) {
    setResponseSerializer(HTTPResponseSerializer::serializer());
}

void CorvaneCoinrailWeiboHTTPClient::getRequest(const std::string& path, const Json& parameters, WeiboSuccess success,
                                                WeiboFailure failure) {
    send("GET", path, parameters, std::move(success), std::move(failure));
}

void CorvaneCoinrailWeiboHTTPClient::postRequest(const std::string& path, const Json& parameters, WeiboSuccess success,
                                                 WeiboFailure failure) {
    send("POST", path, parameters, std::move(success), std::move(failure));
}

void CorvaneCoinrailWeiboHTTPClient::send(const std::string& method, const std::string& path, const Json& parameters,
                                          WeiboSuccess success, WeiboFailure failure) {
    if (!baseURL()) {
        CorvaneCoinrailLog::debug("Weibo API not configured");
        dispatch_async(dispatch_get_main_queue(), [failure] {
            if (failure) failure("networking error", 0);
        });
        return;
    }
    CorvaneCoinrailLog::debug(method + " request, path:" + path +
                              " \n parameters:" + weiboClientParameterNames(parameters));
    auto onSuccess = [success](const std::shared_ptr<HTTPRequestOperation>& operation, const Json& object) {
        if (success) success(operation, NSDataFromResponseObject(object).value_or(NSData()));
    };
    auto onFailure = [failure, method](const std::shared_ptr<HTTPRequestOperation>& operation,
                                       const NSErrorPtr& error) {
        const auto response = operation ? operation->response() : nullptr;
        const auto failing = HTTPErrorFailingResponse(error);
        const long status = response ? response->statusCode() : failing ? failing->statusCode() : 0;
        CorvaneCoinrailLog::debug(
            method + " request Error: " + (error ? error->domain() + " " + std::to_string(error->code()) : "") +
            ", status " + std::to_string(status));
        if (!failure) return;
        if (response || failing)
            failure("weibo error", 1);
        else
            failure("networking error", 0);
    };
    const Json params = parameters.is_object() ? parameters : Json::object();
    if (method == "GET")
        GET(path, params, std::move(onSuccess), std::move(onFailure));
    else
        POST(path, params, std::move(onSuccess), std::move(onFailure));
}
