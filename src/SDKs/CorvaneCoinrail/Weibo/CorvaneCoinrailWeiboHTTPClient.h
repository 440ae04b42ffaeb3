#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Support/HTTP/HTTPRequestOperationManager.h"

// The microblog open API's client, on the configured root of its version 2
// (deployment value WeiboAPIBaseURL; HTTPS, or HTTP on loopback). It adds no
// field or header of its own. Success hands the raw body over; failure hands
// ("weibo error", 1) when an HTTP answer came back and ("networking error", 0)
// when none did (also when the root is not configured). Debug lines name the
// parameters only: they carry the access token.
//
// Requests run on the manager's operation queue; callbacks arrive on the main
// queue. The shared client is made once.
class CorvaneCoinrailWeiboHTTPClient : public HTTPRequestOperationManager {
public:
    using WeiboSuccess = std::function<void(const std::shared_ptr<HTTPRequestOperation>&, const NSData& body)>;
    using WeiboFailure = std::function<void(const std::string& message, long code)>;

    static std::shared_ptr<CorvaneCoinrailWeiboHTTPClient> sharedClient();
    explicit CorvaneCoinrailWeiboHTTPClient(std::optional<NSURL> baseURL);

    void getRequest(const std::string& path, const Json& parameters, WeiboSuccess success, WeiboFailure failure);
    void postRequest(const std::string& path, const Json& parameters, WeiboSuccess success, WeiboFailure failure);

private:
    void send(const std::string& method, const std::string& path, const Json& parameters, WeiboSuccess success,
              WeiboFailure failure);
};
