#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Support/HTTP/HTTPRequestOperation.h"

class HTTPMultipartFormData;
class HTTPRequestSerializer;
class HTTPResponseSerializer;
class HTTPSecurityPolicy;
class NSOperationQueue;
class NetworkReachabilityManager;

// Makes and runs request operations against a base URL.
//
// - Paths are resolved against the base URL as RFC 3986 references. A base
//   URL whose path does not end in "/" gets one when the manager is made, so
//   "v1/users" on "http://h/api" is "http://h/api/v1/users"; "/users" is
//   "http://h/users" and an absolute URL text is taken as it is. Without a
//   base URL a path must be a whole URL.
// - Requests are built by requestSerializer (form parameters by default),
//   answers read by responseSerializer (JSON by default).
// - Every operation gets the manager's response serializer, security policy,
//   completion queue and completion group; the convenience methods add it to
//   operationQueue (no concurrency limit of its own) through enqueueOperation
//   and return it.
// - A request takes two hand-offs: its start runs on the calling thread and
//   hands the load to the network thread, and the answer goes from there to
//   the completion queue, where it is read and the callbacks follow.
// - A request that cannot be built (a path that does not make a URL,
//   parameters that cannot be encoded) reports failure(nullptr, error) on the
//   completion queue and the method answers null.
class HTTPRequestOperationManager : public NSObject {
public:
    using Success = HTTPRequestOperation::Success;
    using Failure = HTTPRequestOperation::Failure;
    using HeadSuccess = std::function<void(const std::shared_ptr<HTTPRequestOperation>&)>;
    using ConstructingBodyBlock = std::function<void(HTTPMultipartFormData&)>;

    explicit HTTPRequestOperationManager(std::optional<NSURL> baseURL = std::nullopt);
    ~HTTPRequestOperationManager() override;
    // A fresh instance on every call (not a shared one).
    static std::shared_ptr<HTTPRequestOperationManager> manager();

    const std::optional<NSURL>& baseURL() const { return baseURL_; }

    std::shared_ptr<HTTPRequestSerializer> requestSerializer() const;
    void setRequestSerializer(std::shared_ptr<HTTPRequestSerializer> serializer);
    std::shared_ptr<HTTPResponseSerializer> responseSerializer() const;
    void setResponseSerializer(std::shared_ptr<HTTPResponseSerializer> serializer);
    std::shared_ptr<HTTPSecurityPolicy> securityPolicy() const;
    void setSecurityPolicy(std::shared_ptr<HTTPSecurityPolicy> policy);

    const std::shared_ptr<NSOperationQueue>& operationQueue() const { return operationQueue_; }
    // Null: the main queue.
    dispatch_queue_t completionQueue() const;
    void setCompletionQueue(dispatch_queue_t queue);
    dispatch_group_t completionGroup() const;
    void setCompletionGroup(dispatch_group_t group);

    // The process-wide reachability monitor (NetworkReachabilityManager::
    // sharedManager()); whoever needs it running starts it.
    std::shared_ptr<NetworkReachabilityManager> reachabilityManager() const;

    // The URL of a path (see above); none when it makes no URL.
    std::optional<NSURL> URLForPath(const std::string& path) const;

    // An operation for the request with the manager's settings and the two
    // callbacks; not yet queued. Every convenience method makes its
    // operation here.
    virtual std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationWithRequest(const NSURLRequest& request,
                                                                                  Success success, Failure failure);

    // Adds the operation to operationQueue. Its start only sets up the load
    // and hands it to the network thread, so it runs here, on the calling
    // thread (the main thread too), when the queue has room at once, rather
    // than after a hop to a worker thread.
    void enqueueOperation(const std::shared_ptr<HTTPRequestOperation>& operation);

    // Build, queue and return an operation (see above for null).
    virtual std::shared_ptr<HTTPRequestOperation> GET(const std::string& path, const Json& parameters, Success success,
                                                      Failure failure);
    std::shared_ptr<HTTPRequestOperation> HEAD(const std::string& path, const Json& parameters, HeadSuccess success,
                                               Failure failure);
    std::shared_ptr<HTTPRequestOperation> POST(const std::string& path, const Json& parameters, Success success,
                                               Failure failure);
    // A multipart/form-data POST: the parameters become text fields, then
    // block appends the parts.
    std::shared_ptr<HTTPRequestOperation> POST(const std::string& path, const Json& parameters,
                                               ConstructingBodyBlock block, Success success, Failure failure);
    std::shared_ptr<HTTPRequestOperation> PUT(const std::string& path, const Json& parameters, Success success,
                                              Failure failure);
    std::shared_ptr<HTTPRequestOperation> PATCH(const std::string& path, const Json& parameters, Success success,
                                                Failure failure);
    std::shared_ptr<HTTPRequestOperation> DELETE(const std::string& path, const Json& parameters, Success success,
                                                 Failure failure);

protected:
    // The request-building step of the convenience methods: the path resolved
    // and the request serializer's request. Subclasses may adjust requests
    // here (cache policy, headers).
    virtual std::optional<NSURLRequest> requestWithMethod(const std::string& method, const std::string& path,
                                                          const Json& parameters, NSErrorPtr* error);
    // Queues the operation of a built request, or reports the build error.
    std::shared_ptr<HTTPRequestOperation> enqueue(const std::optional<NSURLRequest>& request,
                                                  const NSErrorPtr& buildError, Success success, Failure failure);

private:
    std::optional<NSURL> baseURL_;
    std::shared_ptr<NSOperationQueue> operationQueue_;
    mutable std::mutex mutex_;
    std::shared_ptr<HTTPRequestSerializer> requestSerializer_;
    std::shared_ptr<HTTPResponseSerializer> responseSerializer_;
    std::shared_ptr<HTTPSecurityPolicy> securityPolicy_;
    dispatch_queue_t completionQueue_;
    dispatch_group_t completionGroup_;
};
