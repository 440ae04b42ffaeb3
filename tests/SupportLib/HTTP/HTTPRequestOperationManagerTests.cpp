#include <nlohmann/json.hpp>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/NSThread.h"
#include "PlatformTest.h"
#include "Support/HTTP/HTTPRequestOperationManager.h"
#include "Support/HTTP/HTTPRequestSerializer.h"
#include "Support/HTTP/JSONResponseSerializer.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

class HTTPRequestOperationManagerTest : public PlatformTest {};

TEST_F(HTTPRequestOperationManagerTest, PathsResolveAgainstTheBaseURL) {
    struct Case {
        std::optional<std::string> base;
        std::string path;
        std::optional<std::string> url;
    };
    const std::vector<Case> cases = {
        {"http://h/api", "v1/users", "http://h/api/v1/users"},
        {"http://h/api/", "v1", "http://h/api/v1"},
        {"http://h/api", "/users", "http://h/users"},
        {"http://h", "users", "http://h/users"},
        {"http://h/coinrail/", "games/1/devices", "http://h/coinrail/games/1/devices"},
        {"http://h/a/b", "../c", "http://h/a/c"},
        {"http://h/api", "https://other/x?y=1", "https://other/x?y=1"},
        {"http://h/api", "?q=1", "http://h/api/?q=1"},
        {"http://h/api", "items/?start=0&span=20", "http://h/api/items/?start=0&span=20"},
        {"http://h/api?k=v", "x", "http://h/api/x"},
        {std::nullopt, "http://x/y", "http://x/y"},
        {std::nullopt, "/games/", "/games/"},
        {"http://h/api", "a b", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto base = c.base ? NSURL::URLWithString(*c.base) : std::nullopt;
        HTTPRequestOperationManager manager(base);
        const auto url = manager.URLForPath(c.path);
        EXPECT_EQ(url ? std::optional(url->absoluteString()) : std::nullopt, c.url)
            << c.base.value_or("(none)") << " + " << c.path;
    }
    EXPECT_EQ(HTTPRequestOperationManager(NSURL::URLWithString("http://h/api")).baseURL()->absoluteString(),
              "http://h/api/");
}

TEST_F(HTTPRequestOperationManagerTest, DefaultsAreFormRequestsJSONAnswersAndTheSharedMonitor) {
    const auto manager = HTTPRequestOperationManager::manager();
    EXPECT_FALSE(manager->baseURL());
    EXPECT_TRUE(std::dynamic_pointer_cast<JSONResponseSerializer>(manager->responseSerializer()));
    const auto requestSerializer = manager->requestSerializer();
    const HTTPRequestSerializer* serializer = requestSerializer.get();
    EXPECT_EQ(typeid(*serializer), typeid(HTTPRequestSerializer));
    EXPECT_EQ(manager->reachabilityManager(), NetworkReachabilityManager::sharedManager());
    EXPECT_FALSE(manager->reachabilityManager()->isMonitoring());
    EXPECT_FALSE(manager->completionQueue());
    EXPECT_EQ(manager->operationQueue()->maxConcurrentOperationCount(),
              NSOperationQueue::NSOperationQueueDefaultMaxConcurrentOperationCount);
}

TEST_F(HTTPRequestOperationManagerTest, RequestsThatCannotBeBuiltFailOnTheCompletionQueue) {
    const auto manager = std::make_shared<HTTPRequestOperationManager>(NSURL::URLWithString("http://h/"));
    std::vector<long> codes;
    bool onMain = true;
    auto failure = [&](const std::shared_ptr<HTTPRequestOperation>& operation, const NSErrorPtr& error) {
        EXPECT_FALSE(operation);
        onMain = onMain && NSThread::isMainThread();
        codes.push_back(error->code());
    };
    auto success = [](const std::shared_ptr<HTTPRequestOperation>&, const Json&) { ADD_FAILURE(); };
    EXPECT_FALSE(manager->GET("a b", nullptr, success, failure));
    EXPECT_FALSE(manager->POST("p", Json::array({1}), success, failure));
    EXPECT_FALSE(manager->POST(
        "a b", nullptr, [](HTTPMultipartFormData&) {}, success, failure));
    EXPECT_FALSE(manager->DELETE("p", Json{{"d", Json::binary({1})}}, success, nullptr));
    EXPECT_TRUE(codes.empty());  // never before the call returns
    runUntilIdle();
    EXPECT_EQ(codes,
              (std::vector<long>{HTTPRequestSerializationErrorBadURL, HTTPRequestSerializationErrorInvalidParameters,
                                 HTTPRequestSerializationErrorBadURL}));
    EXPECT_TRUE(onMain);
}

TEST_F(HTTPRequestOperationManagerTest, AnOperationCancelledBeforeItStartsReportsCancellation) {
    const auto manager = std::make_shared<HTTPRequestOperationManager>(NSURL::URLWithString("http://127.0.0.1:9/"));
    const auto completionQueue = dispatch_queue_create("completion", DISPATCH_QUEUE_SERIAL);
    manager->setCompletionQueue(completionQueue);
    std::atomic<int> failures = 0;
    std::string label;
    auto request = manager->requestSerializer()->requestWithMethod("GET", "http://127.0.0.1:9/x", nullptr);
    auto operation = manager->HTTPRequestOperationWithRequest(
        *request, [](const std::shared_ptr<HTTPRequestOperation>&, const Json&) { ADD_FAILURE(); },
        [&](const std::shared_ptr<HTTPRequestOperation>& op, const NSErrorPtr& error) {
            EXPECT_TRUE(op->isFinished());
            EXPECT_EQ(error->domain(), NSURLErrorDomain);
            EXPECT_EQ(error->code(), NSURLErrorCancelled);
            label = dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL);
            ++failures;
        });
    operation->cancel();
    manager->operationQueue()->addOperation(operation);
    operation->waitUntilFinished();
    ASSERT_TRUE(runUntil([&] { return failures == 1; }));
    EXPECT_EQ(label, "completion");
    EXPECT_EQ(operation->error()->code(), NSURLErrorCancelled);
}
