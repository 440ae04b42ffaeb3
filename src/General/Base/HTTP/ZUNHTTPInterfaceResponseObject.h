#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class HTTPRequestOperation;

// Status of a failure that never reached the server's envelope.
inline constexpr const char* ZUNHTTPInterfaceServerErrorStatus = "__server_error";
// Shown wherever the device has no network.
inline constexpr const char* ZUNNoNetworkText = "最遥远的距离，就是没有网络";
// Marks an envelope delivered from the permanent URL cache.
inline constexpr const char* ZUNHTTPResponseFromPermanentURLCacheKey =
    "___zun_http_response_from_permanent_rul_cache_key";

// One answer of the application server as callers receive it: the envelope
// ({"status", "message", endpoint data}) or a transport failure. Built on the
// request's completion queue and not changed once handed out.
class ZUNHTTPInterfaceResponseObject : public NSObject {
public:
    // initWithOperation: the request operation that produced the answer (none
    // for an answer from the permanent URL cache).
    explicit ZUNHTTPInterfaceResponseObject(std::shared_ptr<HTTPRequestOperation> operation);
    ~ZUNHTTPInterfaceResponseObject() override;

    // A success object when the envelope's "status" is exactly the text "ok",
    // a failure object otherwise (also for a missing or non-text status, and
    // for an answer that is not a JSON object: then with the status
    // "__server_error" and no envelope). The permanent-cache marker sets
    // fromPermanentURLCache and is left out of responseObject.
    static std::shared_ptr<ZUNHTTPInterfaceResponseObject> responseObjectWithOperation(
        std::shared_ptr<HTTPRequestOperation> operation, const Json& responseObject);

    bool fromPermanentURLCache() const { return fromPermanentURLCache_; }
    void setFromPermanentURLCache(bool value) { fromPermanentURLCache_ = value; }
    // The envelope's "status" (none when absent or not a text), or
    // "__server_error".
    const std::optional<std::string>& status() const { return status_; }
    void setStatus(std::optional<std::string> status) { status_ = std::move(status); }
    // The envelope's "message" (none when absent or not a text), or the
    // failure text of a transport failure.
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }
    // The whole envelope without the marker; null for a transport failure.
    const Json& responseObject() const;
    void setResponseObject(Json responseObject);
    const std::shared_ptr<HTTPRequestOperation>& operation() const { return operation_; }
    void setOperation(std::shared_ptr<HTTPRequestOperation> operation) { operation_ = std::move(operation); }

    // The envelope's value for the key, or null.
    Json objectForKey(const std::string& key) const;
    Json operator[](const std::string& key) const { return objectForKey(key); }

    // The envelope as pretty-printed JSON text (empty without one).
    std::string debugQuickLookObject() const;
    virtual std::string description() const;

private:
    bool fromPermanentURLCache_ = false;
    std::optional<std::string> status_;
    std::optional<std::string> message_;
    std::unique_ptr<Json> responseObject_;
    std::shared_ptr<HTTPRequestOperation> operation_;
};
