#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Support/HTTP/NetworkActivityIndicatorManager.h"

namespace {

// The failure callback takes failure objects only. An envelope that says
// "ok" but came with a failed request (a non-2xx status) is handed over as a
// failure object carrying the same envelope.
std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject> asFailure(
    const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& object) {
    if (auto failure = std::dynamic_pointer_cast<ZUNHTTPInterfaceFailureResponseObject>(object)) return failure;
    auto failure = std::make_shared<ZUNHTTPInterfaceFailureResponseObject>(object->operation());
    failure->setFromPermanentURLCache(object->fromPermanentURLCache());
    failure->setStatus(object->status());
    failure->setMessage(object->message());
    failure->setResponseObject(object->responseObject());
    return failure;
}

}  // namespace

ZUNHTTPInterfaceManager::ZUNHTTPInterfaceManager() = default;
ZUNHTTPInterfaceManager::~ZUNHTTPInterfaceManager() = default;

std::shared_ptr<ZUNHTTPInterfaceManager> ZUNHTTPInterfaceManager::manager() {
    NetworkActivityIndicatorManager::sharedManager()->setEnabled(true);
    return std::make_shared<ZUNHTTPInterfaceManager>();
}

std::shared_ptr<ZUNHTTPInterfaceManager> ZUNHTTPInterfaceManager::sharedManager() {
    static const std::shared_ptr<ZUNHTTPInterfaceManager> shared = [] {
        NetworkActivityIndicatorManager::sharedManager()->setEnabled(true);
        auto instance = std::make_shared<ZUNHTTPInterfaceManager>();
        instance->shared_ = true;
        return instance;
    }();
    return shared;
}

ZUNHTTPInterfaceManager::Hooks ZUNHTTPInterfaceManager::hooks() const {
    if (!shared_) return Hooks{cacheResponseBlock, loadingStart, loadingEnd, completionQueue};
#ifndef NDEBUG
    if (cacheResponseBlock || loadingStart || loadingEnd || completionQueue) {
        std::fprintf(stderr,
                     "ZUNHTTPInterfaceManager: hooks were set on sharedManager(), which is shared by every caller; "
                     "take a fresh manager() per call instead\n");
        std::abort();
    }
#endif
    return Hooks{};
}

std::shared_ptr<ZUNHTTPRequestOperationManager> ZUNHTTPInterfaceManager::requestOperationManager() const {
    auto manager = std::make_shared<ZUNHTTPRequestOperationManager>();
    if (const auto queue = hooks().completionQueue) manager->setCompletionQueue(queue);
    return manager;
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::GET(const std::string& path, const Json& parameters,
                                                                   Success success, Failure failure) {
    return GET(path, parameters, std::move(success), std::move(failure), hooks().cacheResponseBlock);
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::GETNotStored(const std::string& path,
                                                                            const Json& parameters, Success success,
                                                                            Failure failure) {
    return GET(path, parameters, std::move(success), std::move(failure),
               ZUNHTTPRequestOperationManager::notStoredInURLCache());
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::GET(const std::string& path, const Json& parameters,
                                                                   Success success, Failure failure,
                                                                   const CacheResponseBlock& cacheResponse) {
    const auto manager = requestOperationManager();
    const Hooks hooks = this->hooks();
    if (hooks.loadingStart || hooks.loadingEnd) {
        manager->loadingStart = hooks.loadingStart;
        manager->loadingEnd = hooks.loadingEnd;
    }
    manager->cacheResponseBlock = cacheResponse;
    return manager->GET(path, parameters, getSuccessBlockWithSuccess(success, failure), getFailureBlock(failure));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::POST(const std::string& path, const Json& parameters,
                                                                    Success success, Failure failure) {
    return requestOperationManager()->POST(path, parameters, getSuccessBlockWithSuccess(success, failure),
                                           getFailureBlock(failure));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::PUT(const std::string& path, const Json& parameters,
                                                                   Success success, Failure failure) {
    return requestOperationManager()->PUT(path, parameters, getSuccessBlockWithSuccess(success, failure),
                                          getFailureBlock(failure));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::DELETE(const std::string& path, const Json& parameters,
                                                                      Success success, Failure failure) {
    return requestOperationManager()->DELETE(path, parameters, getSuccessBlockWithSuccess(success, failure),
                                             getFailureBlock(failure));
}

ZUNHTTPInterfaceManager::RawSuccess ZUNHTTPInterfaceManager::getSuccessBlockWithSuccess(Success success,
                                                                                        Failure failure) const {
    return [success = std::move(success), failure = std::move(failure)](
               const std::shared_ptr<HTTPRequestOperation>& operation, const Json& responseObject) {
        const auto object = ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(operation, responseObject);
        if (auto succeeded = std::dynamic_pointer_cast<ZUNHTTPInterfaceSuccessResponseObject>(object)) {
            if (success) success(succeeded);
        } else if (failure) {
            failure(asFailure(object));
        }
    };
}

ZUNHTTPInterfaceManager::RawFailure ZUNHTTPInterfaceManager::getFailureBlock(Failure failure) const {
    return [failure = std::move(failure)](const std::shared_ptr<HTTPRequestOperation>& operation,
                                          const NSErrorPtr& error) {
        if (!failure) return;
        if (operation) {
            const NSData body = operation->responseData();
            if (!body.empty()) {
                if (const auto envelope = NSJSONSerialization::JSONObjectWithData(body)) {
                    auto object =
                        asFailure(ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(operation, *envelope));
                    // The failed request's error (a status code, for example) stays available.
                    object->setError(error);
                    failure(object);
                    return;
                }
            }
        }
        failure(ZUNHTTPInterfaceFailureResponseObject::responseObjectWithOperation(operation, error));
    };
}
