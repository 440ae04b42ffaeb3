#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Json.h"
#include "Support/HTTP/HTTPRequestOperationManager.h"

class NSCachedURLResponse;

// Private GET parameters: taken out of the parameters, never sent.
// A boolean: YES sends the GET with the policy that ignores locally cached data.
inline constexpr const char* ZUNHTTPRequestIgnoreCacheParameterKey = "___zun_http_request_ignore_cahce_parameter_key";
// A boolean: YES answers first from the permanent URL cache and stores the
// fresh answer there.
inline constexpr const char* ZUNHTTPRequestNeedPermanentURLCacheKey =
    "___zun_http_request_need_permanent_url_cache_key";

// The request operation manager of the application server. Every request it
// builds carries the common device headers (and the login session's headers
// when a user was logged in when the manager was made), a JSON body written
// in pure ASCII, a 16-character "RANDOM-STRING" and the "AUTHENTICATION"
// signature: HMAC-SHA1, keyed with the signing secret followed by the random
// text, over the concatenation of the path and query exactly as sent, the
// body text, the "SYSTEM-TYPE", "APP-VERSION" and "DEVICE-ID" values and the
// session's device id, user id and token (absent parts count as empty).
//
// Made per request (cheap): headers are fixed when the manager is made.
// The first manager of the process starts the reachability monitor.
class ZUNHTTPRequestOperationManager : public HTTPRequestOperationManager {
public:
    using LoadingBlock = std::function<void()>;
    using CacheResponseBlock = HTTPRequestOperation::CacheResponseBlock;
    using SignatureBlock = std::function<void(const std::string& signature, const std::string& randomString)>;

    // init: the base URL is the bundle configuration's "HOST" (none when it
    // is missing, not a URL, or neither https nor loopback http: requests then
    // fail in the URL loading system).
    ZUNHTTPRequestOperationManager();
    // initWithBaseURL:
    explicit ZUNHTTPRequestOperationManager(std::optional<NSURL> baseURL);
    ~ZUNHTTPRequestOperationManager() override;
    // A fresh instance on every call (not a shared one): its settings and
    // hooks belong to the caller's requests only.
    static std::shared_ptr<ZUNHTTPRequestOperationManager> manager();

    // Handed to every operation this manager creates: asked before the URL
    // loading system stores an answer in the shared URL cache.
    CacheResponseBlock cacheResponseBlock;
    // A cacheResponseBlock that stores nothing, for requests whose answers
    // hold a secret (the chat password, upload tokens): neither the shared
    // nor the permanent URL cache keeps them.
    static CacheResponseBlock notStoredInURLCache();
    // Run on the calling thread when a request goes to the network (it
    // ignores local cache data, or the shared URL cache has no answer for
    // it), and when that request ends, before its success or failure
    // callback. Neither runs for a request the shared URL cache can answer.
    LoadingBlock loadingStart;
    LoadingBlock loadingEnd;

    // The device id kept in the keychain under "ZUN_DEVICE_ID", made once
    // from the device's vendor identifier; none when the device has none.
    static std::optional<std::string> getDeviceIdFromKeyChain();

    // Computes the signature over the six parts (see above) and this
    // manager's common header values, and calls block(signature, random
    // text) once before returning.
    void createSignatureWithURLPath(const std::optional<std::string>& path,
                                    const std::optional<std::string>& queryString,
                                    const std::optional<std::string>& body,
                                    const std::optional<std::string>& coinrailDeviceId,
                                    const std::optional<std::string>& coinrailUserid,
                                    const std::optional<std::string>& coinrailToken, const SignatureBlock& block) const;

    // For web pages that send a request themselves: reads the texts
    // "url_path", "querystring", "body", "coinrail_device_id",
    // "coinrail_user_id" and "coinrail_token" (each may be absent; values
    // that are not texts count as absent) and answers {"system_type",
    // "app_version", "device_id", "signature", "random_string"}; a common
    // header without a value is answered as "".
    Json calculateSignatureWithData(const Json& data) const;

    // Signs the request in place: sets "RANDOM-STRING", then "AUTHENTICATION".
    void addSignature(NSURLRequest& request) const;

    // Signs a copy of the request and makes its operation, with the loading
    // hooks and the static-files version check ("Static-Resources-Version" of
    // every successful answer except those to "/static-resources/") wrapped
    // around the callbacks. Every verb comes through here.
    std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationWithRequest(const NSURLRequest& request, Success success,
                                                                          Failure failure) override;

    // GET, obeying the two private parameters (see their keys above). With
    // the permanent cache asked for and holding the request, success runs
    // first at once, on this thread, with a null operation and the cached
    // envelope marked "___zun_http_response_from_permanent_rul_cache_key";
    // the request still runs, a fresh answer calls success again and a
    // failure is then not reported.
    std::shared_ptr<HTTPRequestOperation> GET(const std::string& path, const Json& parameters, Success success,
                                              Failure failure) override;

    // Delivers the permanent URL cache's answer for the request to success
    // (see GET); false when it holds none that parses to a JSON object.
    bool returnResponseFromPermanentURLCacheForRequest(const NSURLRequest& request, const Success& success);

private:
    void setUpCommonHeaders();
    // createSignatureWithURLPath over views (absent parts empty).
    void signParts(std::string_view path, std::string_view queryString, std::string_view body,
                   std::string_view coinrailDeviceId, std::string_view coinrailUserid, std::string_view coinrailToken,
                   const SignatureBlock& block) const;
};
