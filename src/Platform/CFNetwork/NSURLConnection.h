#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PassKey.h"

class NSOperationQueue;
class NSRunLoop;
class NSURLConnection;

// The connection's delegate (the platform's connection delegate and data
// delegate in one); every method is optional.
class NSURLConnectionDelegate {
public:
    virtual ~NSURLConnectionDelegate() = default;

    virtual void didReceiveResponse(const std::shared_ptr<NSURLConnection>& connection,
                                    const std::shared_ptr<NSURLResponse>& response);
    virtual void didReceiveData(const std::shared_ptr<NSURLConnection>& connection, const NSData& data);
    virtual void didSendBodyData(const std::shared_ptr<NSURLConnection>& connection, int64_t bytesWritten,
                                 int64_t totalBytesWritten, int64_t totalBytesExpectedToWrite);
    // Before the answer is stored in the shared URL cache: answer what to
    // store (the proposal, a changed one, or null for nothing).
    virtual std::shared_ptr<NSCachedURLResponse> willCacheResponse(
        const std::shared_ptr<NSURLConnection>& connection, const std::shared_ptr<NSCachedURLResponse>& cachedResponse);
    virtual void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection);
    virtual void didFailWithError(const std::shared_ptr<NSURLConnection>& connection, const NSErrorPtr& error);
};
using NSURLConnectionDataDelegate = NSURLConnectionDelegate;

// The older loading interface. Delegate calls arrive on the run loop of the
// thread that started the connection (or on the delegate queue when one is
// set before starting), in order. The connection holds its delegate until it
// has finished, failed or been cancelled. After cancel() the delegate hears
// nothing more.
class NSURLConnection : public NSObject {
public:
    using CompletionHandler =
        std::function<void(std::shared_ptr<NSURLResponse> response, std::optional<NSData> data, NSErrorPtr error)>;

    ~NSURLConnection() override;

    // Made and started on the calling thread's run loop.
    static std::shared_ptr<NSURLConnection> connectionWithRequest(const NSURLRequest& request,
                                                                  std::shared_ptr<NSURLConnectionDelegate> delegate);
    static std::shared_ptr<NSURLConnection> initWithRequest(const NSURLRequest& request,
                                                            std::shared_ptr<NSURLConnectionDelegate> delegate,
                                                            bool startImmediately);

    // Loads the request and calls handler on queue with the outcome (data is
    // none on failure; an HTTP error status is not a failure).
    static void sendAsynchronousRequest(const NSURLRequest& request, std::shared_ptr<NSOperationQueue> queue,
                                        CompletionHandler handler);
    // Loads the request and waits for it on the calling thread. Answers the
    // body, or none with *error set. Never call it on the main thread when
    // the load needs the main thread (a URL protocol of the app that reports
    // there).
    static std::optional<NSData> sendSynchronousRequest(const NSURLRequest& request,
                                                        std::shared_ptr<NSURLResponse>* response,
                                                        NSErrorPtr* error = nullptr);

    // Before start(): deliver on this queue instead of a run loop.
    void setDelegateQueue(std::shared_ptr<NSOperationQueue> queue);
    // Our addition: the same with a dispatch queue (calls for this connection
    // keep their order and never overlap, also on a concurrent queue; several
    // connections may share one serial queue). The last of the two setters
    // called wins.
    void setDelegateDispatchQueue(dispatch_queue_t queue);
    // Starts the load (once; later calls do nothing), delivering on the
    // calling thread's run loop unless a delegate queue was set.
    void start();
    void cancel();

    // Our addition, for a thread that waits for what the delegate makes of
    // the load and may itself be the delegate's queue (a serial queue's block
    // waiting for a connection delivered to that queue): the delegate calls
    // waiting for their turn run on the calling thread, in order and never
    // beside one on the queue, until done() answers true (asked after each
    // call and whenever one arrives) or the connection has ended. What is
    // left goes to the queue as usual. Returns at once before start().
    void deliverDelegateCallsHereUntil(const std::function<bool()>& done);

    const NSURLRequest& originalRequest() const { return originalRequest_; }
    NSURLRequest currentRequest() const;

    // Use the factories above.
    NSURLConnection(PassKey<NSURLConnection>, NSURLRequest request, std::shared_ptr<NSURLConnectionDelegate> delegate);

private:
    class Client;
    struct State;

    const NSURLRequest originalRequest_;
    std::unique_ptr<State> state_;
};
