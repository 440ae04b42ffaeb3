#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"

#include <atomic>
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

// One request's completions: exactly one of them runs, once (OnceOutcome).
// A request that reads the permanent URL cache first hands the cached copy to
// the caller's repeating success (early_); after that copy the request counts
// as answered, also when the fresh one then fails on the way (the HTTP layer
// calls nothing then).
class ZUNHTTPInterfaceManager::Outcome {
public:
    Outcome(Success success, Failure failure) : once_(std::move(success), std::move(failure)) {}
    Outcome(CachedSuccess success, Failure failure, OnceBlockOrigin madeAt)
        : early_(success), once_(Success(std::move(success), madeAt), std::move(failure)) {}
    ~Outcome() {
        if (answeredEarly_) once_.cancel();
    }
    Outcome(const Outcome&) = delete;
    Outcome& operator=(const Outcome&) = delete;

    void succeed(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
        if (early_ && object->fromPermanentURLCache()) {
            answeredEarly_ = true;
            early_(object);
        } else {
            once_.succeed(object);
        }
    }
    void fail(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& object) { once_.fail(object); }

private:
    const CachedSuccess early_;
    std::atomic<bool> answeredEarly_{false};
    const OnceOutcome<Success::Signature, Failure::Signature> once_;
};

// The HTTP layer's success handler for an outcome: an answer that is a
// success object succeeds, any other is a failure.
ZUNHTTPInterfaceManager::RawSuccess ZUNHTTPInterfaceManager::rawSuccessOf(std::shared_ptr<Outcome> outcome) {
    return [outcome = std::move(outcome)](const std::shared_ptr<HTTPRequestOperation>& operation,
                                          const Json& responseObject) {
        const auto object = ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(operation, responseObject);
        if (auto succeeded = std::dynamic_pointer_cast<ZUNHTTPInterfaceSuccessResponseObject>(object)) {
            outcome->succeed(succeeded);
        } else {
            outcome->fail(asFailure(object));
        }
    };
}

// The HTTP layer's failure handler: the envelope of a failed request's body
// when it has one, else a failure object for the error.
ZUNHTTPInterfaceManager::RawFailure ZUNHTTPInterfaceManager::rawFailureOf(std::shared_ptr<Outcome> outcome) {
    return [outcome = std::move(outcome)](const std::shared_ptr<HTTPRequestOperation>& operation,
                                          const NSErrorPtr& error) {
        if (operation) {
            const NSData body = operation->responseData();
            if (!body.empty()) {
                if (const auto envelope = NSJSONSerialization::JSONObjectWithData(body)) {
                    auto object =
                        asFailure(ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(operation, *envelope));
                    // The failed request's error (a status code, for example) stays available.
                    object->setError(error);
                    outcome->fail(object);
                    return;
                }
            }
        }
        outcome->fail(ZUNHTTPInterfaceFailureResponseObject::responseObjectWithOperation(operation, error));
    };
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::GET(const std::string& path, const Json& parameters,
                                                                   Success success, Failure failure) {
    auto outcome = std::make_shared<Outcome>(std::move(success), std::move(failure));
    if (parameters.is_object() && parameters.contains(ZUNHTTPRequestNeedPermanentURLCacheKey)) {
#ifndef NDEBUG
        std::fprintf(stderr,
                     "ZUNHTTPInterfaceManager: GET %s asks for the permanent URL cache, whose copy would be a second "
                     "success; use GETWithPermanentCache\n",
                     path.c_str());
        std::abort();
#endif
        Json sent = parameters;
        sent.erase(ZUNHTTPRequestNeedPermanentURLCacheKey);
        return startGET(path, sent, std::move(outcome), hooks().cacheResponseBlock);
    }
    return startGET(path, parameters, std::move(outcome), hooks().cacheResponseBlock);
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::GETWithPermanentCache(const std::string& path,
                                                                                     const Json& parameters,
                                                                                     CachedSuccess success,
                                                                                     Failure failure) {
    // A loss is reported where the failure was made (the success is a repeating block).
    const OnceBlockOrigin madeAt = failure ? failure.madeAt() : OnceBlockOrigin::here();
    return startGET(path, parameters, std::make_shared<Outcome>(std::move(success), std::move(failure), madeAt),
                    hooks().cacheResponseBlock);
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::GETNotStored(const std::string& path,
                                                                            const Json& parameters, Success success,
                                                                            Failure failure) {
    return startGET(path, parameters, std::make_shared<Outcome>(std::move(success), std::move(failure)),
                    ZUNHTTPRequestOperationManager::notStoredInURLCache());
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::startGET(const std::string& path, const Json& parameters,
                                                                        std::shared_ptr<Outcome> outcome,
                                                                        const CacheResponseBlock& cacheResponse) {
    const auto manager = requestOperationManager();
    const Hooks hooks = this->hooks();
    if (hooks.loadingStart || hooks.loadingEnd) {
        manager->loadingStart = hooks.loadingStart;
        manager->loadingEnd = hooks.loadingEnd;
    }
    manager->cacheResponseBlock = cacheResponse;
    return manager->GET(path, parameters, rawSuccessOf(outcome), rawFailureOf(outcome));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::POST(const std::string& path, const Json& parameters,
                                                                    Success success, Failure failure) {
    const auto outcome = std::make_shared<Outcome>(std::move(success), std::move(failure));
    return requestOperationManager()->POST(path, parameters, rawSuccessOf(outcome), rawFailureOf(outcome));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::PUT(const std::string& path, const Json& parameters,
                                                                   Success success, Failure failure) {
    const auto outcome = std::make_shared<Outcome>(std::move(success), std::move(failure));
    return requestOperationManager()->PUT(path, parameters, rawSuccessOf(outcome), rawFailureOf(outcome));
}

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::DELETE(const std::string& path, const Json& parameters,
                                                                      Success success, Failure failure) {
    const auto outcome = std::make_shared<Outcome>(std::move(success), std::move(failure));
    return requestOperationManager()->DELETE(path, parameters, rawSuccessOf(outcome), rawFailureOf(outcome));
}

ZUNHTTPInterfaceManager::RawSuccess ZUNHTTPInterfaceManager::getSuccessBlockWithSuccess(Success success,
                                                                                        Failure failure) const {
    return rawSuccessOf(std::make_shared<Outcome>(std::move(success), std::move(failure)));
}

ZUNHTTPInterfaceManager::RawFailure ZUNHTTPInterfaceManager::getFailureBlock(Failure failure) const {
    return rawFailureOf(std::make_shared<Outcome>(Success(), std::move(failure)));
}
