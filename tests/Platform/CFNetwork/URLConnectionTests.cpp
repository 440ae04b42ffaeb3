/*
 * Runs NSURLConnection against a fake HTTP server and checks which delegate calls arrive, in what
 * order, on which thread and with what figures. A recording delegate appends each call to a list
 * and keeps the response, bytes and error. A typical test starts a connection, runs the loop until
 * that list ends in a finish or a failure, and then compares it. Where a dispatch queue delivers
 * the calls, the list is filled on that queue, so the main thread must synchronise with the queue
 * before reading it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Platform/CFNetwork/NSURLConnection.h"
#include "URLLoadingTest.h"

namespace {
// Holds no lock, so its calls must come from one thread or one serial queue at a time. The
// overrides store their payload before they call add(), so once a name is in the list the matching
// response, data or error is there too.
class RecordingConnectionDelegate : public NSURLConnectionDelegate {
public:
    // The three integers carry the written, total and expected byte counts of didSendBodyData, in
    // that order. They stay 0 for the other calls.
    struct Call {
        std::string name;
        bool onMainThread = false;
        int64_t a = 0, b = 0, c = 0;
    };

    void didReceiveResponse(const std::shared_ptr<NSURLConnection>&, const std::shared_ptr<NSURLResponse>& r) override {
        response = r;
        add("didReceiveResponse");
    }
    // The piece is stored and recorded before the cancel, so the call that triggers the cancel
    // still shows in the list. The cancel itself runs inside the delegate call, which is the case
    // the cancel test wants.
    void didReceiveData(const std::shared_ptr<NSURLConnection>& connection, const NSData& piece) override {
        data.insert(data.end(), piece.begin(), piece.end());
        add("didReceiveData");
        if (cancelOnData) connection->cancel();
    }
    void didSendBodyData(const std::shared_ptr<NSURLConnection>&, int64_t written, int64_t total,
                         int64_t expected) override {
        add("didSendBodyData", written, total, expected);
    }
    // Returning null refuses the storing; returning the proposal unchanged lets it go ahead.
    std::shared_ptr<NSCachedURLResponse> willCacheResponse(
        const std::shared_ptr<NSURLConnection>&, const std::shared_ptr<NSCachedURLResponse>& proposed) override {
        add("willCacheResponse");
        return refuseCaching ? nullptr : proposed;
    }
    void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>&) override {
        add("connectionDidFinishLoading");
    }
    void didFailWithError(const std::shared_ptr<NSURLConnection>&, const NSErrorPtr& e) override {
        error = e;
        add("didFailWithError");
    }

    // Looks at the last call only, so a call arriving after the finish would turn this false
    // again. A cancelled connection gets neither closing call, so a test that cancels can't wait
    // on this.
    bool ended() const {
        return !calls.empty() &&
               (calls.back().name == "connectionDidFinishLoading" || calls.back().name == "didFailWithError");
    }
    // Merges neighbouring repeats, because the number of pieces a body arrives in is not fixed:
    // response, data, data, data, finish becomes three names. Repeats that are not adjacent stay,
    // so a data call after the finish would still show up.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& call : calls)
            if (out.empty() || out.back() != call.name) out.push_back(call.name);
        return out;
    }

    std::vector<Call> calls;  // main thread only (the connections here start there)
    std::shared_ptr<NSURLResponse> response;
    NSData data;
    NSErrorPtr error;
    bool cancelOnData = false;
    bool refuseCaching = false;

private:
    // Takes the thread at the moment of the call, so it has to run directly inside the delegate
    // method and not be deferred.
    void add(std::string name, int64_t a = 0, int64_t b = 0, int64_t c = 0) {
        Call call;
        call.name = std::move(name);
        call.onMainThread = NSThread::isMainThread();
        call.a = a;
        call.b = b;
        call.c = c;
        calls.push_back(std::move(call));
    }
};
}  // namespace

class URLConnectionTest : public URLLoadingTest {
protected:
    void SetUp() override {
        URLLoadingTest::SetUp();
        // A new shared cache of 1,048,576 bytes for each test keeps a response stored by one test
        // from answering a request in the next.
        NSURLCache::setSharedURLCache(std::make_shared<NSURLCache>(1 << 20, 0));
    }
    // GoogleTest builds a new fixture object for each test, so routes and recorded requests don't
    // carry over.
    FakeHTTPServer server;
};

TEST_F(URLConnectionTest, DelegateCallsArriveOnTheStartingRunLoopInOrder) {
    server.route("GET", "/page", FakeHTTPAnswer::generated(200000));
    auto delegate = std::make_shared<RecordingConnectionDelegate>();
    auto connection = NSURLConnection::connectionWithRequest(NSURLRequest(url(server.URL("/page"))), delegate);
    connection.reset();  // the connection keeps itself while it runs
    ASSERT_TRUE(runUntil([&] { return delegate->ended(); }));
    EXPECT_EQ(delegate->names(),
              (std::vector<std::string>{"didReceiveResponse", "didReceiveData", "connectionDidFinishLoading"}));
    for (const auto& call : delegate->calls) EXPECT_TRUE(call.onMainThread) << call.name;
    // The merged names can't show a lost or doubled piece; the byte total can.
    EXPECT_EQ(delegate->data.size(), 200000u);
    EXPECT_EQ(std::dynamic_pointer_cast<NSHTTPURLResponse>(delegate->response)->statusCode(), 200);
}

// Several connections may share one serial dispatch queue (as a request
// operation manager's operations do): each still hears its calls in order,
// there and never on the main thread.
class URLConnectionThreads : public URLConnectionTest {};

TEST_F(URLConnectionThreads, ConnectionsSharingOneDispatchQueueEachDeliverInOrder) {
    // Counts a connection's end only after the base class has recorded it, so a count of 3 means
    // that all three closing calls are in their lists. The counter is atomic because the queue
    // raises it while the main thread polls it.
    class CountingDelegate : public RecordingConnectionDelegate {
    public:
        explicit CountingDelegate(std::atomic<int>& ended) : ended_(ended) {}
        void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection) override {
            RecordingConnectionDelegate::connectionDidFinishLoading(connection);
            ++ended_;
        }
        void didFailWithError(const std::shared_ptr<NSURLConnection>& connection, const NSErrorPtr& error) override {
            RecordingConnectionDelegate::didFailWithError(connection, error);
            ++ended_;
        }

    private:
        // A reference, so the counter must outlive the delegate; the test declares it ahead of the
        // vector that holds the delegates.
        std::atomic<int>& ended_;
    };
    server.route("GET", "/page", FakeHTTPAnswer::generated(200000));
    const dispatch_queue_t queue = dispatch_queue_create("shared delivery", DISPATCH_QUEUE_SERIAL);
    std::atomic<int> ended{0};
    std::vector<std::shared_ptr<CountingDelegate>> delegates;
    for (int i = 0; i < 3; ++i) {
        delegates.push_back(std::make_shared<CountingDelegate>(ended));
        // The last argument holds back the start, so the queue is set before the first call can be
        // delivered.
        auto connection =
            NSURLConnection::initWithRequest(NSURLRequest(url(server.URL("/page"))), delegates.back(), false);
        connection->setDelegateDispatchQueue(queue);
        connection->start();
    }
    ASSERT_TRUE(runUntil([&] { return ended.load() == 3; }));
    // The block that raised the counter to 3 may still be returning at this point; on a serial
    // queue this empty block runs only after it.
    dispatch_sync(queue, [] {});  // what the queue wrote is visible here
    for (const auto& delegate : delegates) {
        EXPECT_EQ(delegate->names(),
                  (std::vector<std::string>{"didReceiveResponse", "didReceiveData", "connectionDidFinishLoading"}));
        for (const auto& call : delegate->calls) EXPECT_FALSE(call.onMainThread) << call.name;
        EXPECT_EQ(delegate->data.size(), 200000u);
    }
}

// A block of a connection's delegate queue may wait for that connection:
// the calls waiting for the queue run in the waiting block, in order, and
// the wait ends with the connection. Calls that come after the condition
// held go to the queue as usual; none is delivered twice.
TEST_F(URLConnectionThreads, ABlockOfTheDelegateQueueMayDeliverTheCallsItWaitsFor) {
    server.route("GET", "/page", FakeHTTPAnswer::generated(200000));
    struct Case {
        const char* name;
        bool untilResponse;  // the wait ends at the answer's head, not the connection's end
    };
    // Each case gets its own queue, delegate and connection, so calls left over from one wait
    // can't enter the next.
    for (const Case c : {Case{"until the end", false}, Case{"until the head", true}}) {
        SCOPED_TRACE(c.name);
        const dispatch_queue_t queue = dispatch_queue_create("delivery", DISPATCH_QUEUE_SERIAL);
        auto delegate = std::make_shared<RecordingConnectionDelegate>();
        auto connection = NSURLConnection::initWithRequest(NSURLRequest(url(server.URL("/page"))), delegate, false);
        connection->setDelegateDispatchQueue(queue);
        std::atomic<bool> waited{false};
        std::size_t callsInTheWait = 0;
        // Captures the loop's locals by reference, so the loop body must not move on before the
        // block has finished with them; the wait on the flag below sees to that.
        dispatch_async(queue, [&] {
            // Starting inside the block keeps the serial queue busy from the first moment, so no
            // delegate call can run in a block of its own before the wait begins.
            connection->start();
            // With untilResponse false the condition never holds, and only the end of the
            // connection ends the wait. The response can be read without a lock because the
            // delegate is called in this same block.
            connection->deliverDelegateCallsHereUntil([&] { return c.untilResponse && delegate->response; });
            callsInTheWait = delegate->calls.size();
            waited = true;
        });
        ASSERT_TRUE(runUntil([&] { return waited.load(); }));
        // After a wait that ended at the head, the remaining calls still run on the queue, so the
        // list is read there and not from the main thread.
        ASSERT_TRUE(runUntil([&] {
            bool ended = false;
            dispatch_sync(queue, [&] { ended = delegate->ended(); });
            return ended;
        }));
        dispatch_sync(queue, [&] {
            EXPECT_EQ(delegate->names(),
                      (std::vector<std::string>{"didReceiveResponse", "didReceiveData", "connectionDidFinishLoading"}));
            EXPECT_EQ(delegate->data.size(), 200000u);
            for (const auto& call : delegate->calls) EXPECT_FALSE(call.onMainThread) << call.name;
            // How many data calls join the wait for the head depends on timing, so only the
            // response itself is certain. In the other case the counts must match: a response,
            // four pieces and a finish would give 6 on both sides.
            if (c.untilResponse) {
                EXPECT_GE(callsInTheWait, 1u);
            } else {
                EXPECT_EQ(callsInTheWait, delegate->calls.size());
            }
        });
    }
}

// The file-upload client's shape: a POST whose body is a stream with its
// length in a Content-Length field set by the caller.
TEST_F(URLConnectionTest, StreamedPostWithCallerContentLengthReportsProgress) {
    server.route("POST", "/project/file/new/",
                 FakeHTTPAnswer::json(200, "{\"url\":\"http://f/1.jpg\"}").header("X-Qwds-Signature", "sig"));
    const NSData body(300000, 0x5a);
    NSURLRequest request(url(server.URL("/project/file/new/")));
    request.setHTTPMethod("POST");
    request.setHTTPBodyStream(NSInputStream::inputStreamWithData(body));
    request.setValue(std::to_string(body.size()), "Content-Length");
    request.setValue("token", "Authorization");
    auto delegate = std::make_shared<RecordingConnectionDelegate>();
    NSURLConnection::connectionWithRequest(request, delegate);
    ASSERT_TRUE(runUntil([&] { return delegate->ended(); }));

    ASSERT_EQ(delegate->error, nullptr);
    const auto seen = server.requests().at(0);
    // Adding a computed length beside the caller's field would make this 2.
    EXPECT_EQ(seen.headerCount("Content-Length"), 1u);
    EXPECT_EQ(seen.header("Content-Length"), "300000");
    EXPECT_EQ(seen.header("Authorization"), "token");
    // libcurl gives a POST a form content type by default; the request set none, so none may reach
    // the server.
    EXPECT_FALSE(seen.header("Content-Type"));
    EXPECT_EQ(seen.body, body);
    // Each report carries the bytes just written and the running total. Three pieces of 100000
    // would give totals of 100000, 200000 and 300000, with the pieces adding up to the last total.
    // The strict comparison rejects a report that made no progress.
    int64_t sum = 0, last = 0;
    for (const auto& call : delegate->calls) {
        if (call.name != "didSendBodyData") continue;
        EXPECT_TRUE(call.onMainThread);
        EXPECT_EQ(call.c, 300000);
        EXPECT_GT(call.b, last);
        sum += call.a;
        last = call.b;
    }
    EXPECT_EQ(last, 300000);
    EXPECT_EQ(sum, 300000);
    EXPECT_EQ(delegate->names().front(), "didSendBodyData");
    EXPECT_EQ(delegate->names().back(), "connectionDidFinishLoading");
}

TEST_F(URLConnectionTest, AfterCancelTheDelegateHearsNothing) {
    // The answer sends 100 bytes and then stalls, so the load can't finish by itself and hide a
    // cancel that had no effect.
    server.route("GET", "/long", FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::HangAfterHead, 100));
    auto delegate = std::make_shared<RecordingConnectionDelegate>();
    delegate->cancelOnData = true;
    // Watches the delegate's lifetime without extending it.
    std::weak_ptr<RecordingConnectionDelegate> weak = delegate;
    NSURLConnection::connectionWithRequest(NSURLRequest(url(server.URL("/long"))), delegate);
    // Anything late would have arrived once nothing is under way.
    ASSERT_TRUE(settle([&] { return !delegate->data.empty(); }));
    EXPECT_EQ(delegate->names(), (std::vector<std::string>{"didReceiveResponse", "didReceiveData"}));
    // Drops the test's own reference, so the delegate expires once the connection has released its
    // reference as well. That may take another turn of the loop, hence the wait.
    delegate.reset();
    EXPECT_TRUE(runUntil([&] { return weak.expired(); })) << "the connection let go of its delegate";
}

TEST_F(URLConnectionTest, FailureReachesDidFailWithError) {
    server.route("GET", "/drop", FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::CloseWithoutAnswer));
    auto delegate = std::make_shared<RecordingConnectionDelegate>();
    NSURLConnection::connectionWithRequest(NSURLRequest(url(server.URL("/drop"))), delegate);
    ASSERT_TRUE(runUntil([&] { return delegate->ended(); }));
    ASSERT_TRUE(delegate->error);
    EXPECT_EQ(delegate->error->code(), NSURLErrorNetworkConnectionLost);
}

TEST_F(URLConnectionTest, SendAsynchronousRequestAnswersOnTheQueue) {
    server.route("GET", "/a", FakeHTTPAnswer::text(200, "async"));
    LoadOutcome outcome;
    // The handler writes to a local without a lock, which works because it runs on the main queue
    // while the test waits on the main thread. The done flag is set last, after the fields the
    // test reads.
    NSURLConnection::sendAsynchronousRequest(NSURLRequest(url(server.URL("/a"))), NSOperationQueue::mainQueue(),
                                             [&](auto response, std::optional<NSData> data, NSErrorPtr error) {
                                                 outcome.onMainThread = NSThread::isMainThread();
                                                 outcome.response = response;
                                                 outcome.data = data;
                                                 outcome.error = error;
                                                 outcome.done = true;
                                             });
    ASSERT_TRUE(runUntil([&] { return outcome.done; }));
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(outcome.text(), "async");
    EXPECT_EQ(outcome.status(), 200);
}

TEST_F(URLConnectionTest, WillCacheResponseDecidesWhatTheSharedCacheKeeps) {
    server.route("GET", "/c", FakeHTTPAnswer::text(200, "cacheable").header("Cache-Control", "max-age=600"));
    // Refusal comes first, while the cache is still empty. In the other order the stored copy,
    // fresh for 600 seconds, would still be there when the refusing pass looks it up.
    for (bool refuse : {true, false}) {
        auto delegate = std::make_shared<RecordingConnectionDelegate>();
        delegate->refuseCaching = refuse;
        NSURLConnection::connectionWithRequest(NSURLRequest(url(server.URL("/c"))), delegate);
        ASSERT_TRUE(runUntil([&] { return delegate->ended(); }));
        EXPECT_EQ(delegate->names(), (std::vector<std::string>{"didReceiveResponse", "didReceiveData",
                                                               "willCacheResponse", "connectionDidFinishLoading"}));
        const auto stored = NSURLCache::sharedURLCache()->cachedResponseForRequest(NSURLRequest(url(server.URL("/c"))));
        // One comparison covers both passes: when refused, the lookup must be null; when allowed,
        // it must not be.
        EXPECT_EQ(stored == nullptr, refuse);
    }
}
