/*
 * Checks how custom protocol classes are chosen for a request, how what they report reaches a
 * task, and how file URLs load. Small in-process protocols answer made-up schemes, or one HTTP
 * host, by calling their client with a response, data and an end or an error. Each test registers
 * the classes it needs, loads a URL through the fixture and recognises the class that served it by
 * the body text or error code. Registration is shared between tests, so the fixture's tear-down
 * clears it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "URLLoadingTest.h"

namespace {
// Atomic because the loader may call the protocol on another thread while the test polls from the
// main one. Nothing here resets the counters, so another load of a "silent" URL in the same
// process changes the totals that the checks for exactly 1 see.
std::atomic<int> gStarts{0};
std::atomic<int> gStops{0};

// Serves "local://…" in-process: the body names the protocol and the path.
template <int Tag>
class LocalProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    // Every Tag claims the same scheme and each Tag is a class of its own, so the registry has to
    // choose between them and the body shows which one it took.
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && request.URL()->scheme() == "local";
    }
    void startLoading() override {
        // The this-> is needed: the new variable is already in scope in its own initialiser and
        // would hide the member template of the same name.
        auto self = this->self<NSURLProtocol>();
        const std::string body = "protocol " + std::to_string(Tag) + " " + request().URL()->path();
        client()->didReceiveResponse(
            self, std::make_shared<NSURLResponse>(request().URL(), "text/plain", body.size(), std::nullopt),
            NSURLCacheStorageNotAllowed);
        // The client expects the response first, then the data, then the finish.
        client()->didLoadData(self, NSData(body.begin(), body.end()));
        client()->didFinishLoading(self);
    }
    void stopLoading() override {}
};

// Never answers; counts startLoading and stopLoading.
class SilentProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && request.URL()->scheme() == "silent";
    }
    // Makes no call to the client, so the task stays open until somebody cancels it.
    void startLoading() override { ++gStarts; }
    void stopLoading() override { ++gStops; }
};

// Claims plain HTTP URLs of one host, so those never reach the network.
class InterceptingProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    // Matches on the host alone; the scheme is not looked at.
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && request.URL()->host() == "images.example.com";
    }
    // Works on a copy and leaves the caller's request as it was. The added field is the trace that
    // shows whether this step took place.
    static NSURLRequest canonicalRequestForRequest(const NSURLRequest& request) {
        NSURLRequest canonical = request;
        canonical.setValue("yes", "X-Canonical");
        return canonical;
    }
    void startLoading() override {
        auto self = this->self<NSURLProtocol>();
        client()->didReceiveResponse(self,
                                     std::make_shared<NSURLResponse>(request().URL(), "image/png", 3, std::nullopt),
                                     NSURLCacheStorageNotAllowed);
        // The body becomes "yes" only if the instance was given the canonical request, and "no" if
        // it was given the caller's. The length of 3 announced above fits "yes".
        const std::string mark = request().valueForHTTPHeaderField("X-Canonical").value_or("no");
        client()->didLoadData(self, NSData(mark.begin(), mark.end()));
        client()->didFinishLoading(self);
    }
    void stopLoading() override {}
};

// Fails at once, without sending a response or data first, so that the error is all the task can
// report.
class FailingProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && request.URL()->scheme() == "broken";
    }
    void startLoading() override {
        client()->didFailWithError(self<NSURLProtocol>(),
                                   PlatformURLErrors::error(NSURLErrorFileDoesNotExist, request().URL()));
    }
    void stopLoading() override {}
};
}  // namespace

class URLProtocolTest : public URLLoadingTest {
protected:
    void TearDown() override {
        // Tests may leave classes registered, and the registry outlives the fixture object;
        // without this a class from one test could claim the URLs of the next.
        for (const auto& cls : NSURLProtocol::registeredClasses()) NSURLProtocol::unregisterClass(cls);
        URLLoadingTest::TearDown();
    }
};

TEST_F(URLProtocolTest, ARegisteredProtocolServesItsSchemeWithoutTheNetwork) {
    EXPECT_TRUE(NSURLProtocol::registerClass<LocalProtocol<1>>());
    EXPECT_FALSE(NSURLProtocol::registerClass<LocalProtocol<1>>()) << "registered once";
    const auto outcome = load("local://pages/index.html?x=1");
    ASSERT_EQ(outcome.error, nullptr);
    EXPECT_EQ(outcome.text(), "protocol 1 /index.html");
    EXPECT_EQ(outcome.response->MIMEType(), "text/plain");
    EXPECT_TRUE(outcome.onMainThread);
}

TEST_F(URLProtocolTest, TheLastRegisteredIsAskedFirstAndTheSessionsOwnBeforeThat) {
    NSURLProtocol::registerClass<LocalProtocol<1>>();
    NSURLProtocol::registerClass<LocalProtocol<2>>();
    EXPECT_EQ(load("local://x/a").text(), "protocol 2 /a");

    auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
    // Classes 1 and 2 are still registered globally at this point, so an answer from 3 shows that
    // the session's own list comes before both.
    configuration->protocolClasses = {NSURLProtocolClass::of<LocalProtocol<3>>()};
    auto session = NSURLSession::sessionWithConfiguration(configuration, nullptr, NSOperationQueue::mainQueue());
    EXPECT_EQ(load("local://x/b", session).text(), "protocol 3 /b");

    NSURLProtocol::unregisterClass<LocalProtocol<2>>();
    EXPECT_EQ(load("local://x/c").text(), "protocol 1 /c");
    NSURLProtocol::unregisterClass<LocalProtocol<1>>();
    // With the last class gone nobody claims "local" any more, and the load fails instead of
    // hanging.
    EXPECT_EQ(load("local://x/d").errorCode(), NSURLErrorUnsupportedURL);
}

TEST_F(URLProtocolTest, AProtocolCanClaimHTTPURLsAndSeesItsCanonicalRequest) {
    NSURLProtocol::registerClass<InterceptingProtocol>();
    const auto outcome = load("http://images.example.com/logo.png");
    ASSERT_EQ(outcome.error, nullptr);
    // "yes" proves two things: the protocol served an http URL, and it saw the request with the
    // field that canonicalRequestForRequest added.
    EXPECT_EQ(outcome.text(), "yes");
    EXPECT_EQ(outcome.response->MIMEType(), "image/png");
}

TEST_F(URLProtocolTest, AProtocolFailureReachesTheTask) {
    NSURLProtocol::registerClass<FailingProtocol>();
    EXPECT_EQ(load("broken://x/y").errorCode(), NSURLErrorFileDoesNotExist);
}

TEST_F(URLProtocolTest, CancellingStopsTheProtocolOffTheMainThread) {
    NSURLProtocol::registerClass<SilentProtocol>();
    // Set up by hand because load() would wait for the task to end, and this one ends only through
    // the cancel below.
    auto outcome = std::make_shared<LoadOutcome>();
    auto task =
        mainSession()->dataTaskWithRequest(NSURLRequest(url("silent://x")), [outcome](auto, auto, NSErrorPtr e) {
            outcome->error = e;
            outcome->done = true;
        });
    task->resume();
    // Cancelling before startLoading has run might leave nothing to stop, so the test waits for
    // the start first.
    ASSERT_TRUE(runUntil([] { return gStarts == 1; }));
    task->cancel();
    // The completion and stopLoading may come from different threads in either order, so both are
    // waited for together.
    ASSERT_TRUE(runUntil([&] { return outcome->done && gStops == 1; }));
    EXPECT_EQ(outcome->errorCode(), NSURLErrorCancelled);
}

// ----- file URLs -----

TEST_F(URLProtocolTest, FileURLsLoadWithTypeAndLength) {
    const std::string content = "<html><body>local page</body></html>";
    const std::string path = writeFile("page.html", NSData(content.begin(), content.end()));
    const auto outcome = load(NSURLRequest(NSURL::fileURLWithPath(path)));
    ASSERT_EQ(outcome.error, nullptr);
    EXPECT_EQ(outcome.text(), content);
    EXPECT_EQ(outcome.response->MIMEType(), "text/html");
    EXPECT_EQ(outcome.response->expectedContentLength(), static_cast<int64_t>(content.size()));
    // A file has no status line, so the response is a plain NSURLResponse and status() would give
    // 0 for it.
    EXPECT_FALSE(std::dynamic_pointer_cast<NSHTTPURLResponse>(outcome.response));
}

TEST_F(URLProtocolTest, FileURLFailures) {
    EXPECT_EQ(load(NSURLRequest(NSURL::fileURLWithPath((sandboxRoot() / "missing.html").string()))).errorCode(),
              NSURLErrorFileDoesNotExist);
    // The true marks the URL as a directory, which gets an error code of its own instead of
    // counting as missing.
    EXPECT_EQ(load(NSURLRequest(NSURL::fileURLWithPath(sandboxRoot().string(), true))).errorCode(),
              NSURLErrorFileIsDirectory);
}

// No loop is turned here: the call blocks the main thread until the load is over and reports
// through its two out-parameters.
TEST_F(URLProtocolTest, SynchronousLoadOfAFileFromTheMainThread) {
    const std::string path = writeFile("data.json", NSData{'[', '1', ']'});
    std::shared_ptr<NSURLResponse> response;
    NSErrorPtr error;
    const auto data =
        NSURLConnection::sendSynchronousRequest(NSURLRequest(NSURL::fileURLWithPath(path)), &response, &error);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, (NSData{'[', '1', ']'}));
    EXPECT_EQ(response->MIMEType(), "application/json");
    EXPECT_EQ(error, nullptr);

    // The same error variable is used again. It was just checked to be null, so the code found
    // below must come from this second load.
    const auto missing = NSURLConnection::sendSynchronousRequest(
        NSURLRequest(NSURL::fileURLWithPath((sandboxRoot() / "gone.json").string())), &response, &error);
    EXPECT_FALSE(missing);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSURLErrorFileDoesNotExist);
}
