#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Support/HTTP/HTTPRequestOperationManager.h"

// The SDK server's client: one base path per environment (server host +
// "/coinrail/", "/coinrail_sandbox/" or "/coinrail_test/"), "cv" added to
// every request, the SDK's User-Agent and Accept-Language, form bodies, local
// caches ignored, TLS verified. Success hands the raw body over; failure
// hands (message, code) from the server's envelope {"code", "reason"}, the
// configuration's server-error text with 0 for another refusal body, or its
// network-error text with 0 when no answer came.
//
// Requests run on the manager's operation queue; callbacks arrive on the
// main queue. The shared client is made once for the first valid environment.
class CorvaneCoinrailHTTPClient : public HTTPRequestOperationManager {
public:
    using SDKSuccess = std::function<void(const std::shared_ptr<HTTPRequestOperation>&, const NSData& body)>;
    using SDKFailure = std::function<void(const std::string& message, long code)>;

    // Why a client without a configured server host refuses (the log says it).
    static constexpr const char* kNotConfiguredRefusal = "SDK server not configured";

    // An environment other than "Production", "Sandbox" and "Test", or a
    // server host that is not configured, gives a client that refuses every
    // request: the log names why ("Invalid Environment parameter: <env>" or
    // kNotConfiguredRefusal), the failure gets the configuration's
    // server-error text with 0, the SDK's own words for a server it cannot
    // reach; never a stopped process.
    static std::shared_ptr<CorvaneCoinrailHTTPClient> sharedClientInEnvironment(const std::string& environment);

    CorvaneCoinrailHTTPClient(std::optional<NSURL> baseURL, std::string refusal);

    void getRequest(const std::string& path, const Json& parameters, SDKSuccess success, SDKFailure failure);
    void postRequest(const std::string& path, const Json& parameters, SDKSuccess success, SDKFailure failure);

    // The (message, code) of a failed request (see above).
    static std::string parseErrorResponse(const std::shared_ptr<HTTPRequestOperation>& operation,
                                          const NSErrorPtr& error, long* code);

    const std::string& refusal() const { return refusal_; }

protected:
    std::optional<NSURLRequest> requestWithMethod(const std::string& method, const std::string& path,
                                                  const Json& parameters, NSErrorPtr* error) override;

private:
    void send(const std::string& method, const std::string& path, const Json& parameters, SDKSuccess success,
              SDKFailure failure);
    std::string refusal_;
};

// The account server's client: plain requests (no additions) on the
// configured account-server root; failure(HTTP status, message) with the
// configuration's network-error text and status 0 when no answer came, else
// its server-error text.
class CorvaneCoinrailPassmereHTTPClient : public HTTPRequestOperationManager {
public:
    using PassmereSuccess = std::function<void(const std::shared_ptr<HTTPRequestOperation>&, const NSData& body)>;
    using PassmereFailure = std::function<void(long statusCode, const std::string& message)>;

    static std::shared_ptr<CorvaneCoinrailPassmereHTTPClient> sharedClient();
    explicit CorvaneCoinrailPassmereHTTPClient(std::optional<NSURL> baseURL);

    void getRequest(const std::string& path, const Json& parameters, PassmereSuccess success, PassmereFailure failure);
    void postRequest(const std::string& path, const Json& parameters, PassmereSuccess success, PassmereFailure failure);

protected:
    std::optional<NSURLRequest> requestWithMethod(const std::string& method, const std::string& path,
                                                  const Json& parameters, NSErrorPtr* error) override;

private:
    void send(const std::string& method, const std::string& path, const Json& parameters, PassmereSuccess success,
              PassmereFailure failure);
};
