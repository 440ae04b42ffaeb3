#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSURLRequest.h"

class HTTPResponseSerializer;
class HTTPSecurityPolicy;
class NSCachedURLResponse;
class NSHTTPURLResponse;
class NSURLConnection;
class NSURLResponse;

// Posted with the operation as object when its load starts and when it ends
// (on the thread where that happens).
inline constexpr const char* HTTPRequestOperationDidStartNotification = "HTTPRequestOperationDidStartNotification";
inline constexpr const char* HTTPRequestOperationDidFinishNotification = "HTTPRequestOperationDidFinishNotification";

// One HTTP request as an asynchronous operation: add it to a queue (or
// start() it) and it loads its request through the URL loading system
// (NSURLConnection, with the shared URL cache), reads the answer with its
// response serializer and reports the outcome.
//
// Outcome. Exactly one of the two callbacks of setCompletionBlockWithSuccess
// runs, once, on the completion queue (the main queue unless set), inside the
// completion group when one is set:
// - success(operation, responseObject) when the load succeeded and the
//   serializer gave no error;
// - failure(operation, error) otherwise: the URL loading system's error
//   (NSURLErrorDomain), the serializer's error (with the answer and the body,
//   see HTTPErrorFailingResponse), a file-output error, or NSURLErrorCancelled
//   for an operation cancelled at any point, also before it started.
// The callbacks run after the operation has finished (isFinished is true).
// They are set through the operation's completionBlock, which
// setCompletionBlockWithSuccess replaces.
//
// Progress blocks run on the main queue: upload progress for the body sent
// (bytes this step, total sent, total expected or -1), download progress for
// the body received (bytes this step, total received, expected from
// Content-Length or -1).
//
// Output file: with outputFilePath set, the body goes to a temporary file
// next to it while it arrives (not into responseData) and replaces the file
// at the path only when the operation succeeds; otherwise the temporary file
// is removed and the path is left as it was.
//
// Settings are made before the operation starts.
class HTTPRequestOperation : public NSOperation {
public:
    using Success = std::function<void(const std::shared_ptr<HTTPRequestOperation>&, const Json& responseObject)>;
    using Failure = std::function<void(const std::shared_ptr<HTTPRequestOperation>&, const NSErrorPtr& error)>;
    using ProgressBlock = std::function<void(std::uint64_t bytes, std::int64_t totalBytes, std::int64_t totalExpected)>;
    // Asked before the answer is stored in the shared URL cache, on the
    // loading queue: answers what to store (the proposal, a changed answer,
    // or null to store nothing).
    using CacheResponseBlock = std::function<std::shared_ptr<NSCachedURLResponse>(
        const std::shared_ptr<NSURLConnection>& connection, const std::shared_ptr<NSCachedURLResponse>& proposed)>;

    explicit HTTPRequestOperation(NSURLRequest request);
    ~HTTPRequestOperation() override;

    const NSURLRequest& request() const { return request_; }

    // The answer's header (an HTTP answer; null before it arrived or when the
    // answer is not HTTP) and the body received so far.
    std::shared_ptr<NSHTTPURLResponse> response() const;
    std::shared_ptr<NSURLResponse> URLResponse() const;
    NSData responseData() const;
    // The body as text when it is UTF-8 (none otherwise).
    std::optional<std::string> responseString() const;
    // After the operation finished: its error (null on success) and the
    // serializer's object (null when none).
    NSErrorPtr error() const;
    Json responseObject() const;

    std::shared_ptr<HTTPResponseSerializer> responseSerializer() const;
    void setResponseSerializer(std::shared_ptr<HTTPResponseSerializer> serializer);
    std::shared_ptr<HTTPSecurityPolicy> securityPolicy() const;
    void setSecurityPolicy(std::shared_ptr<HTTPSecurityPolicy> policy);

    // Where the connection's events are delivered, the cache hook asked and
    // the answer read (a serial queue; several operations may share one).
    // Null (the default): the completion queue, where the callbacks then
    // follow in the same turn, so the answer takes one hand-off from the
    // network thread; an operation with an output file gets a serial queue
    // of its own instead, which keeps the file's writes off the completion
    // queue.
    dispatch_queue_t loadingQueue() const;
    void setLoadingQueue(dispatch_queue_t queue);

    // Null: the main queue.
    dispatch_queue_t completionQueue() const;
    void setCompletionQueue(dispatch_queue_t queue);
    dispatch_group_t completionGroup() const;
    void setCompletionGroup(dispatch_group_t group);

    void setCompletionBlockWithSuccess(Success success, Failure failure);
    void setUploadProgressBlock(ProgressBlock block);
    void setDownloadProgressBlock(ProgressBlock block);
    void setCacheResponseBlock(CacheResponseBlock block);

    std::optional<std::string> outputFilePath() const;
    void setOutputFilePath(std::optional<std::string> path);

    bool isAsynchronous() const override { return true; }
    void main() override;
    void cancel() override;
    // Also from the queue the answer is read on (a block of a serial
    // completion queue waiting for another operation of that queue): the
    // waiting thread reads the answer itself meanwhile, so the wait ends.
    void waitUntilFinished() override;

private:
    class Delegate;
    struct State;

    void didReceiveResponse(const std::shared_ptr<NSURLResponse>& response);
    void didReceiveData(const NSData& data);
    void didSendBodyData(std::int64_t bytes, std::int64_t total, std::int64_t expected);
    std::shared_ptr<NSCachedURLResponse> willCacheResponse(const std::shared_ptr<NSURLConnection>& connection,
                                                           const std::shared_ptr<NSCachedURLResponse>& proposed);
    void didFinishLoading();
    void didFail(const NSErrorPtr& error);
    // Records the outcome once and finishes the operation.
    void complete(Json responseObject, NSErrorPtr error);

    const NSURLRequest request_;
    std::unique_ptr<State> state_;
};
