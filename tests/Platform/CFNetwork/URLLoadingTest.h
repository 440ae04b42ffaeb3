/*
 * Runs URL loads to their end inside a test and keeps what came back, either as one
 * completion-handler result or as an ordered log of delegate calls. The fixture builds a session
 * that delivers on the main queue, starts a task and spins the main loop until the handler has
 * filled a shared LoadOutcome. Tests that care about the sequence of callbacks pass a
 * RecordingSessionDelegate instead, whose optional hooks let them answer or react in the middle of
 * a load. The log is guarded by a mutex, so it can be read while callbacks are still arriving.
 */
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FakeHTTPServer.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSThread.h"
#include "PlatformTest.h"

// What a completion handler received.
struct LoadOutcome {
    // Stays false when load() gives up waiting, which tells a load that never ended from one that
    // ended with no data and no error.
    bool done = false;
    bool onMainThread = false;
    std::optional<NSData> data;
    std::shared_ptr<NSURLResponse> response;
    NSErrorPtr error;

    // Gives 0 both when there is no response and when the response is not an HTTP one, as with a
    // file URL, because the cast yields null in either case.
    int status() const {
        auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
        return http ? http->statusCode() : 0;
    }
    // Missing data and empty data both come out as an empty string; look at data itself where the
    // difference matters.
    std::string text() const { return data ? std::string(data->begin(), data->end()) : std::string(); }
    long errorCode() const { return error ? error->code() : 0; }
};

// A session delegate that writes down every call, in order.
class RecordingSessionDelegate : public NSURLSessionDelegate {
public:
    // One logged callback. The numbers a, b and c hold the callback's byte counts in its own
    // argument order, so for didSendBodyData they are sent, total and expected; callbacks without
    // counts leave them 0.
    struct Call {
        std::string name;
        bool onMainThread = false;
        std::string queueLabel;
        int64_t a = 0, b = 0, c = 0;
        NSData data;
        NSErrorPtr error;
    };

    void didSendBodyData(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionTask>&, int64_t sent,
                         int64_t total, int64_t expected) override {
        add(make("didSendBodyData", sent, total, expected));
    }
    void didCompleteWithError(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionTask>&,
                              const NSErrorPtr& error) override {
        Call call = make("didCompleteWithError");
        call.error = error;
        add(call);
    }
    void didReceiveResponse(const std::shared_ptr<NSURLSession>& session,
                            const std::shared_ptr<NSURLSessionDataTask>& task,
                            const std::shared_ptr<NSURLResponse>& response,
                            std::function<void(NSURLSessionResponseDisposition)> handler) override {
        add(make("didReceiveResponse"));
        // With a hook set, the hook takes over the handler and may answer later or from elsewhere.
        // The base class is skipped then, so that the handler is not answered twice.
        if (onResponse) {
            onResponse(task, handler);
            return;
        }
        NSURLSessionDelegate::didReceiveResponse(session, task, response, handler);
    }
    void didReceiveData(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionDataTask>& task,
                        const NSData& data) override {
        Call call = make("didReceiveData");
        call.data = data;
        add(call);
        if (onData) onData(task);
    }
    void willCacheResponse(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionDataTask>&,
                           const std::shared_ptr<NSCachedURLResponse>& proposed,
                           std::function<void(std::shared_ptr<NSCachedURLResponse>)> handler) override {
        add(make("willCacheResponse"));
        // The hook's result is passed on as it is, a null pointer included; without a hook the
        // proposed response goes through unchanged.
        handler(onWillCache ? onWillCache(proposed) : proposed);
    }
    void didFinishDownloadingToURL(const std::shared_ptr<NSURLSession>&,
                                   const std::shared_ptr<NSURLSessionDownloadTask>&, const NSURL& location) override {
        Call call = make("didFinishDownloadingToURL");
        // The hook runs before the call is logged, unlike in didReceiveData. Whoever waits for
        // this entry to appear in calls() can therefore rely on the hook having finished with the
        // file at location.
        if (onDownloaded) onDownloaded(location);
        add(call);
    }
    void didWriteData(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionDownloadTask>&,
                      int64_t written, int64_t total, int64_t expected) override {
        add(make("didWriteData", written, total, expected));
    }

    // Returns a copy made under the lock. The readers below walk such a copy, so a callback that
    // appends meanwhile cannot invalidate their iteration.
    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    // Data may arrive in any number of pieces, so neighbours of the same name are merged:
    // response, data, data, complete gives three names. A name that returns after a different one
    // is listed again.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& call : calls()) {
            if (out.empty() || out.back() != call.name) out.push_back(call.name);  // runs of one kind count once
        }
        return out;
    }
    // True after a failure as well as a success, since both end in didCompleteWithError; the
    // entry's error tells them apart.
    bool completed() const {
        for (const auto& call : calls())
            if (call.name == "didCompleteWithError") return true;
        return false;
    }
    // Joins the logged pieces in the order they arrived, which makes the result independent of how
    // the body was split.
    NSData receivedData() const {
        NSData out;
        for (const auto& call : calls())
            if (call.name == "didReceiveData") out.insert(out.end(), call.data.begin(), call.data.end());
        return out;
    }

    // The hooks are read without taking the mutex, so set them before the task is resumed.
    std::function<void(const std::shared_ptr<NSURLSessionDataTask>&,
                       std::function<void(NSURLSessionResponseDisposition)>)>
        onResponse;
    std::function<void(const std::shared_ptr<NSURLSessionDataTask>&)> onData;
    std::function<std::shared_ptr<NSCachedURLResponse>(const std::shared_ptr<NSCachedURLResponse>&)> onWillCache;
    std::function<void(const NSURL&)> onDownloaded;

private:
    static Call make(std::string name, int64_t a = 0, int64_t b = 0, int64_t c = 0) {
        Call call;
        call.name = std::move(name);
        call.a = a;
        call.b = b;
        call.c = c;
        return call;
    }
    // Thread and queue label are read here, on the caller's own thread, so add() has to run inside
    // the callback it describes. The lock is taken only for the append.
    void add(Call call) {
        call.onMainThread = NSThread::isMainThread();
        call.queueLabel = dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL);
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(call));
    }
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

// Base fixture for the loading tests. Its helpers depend on the main loop being turned by
// runUntil(), because completion handlers are delivered on the main queue.
class URLLoadingTest : public PlatformTest {
protected:
    static NSURL url(const std::string& text) {
        auto parsed = NSURL::URLWithString(text);
        EXPECT_TRUE(parsed) << text;
        // A failed parse has already been recorded as a test failure; the stand-by URL merely
        // gives the caller a value to go on with instead of dereferencing an empty optional.
        return parsed ? *parsed : *NSURL::URLWithString("http://invalid.invalid/");
    }

    // A session delivering on the main queue, with a cache of its own.
    std::shared_ptr<NSURLSession> mainSession(std::shared_ptr<NSURLSessionDelegate> delegate = nullptr,
                                              std::shared_ptr<NSURLCache> cache = nullptr) {
        auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
        // Assigned even when cache is null, so a session made with the default argument has a null
        // URLCache rather than whatever the default configuration brings.
        configuration->URLCache = cache;
        return NSURLSession::sessionWithConfiguration(configuration, std::move(delegate),
                                                      NSOperationQueue::mainQueue());
    }

    // Runs a data task with a completion handler to its end.
    LoadOutcome load(const NSURLRequest& request, std::shared_ptr<NSURLSession> session = nullptr) {
        if (!session) session = mainSession();
        // The handler shares ownership of the outcome. If the wait below ends first, a late
        // callback still writes to live memory and not to a dead stack frame.
        auto outcome = std::make_shared<LoadOutcome>();
        auto task = session->dataTaskWithRequest(
            request, [outcome](std::optional<NSData> data, std::shared_ptr<NSURLResponse> response, NSErrorPtr error) {
                outcome->onMainThread = NSThread::isMainThread();
                outcome->data = std::move(data);
                outcome->response = std::move(response);
                outcome->error = std::move(error);
                outcome->done = true;
            });
        // Tasks are created suspended, so nothing would happen without this call.
        task->resume();
        EXPECT_TRUE(runUntil([&] { return outcome->done; }, 20)) << request.URL()->absoluteString();
        return *outcome;
    }
    LoadOutcome load(const std::string& text, std::shared_ptr<NSURLSession> session = nullptr) {
        return load(NSURLRequest(url(text)), std::move(session));
    }

    // For a check that the network brought nothing: until a load of a probe
    // path on server, started now, has ended and the main loop has run what
    // the network thread handed over by then. The network thread took the
    // probe after this call and ran whole turns until it ended, so what it
    // had to report before (bytes that had arrived, a time-out that the clock
    // has moved past) has been reported by then.
    void waitForNetworkTurn(FakeHTTPServer& server) {
        server.route("GET", "/network-turn", FakeHTTPAnswer::text(200, "turn"));
        const LoadOutcome probe = load(server.URL("/network-turn"));
        // A fatal assertion returns from this helper only; the calling test carries on after it.
        ASSERT_TRUE(probe.done && !probe.error) << "the probe load failed";
        runUntilIdle();
    }

    // Writes in binary mode, so the size and bytes on disk match the input exactly, and replaces
    // an earlier file of that name.
    std::string writeFile(const std::string& name, const NSData& bytes) {
        const std::string path = (sandboxRoot() / name).string();
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
};
