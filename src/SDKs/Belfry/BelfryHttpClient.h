#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Support/HTTP/HTTPRequestOperationManager.h"

class NSURLResponse;

// The push SDK's client of the push server: paths relative to
// "<server URL>/sdk/v1/", form parameters in the SDK's own escaping, cached
// answers never used, and every reply judged into success or an integer code
// (see Belfry.h):
// - 2xx: the body as JSON (any top-level value); not an object: 1004; an
//   object without a usable "code" (a number, or a text that is a whole
//   decimal integer, optionally signed, with no blank or other character
//   around it: " 0" and "0 " are not usable): 9; a non-zero code: that code;
//   0: success.
// - otherwise: no answer at all: 1000; status 200: success; any other status:
//   that status.
// Without a usable server URL (https, or http to the loopback host) nothing
// is sent and every request fails with 1000.
//
// One instance per process (its settings are fixed when made); callbacks run
// on the main queue.
class BelfryHttpClient : public HTTPRequestOperationManager {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(long code)>;
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<BelfryHttpClient> sharedClient();
    // For tests: a client for another server URL.
    explicit BelfryHttpClient(const std::string& serverURL);

    void postRequestWithPath(const std::string& path, const Parameters& parameters,
                             const std::map<std::string, std::string>& header, Success success, Failure failure);
    // "parameters" go into the query, "body" is sent as UTF-8.
    void deleteRequestWithPath(const std::string& path, const Parameters& parameters,
                               const std::map<std::string, std::string>& header, const std::string& body,
                               Success success, Failure failure);

    // "name=value" pairs sorted by name (ignoring case), joined by "&";
    // values escaped with every reserved character, names the same but
    // keeping "[]." as they are.
    static std::string formEncode(const Parameters& parameters);
    static void handleJSONResponse(const Json& object, const Success& success, const Failure& failure);
    static void handleResponse(const std::shared_ptr<NSURLResponse>& response, const Success& success,
                               const Failure& failure);

private:
    void send(const std::string& method, const std::string& path, const std::string& query,
              const std::map<std::string, std::string>& header, std::optional<std::string> contentType,
              std::string body, Success success, Failure failure);
    bool usable_ = false;
};
