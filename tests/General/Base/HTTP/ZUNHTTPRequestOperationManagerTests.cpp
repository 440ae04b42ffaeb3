/*
 * Checks what ZUNHTTPRequestOperationManager puts on the wire: headers, path, query, body and the
 * signature over them, along with the private cache keys, the loading hooks and the static
 * resources version. The send() helper runs one request to its callback and returns the fake
 * server's record of it. The server verifies the signature itself, so accepted() shows that the
 * parts were signed in the form in which they were sent. Login state and device values have to be
 * set before a manager is made, because it takes them over at that time.
 */
#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <set>

#include "FakeApplicationServer.h"
#include "General/Base/HTTP/ZUNLoginHTTPRequestOperationManager.h"
#include "General/Base/HTTP/ZUNPathSegment.h"
#include "General/Base/HTTP/ZUNStaticResourcesVersionCheck.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Support/HTTP/HTTPRequestSerializer.h"

namespace {

// What one request's callbacks reported.
struct OperationOutcome {
    // Each callback stores its result first and counts last, so a thread that sees the new count
    // also sees object or error.
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    Json object;
    NSErrorPtr error;

    // The returned handlers capture this, so the outcome must stay alive until the request has
    // reported.
    HTTPRequestOperation::Success success() {
        return [this](const std::shared_ptr<HTTPRequestOperation>&, const Json& responseObject) {
            object = responseObject;
            ++successes;
        };
    }
    HTTPRequestOperation::Failure failure() {
        return [this](const std::shared_ptr<HTTPRequestOperation>&, const NSErrorPtr& e) {
            error = e;
            ++failures;
        };
    }
    int calls() const { return successes + failures; }
    // True as soon as at least count callbacks have run; a further one is not waited for.
    bool wait(int count = 1) {
        return runUntil([this, count] { return calls() >= count; }, 10);
    }
};

const Json kOperationOk = {{"status", "ok"}};

class ZUNHTTPRequestOperationManagerTest : public ApplicationServerTest {
protected:
    // Runs one request on a fresh manager and answers what the server received.
    FakeApplicationRequest send(const std::string& method, const std::string& path, const Json& parameters = nullptr,
                                std::shared_ptr<ZUNHTTPRequestOperationManager> manager = nullptr) {
        // A manager made here carries the login and device values of this moment. Tests that need
        // an earlier state, or another kind of manager, pass their own.
        if (!manager) manager = ZUNHTTPRequestOperationManager::manager();
        OperationOutcome outcome;
        // Taken before sending, so that the check below proves that exactly one request arrived
        // and that back() is this one. An answer served from a URL cache would fail that check.
        const std::size_t before = server.requestCount();
        if (method == "GET") manager->GET(path, parameters, outcome.success(), outcome.failure());
        if (method == "POST") manager->POST(path, parameters, outcome.success(), outcome.failure());
        if (method == "PUT") manager->PUT(path, parameters, outcome.success(), outcome.failure());
        if (method == "DELETE") manager->DELETE(path, parameters, outcome.success(), outcome.failure());
        EXPECT_TRUE(outcome.wait()) << method << " " << path;
        EXPECT_EQ(server.requestCount(), before + 1);
        return server.requests().back();
    }
};

TEST_F(ZUNHTTPRequestOperationManagerTest, CommonHeadersWithAndWithoutALogin) {
    PlatformDevice::setIdentifierForVendor("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    server.answer("GET", "/ping", kOperationOk);
    const struct {
        const char* name;
        std::shared_ptr<ZUNLoginUser> user;
    } cases[] = {
        {"logged out", nullptr},
        {"logged in", std::make_shared<ZUNLoginUser>("1001", "login-device-7", "token-abc", "Player")},
    };
    for (const auto& c : cases) {
        // Must come before send(), which makes the manager. A null user logs out.
        ZUNLoginManager::manager()->setCurrentUser(c.user);
        const auto request = send("GET", "/ping");
        EXPECT_TRUE(request.accepted()) << c.name << ": " << request.rejection;
        // The two sizes belong together: RESOLUTION is SCREEN-SIZE times the screen scale, here
        // 375x667 times 2, which gives 750x1334.
        const std::pair<const char*, std::string> expected[] = {
            {"SYSTEM-TYPE", "iOS"},
            {"APP-VERSION", "1.0.0"},
            {"DEVICE-ID", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"},
            {"BRAND", "Apple"},
            {"MODEL", "iPhone 6"},
            {"LANGUAGE", "zh_CN"},
            {"RESOLUTION", "750x1334"},
            {"SCREEN-SIZE", "375x667"},
            {"SYSTEM-VERSION", "9.3"},
        };
        for (const auto& [name, value] : expected) EXPECT_EQ(request.header(name), value) << c.name << " " << name;
        // The random string and the signature change with each request, so only their lengths can
        // be compared.
        EXPECT_EQ(request.header("RANDOM-STRING").value_or("").size(), 16u) << c.name;
        EXPECT_EQ(request.header("AUTHENTICATION").value_or("").size(), 28u) << c.name;
        // The three session headers are sent together or left out together, depending on whether a
        // user is set.
        for (const char* name : {"COINRAIL-USER-ID", "COINRAIL-DEVICE-ID", "COINRAIL-TOKEN"}) {
            EXPECT_EQ(request.header(name).has_value(), c.user != nullptr) << c.name << " " << name;
        }
        if (c.user) {
            EXPECT_EQ(request.header("COINRAIL-USER-ID"), "1001");
            EXPECT_EQ(request.header("COINRAIL-DEVICE-ID"), "login-device-7");
            EXPECT_EQ(request.header("COINRAIL-TOKEN"), "token-abc");
        }
    }
}

TEST_F(ZUNHTTPRequestOperationManagerTest, LoginStateIsReadWhenTheManagerIsMade) {
    server.answer("GET", "/ping", kOperationOk);
    const auto before = ZUNHTTPRequestOperationManager::manager();
    // The login falls between the making of the two managers. The first one goes on sending
    // without a token, so code that must act for the new user needs a new manager.
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("1", "d", "t"));
    const auto after = ZUNHTTPRequestOperationManager::manager();
    EXPECT_FALSE(send("GET", "/ping", nullptr, before).header("COINRAIL-TOKEN"));
    EXPECT_EQ(send("GET", "/ping", nullptr, after).header("COINRAIL-TOKEN"), "t");
}

TEST_F(ZUNHTTPRequestOperationManagerTest, ScreenSizesAreTruncatedToWholeNumbers) {
    // The resolution is multiplied before it is cut: 414.6 times 3 is 1243.8, giving 1243, and
    // 736.9 times 3 is 2210.7, giving 2210. Cutting first would give 1242x2208. The screen size is
    // cut directly to 414x736.
    PlatformDevice::setScreen(CGSize{414.6, 736.9}, 3);
    server.answer("GET", "/ping", kOperationOk);
    const auto request = send("GET", "/ping");
    EXPECT_EQ(request.header("SCREEN-SIZE"), "414x736");
    EXPECT_EQ(request.header("RESOLUTION"), "1243x2210");
}

TEST_F(ZUNHTTPRequestOperationManagerTest, DeviceIdIsKeptInTheKeychainAndSurvivesAReinstall) {
    PlatformDevice::setIdentifierForVendor("AAAAAAAA-0000-0000-0000-000000000001");
    EXPECT_EQ(ZUNHTTPRequestOperationManager::getDeviceIdFromKeyChain(), "AAAAAAAA-0000-0000-0000-000000000001");
    // Asking for the id has also stored it in the keychain, under the bundle identifier as the
    // service.
    EXPECT_EQ(PlatformKeychain::stringForService(NSBundle::mainBundle()->bundleIdentifier(), "ZUN_DEVICE_ID"),
              "AAAAAAAA-0000-0000-0000-000000000001");
    // A new vendor identifier (as after a reinstall) does not change the id.
    PlatformSandbox::simulateReinstall();
    PlatformDevice::setIdentifierForVendor("BBBBBBBB-0000-0000-0000-000000000002");
    EXPECT_EQ(ZUNHTTPRequestOperationManager::getDeviceIdFromKeyChain(), "AAAAAAAA-0000-0000-0000-000000000001");
}

TEST_F(ZUNHTTPRequestOperationManagerTest, WithoutAVendorIdentifierTheDeviceIdIsLeftOutAndNotSigned) {
    PlatformDevice::setIdentifierForVendor(std::nullopt);
    EXPECT_EQ(ZUNHTTPRequestOperationManager::getDeviceIdFromKeyChain(), std::nullopt);
    // Nothing is stored when there is no identifier, so no empty entry can hide one that appears
    // later.
    EXPECT_FALSE(PlatformKeychain::stringForService(NSBundle::mainBundle()->bundleIdentifier(), "ZUN_DEVICE_ID"));
    server.answer("POST", "/feedback", kOperationOk);
    const auto request = send("POST", "/feedback", {{"text", "hello"}});
    EXPECT_TRUE(request.accepted()) << request.rejection;
    EXPECT_FALSE(request.header("DEVICE-ID"));
    // The two outputs differ here: the header is missing altogether, while the signature result
    // has the key with an empty text.
    EXPECT_EQ(ZUNHTTPRequestOperationManager::manager()->calculateSignatureWithData(Json::object())["device_id"], "");
}

// The device id is read once and kept; a change of the keychain item or of
// the vendor identifier reaches the next manager.
TEST_F(ZUNHTTPRequestOperationManagerTest, TheKeptDeviceIdFollowsTheKeychainAndTheVendorIdentifier) {
    const std::string service = NSBundle::mainBundle()->bundleIdentifier();
    // Makes a new manager at each call and reads the header it would send, without sending a
    // request.
    const auto deviceId = [] {
        return ZUNHTTPRequestOperationManager::manager()->requestSerializer()->valueForHTTPHeaderField("DEVICE-ID");
    };
    PlatformDevice::setIdentifierForVendor("AAAAAAAA-0000-0000-0000-000000000001");
    EXPECT_EQ(deviceId(), "AAAAAAAA-0000-0000-0000-000000000001");
    EXPECT_EQ(deviceId(), "AAAAAAAA-0000-0000-0000-000000000001");
    // The vendor identifier is still the first one, so the new value shows that the keychain item
    // takes precedence over it.
    ASSERT_TRUE(PlatformKeychain::setString("CCCCCCCC-0000-0000-0000-000000000003", service, "ZUN_DEVICE_ID"));
    EXPECT_EQ(deviceId(), "CCCCCCCC-0000-0000-0000-000000000003");
    // With the item deleted and no vendor identifier there is no source left, and an id kept from
    // earlier must not be used either.
    ASSERT_TRUE(PlatformKeychain::deleteItem(service, "ZUN_DEVICE_ID"));
    PlatformDevice::setIdentifierForVendor(std::nullopt);
    EXPECT_EQ(deviceId(), std::nullopt);
    PlatformDevice::setIdentifierForVendor("BBBBBBBB-0000-0000-0000-000000000002");
    EXPECT_EQ(deviceId(), "BBBBBBBB-0000-0000-0000-000000000002");
}

TEST_F(ZUNHTTPRequestOperationManagerTest, IdenticalRequestsGetDifferentRandomStringsAndSignatures) {
    server.answer("POST", "/same", kOperationOk);
    // A set drops duplicates, so a size of 3 after three rounds means that no two values were
    // equal.
    std::set<std::string> randoms, signatures;
    for (int i = 0; i < 3; ++i) {
        const auto request = send("POST", "/same", {{"a", 1}});
        EXPECT_TRUE(request.accepted()) << request.rejection;
        randoms.insert(request.header("RANDOM-STRING").value_or(""));
        signatures.insert(request.header("AUTHENTICATION").value_or(""));
    }
    EXPECT_EQ(randoms.size(), 3u);
    EXPECT_EQ(signatures.size(), 3u);
}

TEST_F(ZUNHTTPRequestOperationManagerTest, PathsAndQueriesAreSignedAsSent) {
    // Escapes already in a path are sent as they are, not escaped again. ZUNPathSegment escapes
    // slashes and question marks, so "a b/../c?d" stays a single segment. GET parameters join a
    // query that the path already has, giving kind=1 and then word; PUT parameters do not go into
    // the query.
    const struct {
        const char* method;
        std::string path;
        Json parameters;
        const char* wirePath;
        std::optional<std::string> wireQuery;
    } cases[] = {
        {"GET", "/plain", nullptr, "/plain", std::nullopt},
        {"GET", "/a%20b/c", {{"q", "x y"}}, "/a%20b/c", "q=x%20y"},
        {"GET", "/users/" + ZUNPathSegment("a b/../c?d"), nullptr, "/users/a%20b%2F..%2Fc%3Fd", std::nullopt},
        {"GET", "/search?kind=1", {{"word", "中文"}}, "/search", "kind=1&word=%E4%B8%AD%E6%96%87"},
        {"DELETE", "/items/" + ZUNPathSegment("50%"), nullptr, "/items/50%25", std::nullopt},
        {"PUT", "/items/1", {{"name", "x&y=z"}}, "/items/1", std::nullopt},
    };
    for (const auto& c : cases) {
        // Answers are registered under the escaped path without its query.
        server.answer(c.method, c.wirePath, kOperationOk);
        const auto request = send(c.method, c.path, c.parameters);
        EXPECT_TRUE(request.accepted()) << c.path << ": " << request.rejection;
        EXPECT_EQ(request.path, c.wirePath);
        EXPECT_EQ(request.query, c.wireQuery) << c.path;
    }
}

TEST_F(ZUNHTTPRequestOperationManagerTest, BodiesTravelAsEscapedASCIIAndAreSignedThatWay) {
    server.answer("POST", "/post", kOperationOk);
    const struct {
        Json parameters;
        const char* body;
    } cases[] = {
        {{{"text", "中文"}}, R"({"text":"\u4e2d\u6587"})"},
        {{{"face", "\xF0\x9F\x98\x80"}}, R"({"face":"\ud83d\ude00"})"},
        {{{"mixed", "a\"b\\/é\n"}}, R"({"mixed":"a\"b\\\/\u00e9\n"})"},
        {Json::object(), "{}"},
    };
    for (const auto& c : cases) {
        const auto request = send("POST", "/post", c.parameters);
        EXPECT_TRUE(request.accepted()) << request.rejection;
        // The exact text is compared because the signature covers it; another spelling of the same
        // JSON would be signed differently.
        EXPECT_EQ(request.bodyText, c.body);
        EXPECT_EQ(request.body, c.parameters) << "the escapes read back as the same text";
        EXPECT_EQ(request.header("Content-Type"), "application/json");
    }
}

TEST_F(ZUNHTTPRequestOperationManagerTest, PrivateGETKeysNeverReachTheServer) {
    server.answer("GET", "/list", kOperationOk);
    // The keys are removed whatever their value is, also when they are false or 0.
    for (const Json& flag : {Json(true), Json(false), Json(1), Json(0)}) {
        const auto request = send("GET", "/list",
                                  {{"start", 0},
                                   {ZUNHTTPRequestIgnoreCacheParameterKey, flag},
                                   {ZUNHTTPRequestNeedPermanentURLCacheKey, flag}});
        EXPECT_TRUE(request.accepted()) << request.rejection;
        EXPECT_EQ(request.query, "start=0") << flag.dump();
    }
    // With the private key as the only parameter no query is left at all, rather than an empty
    // one.
    const auto request = send("GET", "/list", {{ZUNHTTPRequestIgnoreCacheParameterKey, false}});
    EXPECT_EQ(request.query, std::nullopt);
}

TEST_F(ZUNHTTPRequestOperationManagerTest, IgnoreCacheKeyBypassesTheSharedURLCacheAndHooksFollowIt) {
    // With max-age=600 the stored answer stays fresh for the runs that follow.
    server.answer("GET", "/cached", kOperationOk, {{"Cache-Control", "max-age=600"}});
    int starts = 0, ends = 0;
    // Each run uses a new manager, so the shared URL cache is the only link between the runs, and
    // the counters add up over all three.
    const auto run = [&](const Json& parameters) {
        auto manager = ZUNHTTPRequestOperationManager::manager();
        manager->loadingStart = [&starts] { ++starts; };
        manager->loadingEnd = [&ends] { ++ends; };
        OperationOutcome outcome;
        manager->GET("/cached", parameters, outcome.success(), outcome.failure());
        EXPECT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.successes, 1);
    };
    run(nullptr);  // fills the shared URL cache
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    run({{ZUNHTTPRequestIgnoreCacheParameterKey, false}});  // answered by the cache: no hooks
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    // The stored answer is still fresh, but the key set to true passes it over: a second request
    // goes out and both hooks run again.
    run({{ZUNHTTPRequestIgnoreCacheParameterKey, true}});
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
}

TEST_F(ZUNHTTPRequestOperationManagerTest, LoadingHooksRunOnceAroundAFailureToo) {
    server.setFailure(FakeApplicationServer::Failure::DropConnection);
    std::vector<std::string> events;
    auto manager = ZUNHTTPRequestOperationManager::manager();
    manager->loadingStart = [&events] { events.push_back("start"); };
    manager->loadingEnd = [&events] { events.push_back("end"); };
    OperationOutcome outcome;
    manager->POST("/gone", kOperationOk, outcome.success(),
                  [&](const std::shared_ptr<HTTPRequestOperation>&, const NSErrorPtr&) {
                      events.push_back("failure");
                      // This handler takes the place of outcome.failure(), so it has to count for
                      // itself; wait() polls the counters.
                      ++outcome.failures;
                  });
    // The start hook has already run when POST returns, before the test waits for anything.
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "failure"}));
}

TEST_F(ZUNHTTPRequestOperationManagerTest, StaticResourcesVersionIsHandedOverExceptForTheStaticResourcesList) {
    // An entry of nullopt means that the handler was called for an answer without the header; an
    // empty list means that it was not called.
    std::vector<std::optional<std::string>> handed;
    ZUNSetStaticResourcesVersionHandler(
        [&handed](const std::optional<std::string>& value) { handed.push_back(value); });
    // Only the exact path /static-resources/ is exempt. The same path without the final slash, and
    // paths below it, hand their version over like other requests.
    const struct {
        const char* method;
        const char* path;
        std::optional<std::string> header;
        bool handedOver;
    } cases[] = {
        {"GET", "/static-resources/", "42", false},
        {"GET", "/static-resources/package", "42", true},
        {"GET", "/static-resources", "42", true},
        {"GET", "/games", "43", true},
        {"POST", "/games", "44", true},
        {"GET", "/games", std::nullopt, true},
    };
    for (const auto& c : cases) {
        FakeApplicationServer::Headers headers;
        if (c.header) headers.emplace_back("Static-Resources-Version", *c.header);
        server.answer(c.method, c.path, kOperationOk, headers);
        handed.clear();
        send(c.method, c.path);
        if (c.handedOver) {
            // Checked before the element is read; the list was cleared just before this request.
            ASSERT_EQ(handed.size(), 1u) << c.path;
            EXPECT_EQ(handed[0], c.header) << c.path;
        } else {
            EXPECT_TRUE(handed.empty()) << c.path;
        }
    }
    // A failed request hands nothing over.
    server.answer("GET", "/broken", kOperationOk, {{"Static-Resources-Version", "45"}});
    server.setFailure("GET", "/broken", FakeApplicationServer::Failure::ServerErrorHTML);
    handed.clear();
    send("GET", "/broken");
    EXPECT_TRUE(handed.empty());
}

TEST_F(ZUNHTTPRequestOperationManagerTest, WebSignatureMatchesWhatTheServerChecks) {
    PlatformDevice::setIdentifierForVendor("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    const auto manager = ZUNHTTPRequestOperationManager::manager();
    const struct {
        const char* name;
        Json data;
    } cases[] = {
        {"empty", Json::object()},
        {"everything",
         {{"url_path", "/web/a%20b"},
          {"querystring", "x=1"},
          {"body", R"({"k":"\u4e2d"})"},
          {"coinrail_device_id", "dev"},
          {"coinrail_user_id", "42"},
          {"coinrail_token", "tok"}}},
        {"non-text values count as absent", {{"url_path", 7}, {"body", nullptr}}},
    };
    for (const auto& c : cases) {
        const Json result = manager->calculateSignatureWithData(c.data);
        // Three device values plus random_string and signature.
        ASSERT_EQ(result.size(), 5u) << c.name;
        EXPECT_EQ(result["system_type"], "iOS");
        EXPECT_EQ(result["app_version"], "1.0.0");
        EXPECT_EQ(result["device_id"], "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
        // The request the page would send, checked like any other.
        FakeHTTPRequest sent;
        // Follows the rule of the last row, where a value that is not text counts as absent: a
        // url_path of 7 is read as an empty text. contains() comes first because operator[] on a
        // const Json must not be given a missing key.
        const auto text = [&c](const char* key) {
            return c.data.contains(key) && c.data[key].is_string() ? c.data[key].get<std::string>() : std::string();
        };
        sent.path = text("url_path");
        if (c.data.contains("querystring")) sent.query = text("querystring");
        const std::string body = text("body");
        sent.body.assign(body.begin(), body.end());
        // Joins the values from the result with the session values that the page itself supplied,
        // since the signature covers both.
        sent.headers = {{"SYSTEM-TYPE", result["system_type"].get<std::string>()},
                        {"APP-VERSION", result["app_version"].get<std::string>()},
                        {"DEVICE-ID", result["device_id"].get<std::string>()},
                        {"COINRAIL-DEVICE-ID", text("coinrail_device_id")},
                        {"COINRAIL-USER-ID", text("coinrail_user_id")},
                        {"COINRAIL-TOKEN", text("coinrail_token")},
                        {"RANDOM-STRING", result["random_string"].get<std::string>()},
                        {"AUTHENTICATION", result["signature"].get<std::string>()}};
        // An empty text means that the signature fits.
        EXPECT_EQ(FakeApplicationServer::checkSignature(sent), "") << c.name;
    }
}

TEST_F(ZUNHTTPRequestOperationManagerTest, SignatureCallbackRunsOnceBeforeReturning) {
    const auto manager = ZUNHTTPRequestOperationManager::manager();
    // Read right after the call without any waiting, which works only because the callback runs
    // before the call returns.
    int calls = 0;
    // All six parts may be absent; a signature and a random string are still made.
    manager->createSignatureWithURLPath(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt,
                                        [&calls](const std::string& signature, const std::string& random) {
                                            ++calls;
                                            EXPECT_EQ(signature.size(), 28u);
                                            EXPECT_EQ(random.size(), 16u);
                                        });
    EXPECT_EQ(calls, 1);
}

TEST_F(ZUNHTTPRequestOperationManagerTest, LoginVariantCarriesTheGivenUserAndJustRegistered) {
    // Somebody else is logged in, so the session headers below show that the user given to the
    // manager wins over the current one.
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("current", "cd", "ct"));
    server.answer("POST", "/login/complete", kOperationOk);
    const auto manager =
        ZUNLoginHTTPRequestOperationManager::initWithUser(std::make_shared<ZUNLoginUser>("new", "nd", "nt"));
    // Belongs to this manager and has to be called before its request is sent.
    manager->setCaptchaTypeForJustRegisted();
    const auto request = send("POST", "/login/complete", {{"a", 1}}, manager);
    EXPECT_TRUE(request.accepted()) << request.rejection;
    EXPECT_EQ(request.header("Just-Registered"), "true");
    EXPECT_EQ(request.header("COINRAIL-USER-ID"), "new");
    EXPECT_EQ(request.header("COINRAIL-DEVICE-ID"), "nd");
    EXPECT_EQ(request.header("COINRAIL-TOKEN"), "nt");

    // Without the call the header is not sent; without a user no session is.
    const auto plain =
        send("POST", "/login/complete", {{"a", 1}}, ZUNLoginHTTPRequestOperationManager::initWithUser(nullptr));
    EXPECT_TRUE(plain.accepted()) << plain.rejection;
    EXPECT_FALSE(plain.header("Just-Registered"));
    // The login from the start of the test still holds, yet a null user is not replaced by it.
    EXPECT_FALSE(plain.header("COINRAIL-USER-ID"));
    EXPECT_FALSE(plain.header("COINRAIL-TOKEN"));
}

TEST_F(ZUNHTTPRequestOperationManagerTest, TamperedRequestsAreRejectedByTheServer) {
    // The oracle itself must reject what does not verify.
    server.answer("GET", "/ping", kOperationOk);
    const auto good = send("GET", "/ping");
    ASSERT_TRUE(good.accepted());
    FakeHTTPRequest sent;
    sent.path = good.path;
    sent.headers = good.headers;
    // The unchanged copy verifies, so the rejections below are due to the single change made
    // before each of them.
    EXPECT_EQ(FakeApplicationServer::checkSignature(sent), "");
    auto tampered = sent;
    tampered.path = "/pong";
    EXPECT_NE(FakeApplicationServer::checkSignature(tampered), "");
    // Starts again from the good request, so that changes do not add up.
    tampered = sent;
    tampered.query = "";
    EXPECT_EQ(FakeApplicationServer::checkSignature(tampered), "") << "an empty query signs like none";
    tampered.query = "x=1";
    EXPECT_NE(FakeApplicationServer::checkSignature(tampered), "");
    for (auto& [name, value] : tampered.headers) {
        if (name == "RANDOM-STRING") value = "AAAAAAAAAAAAAAAA";
    }
    // Removes the query from the step before, so that the random string is the only difference
    // left.
    tampered.query.reset();
    EXPECT_NE(FakeApplicationServer::checkSignature(tampered), "");
}

TEST_F(ZUNHTTPRequestOperationManagerTest, MissingHostFailsThroughTheFailureCallback) {
    // Without a base address there is no host to send to. The verb still returns normally, and the
    // error arrives through the failure callback without a request reaching the server.
    const auto manager = std::make_shared<ZUNHTTPRequestOperationManager>(std::nullopt);
    OperationOutcome outcome;
    manager->GET("/ping", nullptr, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_NE(outcome.error, nullptr);
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
