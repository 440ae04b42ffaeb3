/*
 * Builds HTTP requests from a path and parameters and runs each as an operation on a queue this
 * object owns. A verb method resolves the path against the base URL, has the request serializer
 * build the request and passes the result, with any build error, to enqueue. From there a built
 * request becomes an operation carrying the current settings and is queued, while a failed build
 * is reported asynchronously through the failure callback. One mutex guards the replaceable
 * settings; the base URL and the queue pointer are fixed at construction and read without it.
 */
#include "Support/HTTP/HTTPRequestOperationManager.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/PlatformOperationStart.h"
#include "Support/HTTP/HTTPRequestSerializer.h"
#include "Support/HTTP/HTTPSecurityPolicy.h"
#include "Support/HTTP/JSONResponseSerializer.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

// The base with "/" after a non-empty path that lacks one, so relative paths
// go below it rather than replace its last segment.
std::optional<NSURL> normalizedBase(std::optional<NSURL> base) {
    if (!base) return base;
    const std::string& path = base->percentEncodedPath();
    if (path.empty() || path.back() == '/') return base;
    const std::string& text = base->absoluteString();
    std::string suffix;
    if (base->query()) suffix += "?" + *base->query();
    if (base->fragment()) suffix += "#" + *base->fragment();
    auto out = NSURL::URLWithString(text.substr(0, text.size() - suffix.size()) + "/" + suffix);
    // If the new text does not parse, the base is kept as given, and a relative path then replaces
    // its last segment.
    return out ? out : base;
}

}  // namespace

// The completion queue and group start out null, which means the main queue and no group.
HTTPRequestOperationManager::HTTPRequestOperationManager(std::optional<NSURL> baseURL)
    : baseURL_(normalizedBase(std::move(baseURL))),
      operationQueue_(std::make_shared<NSOperationQueue>()),
      requestSerializer_(HTTPRequestSerializer::serializer()),
      responseSerializer_(JSONResponseSerializer::serializer()),
      securityPolicy_(HTTPSecurityPolicy::defaultPolicy()) {
    operationQueue_->setName("HTTPRequestOperationManager");
}

HTTPRequestOperationManager::~HTTPRequestOperationManager() = default;

std::shared_ptr<HTTPRequestOperationManager> HTTPRequestOperationManager::manager() {
    return std::make_shared<HTTPRequestOperationManager>();
}

// The getters return a shared pointer copied under the lock, so a caller can go on using the
// object after another thread has set a different one.
std::shared_ptr<HTTPRequestSerializer> HTTPRequestOperationManager::requestSerializer() const {
    std::lock_guard lock(mutex_);
    return requestSerializer_;
}

void HTTPRequestOperationManager::setRequestSerializer(std::shared_ptr<HTTPRequestSerializer> serializer) {
    std::lock_guard lock(mutex_);
    // Null brings back the default instead of being stored; requestWithMethod and the multipart
    // POST dereference the serializer without a check and depend on this.
    requestSerializer_ = serializer ? std::move(serializer) : HTTPRequestSerializer::serializer();
}

std::shared_ptr<HTTPResponseSerializer> HTTPRequestOperationManager::responseSerializer() const {
    std::lock_guard lock(mutex_);
    return responseSerializer_;
}

void HTTPRequestOperationManager::setResponseSerializer(std::shared_ptr<HTTPResponseSerializer> serializer) {
    std::lock_guard lock(mutex_);
    responseSerializer_ = serializer ? std::move(serializer) : JSONResponseSerializer::serializer();
}

std::shared_ptr<HTTPSecurityPolicy> HTTPRequestOperationManager::securityPolicy() const {
    std::lock_guard lock(mutex_);
    return securityPolicy_;
}

void HTTPRequestOperationManager::setSecurityPolicy(std::shared_ptr<HTTPSecurityPolicy> policy) {
    std::lock_guard lock(mutex_);
    securityPolicy_ = policy ? std::move(policy) : HTTPSecurityPolicy::defaultPolicy();
}

dispatch_queue_t HTTPRequestOperationManager::completionQueue() const {
    std::lock_guard lock(mutex_);
    return completionQueue_;
}

// The value is read when an operation is made, or when a failed build is reported. Operations made
// earlier keep the queue they were given.
void HTTPRequestOperationManager::setCompletionQueue(dispatch_queue_t queue) {
    std::lock_guard lock(mutex_);
    completionQueue_ = std::move(queue);
}

dispatch_group_t HTTPRequestOperationManager::completionGroup() const {
    std::lock_guard lock(mutex_);
    return completionGroup_;
}

void HTTPRequestOperationManager::setCompletionGroup(dispatch_group_t group) {
    std::lock_guard lock(mutex_);
    completionGroup_ = std::move(group);
}

// Every manager returns the same monitor, and no member is touched, so no lock is taken.
std::shared_ptr<NetworkReachabilityManager> HTTPRequestOperationManager::reachabilityManager() const {
    return NetworkReachabilityManager::sharedManager();
}

std::optional<NSURL> HTTPRequestOperationManager::URLForPath(const std::string& path) const {
    return NSURL::URLWithString(path, baseURL_);
}

std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationManager::HTTPRequestOperationWithRequest(
    const NSURLRequest& request, Success success, Failure failure) {
    auto operation = std::make_shared<HTTPRequestOperation>(request);
    {
        // All four settings are read under one lock, so a setter on another thread cannot run
        // between them. The members are used directly because the getters would lock the same
        // non-recursive mutex again.
        std::lock_guard lock(mutex_);
        operation->setResponseSerializer(responseSerializer_);
        operation->setSecurityPolicy(securityPolicy_);
        operation->setCompletionQueue(completionQueue_);
        operation->setCompletionGroup(completionGroup_);
    }
    operation->setCompletionBlockWithSuccess(std::move(success), std::move(failure));
    return operation;
}

// The error is written here only for a path that gives no URL; otherwise the serializer receives
// the pointer and reports its own failure.
std::optional<NSURLRequest> HTTPRequestOperationManager::requestWithMethod(const std::string& method,
                                                                           const std::string& path,
                                                                           const Json& parameters, NSErrorPtr* error) {
    const auto url = URLForPath(path);
    if (!url) {
        NSErrorAssign(error, HTTPRequestSerializationError(HTTPRequestSerializationErrorBadURL,
                                                           "The path does not make a URL: " + path));
        return std::nullopt;
    }
    // The getter releases the mutex before the request is built, so encoding large parameters does
    // not block other threads using the settings.
    return requestSerializer()->requestWithMethod(method, url->absoluteString(), parameters, error);
}

std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationManager::enqueue(const std::optional<NSURLRequest>& request,
                                                                           const NSErrorPtr& buildError,
                                                                           Success success, Failure failure) {
    if (!request) {
        // Without a failure callback the null return is the only sign that the build failed.
        if (failure) {
            // A requestWithMethod override may return no request and set no error; the substitute
            // means the callback still gets one.
            const NSErrorPtr error = buildError ? buildError
                                                : HTTPRequestSerializationError(HTTPRequestSerializationErrorBadURL,
                                                                                "The request could not be built.");
            dispatch_queue_t queue = completionQueue();
            if (!queue) queue = dispatch_get_main_queue();
            // The report is dispatched rather than called directly, so failure does not run inside
            // the caller's own call. The success callback is dropped.
            auto report = [failure = std::move(failure), error] { failure(nullptr, error); };
            if (auto group = completionGroup()) {
                // The group is entered before this call returns, so a caller that then waits on
                // the group also waits for this report.
                dispatch_group_async(group, queue, std::move(report));
            } else {
                dispatch_async(queue, std::move(report));
            }
        }
        return nullptr;
    }
    auto operation = HTTPRequestOperationWithRequest(*request, std::move(success), std::move(failure));
    enqueueOperation(operation);
    // The operation may already have started by now, so it is too late to change its settings. To
    // adjust them, make it with HTTPRequestOperationWithRequest and pass it to enqueueOperation
    // afterwards.
    return operation;
}

void HTTPRequestOperationManager::enqueueOperation(const std::shared_ptr<HTTPRequestOperation>& operation) {
    // This must be a named local declared before the call: it has to be alive while addOperation
    // runs, and a temporary would be gone by then.
    PlatformOperationStartHere startHere;
    operationQueue_->addOperation(operation);
}

std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationManager::GET(const std::string& path, const Json& parameters,
                                                                       Success success, Failure failure) {
    NSErrorPtr error;
    // The request is built on the calling thread before this method returns; an error set here
    // travels through enqueue to the failure callback.
    const auto request = requestWithMethod("GET", path, parameters, &error);
    return enqueue(request, error, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationManager::HEAD(const std::string& path, const Json& parameters,
                                                                        HeadSuccess success, Failure failure) {
    NSErrorPtr error;
    const auto request = requestWithMethod("HEAD", path, parameters, &error);
    Success wrapped;
    // An empty success stays empty. Wrapping it regardless would give a callable that looks set
    // but throws std::bad_function_call when invoked.
    if (success) {
        wrapped = [success = std::move(success)](const std::shared_ptr<HTTPRequestOperation>& operation, const Json&) {
            success(operation);
        };
    }
    return enqueue(request, error, std::move(wrapped), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationManager::POST(const std::string& path, const Json& parameters,
                                                                        Success success, Failure failure) {
    NSErrorPtr error;
    const auto request = requestWithMethod("POST", path, parameters, &error);
    return enqueue(request, error, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationManager::POST(const std::string& path, const Json& parameters,
                                                                        ConstructingBodyBlock block, Success success,
                                                                        Failure failure) {
    NSErrorPtr error;
    std::optional<NSURLRequest> request;
    // The request comes straight from the serializer, not through requestWithMethod, so a
    // subclass's changes there do not reach multipart requests. If the path gives no URL, block is
    // never called.
    if (const auto url = URLForPath(path)) {
        request = requestSerializer()->multipartFormRequestWithMethod("POST", url->absoluteString(), parameters, block,
                                                                      &error);
    } else {
        error =
            HTTPRequestSerializationError(HTTPRequestSerializationErrorBadURL, "The path does not make a URL: " + path);
    }
    return enqueue(request, error, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationManager::PUT(const std::string& path, const Json& parameters,
                                                                       Success success, Failure failure) {
    NSErrorPtr error;
    // Only the method name differs from the other verbs; how the parameters are placed in the
    // request is left to the request serializer.
    const auto request = requestWithMethod("PUT", path, parameters, &error);
    return enqueue(request, error, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationManager::PATCH(const std::string& path,
                                                                         const Json& parameters, Success success,
                                                                         Failure failure) {
    NSErrorPtr error;
    const auto request = requestWithMethod("PATCH", path, parameters, &error);
    return enqueue(request, error, std::move(success), std::move(failure));
}

std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationManager::DELETE(const std::string& path,
                                                                          const Json& parameters, Success success,
                                                                          Failure failure) {
    NSErrorPtr error;
    const auto request = requestWithMethod("DELETE", path, parameters, &error);
    return enqueue(request, error, std::move(success), std::move(failure));
}
