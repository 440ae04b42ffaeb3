#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

// The HTTP client bound to the counting server (CorvaneTallylineConfig's
// serverBaseURL). Parameters go as a JSON object in the body (UTF-8,
// "application/json"); requests ignore local cache data; the network-activity
// indicator shows while requests run. Callbacks arrive on the main thread.
//
// The server address must be https, or plain http on the loopback host;
// otherwise (or without one) nothing is sent and the failure callback runs
// with the configuration's networkErrorString and code -1.
class CorvaneTallylineHTTPClient : public NSObject {
public:
    using Success = std::function<void(const NSData& body)>;
    using Failure = std::function<void(const std::string& message, long code)>;

    // The one client; the environment is not used (one server serves all).
    static std::shared_ptr<CorvaneTallylineHTTPClient> sharedClientInEnvironment(const std::string& environment);

    void postRequest(const std::string& path, const Json& parameters, Success success, Failure failure);
    void getRequest(const std::string& path, const Json& parameters, Success success, Failure failure);

    // The message of a failed request: with no answer at all the network
    // text; with an answer whose body is a JSON object holding "reason" and
    // "code", the reason (and *code the code); otherwise the server text.
    static std::string parseErrorResponse(bool answered, const std::optional<NSData>& body, long* code);

    // Whether a server address may be used.
    static bool isAllowedServerURL(const std::string& url);

private:
    void send(const std::string& method, const std::string& path, const Json& parameters, Success success,
              Failure failure);
    int running_ = 0;  // main thread
};
