#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "FakeHTTPServer.h"
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/PlatformTLS.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "PlatformTest.h"
#include "Support/HTTP/HTTPMultipartFormData.h"
#include "Support/HTTP/HTTPRequestOperationManager.h"
#include "Support/HTTP/HTTPRequestSerializer.h"
#include "Support/HTTP/HTTPResponseSerializer.h"
#include "Support/HTTP/HTTPSecurityPolicy.h"
#include "Support/HTTP/JSONRequestSerializer.h"
#include "Support/HTTP/NetworkActivityIndicatorManager.h"

namespace {

// What one request's callbacks reported.
struct Outcome {
    std::atomic<int> calls{0};
    bool succeeded = false;
    bool onMainThread = false;
    std::string queueLabel;
    Json object;
    NSErrorPtr error;
    std::shared_ptr<HTTPRequestOperation> operation;

    HTTPRequestOperation::Success success() {
        return [this](const std::shared_ptr<HTTPRequestOperation>& op, const Json& responseObject) {
            record(op, true);
            object = responseObject;
            ++calls;
        };
    }
    HTTPRequestOperation::Failure failure() {
        return [this](const std::shared_ptr<HTTPRequestOperation>& op, const NSErrorPtr& e) {
            record(op, false);
            error = e;
            ++calls;
        };
    }
    bool wait() {
        return runUntil([this] { return calls > 0; }, 10);
    }

private:
    void record(const std::shared_ptr<HTTPRequestOperation>& op, bool success) {
        operation = op;
        succeeded = success;
        onMainThread = NSThread::isMainThread();
        queueLabel = dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL);
    }
};

}  // namespace

class HTTPRoundTripTest : public PlatformTest {
protected:
    std::shared_ptr<HTTPRequestOperationManager> managerFor(const FakeHTTPServer& server,
                                                            const std::string& path = "/") {
        return std::make_shared<HTTPRequestOperationManager>(NSURL::URLWithString(server.URL(path)));
    }

    FakeHTTPServer server;
};

TEST_F(HTTPRoundTripTest, RequestsGoOnTheWireAsBuilt) {
    server.setFallback([](const FakeHTTPRequest&) { return FakeHTTPAnswer::json(200, R"({"status":"ok"})"); });
    PlatformDevice::setPreferredLanguages({"en", "zh-Hans"});
    using Verb = std::shared_ptr<HTTPRequestOperation> (HTTPRequestOperationManager::*)(
        const std::string&, const Json&, HTTPRequestOperation::Success, HTTPRequestOperation::Failure);
    struct Case {
        std::string method;
        Verb verb;
        bool json;
        std::string target, body;
        std::optional<std::string> contentType;
    };
    const Json parameters = {{"b", "x y"}, {"a", {{"k", "中"}}}, {"n", 1}};
    const std::vector<Case> cases = {
        {"GET", &HTTPRequestOperationManager::GET, false, "/api/items?a%5Bk%5D=%E4%B8%AD&b=x%20y&n=1", "",
         std::nullopt},
        {"DELETE", &HTTPRequestOperationManager::DELETE, true, "/api/items?a%5Bk%5D=%E4%B8%AD&b=x%20y&n=1", "",
         std::nullopt},
        {"POST", static_cast<Verb>(&HTTPRequestOperationManager::POST), false, "/api/items",
         "a%5Bk%5D=%E4%B8%AD&b=x%20y&n=1", "application/x-www-form-urlencoded; charset=utf-8"},
        {"PUT", &HTTPRequestOperationManager::PUT, true, "/api/items", R"({"a":{"k":"中"},"b":"x y","n":1})",
         "application/json"},
        {"PATCH", &HTTPRequestOperationManager::PATCH, true, "/api/items", R"({"a":{"k":"中"},"b":"x y","n":1})",
         "application/json"},
    };
    auto manager = managerFor(server, "/api");
    for (const auto& c : cases) {
        manager->setRequestSerializer(c.json ? JSONRequestSerializer::serializer()
                                             : HTTPRequestSerializer::serializer());
        Outcome outcome;
        const auto operation = ((*manager).*c.verb)("items", parameters, outcome.success(), outcome.failure());
        ASSERT_TRUE(operation);
        ASSERT_TRUE(outcome.wait()) << c.method;
        EXPECT_TRUE(outcome.succeeded) << c.method << " "
                                       << (outcome.error ? outcome.error->localizedDescription() : "");
        EXPECT_EQ(outcome.operation, operation);

        // The request exactly as it reached the server: the loader's own
        // fields (Host, Accept, Accept-Encoding) and then the serializer's.
        const FakeHTTPRequest recorded = server.requests().back();
        std::string head = c.method + " " + c.target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                           "\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\n"
                           "Accept-Language: en;q=1, zh-Hans;q=0.9\r\n"
                           "User-Agent: ZunApp/1.0.0 (iPhone; iOS 9.3; Scale/2.00)\r\n";
        if (c.contentType) {
            head += "Content-Type: " + *c.contentType + "\r\nContent-Length: " + std::to_string(c.body.size()) + "\r\n";
        }
        EXPECT_EQ(recorded.head, head + "\r\n") << c.method;
        EXPECT_EQ(recorded.bodyText(), c.body) << c.method;
    }
}

TEST_F(HTTPRoundTripTest, AnswersReachSuccessOrFailureWithStatusResponseAndBody) {
    struct Case {
        const char* what;
        FakeHTTPAnswer answer;
        bool success;
        Json object;
        std::optional<long> code;
    };
    const std::vector<Case> cases = {
        {"JSON object",
         FakeHTTPAnswer::json(200, R"({"status":"ok","n":[1,2]})"),
         true,
         {{"status", "ok"}, {"n", {1, 2}}},
         std::nullopt},
        {"text/javascript array",
         FakeHTTPAnswer::text(201, "[1]", "text/javascript; charset=utf-8"),
         true,
         {1},
         std::nullopt},
        {"empty JSON body", FakeHTTPAnswer::json(200, ""), true, nullptr, std::nullopt},
        {"one space", FakeHTTPAnswer::json(200, " "), true, nullptr, std::nullopt},
        {"no content", FakeHTTPAnswer::text(204, "", "text/html"), true, nullptr, std::nullopt},
        {"HTML page", FakeHTTPAnswer::text(200, "<html></html>", "text/html"), false, nullptr,
         NSURLErrorCannotDecodeContentData},
        {"broken JSON", FakeHTTPAnswer::json(200, "{\"a\":"), false, nullptr, NSPropertyListReadCorruptError},
        {"server error with JSON", FakeHTTPAnswer::json(500, R"({"status":"ok"})"), false, nullptr,
         NSURLErrorBadServerResponse},
        {"not found page", FakeHTTPAnswer::text(404, "<h1>no</h1>", "text/html"), false, nullptr,
         NSURLErrorBadServerResponse},
    };
    const auto manager = managerFor(server);
    for (const auto& c : cases) {
        server.route("GET", "/answer", c.answer);
        Outcome outcome;
        manager->GET("answer", nullptr, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait()) << c.what;
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_EQ(outcome.succeeded, c.success) << c.what;
        const auto& operation = outcome.operation;
        ASSERT_TRUE(operation);
        EXPECT_TRUE(operation->isFinished());
        ASSERT_TRUE(operation->response()) << c.what;
        EXPECT_EQ(operation->response()->statusCode(), c.answer.status) << c.what;
        EXPECT_EQ(operation->responseData(), c.answer.body) << c.what;
        if (c.success) {
            EXPECT_EQ(outcome.object, c.object) << c.what;
            EXPECT_FALSE(operation->error());
            continue;
        }
        ASSERT_TRUE(outcome.error) << c.what;
        EXPECT_EQ(outcome.error->code(), *c.code) << c.what;
        EXPECT_EQ(operation->error(), outcome.error);
        EXPECT_EQ(HTTPErrorFailingResponseData(outcome.error), c.answer.body) << c.what;
        ASSERT_TRUE(HTTPErrorFailingResponse(outcome.error)) << c.what;
        EXPECT_EQ(HTTPErrorFailingResponse(outcome.error)->statusCode(), c.answer.status);
    }
    // The body of a refused answer stays readable as text for error envelopes.
    server.route("GET", "/refused", FakeHTTPAnswer::json(403, R"({"code":1311,"reason":"x"})"));
    Outcome refused;
    manager->GET("refused", nullptr, refused.success(), refused.failure());
    ASSERT_TRUE(refused.wait());
    EXPECT_EQ(refused.operation->responseString(), R"({"code":1311,"reason":"x"})");
}

TEST_F(HTTPRoundTripTest, TransportFailuresAreReportedOnce) {
    server.route("GET", "/closed", FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::CloseWithoutAnswer));
    server.route(
        "GET", "/dropped",
        FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::DropMidBody, 10).header("Content-Type", "application/json"));
    const auto manager = managerFor(server);
    for (const char* path : {"closed", "dropped"}) {
        Outcome outcome;
        manager->GET(path, nullptr, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait()) << path;
        EXPECT_FALSE(outcome.succeeded) << path;
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain(), NSURLErrorDomain) << path;
        runUntilIdle();
        EXPECT_EQ(outcome.calls, 1);
    }
    // Nobody listens on the port of a stopped server.
    const std::string gone = server.URL("/x");
    server.stop();
    Outcome outcome;
    HTTPRequestOperationManager::manager()->GET(gone, nullptr, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.error->code(), NSURLErrorCannotConnectToHost);
}

TEST_F(HTTPRoundTripTest, CallbacksRunOnTheCompletionQueueInsideTheGroup) {
    server.route("GET", "/x", FakeHTTPAnswer::json(200, "{}"));
    server.route("GET", "/bad", FakeHTTPAnswer::json(500, "{}"));
    const auto manager = managerFor(server);
    manager->setCompletionQueue(dispatch_queue_create("answers", DISPATCH_QUEUE_SERIAL));
    const auto group = dispatch_group_create();
    manager->setCompletionGroup(group);
    Outcome good, bad;
    manager->GET("x", nullptr, good.success(), good.failure());
    manager->GET("bad", nullptr, bad.success(), bad.failure());
    // The group is entered only when a callback is queued: wait for the loads first.
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(runUntil([&] { return good.calls + bad.calls == 2; }, 10));
    EXPECT_EQ(dispatch_group_wait(group, dispatch_time(DISPATCH_TIME_NOW, 5 * NSEC_PER_SEC)), 0);
    EXPECT_TRUE(good.succeeded);
    EXPECT_FALSE(bad.succeeded);
    for (const Outcome* outcome : {&good, &bad}) {
        EXPECT_FALSE(outcome->onMainThread);
        EXPECT_EQ(outcome->queueLabel, "answers");
    }
}

// A request made from a callback on a background completion queue starts
// inside the call (no hop to a worker) and keeps every promise of one made
// from the main thread: its callback on the completion queue, in the group,
// the start and finish notifications in pairs.
using HTTPRoundTripThreads = HTTPRoundTripTest;

TEST_F(HTTPRoundTripThreads, ARequestMadeFromABackgroundCallbackStartsInsideTheCall) {
    server.route("GET", "/first", FakeHTTPAnswer::json(200, R"({"n":1})"));
    server.route("GET", "/second", FakeHTTPAnswer::json(200, R"({"n":2})"));
    const auto indicator = NetworkActivityIndicatorManager::sharedManager();
    const auto manager = managerFor(server);
    manager->setCompletionQueue(dispatch_queue_create("answers", DISPATCH_QUEUE_SERIAL));
    const auto group = dispatch_group_create();
    manager->setCompletionGroup(group);
    Outcome first, second;
    std::atomic<bool> startedInsideTheCall{false};
    manager->GET(
        "first", nullptr,
        [&](const std::shared_ptr<HTTPRequestOperation>& operation, const Json& object) {
            first.success()(operation, object);
            const auto next = manager->GET("second", nullptr, second.success(), second.failure());
            startedInsideTheCall = next && (next->isExecuting() || next->isFinished());
        },
        first.failure());
    ASSERT_TRUE(runUntil([&] { return first.calls > 0 && second.calls > 0; }, 10));
    EXPECT_EQ(dispatch_group_wait(group, dispatch_time(DISPATCH_TIME_NOW, 5 * NSEC_PER_SEC)), 0);
    EXPECT_TRUE(startedInsideTheCall);
    for (const Outcome* outcome : {&first, &second}) {
        EXPECT_TRUE(outcome->succeeded);
        EXPECT_EQ(outcome->queueLabel, "answers");
        EXPECT_EQ(outcome->calls, 1);
    }
    EXPECT_EQ(second.object, (Json{{"n", 2}}));
    EXPECT_TRUE(second.operation->isFinished());
    EXPECT_EQ(indicator->activityCount(), 0);
}

namespace {
// Records where answers are read.
class RecordingSerializer : public HTTPResponseSerializer {
public:
    Json responseObjectForResponse(const std::shared_ptr<const NSURLResponse>& response, const NSData& data,
                                   NSErrorPtr* error) const override {
        {
            std::lock_guard lock(mutex);
            queues.push_back(NSThread::isMainThread() ? "main thread"
                                                      : dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL));
        }
        return HTTPResponseSerializer::responseObjectForResponse(response, data, error);
    }
    std::vector<std::string> read() const {
        std::lock_guard lock(mutex);
        return queues;
    }

private:
    mutable std::mutex mutex;
    mutable std::vector<std::string> queues;
};
}  // namespace

// The answer is read, and the cache hook asked, on a queue the caller named:
// the loading queue when one is set, otherwise the completion queue (the main
// thread by default), and always before the callback, which then finds the
// stored answer in the cache.
TEST_F(HTTPRoundTripThreads, AnswersAreReadOnTheLoadingQueueOrElseTheCompletionQueue) {
    NSURLCache::setSharedURLCache(std::make_shared<NSURLCache>(1 << 20, 0));
    server.route("GET", "/x", FakeHTTPAnswer::json(200, R"({"v":1})"));
    struct Case {
        const char* completionQueue;  // null: the default (main)
        const char* loadingQueue;     // null: none
        const char* readOn;
        const char* callbackOn;
    };
    for (const Case c :
         {Case{"answers", nullptr, "answers", "answers"}, Case{"answers", "loading", "loading", "answers"},
          Case{nullptr, nullptr, "main thread", "main thread"}, Case{nullptr, "loading", "loading", "main thread"}}) {
        SCOPED_TRACE(std::string(c.completionQueue ? c.completionQueue : "main") + " / " +
                     (c.loadingQueue ? c.loadingQueue : "none"));
        NSURLCache::sharedURLCache()->removeAllCachedResponses();
        const auto manager = managerFor(server);
        if (c.completionQueue)
            manager->setCompletionQueue(dispatch_queue_create(c.completionQueue, DISPATCH_QUEUE_SERIAL));
        const auto serializer = std::make_shared<RecordingSerializer>();
        manager->setResponseSerializer(serializer);
        auto request = manager->requestSerializer()->requestWithMethod("GET", server.URL("/x"), nullptr);
        std::mutex mutex;
        std::vector<std::string> events;
        auto where = [] {
            return NSThread::isMainThread() ? std::string("main thread")
                                            : dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL);
        };
        std::atomic<bool> done{false};
        auto operation = manager->HTTPRequestOperationWithRequest(
            *request,
            [&](const std::shared_ptr<HTTPRequestOperation>&, const Json&) {
                std::lock_guard lock(mutex);
                events.push_back("callback on " + where());
                events.push_back(NSURLCache::sharedURLCache()->cachedResponseForRequest(*request) ? "stored"
                                                                                                  : "not stored");
                done = true;
            },
            [&](const std::shared_ptr<HTTPRequestOperation>&, const NSErrorPtr&) {
                ADD_FAILURE();
                done = true;
            });
        if (c.loadingQueue) operation->setLoadingQueue(dispatch_queue_create(c.loadingQueue, DISPATCH_QUEUE_SERIAL));
        operation->setCacheResponseBlock(
            [&](const std::shared_ptr<NSURLConnection>&, const std::shared_ptr<NSCachedURLResponse>& proposed) {
                std::lock_guard lock(mutex);
                events.push_back("hook on " + where());
                return proposed;
            });
        manager->enqueueOperation(operation);
        ASSERT_TRUE(runUntil([&] { return done.load(); }, 10));
        EXPECT_EQ(serializer->read(), std::vector<std::string>{c.readOn});
        std::lock_guard lock(mutex);
        EXPECT_EQ(events, (std::vector<std::string>{std::string("hook on ") + c.readOn,
                                                    std::string("callback on ") + c.callbackOn, "stored"}));
    }
}

// A block of a serial completion queue may wait for another operation of
// that queue to finish (waitUntilFinished, or the manager's whole queue):
// the waiting block reads that answer itself, so the wait ends, and the
// callbacks still run on the queue, in the order the answers came.
TEST_F(HTTPRoundTripThreads, ABlockOfTheCompletionQueueMayWaitForAnOperationOfThatQueue) {
    server.route("GET", "/first", FakeHTTPAnswer::json(200, R"({"n":1})"));
    server.route("GET", "/second", FakeHTTPAnswer::json(200, R"({"n":2})"));
    for (const bool wholeQueue : {false, true}) {
        SCOPED_TRACE(wholeQueue ? "waitUntilAllOperationsAreFinished" : "waitUntilFinished");
        const auto manager = managerFor(server);
        const auto answers = dispatch_queue_create("answers", DISPATCH_QUEUE_SERIAL);
        manager->setCompletionQueue(answers);
        std::mutex mutex;
        std::vector<std::string> events;
        auto note = [&](std::string event) {
            std::lock_guard lock(mutex);
            events.push_back(std::move(event) + " on " + dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL));
        };
        std::atomic<bool> waited{false};
        manager->GET(
            "first", nullptr,
            [&](const std::shared_ptr<HTTPRequestOperation>&, const Json&) {
                note("first");
                const auto second = manager->GET(
                    "second", nullptr,
                    [&](const std::shared_ptr<HTTPRequestOperation>&, const Json&) { note("second"); }, nullptr);
                if (wholeQueue) {
                    manager->operationQueue()->waitUntilAllOperationsAreFinished();
                } else {
                    second->waitUntilFinished();
                }
                note(second->isFinished() && second->responseObject() == Json{{"n", 2}} ? "second finished"
                                                                                        : "second not finished");
                waited = true;
            },
            nullptr);
        ASSERT_TRUE(runUntil(
            [&] {
                std::lock_guard lock(mutex);
                return waited && events.size() == 3;
            },
            10));
        std::lock_guard lock(mutex);
        EXPECT_EQ(events,
                  (std::vector<std::string>{"first on answers", "second finished on answers", "second on answers"}));
    }
}

// The main thread may wait for an operation whose callbacks it runs.
TEST_F(HTTPRoundTripTest, TheMainThreadMayWaitForAnOperationWhoseCallbacksItRuns) {
    server.route("GET", "/x", FakeHTTPAnswer::json(200, R"({"n":1})"));
    const auto manager = managerFor(server);
    Outcome outcome;
    const auto operation = manager->GET("x", nullptr, outcome.success(), outcome.failure());
    operation->waitUntilFinished();
    EXPECT_TRUE(operation->isFinished());
    EXPECT_EQ(operation->responseObject(), (Json{{"n", 1}}));
    EXPECT_EQ(outcome.calls, 0);  // the callback waits for the main loop
    ASSERT_TRUE(outcome.wait());
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_TRUE(outcome.onMainThread);
}

TEST_F(HTTPRoundTripTest, MultipartUploadsStreamTheFileAndReportProgress) {
    server.route("POST", "/upload", FakeHTTPAnswer::json(200, R"({"ret":"sucess","id":"7"})"));
    const auto path = sandboxRoot() / "resume.pdf";
    std::string content(200000, 'p');
    for (std::size_t i = 0; i < content.size(); i += 97) content[i] = static_cast<char>('a' + i % 26);
    std::ofstream(path, std::ios::binary) << content;

    const auto manager = HTTPRequestOperationManager::manager();
    Outcome outcome;
    std::vector<std::int64_t> totals;
    std::int64_t expectedTotal = 0;
    bool progressOnMain = true;
    NSErrorPtr appendError;
    auto operation = manager->POST(
        server.URL("/upload"), Json{{"kind", "cv"}},
        [&](HTTPMultipartFormData& form) {
            form.appendPartWithFileURL(NSURL::fileURLWithPath(path.string()), "Filedata", "resume.pdf",
                                       "application/octet-stream", &appendError);
        },
        outcome.success(), outcome.failure());
    ASSERT_TRUE(operation);
    operation->setUploadProgressBlock([&](std::uint64_t, std::int64_t total, std::int64_t expected) {
        progressOnMain = progressOnMain && NSThread::isMainThread();
        totals.push_back(total);
        expectedTotal = expected;
    });
    ASSERT_TRUE(outcome.wait());
    runUntilIdle();
    EXPECT_FALSE(appendError);
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.object, (Json{{"ret", "sucess"}, {"id", "7"}}));

    const FakeHTTPRequest recorded = server.requests().back();
    const std::string contentType = recorded.header("Content-Type").value_or("");
    const std::string boundary = contentType.substr(contentType.find("boundary=") + 9);
    const std::string expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"kind\"\r\n\r\ncv\r\n--" +
                                 boundary +
                                 "\r\nContent-Disposition: form-data; name=\"Filedata\"; filename=\"resume.pdf\"\r\n"
                                 "Content-Type: application/octet-stream\r\n\r\n" +
                                 content + "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(recorded.bodyText(), expected);
    EXPECT_EQ(recorded.header("Content-Length"), std::to_string(expected.size()));
    EXPECT_FALSE(recorded.chunked);
    ASSERT_FALSE(totals.empty());
    EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));
    EXPECT_EQ(totals.back(), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(expectedTotal, static_cast<std::int64_t>(expected.size()));
    EXPECT_TRUE(progressOnMain);
}

TEST_F(HTTPRoundTripTest, DownloadsReportProgressAndCanGoToAFile) {
    const std::uint64_t length = 300000;
    server.route("GET", "/blob", FakeHTTPAnswer::generated(length));
    server.route("GET", "/missing", FakeHTTPAnswer::text(404, "gone"));
    const auto manager = HTTPRequestOperationManager::manager();
    manager->setResponseSerializer(HTTPResponseSerializer::serializer());

    const auto target = sandboxRoot() / "blob.bin";
    auto request = manager->requestSerializer()->requestWithMethod("GET", server.URL("/blob"), nullptr);
    Outcome outcome;
    auto operation = manager->HTTPRequestOperationWithRequest(*request, outcome.success(), outcome.failure());
    operation->setOutputFilePath(target.string());
    std::int64_t lastTotal = 0, lastExpected = 0;
    operation->setDownloadProgressBlock([&](std::uint64_t, std::int64_t total, std::int64_t expected) {
        lastTotal = total;
        lastExpected = expected;
    });
    manager->operationQueue()->addOperation(operation);
    ASSERT_TRUE(outcome.wait());
    runUntilIdle();
    ASSERT_TRUE(outcome.succeeded) << outcome.error->localizedDescription();
    EXPECT_EQ(lastTotal, static_cast<std::int64_t>(length));
    EXPECT_EQ(lastExpected, static_cast<std::int64_t>(length));
    EXPECT_TRUE(operation->responseData().empty());
    std::ifstream in(target, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(written.size(), length);
    for (std::uint64_t i = 0; i < length; i += 4099) {
        ASSERT_EQ(static_cast<std::uint8_t>(written[i]), FakeHTTPAnswer::generatedByte(i)) << i;
    }

    // A refused answer leaves the file at the path as it was and no partial file behind.
    std::ofstream(sandboxRoot() / "keep.txt") << "old";
    request = manager->requestSerializer()->requestWithMethod("GET", server.URL("/missing"), nullptr);
    Outcome refused;
    operation = manager->HTTPRequestOperationWithRequest(*request, refused.success(), refused.failure());
    operation->setOutputFilePath((sandboxRoot() / "keep.txt").string());
    manager->operationQueue()->addOperation(operation);
    ASSERT_TRUE(refused.wait());
    EXPECT_FALSE(refused.succeeded);
    std::ifstream kept(sandboxRoot() / "keep.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), "old");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(sandboxRoot())) {
        if (entry.path().filename().string().starts_with(".keep.txt")) ++files;
    }
    EXPECT_EQ(files, 0u);
}

TEST_F(HTTPRoundTripTest, TheCacheHookChangesOrRefusesWhatIsStored) {
    const auto cache = std::make_shared<NSURLCache>(1 << 20, 0);
    NSURLCache::setSharedURLCache(cache);
    server.route("GET", "/cached", FakeHTTPAnswer::json(200, R"({"v":1})").header("Cache-Control", "max-age=600"));
    server.route("GET", "/refused", FakeHTTPAnswer::json(200, R"({"v":2})").header("Cache-Control", "max-age=600"));
    const auto manager = managerFor(server);

    auto run = [&](const std::string& path, HTTPRequestOperation::CacheResponseBlock hook) {
        auto request = manager->requestSerializer()->requestWithMethod("GET", server.URL(path), nullptr);
        Outcome outcome;
        auto operation = manager->HTTPRequestOperationWithRequest(*request, outcome.success(), outcome.failure());
        operation->setCacheResponseBlock(std::move(hook));
        manager->operationQueue()->addOperation(operation);
        EXPECT_TRUE(outcome.wait());
        EXPECT_TRUE(outcome.succeeded) << path;
        return *request;
    };

    std::atomic<int> asked = 0;
    const auto changed = run("/cached", [&](const std::shared_ptr<NSURLConnection>& connection,
                                            const std::shared_ptr<NSCachedURLResponse>& proposed) {
        ++asked;
        EXPECT_TRUE(connection);
        EXPECT_EQ(stringFromData(proposed->data()), R"({"v":1})");
        return std::make_shared<NSCachedURLResponse>(proposed->response(), dataFromString(R"({"v":"changed"})"),
                                                     Json{{"mark", 1}}, proposed->storagePolicy());
    });
    const auto stored = cache->cachedResponseForRequest(changed);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stringFromData(stored->data()), R"({"v":"changed"})");
    EXPECT_EQ(stored->userInfo(), (Json{{"mark", 1}}));

    const auto refused =
        run("/refused", [&](const std::shared_ptr<NSURLConnection>&, const std::shared_ptr<NSCachedURLResponse>&) {
            ++asked;
            return std::shared_ptr<NSCachedURLResponse>();
        });
    EXPECT_FALSE(cache->cachedResponseForRequest(refused));
    EXPECT_EQ(asked, 2);
}

TEST_F(HTTPRoundTripTest, CancellingARunningOperationReportsCancellationOnce) {
    server.route("GET", "/slow", FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::Hang));
    const auto manager = managerFor(server);
    Outcome outcome;
    auto operation = manager->GET("slow", nullptr, outcome.success(), outcome.failure());
    ASSERT_TRUE(server.waitForRequests(1));
    operation->cancel();
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.error->code(), NSURLErrorCancelled);
    EXPECT_TRUE(operation->isCancelled());
    EXPECT_TRUE(operation->isFinished());
    operation->cancel();
    runUntilIdle();
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(HTTPRoundTripTest, HeadAndTheActivityIndicator) {
    const auto indicator = NetworkActivityIndicatorManager::sharedManager();
    indicator->setEnabled(true);
    std::atomic<bool> entered = false, release = false;
    server.route("HEAD", "/h", [&](const FakeHTTPRequest&) {
        entered = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return FakeHTTPAnswer::text(200, "", "text/html");
    });
    struct ReleaseOnExit {
        std::atomic<bool>& release;
        ~ReleaseOnExit() { release = true; }
    } releaseOnExit{release};
    std::atomic<int> calls = 0;
    bool succeeded = false;
    auto operation = managerFor(server)->HEAD(
        "h", nullptr,
        [&](const std::shared_ptr<HTTPRequestOperation>&) {
            succeeded = true;
            ++calls;
        },
        [&](const std::shared_ptr<HTTPRequestOperation>&, const NSErrorPtr&) { ++calls; });
    ASSERT_TRUE(runUntil([&] { return entered.load(); }));
    EXPECT_EQ(indicator->activityCount(), 1);
    EXPECT_TRUE(indicator->isNetworkActivityIndicatorVisible());
    release = true;
    ASSERT_TRUE(runUntil([&] { return calls > 0; }, 10));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(server.requests().back().method, "HEAD");
    EXPECT_EQ(indicator->activityCount(), 0);
    EXPECT_FALSE(indicator->isNetworkActivityIndicatorVisible());
}

TEST_F(HTTPRoundTripTest, ServerCertificatesAreAlwaysVerified) {
    ASSERT_TRUE(PlatformTLS::addTrustAnchorFile(FakeHTTPServer::trustAnchorFile()));
    struct Case {
        FakeHTTPServer::Mode mode;
        bool success;
    };
    for (const auto& c : {Case{FakeHTTPServer::Mode::TLS, true}, Case{FakeHTTPServer::Mode::TLSWrongHost, false},
                          Case{FakeHTTPServer::Mode::TLSExpired, false}}) {
        FakeHTTPServer secure(c.mode);
        secure.route("GET", "/s", FakeHTTPAnswer::json(200, "[]"));
        const auto manager = managerFor(secure);
        EXPECT_TRUE(manager->securityPolicy()->validatesDomainName());
        EXPECT_FALSE(manager->securityPolicy()->allowInvalidCertificates());
        Outcome outcome;
        manager->GET("s", nullptr, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.succeeded, c.success) << static_cast<int>(c.mode);
        if (!c.success) {
            EXPECT_EQ(outcome.error->domain(), NSURLErrorDomain);
            EXPECT_LE(outcome.error->code(), NSURLErrorSecureConnectionFailed);
            EXPECT_EQ(secure.requestCount(), 0u);
        }
    }
    PlatformTLS::removeAllTrustAnchors();
}
