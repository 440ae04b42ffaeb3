#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailHTTPClient.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "Support/HTTP/HTTPRequestSerializer.h"
#include "Support/HTTP/HTTPResponseSerializer.h"

namespace {

std::string httpClientParameterNames(const Json& parameters) {
    std::string names;
    if (parameters.is_object())
        for (const auto& [name, value] : parameters.items()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

void httpClientPrepare(HTTPRequestOperationManager& manager) {
    manager.setResponseSerializer(HTTPResponseSerializer::serializer());
    manager.requestSerializer()->setCachePolicy(NSURLRequestReloadIgnoringLocalCacheData);
}

std::optional<NSURL> httpClientBase(const std::string& root) {
    if (root.empty() || !CorvaneCoinrailDeployment::isAllowedURL(root)) return std::nullopt;
    return NSURL::URLWithString(root);
}

}  // namespace

std::shared_ptr<CorvaneCoinrailHTTPClient> CorvaneCoinrailHTTPClient::sharedClientInEnvironment(
    const std::string& environment) {
    static std::mutex mutex;
    static std::shared_ptr<CorvaneCoinrailHTTPClient> shared;
    std::lock_guard lock(mutex);
    if (shared) return shared;
    const auto path = CorvaneCoinrail_serverPathForEnv(environment);
    if (!path) {
        CorvaneCoinrailLog::always("Invalid Environment parameter: " + environment +
                                   " (expected Production, Sandbox or Test)");
        return std::make_shared<CorvaneCoinrailHTTPClient>(std::nullopt,
                                                           "Invalid Environment parameter: " + environment);
    }
    const std::string host = CorvaneCoinrailConfig::sharedInstance()->serverHost;
    const auto base = httpClientBase(host.empty() ? host : host + "/" + *path + "/");
    if (!base) return std::make_shared<CorvaneCoinrailHTTPClient>(std::nullopt, kNotConfiguredRefusal);
    shared = std::make_shared<CorvaneCoinrailHTTPClient>(base, std::string());
    return shared;
}

CorvaneCoinrailHTTPClient::CorvaneCoinrailHTTPClient(std::optional<NSURL> baseURL, std::string refusal)
    : HTTPRequestOperationManager(std::move(baseURL)), refusal_(std::move(refusal)) {
    httpClientPrepare(*this);
    auto serializer = requestSerializer();
    serializer->setValue(
        CorvaneCoinrailUtils::customUserAgentString(serializer->valueForHTTPHeaderField("User-Agent").value_or("")),
        "User-Agent");
    serializer->setValue(CorvaneCoinrailUtils::acceptLanguageHeader(), "Accept-Language");
}

std::optional<NSURLRequest> CorvaneCoinrailHTTPClient::requestWithMethod(const std::string& method,
                                                                         const std::string& path,
                                                                         const Json& parameters, NSErrorPtr* error) {
    auto request = HTTPRequestOperationManager::requestWithMethod(method, path, parameters, error);
    if (request) request->setCachePolicy(NSURLRequestReloadIgnoringLocalCacheData);
    return request;
}

std::string CorvaneCoinrailHTTPClient::parseErrorResponse(const std::shared_ptr<HTTPRequestOperation>& operation,
                                                          const NSErrorPtr& error, long* code) {
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    long parsedCode = 0;
    std::string message = config->networkErrorString;
    const auto response = operation ? operation->response() : nullptr;
    if (response || HTTPErrorFailingResponse(error)) {
        std::optional<NSData> body = HTTPErrorFailingResponseData(error);
        if (!body && operation) body = operation->responseData();
        const Json parsed = CorvaneCoinrail_JSONObjectWithData(body);
        if (parsed.is_object() && parsed.contains("reason") && parsed.contains("code")) {
            message = CorvaneCoinrail_text(parsed, "reason").value_or(config->serverErrorString);
            parsedCode = static_cast<long>(CorvaneCoinrail_integer(parsed, "code"));
        } else {
            message = config->serverErrorString;
        }
    }
    if (code) *code = parsedCode;
    return message;
}

void CorvaneCoinrailHTTPClient::getRequest(const std::string& path, const Json& parameters, SDKSuccess success,
                                           SDKFailure failure) {
    send("GET", path, parameters, std::move(success), std::move(failure));
}

void CorvaneCoinrailHTTPClient::postRequest(const std::string& path, const Json& parameters, SDKSuccess success,
                                            SDKFailure failure) {
    send("POST", path, parameters, std::move(success), std::move(failure));
}

void CorvaneCoinrailHTTPClient::send(const std::string& method, const std::string& path, const Json& parameters,
                                     SDKSuccess success, SDKFailure failure) {
    if (!refusal_.empty()) {
        // Why is for the log; the player reads the SDK's own text for a server
        // it cannot use.
        CorvaneCoinrailLog::always(method + " " + path + " not sent: " + refusal_);
        dispatch_async(dispatch_get_main_queue(),
                       [failure, message = CorvaneCoinrailConfig::sharedInstance()->serverErrorString] {
                           if (failure) failure(message, 0);
                       });
        return;
    }
    Json params = parameters.is_object() ? parameters : Json::object();
    params["cv"] = CorvaneCoinrailUtils::kSDKVersion;
    CorvaneCoinrailLog::debug(method + " request, path:" + path + " \n parameters:" + httpClientParameterNames(params));
    auto onSuccess = [success](const std::shared_ptr<HTTPRequestOperation>& operation, const Json& object) {
        if (success) success(operation, NSDataFromResponseObject(object).value_or(NSData()));
    };
    auto onFailure = [failure, method](const std::shared_ptr<HTTPRequestOperation>& operation,
                                       const NSErrorPtr& error) {
        const int status = operation && operation->response() ? operation->response()->statusCode() : 0;
        // The error's description may hold the URL, whose query can carry a token.
        CorvaneCoinrailLog::debug(
            method + " request Error: " + (error ? error->domain() + " " + std::to_string(error->code()) : "") +
            ", status " + std::to_string(status));
        long code = 0;
        const std::string message = parseErrorResponse(operation, error, &code);
        if (failure) failure(message, code);
    };
    if (method == "GET")
        GET(path, params, std::move(onSuccess), std::move(onFailure));
    else
        POST(path, params, std::move(onSuccess), std::move(onFailure));
}

std::shared_ptr<CorvaneCoinrailPassmereHTTPClient> CorvaneCoinrailPassmereHTTPClient::sharedClient() {
    static std::mutex mutex;
    static std::shared_ptr<CorvaneCoinrailPassmereHTTPClient> shared;
    std::lock_guard lock(mutex);
    if (!shared) {
        std::string root = CorvaneCoinrailDeployment::current().passmereBaseURL;
        if (!root.empty() && root.back() != '/') root += '/';
        shared = std::make_shared<CorvaneCoinrailPassmereHTTPClient>(httpClientBase(root));
    }
    return shared;
}

CorvaneCoinrailPassmereHTTPClient::CorvaneCoinrailPassmereHTTPClient(std::optional<NSURL> baseURL)
    : HTTPRequestOperationManager(std::move(baseURL)) {
    httpClientPrepare(*this);
}

std::optional<NSURLRequest> CorvaneCoinrailPassmereHTTPClient::requestWithMethod(const std::string& method,
                                                                                 const std::string& path,
                                                                                 const Json& parameters,
                                                                                 NSErrorPtr* error) {
    auto request = HTTPRequestOperationManager::requestWithMethod(method, path, parameters, error);
    if (request) request->setCachePolicy(NSURLRequestReloadIgnoringLocalCacheData);
    return request;
}

void CorvaneCoinrailPassmereHTTPClient::getRequest(const std::string& path, const Json& parameters,
                                                   PassmereSuccess success, PassmereFailure failure) {
    send("GET", path, parameters, std::move(success), std::move(failure));
}

void CorvaneCoinrailPassmereHTTPClient::postRequest(const std::string& path, const Json& parameters,
                                                    PassmereSuccess success, PassmereFailure failure) {
    send("POST", path, parameters, std::move(success), std::move(failure));
}

void CorvaneCoinrailPassmereHTTPClient::send(const std::string& method, const std::string& path, const Json& parameters,
                                             PassmereSuccess success, PassmereFailure failure) {
    if (!baseURL()) {
        dispatch_async(dispatch_get_main_queue(), [failure] {
            if (failure) failure(0, "account server not configured");
        });
        return;
    }
    // Account-server paths start with "/": they are relative to the root's path.
    const std::string relative = !path.empty() && path.front() == '/' ? path.substr(1) : path;
    CorvaneCoinrailLog::debug(method + " request, path:" + path +
                              " \n parameters:" + httpClientParameterNames(parameters));
    auto onSuccess = [success](const std::shared_ptr<HTTPRequestOperation>& operation, const Json& object) {
        if (success) success(operation, NSDataFromResponseObject(object).value_or(NSData()));
    };
    auto onFailure = [failure](const std::shared_ptr<HTTPRequestOperation>& operation, const NSErrorPtr& error) {
        const auto config = CorvaneCoinrailConfig::sharedInstance();
        auto response = operation ? operation->response() : nullptr;
        const auto failing = HTTPErrorFailingResponse(error);
        const long status = response ? response->statusCode() : failing ? failing->statusCode() : 0;
        const bool answered = response || failing;
        if (failure) failure(status, answered ? config->serverErrorString : config->networkErrorString);
    };
    if (method == "GET")
        GET(relative, parameters, std::move(onSuccess), std::move(onFailure));
    else
        POST(relative, parameters, std::move(onSuccess), std::move(onFailure));
}
