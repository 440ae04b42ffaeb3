#pragma once
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"

#include "AppHost/HTTPServer/FakeHTTPServer.h"

// The application server on 127.0.0.1 as tests and the app host's demo see
// it: a FakeHTTPServer that checks every request the way the real server does
// and answers envelopes ({"status": "ok", ...}) from a route table. Tests use
// it through tests/Support/FakeApplicationServer.h (with the
// ApplicationServerTest fixture); the app host's demo server serves its
// fixtures through it.
//
// Checks, in this order, on every request (routed or not):
// 1. Signature. "AUTHENTICATION" must be the Base64 HMAC-SHA1 of
//      path + query + body + SYSTEM-TYPE + APP-VERSION + DEVICE-ID
//        + COINRAIL-DEVICE-ID + COINRAIL-USER-ID + COINRAIL-TOKEN
//    over the bytes as received (path and query exactly as sent, percent
//    escapes kept; the body bytes, counted as empty when they are not UTF-8;
//    absent headers count as empty), keyed with the signing secret
//    (TidewellKeys().ks()) followed by "RANDOM-STRING", which must be 16
//    letters or digits. Every one of these headers may appear at most once;
//    "SYSTEM-TYPE" must be "iOS" and "APP-VERSION" present. Otherwise:
//    401 {"status": "bad signature", "message": <why>}.
// 2. Body. A request body must be pure ASCII JSON (non-ASCII characters
//    escaped as \uXXXX); otherwise 400 {"status": "bad body", ...}.
// Every request is recorded, rejected ones too (see `rejection`).
//
// Answers: the route for (method, raw path) gives the envelope (200,
// "application/json"); an unrouted request gets 404 {"status": "no route"}.
// A failure kind, for the whole server or one route, replaces the answer.
//
// Typical use (a fixture that points the app's configured host at it):
//
//   class MyTest : public ApplicationServerTest {};
//   TEST_F(MyTest, Works) {
//       server.answer("GET", "/games", {{"status", "ok"}, {"games", Json::array()}});
//       ... call ZUNHTTPInterfaceManager::manager()->GET("/games", ...) ...
//       runUntil([&] { return done; });
//       const auto requests = server.requests();
//       EXPECT_EQ(requests.at(0).queryItem("start"), "0");
//   }

// One request as the application server received it.
struct FakeApplicationRequest {
    std::string method;
    std::string path;                                          // raw, as sent
    std::optional<std::string> query;                          // raw, without "?"; none without "?"
    std::vector<std::pair<std::string, std::string>> headers;  // in order
    std::string bodyText;                                      // the body bytes
    Json body;                                                 // the body parsed as JSON (null when none or not JSON)
    // Empty when the request passed the checks; else why it was rejected.
    std::string rejection;

    bool accepted() const { return rejection.empty(); }
    // The first value of a header (name compared without regard to case).
    std::optional<std::string> header(std::string_view name) const;
    // The query's items split at "&" and "=" and percent-decoded ("+" stays
    // "+"); a name without "=" has the empty value.
    std::vector<std::pair<std::string, std::string>> queryItems() const;
    // The value of the first query item of that name.
    std::optional<std::string> queryItem(std::string_view name) const;
};

class FakeApplicationServer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using Responder = std::function<Json(const FakeApplicationRequest&)>;

    // What goes wrong instead of the envelope.
    enum class Failure {
        None,
        ServerErrorHTML,  // 500 with an HTML body
        NonSuccessJSON,   // 500 with a JSON body that says {"status": "ok"} (the route's envelope when it has one)
        NonJSONSuccess,   // 200 "text/plain" body that is not JSON
        DropConnection,   // the request is read, the connection closed without an answer
    };

    FakeApplicationServer();
    ~FakeApplicationServer();
    FakeApplicationServer(const FakeApplicationServer&) = delete;
    FakeApplicationServer& operator=(const FakeApplicationServer&) = delete;

    // "http://127.0.0.1:<port>".
    std::string baseURL() const { return http_.baseURL(); }

    // Stops answering: closes every connection and returns once the answers
    // under way are done (their responders have returned); later requests
    // fail to connect. Whoever owns what the responders read calls it before
    // that goes (the destructor calls it too, late for a test's own members).
    void stop();

    // Makes folder a copy of the bundle (its entries linked) whose
    // configuration.plist names this server as "HOST", and makes it the
    // bundle. The bundle copied is the current one unless given.
    // Call before the bundle or the configuration is first read.
    void useAsConfiguredHost(const std::filesystem::path& folder) const;
    void useAsConfiguredHost(const std::filesystem::path& folder, const std::filesystem::path& bundle) const;

    // Routes: method and raw path (escapes as sent), matched exactly; later
    // answers replace earlier ones. Extra answer headers are sent as given.
    void answer(const std::string& method, const std::string& path, Json envelope, Headers headers = {});
    void answer(const std::string& method, const std::string& path, Responder responder, Headers headers = {});
    // The envelope in <fixture directory>/<name>.json (tests: tests/Support/fixtures).
    void answerFixture(const std::string& method, const std::string& path, const std::string& name,
                       Headers headers = {});
    static Json fixture(const std::string& name);
    static void setFixtureDirectory(const std::filesystem::path& directory);

    // The envelope an unrouted request gets with its 404 in place of
    // {"status": "no route", "message": "no route for METHOD /path"}; null
    // restores that.
    void setUnrouted(Responder responder);

    // For every request from now on / for one route (None clears).
    void setFailure(Failure failure);
    void setFailure(const std::string& method, const std::string& path, Failure failure);
    // Holds the answers of one route this long (real time) after the request
    // was recorded; 0 clears. Requests of other routes are not held.
    void setDelay(const std::string& method, const std::string& path, double seconds);
    // Every request from now on is recorded and then waits, unanswered, until
    // releaseAnswers (or stop). Any thread.
    void holdAnswers();
    void releaseAnswers();

    std::vector<FakeApplicationRequest> requests() const;
    std::size_t requestCount() const;
    // Waits (real time) until `count` requests were recorded.
    bool waitForRequests(std::size_t count, double timeoutSeconds = 5) const;

    // The signing check on its own (see above): empty when the request passes,
    // else the reason.
    static std::string checkSignature(const FakeHTTPRequest& request);

    // A route answered 200 with these bytes as they are (downloads such as the
    // static-files package); the checks above still apply.
    void answerBytes(const std::string& method, const std::string& path, NSData body,
                     std::string contentType = "application/zip");

private:
    struct Route {
        Responder responder;
        Headers headers;
        Failure failure = Failure::None;
        double delaySeconds = 0;
    };
    FakeHTTPAnswer handle(const FakeHTTPRequest& request);

    // Waits while answers are held.
    void waitWhileHeld();

    mutable std::mutex mutex_;
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool held_ = false;
    std::map<std::pair<std::string, std::string>, Route> routes_;
    Failure failure_ = Failure::None;
    Responder unrouted_;
    std::vector<FakeApplicationRequest> recorded_;
    std::map<std::pair<std::string, std::string>, FakeHTTPAnswer> byteRoutes_;  // answerBytes
    std::optional<FakeHTTPAnswer> byteAnswer(const std::string& method, const std::string& path) const;
    FakeHTTPServer http_;
};
