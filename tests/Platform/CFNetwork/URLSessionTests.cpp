/*
 * Runs the URL loading classes against an in-process HTTP server and compares both ends: what the
 * server recorded of a request, and what the task, its delegate or its completion handler
 * reported. A test first registers a route, then builds a request or session, starts the load, and
 * waits with runUntil or settle before it reads results, since transfers run on a network thread
 * and callbacks arrive through queues. Handlers and delegates often write to locals captured by
 * reference, so the wait must come before those locals go out of scope. Later parts look below the
 * results, at callback order, cancellation, suspension and the loader's count of live transfers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Platform/CFNetwork/PlatformURLLoader.h"
#include "Platform/Foundation/NSFileManager.h"
#include "URLLoadingTest.h"

namespace {
// Copies by range and not as a C string, so a zero byte inside the text survives. A plain literal
// argument still ends at its first zero byte, because the string_view is built from it that way;
// binary bodies therefore come in as a std::string with an explicit length.
NSData bytesOf(std::string_view text) {
    return NSData(text.begin(), text.end());
}

// Builds the expected body from the same per-index function the fake server exposes. Because byte
// i depends on its index, comparing whole buffers checks order as well as length.
NSData generatedBytes(std::uint64_t length) {
    NSData out(length);
    for (std::uint64_t i = 0; i < length; ++i) out[i] = FakeHTTPAnswer::generatedByte(i);
    return out;
}

// A stream that does not know its length (a streamed body is then sent chunked).
class UnknownLengthStream : public NSInputStream {
public:
    explicit UnknownLengthStream(NSData data) : inner_(NSInputStream::inputStreamWithData(std::move(data))) {}
    bool open() override { return inner_->open(); }
    void close() override { inner_->close(); }
    long read(std::uint8_t* buffer, std::size_t maxLength) override {
        // Hands out at most 7 bytes however large the caller's buffer is, so a reader must cope
        // with short reads. The 28-byte body used below needs at least four reads, and a reader
        // that took the first short read for the end would send only 7 bytes.
        return inner_->read(buffer, std::min<std::size_t>(maxLength, 7));
    }
    // Hides the length the inner stream could give. The loader can then learn the size only from a
    // Content-Length field set on the request.
    std::optional<std::uint64_t> length() const override { return std::nullopt; }

private:
    std::shared_ptr<NSInputStream> inner_;
};
}  // namespace

// GoogleTest builds a new fixture object for each test, so the server starts with no routes and no
// recorded requests. That is why the tests can use requests().at(0) and absolute request counts.
class URLSessionTest : public URLLoadingTest {
protected:
    FakeHTTPServer server;
};

// ----- round trips: the request as the server saw it, the answer as the task delivered it -----

struct RoundTripCase {
    // Becomes the suffix of the test's name through the generator at the instantiation, so it must
    // be unique in the table and hold only characters allowed in a test name.
    std::string name;
    std::string method;
    std::string target;  // path and query exactly as they must reach the server
    std::vector<std::pair<std::string, std::string>> headers;
    // Absent and empty are different cases. With nullopt no body is set and no Content-Length may
    // be sent; with an empty string the body is set and Content-Length must be 0.
    std::optional<std::string> body;
    int status;
    std::string answer;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the struct. Without it a failure would print the parameter as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class URLSessionRoundTripTest : public URLSessionTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Sends one table row through a complete load, then checks the answer first and the recorded
// request second. The request checks look for unwanted fields too, so a header the loader adds on
// its own makes a row fail.
TEST_P(URLSessionRoundTripTest, RequestArrivesExactlyAndAnswerComesBack) {
    const RoundTripCase& c = GetParam();
    // Routes are registered by path without the query: "/items?start=0&span=20" gives "/items".
    // When there is no question mark, find returns npos and substr keeps the whole target.
    const std::string path = c.target.substr(0, c.target.find('?'));
    server.route(c.method, path, [&](const FakeHTTPRequest&) {
        return FakeHTTPAnswer::text(c.status, c.answer).header("X-Answer", "yes");
    });
    NSURLRequest request(url(server.URL(c.target)));
    request.setHTTPMethod(c.method);
    for (const auto& [name, value] : c.headers) request.setValue(value, name);
    if (c.body) request.setHTTPBody(bytesOf(*c.body));

    const LoadOutcome outcome = load(request);

    // The streamed message is evaluated only when the assertion fails, so the null error of a
    // successful load is not dereferenced.
    ASSERT_EQ(outcome.error, nullptr) << outcome.error->localizedDescription();
    EXPECT_EQ(outcome.status(), c.status);
    EXPECT_EQ(outcome.text(), c.answer);
    auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(outcome.response);
    ASSERT_TRUE(http);
    // The server sent the field as X-Answer; asking for it in lower case checks that the lookup
    // ignores case.
    EXPECT_EQ(http->valueForHTTPHeaderField("x-answer"), "yes");
    EXPECT_EQ(http->MIMEType(), "text/plain");
    EXPECT_EQ(http->URL()->absoluteString(), server.URL(c.target));

    ASSERT_EQ(server.requestCount(), 1u);
    const FakeHTTPRequest seen = server.requests().front();
    EXPECT_FALSE(seen.malformed);
    EXPECT_EQ(seen.method, c.method);
    EXPECT_EQ(seen.target, c.target);
    EXPECT_EQ(seen.header("Host"), "127.0.0.1:" + std::to_string(server.port()));
    for (const auto& [name, value] : c.headers) {
        // The count matters beside the value: a field sent twice with the right value would pass
        // the comparison below but not this one.
        EXPECT_EQ(seen.headerCount(name), 1u) << name;
        EXPECT_EQ(seen.header(name), value) << name;
    }
    EXPECT_EQ(seen.bodyText(), c.body.value_or(""));
    if (c.body) {
        // The size is taken from the string, so the empty PUT body expects "0" and the four-byte
        // raw body expects "4", its zero byte included.
        EXPECT_EQ(seen.header("Content-Length"), std::to_string(c.body->size()));
    } else {
        EXPECT_FALSE(seen.header("Content-Length"));
    }
    EXPECT_FALSE(seen.header("Transfer-Encoding"));
    EXPECT_FALSE(seen.header("Expect"));
    // Skipped only when the row has a body and names its own Content-Type, as PostJson does. The
    // comparison is case-sensitive, so a row must spell the field exactly this way. PostRawNoType
    // has a body but no type and must go out without one.
    if (!c.body ||
        std::none_of(c.headers.begin(), c.headers.end(), [](const auto& h) { return h.first == "Content-Type"; })) {
        EXPECT_FALSE(seen.header("Content-Type")) << "no Content-Type is invented";
    }
    EXPECT_EQ(seen.header("Accept"), "*/*");
    EXPECT_EQ(seen.header("User-Agent"), "ZunApp/1 CFNetwork/758.3.15 Darwin/15.4.0");
}

// The escaped row must keep its percent escapes: decoding %26 in x=a%26b would turn one query item
// into two. The raw body gives its length of 4 explicitly, since construction from the literal
// alone would stop at the zero byte and keep two bytes. The 404 row expects a null error: an HTTP
// error status is still a completed load.
INSTANTIATE_TEST_SUITE_P(
    Methods, URLSessionRoundTripTest,
    ::testing::Values(
        RoundTripCase{"Get", "GET", "/items?start=0&span=20", {{"SYSTEM-TYPE", "iOS"}}, std::nullopt, 200, "[1,2]"},
        RoundTripCase{"GetEscapes", "GET", "/a%20b/%E4%B8%AD?q=%2B1&x=a%26b", {}, std::nullopt, 200, "ok"},
        RoundTripCase{"PostJson",
                      "POST",
                      "/comments",
                      {{"Content-Type", "application/json"}, {"AUTHENTICATION", "c2lnbg=="}},
                      std::string("{\"text\":\"\\u4e2d\"}"),
                      201,
                      "{\"status\":\"ok\"}"},
        RoundTripCase{"PostRawNoType",
                      "POST",
                      "/raw",
                      {{"Authorization", "token-1"}},
                      std::string("\x01\x02\x00\xff", 4),
                      200,
                      "stored"},
        RoundTripCase{"PutEmptyBody", "PUT", "/flag/1", {}, std::string(), 204, ""},
        RoundTripCase{
            "Delete", "DELETE", "/friends/9", {{"RANDOM-STRING", "abcdefghijklmnop"}}, std::nullopt, 200, "gone"},
        RoundTripCase{"ErrorStatusIsNoTransportError", "GET", "/missing", {}, std::nullopt, 404, "not here"}),
    [](const auto& info) { return info.param.name; });

// Compares the entire request head as one string, which pins down what single-field checks cannot:
// the order of the fields, their spelling, the line ends and the absence of extras.
TEST_F(URLSessionTest, GetHeadIsByteExact) {
    server.route("GET", "/exact", FakeHTTPAnswer::text(200, "x"));
    NSURLRequest request(url(server.URL("/exact?a=1")));
    request.setValue("one", "X-First");
    request.setValue("two", "X-Second");
    ASSERT_EQ(load(request).status(), 200);
    // The request's own fields stand between Accept-Encoding and User-Agent, in the order they
    // were set here. The port is filled in at run time because it belongs to this test's server.
    const std::string expected =
        "GET /exact?a=1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
        "\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nX-First: one\r\nX-Second: two\r\n"
        "User-Agent: ZunApp/1 CFNetwork/758.3.15 Darwin/15.4.0\r\n\r\n";
    EXPECT_EQ(server.requests().at(0).head, expected);
}

// The proxy variables count at every request, also when set, changed or
// removed after the first one (plain GETs in a row reuse transfer handles:
// one that went direct must not stay so). The server stands in for the
// proxy: a proxied request reaches it with the absolute URL as its target.
TEST_F(URLSessionTest, ProxyVariablesOfTheEnvironmentCountAtEveryRequest) {
    static const char* const kVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                             "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
    // Saves and clears all eight variables, so settings of the machine running the tests cannot
    // change a step. Restoring happens in the destructor because a failed ASSERT returns from the
    // test early, and the environment is shared by the whole process.
    struct Restore {
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        Restore() {
            for (const char* name : kVariables) {
                const char* value = std::getenv(name);
                // The value is copied into a string before unsetenv, since getenv only returns a
                // pointer into the environment. The optional keeps a variable that was unset apart
                // from one that was set to an empty value.
                saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
                unsetenv(name);
            }
        }
        ~Restore() {
            for (const auto& [name, value] : saved) {
                if (value) {
                    setenv(name.c_str(), value->c_str(), 1);
                } else {
                    unsetenv(name.c_str());
                }
            }
        }
    } restore;
    server.route("GET", "/direct", FakeHTTPAnswer::text(200, "direct"));
    const std::string proxy = server.baseURL();
    const std::string direct = server.URL("/direct");
    // This host is reachable for the test only by way of the proxy setting, so a request for it
    // that shows up at the server must have been proxied.
    const std::string elsewhere = "http://proxied.lantingmail.com/page";
    struct Step {
        std::vector<std::pair<const char*, std::string>> environment;  // for this step only
        std::string url;
        std::string target;  // as the server received it
    };
    const std::vector<Step> steps = {
        {{}, direct, "/direct"},
        {{{"http_proxy", proxy}}, elsewhere, elsewhere},
        {{}, direct, "/direct"},
        {{{"all_proxy", proxy}}, elsewhere, elsewhere},
        {{{"http_proxy", proxy}, {"no_proxy", "127.0.0.1"}}, direct, "/direct"},
        // The upper-case variable is not taken for http (a server's CGI
        // environment can set it from a request's Proxy field).
        {{{"HTTP_PROXY", proxy}}, direct, "/direct"},
        {{}, direct, "/direct"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + " " + step.url);
        for (const auto& [name, value] : step.environment) setenv(name, value.c_str(), 1);
        const LoadOutcome outcome = load(step.url);
        // Cleared before the checks, so the next step starts from an empty proxy environment. It
        // must not move above the load, which has to see the variables.
        for (const auto& [name, value] : step.environment) unsetenv(name);
        // Only the transport result is checked, not the status: no route is registered for the
        // proxied address, and what counts is that the request got here.
        EXPECT_EQ(outcome.errorCode(), 0);
        // Exactly one new request per step also makes index i below belong to this step; a missing
        // or repeated request would shift the rows that follow.
        ASSERT_EQ(server.requestCount(), i + 1);
        EXPECT_EQ(server.requests().at(i).target, step.target);
    }
}

// Requests one after another reuse the network thread's transfer handles;
// each must still go out with its own method, fields and body only.
TEST_F(URLSessionTest, EachRequestOfASeriesGoesOutWithItsOwnMethodFieldsAndBody) {
    struct Step {
        std::string method;
        std::vector<std::pair<std::string, std::string>> fields;
        std::optional<std::string> body;
        // For GETs: the header lines between Accept and User-Agent, exactly.
        std::string getLines;
    };
    // The order of the rows carries the test, because each row can expose something left over from
    // the one before. X-One gives way to X-Two, an overridden Accept-Encoding must return to the
    // default, the PUT after a typed POST must have no Content-Type, and GETs follow a body and a
    // DELETE. Sorting the rows by method would lose these transitions.
    const std::vector<Step> steps = {
        {"GET", {{"X-One", "1"}}, std::nullopt, "Accept-Encoding: gzip, deflate\r\nX-One: 1\r\n"},
        {"GET", {{"X-Two", "2"}}, std::nullopt, "Accept-Encoding: gzip, deflate\r\nX-Two: 2\r\n"},
        {"GET", {{"X-Two", "2"}}, std::nullopt, "Accept-Encoding: gzip, deflate\r\nX-Two: 2\r\n"},
        {"GET", {{"Accept-Encoding", "identity"}}, std::nullopt, "Accept-Encoding: identity\r\n"},
        {"GET", {}, std::nullopt, "Accept-Encoding: gzip, deflate\r\n"},
        {"POST", {{"Content-Type", "text/plain"}}, std::string("xy"), ""},
        {"GET", {}, std::nullopt, "Accept-Encoding: gzip, deflate\r\n"},
        {"PUT", {}, std::string("abc"), ""},
        {"HEAD", {{"X-Head", "h"}}, std::nullopt, ""},
        {"DELETE", {}, std::nullopt, ""},
        {"GET", {{"X-One", "1"}}, std::nullopt, "Accept-Encoding: gzip, deflate\r\nX-One: 1\r\n"},
    };
    // One path serves all five methods, so the rows differ only in method, fields and body.
    for (const char* method : {"GET", "POST", "PUT", "HEAD", "DELETE"}) {
        server.route(method, "/series", FakeHTTPAnswer::text(200, "ok"));
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + " " + step.method);
        NSURLRequest request(url(server.URL("/series")));
        request.setHTTPMethod(step.method);
        for (const auto& [name, value] : step.fields) request.setValue(value, name);
        if (step.body) request.setHTTPBody(bytesOf(*step.body));
        ASSERT_EQ(load(request).status(), 200);
        ASSERT_EQ(server.requestCount(), i + 1);
        const FakeHTTPRequest seen = server.requests().at(i);
        EXPECT_FALSE(seen.malformed);
        EXPECT_EQ(seen.method, step.method);
        EXPECT_EQ(seen.bodyText(), step.body.value_or(""));
        // A GET has its complete head compared, which already covers leftover fields, so the
        // single checks below are for the other methods.
        if (step.method == "GET") {
            EXPECT_EQ(seen.head, "GET /series HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                                     "\r\nAccept: */*\r\n" + step.getLines +
                                     "User-Agent: ZunApp/1 CFNetwork/758.3.15 Darwin/15.4.0\r\n\r\n");
            continue;
        }
        // An empty optional on the right means the field must be absent. The POST expects "2", the
        // PUT expects "3", and HEAD and DELETE expect none.
        EXPECT_EQ(seen.header("Content-Length"),
                  step.body ? std::optional<std::string>(std::to_string(step.body->size())) : std::nullopt);
        EXPECT_EQ(seen.header("Content-Type"),
                  step.method == "POST" ? std::optional<std::string>("text/plain") : std::nullopt);
        // Those two fields appear only in GET rows, so a sum of zero shows that neither was
        // carried over into another method.
        EXPECT_EQ(seen.headerCount("X-One") + seen.headerCount("X-Two"), 0u);
        EXPECT_EQ(seen.header("X-Head"), step.method == "HEAD" ? std::optional<std::string>("h") : std::nullopt);
        EXPECT_FALSE(seen.header("Expect"));
    }
}

TEST_F(URLSessionTest, AdditionalHeadersOfTheConfigurationYieldToTheRequest) {
    server.route("GET", "/h", FakeHTTPAnswer::text(200, "x"));
    auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
    // Without a cache the load has to reach the server, where the fields can be inspected.
    configuration->URLCache = nullptr;
    configuration->HTTPAdditionalHeaders.set("X-Session", "s");
    configuration->HTTPAdditionalHeaders.set("X-Both", "session");
    auto session = NSURLSession::sessionWithConfiguration(configuration, nullptr, NSOperationQueue::mainQueue());
    NSURLRequest request(url(server.URL("/h")));
    // The same field is set on the session and on the request. The request's value must replace
    // the session's, so the server sees one X-Both and not two.
    request.setValue("request", "X-Both");
    ASSERT_EQ(load(request, session).status(), 200);
    const auto seen = server.requests().at(0);
    EXPECT_EQ(seen.header("X-Session"), "s");
    EXPECT_EQ(seen.header("X-Both"), "request");
    EXPECT_EQ(seen.headerCount("X-Both"), 1u);
}

TEST_F(URLSessionTest, RedirectIsFollowedAndTheFinalURLReported) {
    // Location holds only a path and query, so the loader has to resolve it against the address it
    // asked. The reported URL must be the resolved one, query included, though the route matches
    // on the path alone.
    server.route("GET", "/old", FakeHTTPAnswer::text(302, "moved").header("Location", "/new?x=1"));
    server.route("GET", "/new", FakeHTTPAnswer::text(200, "here"));
    const auto outcome = load(server.URL("/old"));
    EXPECT_EQ(outcome.status(), 200);
    EXPECT_EQ(outcome.text(), "here");
    EXPECT_EQ(outcome.response->URL()->absoluteString(), server.URL("/new?x=1"));
}

TEST_F(URLSessionTest, ChunkedAnswerIsReassembled) {
    FakeHTTPAnswer answer = FakeHTTPAnswer::generated(300000);
    answer.chunked = true;
    server.route("GET", "/chunks", answer);
    const auto outcome = load(server.URL("/chunks"));
    ASSERT_EQ(outcome.status(), 200);
    EXPECT_EQ(*outcome.data, generatedBytes(300000));
    // A chunked answer states no total size in its head, and the response reports that as -1 even
    // though all 300000 bytes have arrived by now.
    EXPECT_EQ(outcome.response->expectedContentLength(), -1);
}

// ----- where the calls arrive -----

TEST_F(URLSessionTest, DelegateCallsArriveOnTheMainQueueInOrder) {
    server.route("GET", "/data", FakeHTTPAnswer::generated(1 << 20));
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = mainSession(delegate);
    auto task = session->dataTaskWithRequest(NSURLRequest(url(server.URL("/data"))));
    EXPECT_EQ(task->state(), NSURLSessionTaskStateSuspended);
    task->resume();
    EXPECT_EQ(task->state(), NSURLSessionTaskStateRunning);
    ASSERT_TRUE(runUntil([&] { return delegate->completed(); }, 20));

    EXPECT_EQ(delegate->names(),
              (std::vector<std::string>{"didReceiveResponse", "didReceiveData", "didCompleteWithError"}));
    for (const auto& call : delegate->calls()) EXPECT_TRUE(call.onMainThread) << call.name;
    EXPECT_EQ(delegate->calls().back().error, nullptr);
    EXPECT_EQ(delegate->receivedData(), generatedBytes(1 << 20));
    EXPECT_EQ(task->state(), NSURLSessionTaskStateCompleted);
    EXPECT_EQ(task->countOfBytesReceived(), 1 << 20);
    EXPECT_EQ(task->countOfBytesExpectedToReceive(), 1 << 20);
}

// Runs the same load through two kinds of queue. Both sessions must have completed before the
// recorded calls are read, as the two deliver independently of each other.
TEST_F(URLSessionTest, DelegateCallsArriveOnTheGivenDispatchQueueOrOperationQueue) {
    server.route("GET", "/q", FakeHTTPAnswer::text(200, "q"));
    auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
    // The cache is off for both sessions, so the second load of the same URL cannot be answered
    // from the first.
    configuration->URLCache = nullptr;

    auto onDispatch = std::make_shared<RecordingSessionDelegate>();
    auto dispatchSession = NSURLSession::sessionWithConfiguration(
        configuration, onDispatch, dispatch_queue_create("delivery.queue", DISPATCH_QUEUE_SERIAL));
    dispatchSession->dataTaskWithURL(url(server.URL("/q")))->resume();

    auto onOperations = std::make_shared<RecordingSessionDelegate>();
    auto operationQueue = std::make_shared<NSOperationQueue>();
    auto operationSession = NSURLSession::sessionWithConfiguration(configuration, onOperations, operationQueue);
    operationSession->dataTaskWithURL(url(server.URL("/q")))->resume();

    ASSERT_TRUE(runUntil([&] { return onDispatch->completed() && onOperations->completed(); }, 20));
    for (const auto& call : onDispatch->calls()) {
        EXPECT_EQ(call.queueLabel, "delivery.queue") << call.name;
        EXPECT_FALSE(call.onMainThread);
    }
    for (const auto& call : onOperations->calls()) EXPECT_FALSE(call.onMainThread) << call.name;
    EXPECT_EQ(onOperations->names(),
              (std::vector<std::string>{"didReceiveResponse", "didReceiveData", "didCompleteWithError"}));
}

TEST_F(URLSessionTest, ResponseHandlerHoldsDeliveryUntilItIsCalled) {
    server.route("GET", "/later", FakeHTTPAnswer::text(200, "body"));
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    std::function<void(NSURLSessionResponseDisposition)> pending;
    // Stores the handler instead of calling it, which leaves the task waiting for a decision. The
    // callback runs on the main queue, the one this test waits on, so the plain local needs no
    // lock.
    delegate->onResponse = [&](const auto&, auto handler) { pending = handler; };
    auto session = mainSession(delegate);
    session->dataTaskWithURL(url(server.URL("/later")))->resume();
    ASSERT_TRUE(runUntil([&] { return static_cast<bool>(pending); }));
    // The server sent the body with the head: the transfer ends, and what it
    // reported waits for the handler.
    ASSERT_TRUE(settle([] { return PlatformURLLoader::shared().transferCount() == 0; }));
    // The transfer is already over, yet only the response was delivered: data and completion are
    // held back, not dropped, and come after the handler is called with Allow.
    EXPECT_EQ(delegate->names(), (std::vector<std::string>{"didReceiveResponse"}));
    pending(NSURLSessionResponseAllow);
    ASSERT_TRUE(runUntil([&] { return delegate->completed(); }));
    EXPECT_EQ(delegate->receivedData(), bytesOf("body"));
}

// ----- uploads and downloads -----

TEST_F(URLSessionTest, UploadFromFileStreamsWithContentLengthAndReportsProgress) {
    // The limit of 8 MiB lies above the 3145745 bytes sent, so the server keeps the whole body and
    // it can be compared byte for byte.
    server.setBodyRecordLimit(8 << 20);
    server.route("POST", "/upload", FakeHTTPAnswer::json(200, "{\"url\":\"x\"}"));
    const NSData content = generatedBytes(3 * 1024 * 1024 + 17);
    const std::string path = writeFile("upload.bin", content);
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = mainSession(delegate);
    NSURLRequest request(url(server.URL("/upload")));
    request.setHTTPMethod("POST");
    request.setValue("token-7", "Authorization");
    auto task = session->uploadTaskWithRequest(request, NSURL::fileURLWithPath(path));
    task->resume();
    ASSERT_TRUE(runUntil([&] { return delegate->completed(); }, 30));

    ASSERT_EQ(delegate->calls().back().error, nullptr);
    const auto seen = server.requests().at(0);
    EXPECT_EQ(seen.header("Content-Length"), std::to_string(content.size()));
    EXPECT_FALSE(seen.header("Transfer-Encoding"));
    EXPECT_EQ(seen.header("Authorization"), "token-7");
    EXPECT_EQ(seen.body, content);

    // In each progress call a is the number of bytes just sent, b the running total and c the
    // expected total. If the body went out as 3000000 and then 145745 bytes, b would be 3000000
    // and then 3145745, and the sum of a would equal the last b. The strict comparison rejects a
    // call that reports no progress.
    int64_t sum = 0, last = 0;
    int progressCalls = 0;
    for (const auto& call : delegate->calls()) {
        if (call.name != "didSendBodyData") continue;
        ++progressCalls;
        EXPECT_GT(call.b, last);
        EXPECT_EQ(call.c, static_cast<int64_t>(content.size()));
        sum += call.a;
        last = call.b;
    }
    EXPECT_GE(progressCalls, 1);
    EXPECT_EQ(last, static_cast<int64_t>(content.size()));
    EXPECT_EQ(sum, last);
    EXPECT_EQ(task->countOfBytesSent(), static_cast<int64_t>(content.size()));
    EXPECT_EQ(task->countOfBytesExpectedToSend(), static_cast<int64_t>(content.size()));
}

// The file is never written, so opening the body fails before anything is sent. The request count
// of zero shows that no request without its body reached the server, which is also why no route is
// needed.
TEST_F(URLSessionTest, UploadFromAMissingFileFails) {
    auto session = mainSession();
    NSURLRequest request(url(server.URL("/upload")));
    request.setHTTPMethod("POST");
    LoadOutcome outcome;
    session
        ->uploadTaskWithRequest(request, NSURL::fileURLWithPath((sandboxRoot() / "none.bin").string()),
                                [&](auto data, auto, auto error) {
                                    outcome.data = data;
                                    outcome.error = error;
                                    outcome.done = true;
                                })
        ->resume();
    ASSERT_TRUE(runUntil([&] { return outcome.done; }));
    EXPECT_EQ(outcome.errorCode(), NSURLErrorFileDoesNotExist);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(URLSessionTest, StreamedUploadUsesContentLengthWhenKnownElseChunks) {
    server.route("POST", "/s", FakeHTTPAnswer::text(200, "ok"));
    const NSData content = bytesOf("streamed body of some length");
    auto session = mainSession(std::make_shared<RecordingSessionDelegate>());
    // The first pass states the size in a header and must send a plain body; the second leaves it
    // out and must send chunks. Each pass needs a new stream, because reading uses it up.
    for (bool declared : {true, false}) {
        NSURLRequest request(url(server.URL("/s")));
        request.setHTTPMethod("POST");
        request.setHTTPBodyStream(std::make_shared<UnknownLengthStream>(content));
        if (declared) request.setValue(std::to_string(content.size()), "Content-Length");
        auto task = session->uploadTaskWithStreamedRequest(request);
        task->resume();
        // Waiting inside the loop keeps the two requests in order, so seen[0] is the declared one
        // and seen[1] the chunked one.
        ASSERT_TRUE(runUntil([&] { return task->state() == NSURLSessionTaskStateCompleted; }));
        EXPECT_EQ(task->error(), nullptr);
    }
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].header("Content-Length"), std::to_string(content.size()));
    // The caller set this field itself, so it must not be joined by a second one from the loader.
    EXPECT_EQ(seen[0].headerCount("Content-Length"), 1u);
    EXPECT_FALSE(seen[0].chunked);
    EXPECT_TRUE(seen[1].chunked);
    EXPECT_FALSE(seen[1].header("Content-Length"));
    EXPECT_EQ(seen[0].body, content);
    EXPECT_EQ(seen[1].body, content);
}

// The header promises 10 bytes and the stream ends after 3. The request can then never be
// completed as announced, and the load must report that as an error of its own kind.
TEST_F(URLSessionTest, BodyStreamShorterThanItsDeclaredLengthFails) {
    server.route("POST", "/short", FakeHTTPAnswer::text(200, "ok"));
    NSURLRequest request(url(server.URL("/short")));
    request.setHTTPMethod("POST");
    request.setHTTPBodyStream(std::make_shared<UnknownLengthStream>(bytesOf("abc")));
    request.setValue("10", "Content-Length");
    EXPECT_EQ(load(request).errorCode(), NSURLErrorRequestBodyStreamExhausted);
}

TEST_F(URLSessionTest, DownloadGoesToATemporaryFileRemovedAfterTheDelegateCall) {
    const std::uint64_t size = 5 * 1024 * 1024 + 3;
    server.route("GET", "/file", FakeHTTPAnswer::generated(size));
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    std::string downloadedPath;
    std::optional<NSData> contents;
    // The file must be read inside this callback, since it is gone once the callback has returned.
    // The path is kept so that its removal can be checked afterwards.
    delegate->onDownloaded = [&](const NSURL& location) {
        downloadedPath = location.path();
        contents = dataWithContentsOfFile(downloadedPath);
    };
    auto session = mainSession(delegate);
    auto task = session->downloadTaskWithRequest(NSURLRequest(url(server.URL("/file"))));
    task->resume();
    ASSERT_TRUE(runUntil([&] { return delegate->completed(); }, 30));

    EXPECT_EQ(delegate->names(),
              (std::vector<std::string>{"didWriteData", "didFinishDownloadingToURL", "didCompleteWithError"}));
    EXPECT_EQ(delegate->calls().back().error, nullptr);
    ASSERT_TRUE(contents);
    EXPECT_EQ(*contents, generatedBytes(size));
    EXPECT_FALSE(std::filesystem::exists(downloadedPath)) << "removed after didFinishDownloadingToURL";
    // For downloads b is the total written so far and c the expected size. The total must grow
    // with each call and end at 5242883, the full size.
    int64_t last = 0;
    for (const auto& call : delegate->calls()) {
        if (call.name != "didWriteData") continue;
        EXPECT_GT(call.b, last);
        EXPECT_EQ(call.c, static_cast<int64_t>(size));
        last = call.b;
    }
    EXPECT_EQ(last, static_cast<int64_t>(size));
}

TEST_F(URLSessionTest, DownloadWithCompletionHandlerGetsTheFile) {
    server.route("GET", "/small", FakeHTTPAnswer::text(200, "file body"));
    auto session = mainSession();
    bool done = false;
    std::optional<NSData> contents;
    session
        ->downloadTaskWithRequest(NSURLRequest(url(server.URL("/small"))),
                                  [&](std::optional<NSURL> location, auto, NSErrorPtr error) {
                                      EXPECT_EQ(error, nullptr);
                                      // The location is empty when a download fails. Then contents
                                      // stays empty too, and the comparison at the end fails
                                      // instead of the handler dereferencing nothing.
                                      if (location) contents = dataWithContentsOfFile(location->path());
                                      done = true;
                                  })
        ->resume();
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(contents, bytesOf("file body"));
}

// ----- cancelling -----

enum class CancelPoint { BeforeResume, AtResponse, DuringBody, WhileWaitingForTheServer };

// Runs the cancel test once for each moment at which a task can be cancelled here: before it
// starts, inside the response callback, inside the data callback, and while no answer has come
// yet.
class URLSessionCancelTest : public URLSessionTest, public ::testing::WithParamInterface<CancelPoint> {};

// Whatever the moment, the delegate must get exactly one completion, it must be the last call, and
// it must carry the cancelled error. The server's answers hang on purpose, so the load cannot
// finish normally before the cancel takes effect.
TEST_P(URLSessionCancelTest, CancelEndsWithCancelledAndNothingAfterIt) {
    const CancelPoint point = GetParam();
    if (point == CancelPoint::WhileWaitingForTheServer) {
        server.route("GET", "/c", FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::Hang));
    } else {
        server.route("GET", "/c", FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::HangAfterHead, 1000));
    }
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    if (point == CancelPoint::AtResponse) {
        delegate->onResponse = [](const auto& task, auto handler) {
            // Cancels first and then still allows the response. The late Allow must not bring the
            // task back to life.
            task->cancel();
            handler(NSURLSessionResponseAllow);
        };
    }
    // Cancelling from inside the first data callback must stop further data, which the count of
    // one didReceiveData checks below.
    if (point == CancelPoint::DuringBody) delegate->onData = [](const auto& task) { task->cancel(); };
    auto session = mainSession(delegate);
    auto task = session->dataTaskWithRequest(NSURLRequest(url(server.URL("/c"))));
    if (point == CancelPoint::BeforeResume) {
        // Resuming after the cancel must not start the load, but the task still has to report its
        // completion.
        task->cancel();
        task->resume();
    } else {
        task->resume();
        if (point == CancelPoint::WhileWaitingForTheServer) {
            // Waits until the request has arrived, so the cancel hits a transfer in progress and
            // not one that has yet to start.
            ASSERT_TRUE(server.waitForRequests(1));
            task->cancel();
        }
    }
    // Anything late would have arrived once nothing is under way.
    ASSERT_TRUE(settle([&] { return delegate->completed(); }));

    const auto calls = delegate->calls();
    ASSERT_EQ(calls.back().name, "didCompleteWithError");
    // Stops here on a null error, because the lines below dereference it.
    ASSERT_TRUE(calls.back().error);
    EXPECT_EQ(calls.back().error->code(), NSURLErrorCancelled);
    EXPECT_EQ(calls.back().error->domain(), NSURLErrorDomain);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "didCompleteWithError"; }),
              1);
    if (point == CancelPoint::DuringBody) {
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "didReceiveData"; }),
                  1);
    }
    EXPECT_EQ(task->state(), NSURLSessionTaskStateCompleted);
    EXPECT_EQ(task->error()->code(), NSURLErrorCancelled);
    // The completion reaches the delegate through a queue, apart from the loader's own
    // bookkeeping, so the count is waited for and not read once.
    EXPECT_TRUE(runUntil([] { return PlatformURLLoader::shared().transferCount() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Points, URLSessionCancelTest,
                         ::testing::Values(CancelPoint::BeforeResume, CancelPoint::AtResponse, CancelPoint::DuringBody,
                                           CancelPoint::WhileWaitingForTheServer),
                         [](const auto& info) {
                             // The default branch gives the lambda a value on every path. A new
                             // enumerator added to the values needs its own case, or it would
                             // share the last name, and GoogleTest rejects duplicate parameter
                             // names.
                             switch (info.param) {
                                 case CancelPoint::BeforeResume:
                                     return "BeforeResume";
                                 case CancelPoint::AtResponse:
                                     return "AtResponse";
                                 case CancelPoint::DuringBody:
                                     return "DuringBody";
                                 default:
                                     return "WhileWaitingForTheServer";
                             }
                         });

TEST_F(URLSessionTest, CancelWithCompletionHandlerCallsItOnceWithCancelled) {
    server.route("GET", "/hang", FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::Hang));
    auto session = mainSession();
    int calls = 0;
    NSErrorPtr error;
    auto task = session->dataTaskWithRequest(NSURLRequest(url(server.URL("/hang"))), [&](auto, auto, NSErrorPtr e) {
        ++calls;
        error = e;
    });
    task->resume();
    ASSERT_TRUE(server.waitForRequests(1));
    task->cancel();
    task->cancel();
    // Settling, rather than stopping at the first call, gives a wrong second call from the
    // repeated cancel time to arrive and be counted.
    ASSERT_TRUE(settle([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error->code(), NSURLErrorCancelled);
}

TEST_F(URLSessionTest, FinishTasksAndInvalidateTellsTheDelegateAfterTheLastTask) {
    server.route("GET", "/i", FakeHTTPAnswer::text(200, "i"));
    struct Delegate : RecordingSessionDelegate {
        bool invalid = false;
        // Delivered on the main queue like the other calls of this session, so a plain bool is
        // enough.
        void didBecomeInvalidWithError(const std::shared_ptr<NSURLSession>&, const NSErrorPtr&) override {
            invalid = true;
        }
    };
    auto delegate = std::make_shared<Delegate>();
    auto session = mainSession(delegate);
    auto task = session->dataTaskWithURL(url(server.URL("/i")));
    task->resume();
    // Called while the task may still be running. That task must be allowed to finish without
    // error before the delegate hears of the invalidation, and the session then lets go of its
    // delegate.
    session->finishTasksAndInvalidate();
    ASSERT_TRUE(runUntil([&] { return delegate->invalid; }));
    EXPECT_TRUE(delegate->completed());
    EXPECT_EQ(delegate->calls().back().error, nullptr);
    EXPECT_EQ(session->delegate(), nullptr);

    // A task of an invalidated session ends at once, cancelled.
    auto late = session->dataTaskWithURL(url(server.URL("/i")));
    late->resume();
    ASSERT_TRUE(runUntil([&] { return late->state() == NSURLSessionTaskStateCompleted; }));
    EXPECT_EQ(late->error()->code(), NSURLErrorCancelled);
}

TEST_F(URLSessionTest, SuspendHoldsTheTransferAndResumeFinishesIt) {
    const std::uint64_t size = 1024 * 1024;
    FakeHTTPAnswer answer = FakeHTTPAnswer::generated(size);
    // The flags are shared, not plain locals, because the server belongs to the fixture and
    // outlives the body of the test; its thread may still run the handler or the pacing function
    // after these variables are gone.
    auto sending = std::make_shared<std::atomic<bool>>(false);
    // Used only to learn that sending has begun. Returning the wanted amount unchanged leaves the
    // speed alone.
    answer.pace = [sending](std::size_t wanted) {
        *sending = true;
        return wanted;
    };
    // The server holds its answer until the network thread has paused the
    // transfer, however slow the machine (a fixed delay may run out first);
    // the guard lets it go on any way out.
    auto asked = std::make_shared<std::atomic<bool>>(false);
    auto released = std::make_shared<std::atomic<bool>>(false);
    struct Release {
        std::shared_ptr<std::atomic<bool>> released;
        ~Release() { *released = true; }
    } release{released};
    server.route("GET", "/big", [answer, asked, released](const FakeHTTPRequest&) {
        *asked = true;
        // A second way out beside the guard: the handler stops waiting after 30 seconds even if
        // the flag is never set.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!*released && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answer;
    });
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = mainSession(delegate);
    auto task = session->dataTaskWithRequest(NSURLRequest(url(server.URL("/big"))));
    task->resume();
    // From here the request is at the server and no byte of the answer has been sent, so the
    // suspend below comes before any data.
    ASSERT_TRUE(runUntil([&] { return asked->load(); }));
    task->suspend();
    EXPECT_EQ(task->state(), NSURLSessionTaskStateSuspended);
    waitForNetworkTurn(server);  // the network thread has taken the pause
    *released = true;
    ASSERT_TRUE(runUntil([&] { return sending->load(); }));  // the server sends its answer
    advance(120);                                            // a suspended transfer cannot time out
    waitForNetworkTurn(server);
    // The server has begun to send by now, so zero bytes and no calls show that the pause holds
    // back the response head as well as the body.
    EXPECT_EQ(task->countOfBytesReceived(), 0);
    EXPECT_TRUE(delegate->calls().empty());
    task->resume();
    EXPECT_EQ(task->state(), NSURLSessionTaskStateRunning);
    ASSERT_TRUE(runUntil([&] { return delegate->completed(); }, 20));
    EXPECT_EQ(delegate->calls().back().error, nullptr);
    EXPECT_EQ(delegate->receivedData(), generatedBytes(size));
}

TEST_F(URLSessionTest, InvalidateAndCancelCancelsRunningTasks) {
    server.route("GET", "/hang", FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::Hang));
    auto delegate = std::make_shared<RecordingSessionDelegate>();
    auto session = mainSession(delegate);
    session->dataTaskWithURL(url(server.URL("/hang")))->resume();
    ASSERT_TRUE(server.waitForRequests(1));
    session->invalidateAndCancel();
    // Waits for both effects, as the session gives up its delegate separately from the completion
    // of its task.
    ASSERT_TRUE(runUntil([&] { return delegate->completed() && !session->delegate(); }));
    EXPECT_EQ(delegate->calls().back().error->code(), NSURLErrorCancelled);
}

TEST_F(URLSessionTest, SharedSessionDeliversOffTheMainThread) {
    server.route("GET", "/shared", FakeHTTPAnswer::text(200, "shared"));
    const auto outcome = load(server.URL("/shared"), NSURLSession::sharedSession());
    EXPECT_EQ(outcome.text(), "shared");
    // This session was not given the main queue, so its completion must arrive on another thread.
    EXPECT_FALSE(outcome.onMainThread);
    EXPECT_EQ(NSURLSession::sharedSession(), NSURLSession::sharedSession());
}

TEST_F(URLSessionTest, EphemeralSessionsKeepAnswersInMemoryOfTheirOwn) {
    server.route("GET", "/e", FakeHTTPAnswer::text(200, "e").header("Cache-Control", "max-age=60"));
    auto configuration = NSURLSessionConfiguration::ephemeralSessionConfiguration();
    // The session has a cache, but it is not the shared one, and a disk capacity of zero keeps its
    // entries in memory.
    EXPECT_NE(configuration->URLCache, NSURLCache::sharedURLCache());
    EXPECT_EQ(configuration->URLCache->diskCapacity(), 0u);
    auto session = NSURLSession::sessionWithConfiguration(configuration, nullptr, NSOperationQueue::mainQueue());
    EXPECT_EQ(load(server.URL("/e"), session).text(), "e");
    // The answer stays fresh for 60 seconds, so this second load is served from the session's
    // cache and the server still counts one request. The shared cache must know nothing of it.
    EXPECT_EQ(load(server.URL("/e"), session).text(), "e");
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(NSURLCache::sharedURLCache()->cachedResponseForRequest(NSURLRequest(url(server.URL("/e")))));
}

// A quiet check (nothing loading, nothing queued) must never fall between a
// transfer's end and its completion: the transfer still counts while its
// owner hears that it finished.
TEST_F(URLSessionTest, ATransferCountsUntilItsOwnerHeardItFinished) {
    struct CountingOwner : PlatformURLTransferOwner {
        // The value -1 means not finished yet. It is atomic because the callback may write it on a
        // different thread from the one that polls it.
        std::atomic<long> countAtFinish{-1};
        void transferDidReceiveResponse(const std::shared_ptr<NSHTTPURLResponse>&) override {}
        bool transferDidReceiveData(const std::uint8_t*, std::size_t) override { return true; }
        void transferDidSendBodyData(std::int64_t, std::int64_t, std::int64_t) override {}
        void transferDidFinish(const NSErrorPtr&) override {
            // Read inside the callback on purpose: a loader that removed the transfer before
            // telling its owner would give 0 here.
            countAtFinish = static_cast<long>(PlatformURLLoader::shared().transferCount());
        }
        void transferDidRedirect(const std::shared_ptr<NSHTTPURLResponse>&, NSData, bool) override {}
    };
    server.route("GET", "/counted", FakeHTTPAnswer::text(200, "x"));
    auto owner = std::make_shared<CountingOwner>();
    PlatformURLTransferSpec spec;
    spec.request = NSURLRequest(url(server.URL("/counted")));
    PlatformURLLoader::shared().add(std::move(spec), owner);
    // Waits for 0 or more, not for 1, so a wrong count fails the check below at once instead of
    // running into the time limit.
    ASSERT_TRUE(runUntil([&] { return owner->countAtFinish >= 0; }));
    EXPECT_GE(owner->countAtFinish, 1);
    EXPECT_TRUE(runUntil([] { return PlatformURLLoader::shared().transferCount() == 0; }));
}
