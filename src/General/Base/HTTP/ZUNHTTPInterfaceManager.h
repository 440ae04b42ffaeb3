#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSRange.h"
#include "Support/HTTP/HTTPRequestOperation.h"

class ZUNHTTPInterfaceSuccessResponseObject;
class ZUNHTTPInterfaceFailureResponseObject;
class ZUNHTTPRequestOperationManager;

// The app's one interface to the application server. Each typed method builds
// a path and parameters for one endpoint and hands them to one of the four
// verbs, which run the request through a fresh ZUNHTTPRequestOperationManager
// and turn the outcome into a success or failure response object.
//
// Take a new instance per call (manager()): the hooks below are per call.
class ZUNHTTPInterfaceManager : public NSObject {
public:
    using Success = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&)>;
    using Failure = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;
    using LoadingBlock = std::function<void()>;
    using CacheResponseBlock = HTTPRequestOperation::CacheResponseBlock;
    // Raw handlers given to the request operation manager.
    using RawSuccess = HTTPRequestOperation::Success;
    using RawFailure = HTTPRequestOperation::Failure;

    ZUNHTTPInterfaceManager();
    ~ZUNHTTPInterfaceManager() override;

    // A new instance on every call; switches the network-activity indicator on.
    static std::shared_ptr<ZUNHTTPInterfaceManager> manager();
    // One instance for the process, for callers that set no hooks.
    static std::shared_ptr<ZUNHTTPInterfaceManager> sharedManager();

    // GET only; left unset by the app's callers.
    CacheResponseBlock cacheResponseBlock;
    // GET only: run when the request goes to the network / when it ends.
    LoadingBlock loadingStart;
    LoadingBlock loadingEnd;
    // Where outcomes are delivered; null means the main queue.
    dispatch_queue_t completionQueue = nullptr;

    // A fresh request operation manager for one request (completionQueue applied).
    std::shared_ptr<ZUNHTTPRequestOperationManager> requestOperationManager() const;

    // The four verbs. The path is relative to the configured host (normally
    // starting with "/", may carry its own query). GET parameters go into the
    // query, POST and PUT parameters into the JSON body.
    std::shared_ptr<HTTPRequestOperation> GET(const std::string& path, const Json& parameters, Success success,
                                              Failure failure);
    std::shared_ptr<HTTPRequestOperation> POST(const std::string& path, const Json& parameters, Success success,
                                               Failure failure);
    std::shared_ptr<HTTPRequestOperation> PUT(const std::string& path, const Json& parameters, Success success,
                                              Failure failure);
    std::shared_ptr<HTTPRequestOperation> DELETE(const std::string& path, const Json& parameters, Success success,
                                                 Failure failure);

    // The raw handlers that turn the HTTP layer's outcome into response objects.
    RawSuccess getSuccessBlockWithSuccess(Success success, Failure failure) const;
    RawFailure getFailureBlock(Failure failure) const;

    // ---- Typed endpoints, grouped by family (one source file per family) ----
    // Paging: "start"/"span" come as NSRange (location, length) or two
    // integers; NSNotFound in either means the key is left out, as each
    // method documents.
};
