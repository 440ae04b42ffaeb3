#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"

class NSOperationQueue;
class NSURLSession;
class NSURLSessionTask;
class NSURLSessionDataTask;
class NSURLSessionDownloadTask;
class PlatformURLDelivery;
class PlatformURLLoad;

// The settings a session is made with (the session keeps its own copy).
struct NSURLSessionConfiguration {
    // The shared URL cache, 60 s idle time-out, 4 connections per host.
    static std::shared_ptr<NSURLSessionConfiguration> defaultSessionConfiguration();
    // As the default, with a cache of its own in memory only (nothing on disk).
    static std::shared_ptr<NSURLSessionConfiguration> ephemeralSessionConfiguration();

    // The idle time-out of a request: a request fails with NSURLErrorTimedOut
    // when nothing was sent or received for this long. The shorter of this
    // and the request's own timeoutInterval applies.
    double timeoutIntervalForRequest = 60;
    // Added to every request that does not set the field itself.
    NSHTTPHeaderFields HTTPAdditionalHeaders;
    // None: no caching at all.
    std::shared_ptr<NSURLCache> URLCache;
    // Used for requests whose own policy is NSURLRequestUseProtocolCachePolicy.
    NSURLRequestCachePolicy requestCachePolicy = NSURLRequestUseProtocolCachePolicy;
    // Asked before the registered protocol classes, in this order.
    std::vector<NSURLProtocolClass> protocolClasses;
    // Transfers of this session to one host and port at the same time; more
    // wait for a free place in the order they were resumed.
    int HTTPMaximumConnectionsPerHost = 4;
};

enum NSURLSessionTaskState : long {
    NSURLSessionTaskStateRunning = 0,
    NSURLSessionTaskStateSuspended = 1,
    NSURLSessionTaskStateCanceling = 2,
    NSURLSessionTaskStateCompleted = 3,
};

enum NSURLSessionResponseDisposition : long {
    NSURLSessionResponseCancel = 0,
    NSURLSessionResponseAllow = 1,
};

inline constexpr int64_t NSURLSessionTransferSizeUnknown = -1;

// The session's delegate; every method is optional (the defaults do nothing,
// or answer what lets the load go on). Calls come on the session's delegate
// queue, one at a time and in order for each task. Tasks made with a
// completion handler report their outcome to the handler instead: their
// delegate gets willPerformHTTPRedirection, didSendBodyData and didWriteData
// only.
class NSURLSessionDelegate {
public:
    virtual ~NSURLSessionDelegate() = default;

    // Session: after finishTasksAndInvalidate / invalidateAndCancel, once the
    // last task has completed.
    virtual void didBecomeInvalidWithError(const std::shared_ptr<NSURLSession>& session, const NSErrorPtr& error);

    // Task.
    virtual void didSendBodyData(const std::shared_ptr<NSURLSession>& session,
                                 const std::shared_ptr<NSURLSessionTask>& task, int64_t bytesSent,
                                 int64_t totalBytesSent, int64_t totalBytesExpectedToSend);
    // Before a redirect (301, 302, 303, 307, 308) is followed: hand the
    // handler the request to send (the proposed one, changed or not), or
    // none to complete the task with the redirect's own answer. The proposal
    // is what would be sent: to another origin it carries none of the
    // request's own header fields, and a hop from https to plain http is
    // refused before it is asked. The default follows the proposal.
    virtual void willPerformHTTPRedirection(const std::shared_ptr<NSURLSession>& session,
                                            const std::shared_ptr<NSURLSessionTask>& task,
                                            const std::shared_ptr<NSHTTPURLResponse>& response,
                                            const NSURLRequest& request,
                                            std::function<void(std::optional<NSURLRequest>)> completionHandler);
    // The last call for a task; error is null on success (an HTTP error
    // status is a success of the transport).
    virtual void didCompleteWithError(const std::shared_ptr<NSURLSession>& session,
                                      const std::shared_ptr<NSURLSessionTask>& task, const NSErrorPtr& error);
    // The body of a task made with uploadTaskWithStreamedRequest. The default
    // hands over the request's HTTPBodyStream.
    virtual void needNewBodyStream(const std::shared_ptr<NSURLSession>& session,
                                   const std::shared_ptr<NSURLSessionTask>& task,
                                   std::function<void(std::shared_ptr<NSInputStream>)> completionHandler);

    // Data tasks. Nothing more is delivered for the task until the handler
    // is called; NSURLSessionResponseCancel cancels the task.
    virtual void didReceiveResponse(const std::shared_ptr<NSURLSession>& session,
                                    const std::shared_ptr<NSURLSessionDataTask>& dataTask,
                                    const std::shared_ptr<NSURLResponse>& response,
                                    std::function<void(NSURLSessionResponseDisposition)> completionHandler);
    virtual void didReceiveData(const std::shared_ptr<NSURLSession>& session,
                                const std::shared_ptr<NSURLSessionDataTask>& dataTask, const NSData& data);
    // Before an answer is stored in the session's URL cache: hand the
    // handler the answer to store (changed or not), or null to store nothing.
    virtual void willCacheResponse(const std::shared_ptr<NSURLSession>& session,
                                   const std::shared_ptr<NSURLSessionDataTask>& dataTask,
                                   const std::shared_ptr<NSCachedURLResponse>& proposedResponse,
                                   std::function<void(std::shared_ptr<NSCachedURLResponse>)> completionHandler);

    // Download tasks. The file at location is removed when the call returns.
    virtual void didFinishDownloadingToURL(const std::shared_ptr<NSURLSession>& session,
                                           const std::shared_ptr<NSURLSessionDownloadTask>& downloadTask,
                                           const NSURL& location);
    virtual void didWriteData(const std::shared_ptr<NSURLSession>& session,
                              const std::shared_ptr<NSURLSessionDownloadTask>& downloadTask, int64_t bytesWritten,
                              int64_t totalBytesWritten, int64_t totalBytesExpectedToWrite);
};
using NSURLSessionTaskDelegate = NSURLSessionDelegate;
using NSURLSessionDataDelegate = NSURLSessionDelegate;
using NSURLSessionDownloadDelegate = NSURLSessionDelegate;

// One load of a session. Made suspended; resume() starts it. cancel() at any
// point before it completed ends it with NSURLErrorCancelled: nothing but
// that completion is delivered for it afterwards.
class NSURLSessionTask : public NSObject {
public:
    ~NSURLSessionTask() override;

    unsigned long taskIdentifier() const { return identifier_; }
    const NSURLRequest& originalRequest() const { return originalRequest_; }
    // The request as sent (after canonical form and added headers); the
    // original request until the task has started.
    NSURLRequest currentRequest() const;
    // Null until the response arrived.
    std::shared_ptr<NSURLResponse> response() const;
    NSURLSessionTaskState state() const;
    // Null unless the task completed with an error.
    NSErrorPtr error() const;

    int64_t countOfBytesSent() const { return bytesSent_.load(); }
    // NSURLSessionTransferSizeUnknown for a streamed body of unknown length.
    int64_t countOfBytesExpectedToSend() const { return bytesExpectedToSend_.load(); }
    int64_t countOfBytesReceived() const { return bytesReceived_.load(); }
    // From the response's Content-Length; NSURLSessionTransferSizeUnknown without one.
    int64_t countOfBytesExpectedToReceive() const { return bytesExpectedToReceive_.load(); }

    std::string taskDescription() const;
    void setTaskDescription(std::string description);

    void resume();
    // Holds a running transfer (no data moves, the idle time-out rests) until resume().
    void suspend();
    void cancel();

protected:
    enum class Kind { Data, Upload, Download };
    NSURLSessionTask(Kind kind, std::shared_ptr<NSURLSession> session, NSURLRequest request);

private:
    friend class NSURLSession;
    class Client;
    struct State;

    void startLoad(NSURLRequest request);
    void finish(const NSErrorPtr& error, const std::string& downloadedFile, bool cancelling);
    void deliverCompletion(const NSErrorPtr& error, const std::string& downloadedFile);
    bool isCancelled() const;
    std::shared_ptr<NSURLSession> liveSession() const;

    const Kind kind_;
    const unsigned long identifier_;
    const NSURLRequest originalRequest_;
    std::atomic<int64_t> bytesSent_{0};
    std::atomic<int64_t> bytesExpectedToSend_{0};
    std::atomic<int64_t> bytesReceived_{0};
    std::atomic<int64_t> bytesExpectedToReceive_{NSURLSessionTransferSizeUnknown};
    std::unique_ptr<State> state_;
};

class NSURLSessionDataTask : public NSURLSessionTask {
public:
    NSURLSessionDataTask(std::shared_ptr<NSURLSession> session, NSURLRequest request)
        : NSURLSessionTask(Kind::Data, std::move(session), std::move(request)) {}

protected:
    NSURLSessionDataTask(Kind kind, std::shared_ptr<NSURLSession> session, NSURLRequest request)
        : NSURLSessionTask(kind, std::move(session), std::move(request)) {}
};

class NSURLSessionUploadTask : public NSURLSessionDataTask {
public:
    NSURLSessionUploadTask(std::shared_ptr<NSURLSession> session, NSURLRequest request)
        : NSURLSessionDataTask(Kind::Upload, std::move(session), std::move(request)) {}
};

class NSURLSessionDownloadTask : public NSURLSessionTask {
public:
    NSURLSessionDownloadTask(std::shared_ptr<NSURLSession> session, NSURLRequest request)
        : NSURLSessionTask(Kind::Download, std::move(session), std::move(request)) {}
};

// A group of tasks sharing a configuration, a delegate and a delegate queue.
//
// Delivery: delegate calls and completion handlers run on the delegate queue
// (an NSOperationQueue; or, our own addition, a dispatch queue). Without one
// the session makes a serial operation queue of its own. Calls for one task
// are never concurrent and keep their order, even on a concurrent queue.
//
// The session holds its delegate strongly until it is invalidated, and a
// running task holds its session.
class NSURLSession : public NSObject {
public:
    using DataCompletionHandler =
        std::function<void(std::optional<NSData> data, std::shared_ptr<NSURLResponse> response, NSErrorPtr error)>;
    using DownloadCompletionHandler =
        std::function<void(std::optional<NSURL> location, std::shared_ptr<NSURLResponse> response, NSErrorPtr error)>;

    ~NSURLSession() override;

    // Default configuration, no delegate, a serial delegate queue of its own.
    static std::shared_ptr<NSURLSession> sharedSession();
    static std::shared_ptr<NSURLSession> sessionWithConfiguration(
        const std::shared_ptr<NSURLSessionConfiguration>& configuration);
    static std::shared_ptr<NSURLSession> sessionWithConfiguration(
        const std::shared_ptr<NSURLSessionConfiguration>& configuration, std::shared_ptr<NSURLSessionDelegate> delegate,
        std::shared_ptr<NSOperationQueue> delegateQueue);
    static std::shared_ptr<NSURLSession> sessionWithConfiguration(
        const std::shared_ptr<NSURLSessionConfiguration>& configuration, std::shared_ptr<NSURLSessionDelegate> delegate,
        dispatch_queue_t delegateQueue);

    // A copy of the configuration the session was made with.
    std::shared_ptr<NSURLSessionConfiguration> configuration() const;
    std::shared_ptr<NSURLSessionDelegate> delegate() const;
    // Null when the session delivers on a dispatch queue.
    std::shared_ptr<NSOperationQueue> delegateQueue() const;

    // Tasks (made suspended). A completion handler receives the outcome on
    // the delegate queue; data is none on failure.
    std::shared_ptr<NSURLSessionDataTask> dataTaskWithRequest(const NSURLRequest& request);
    std::shared_ptr<NSURLSessionDataTask> dataTaskWithRequest(const NSURLRequest& request,
                                                              DataCompletionHandler completionHandler);
    std::shared_ptr<NSURLSessionDataTask> dataTaskWithURL(const NSURL& url);
    std::shared_ptr<NSURLSessionDataTask> dataTaskWithURL(const NSURL& url, DataCompletionHandler completionHandler);

    // The body is read from the file while it is sent (never held in memory),
    // with Content-Length the file's size.
    std::shared_ptr<NSURLSessionUploadTask> uploadTaskWithRequest(const NSURLRequest& request, const NSURL& fromFile);
    std::shared_ptr<NSURLSessionUploadTask> uploadTaskWithRequest(const NSURLRequest& request, const NSURL& fromFile,
                                                                  DataCompletionHandler completionHandler);
    std::shared_ptr<NSURLSessionUploadTask> uploadTaskWithRequest(const NSURLRequest& request, const NSData& fromData);
    std::shared_ptr<NSURLSessionUploadTask> uploadTaskWithRequest(const NSURLRequest& request, const NSData& fromData,
                                                                  DataCompletionHandler completionHandler);
    // The body comes from the delegate's needNewBodyStream (by default the
    // request's HTTPBodyStream). Its length is the stream's own, else the
    // request's Content-Length; without either it is sent chunked.
    std::shared_ptr<NSURLSessionUploadTask> uploadTaskWithStreamedRequest(const NSURLRequest& request);

    // The body is written to a temporary file while it arrives.
    std::shared_ptr<NSURLSessionDownloadTask> downloadTaskWithRequest(const NSURLRequest& request);
    std::shared_ptr<NSURLSessionDownloadTask> downloadTaskWithRequest(const NSURLRequest& request,
                                                                      DownloadCompletionHandler completionHandler);
    std::shared_ptr<NSURLSessionDownloadTask> downloadTaskWithURL(const NSURL& url);

    // Lets running tasks finish; new tasks cannot be made (they fail with
    // NSURLErrorCancelled when resumed). The delegate gets
    // didBecomeInvalidWithError after the last task and is then released.
    void finishTasksAndInvalidate();
    // As finishTasksAndInvalidate, cancelling the running tasks.
    void invalidateAndCancel();

    // Use the factories above.
    NSURLSession(std::shared_ptr<NSURLSessionConfiguration> configuration,
                 std::shared_ptr<NSURLSessionDelegate> delegate, std::shared_ptr<NSOperationQueue> operationQueue,
                 dispatch_queue_t dispatchQueue);

private:
    friend class NSURLSessionTask;
    struct State;

    template <typename Task>
    std::shared_ptr<Task> makeTask(const NSURLRequest& request);
    // False when the session no longer takes tasks.
    bool taskStarted(const std::shared_ptr<NSURLSessionTask>& task);
    void taskEnded(const std::shared_ptr<NSURLSessionTask>& task);
    void postInvalidation();

    std::unique_ptr<State> state_;
};
