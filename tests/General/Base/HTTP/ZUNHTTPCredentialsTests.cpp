// The login's identity and the secrets servers hand out stay where they
// belong: a redirect of an application-server request to another host
// carries none of the request's fields, https never leads to plain http,
// and no answer that holds a secret reaches a file under the caches folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "FakeApplicationServer.h"
#include "FakeHTTPServer.h"
#include "General/Base/Cache/ZUNURLCache.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"
#include "General/Base/HTTP/ZUNLoginHTTPRequestOperationManager.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/CFNetwork/PlatformTLS.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformDevice.h"

namespace {

namespace fs = std::filesystem;

// The fields of an application-server request that belong to the login and
// the signature.
const char* const kIdentityFields[] = {"COINRAIL-USER-ID", "COINRAIL-DEVICE-ID", "COINRAIL-TOKEN",
                                       "AUTHENTICATION",   "RANDOM-STRING",      "DEVICE-ID"};

// Collects the result of one request. The callbacks hold a pointer to this object, so it must stay
// in place until the request has reported.
struct Outcome {
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    NSErrorPtr error;

    HTTPRequestOperation::Success success() {
        return [this](const std::shared_ptr<HTTPRequestOperation>&, const Json&) { ++successes; };
    }
    HTTPRequestOperation::Failure failure() {
        return [this](const std::shared_ptr<HTTPRequestOperation>&, const NSErrorPtr& e) {
            // Set before the counter goes up, so a waiter that sees the failure also finds its
            // error.
            error = e;
            ++failures;
        };
    }
    bool wait() {
        // Either result ends the wait, so true means the request reported, not that it succeeded.
        // Callers check which one it was.
        return runUntil([this] { return successes + failures > 0; }, 10);
    }
};

std::string hostURL(const FakeHTTPServer& server, const std::string& host, const std::string& path) {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    const std::string scheme = server.baseURL().rfind("https:", 0) == 0 ? "https" : "http";
    return scheme + "://" + host + ":" + std::to_string(server.port()) + path;
}

// Reads the bytes unchanged, in binary mode, so that a secret in the middle of a binary cache file
// can still be found. A file that cannot be opened gives an empty string.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

class ZUNHTTPCredentialsTest : public ApplicationServerTest {
protected:
    // A logged-in user and a device identifier are set before any request, so that there is an
    // identity to leak: the redirect test expects the identity fields on its first request, and
    // the cache test searches for this login token.
    void SetUp() override {
        ApplicationServerTest::SetUp();
        PlatformDevice::setIdentifierForVendor("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
        ZUNLoginManager::manager()->setCurrentUser(
            std::make_shared<ZUNLoginUser>("1001", "login-device-7", "token-4Fq9", "Player"));
    }
};

TEST_F(ZUNHTTPCredentialsTest, ARedirectToAnotherHostReceivesNoneOfTheRequestsFields) {
    FakeHTTPServer application;
    FakeHTTPServer elsewhere;
    // The target is a second server under its own host name and port, so following the redirect
    // leaves the application server altogether.
    const std::string collector = hostURL(elsewhere, "localhost", "/collect");
    application.route("GET", "/games/", FakeHTTPAnswer::text(302, "moved").header("Location", collector));
    elsewhere.route("GET", "/collect", FakeHTTPAnswer::json(200, R"({"status":"ok"})"));

    auto manager = std::make_shared<ZUNHTTPRequestOperationManager>(NSURL::URLWithString(application.baseURL()));
    Outcome outcome;
    manager->GET("/games/", nullptr, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());

    ASSERT_EQ(application.requestCount(), 1u);
    const FakeHTTPRequest sent = application.requests().at(0);
    // Without this check the test could pass for the wrong reason, with fields missing at the
    // other host because they had not been sent at all.
    for (const char* name : kIdentityFields) EXPECT_TRUE(sent.header(name)) << name;
    ASSERT_EQ(elsewhere.requestCount(), 1u);
    const FakeHTTPRequest landed = elsewhere.requests().at(0);
    // Goes through the headers actually sent instead of a fixed list, so a field added to requests
    // later is covered as well. The four skipped names describe the client or the connection, not
    // the login.
    for (const auto& [name, value] : sent.headers) {
        if (name == "Host" || name == "User-Agent" || name == "Accept" || name == "Accept-Encoding") continue;
        EXPECT_FALSE(landed.header(name)) << name << " reached the other host";
    }
    EXPECT_EQ(landed.header("COINRAIL-TOKEN"), std::nullopt);
}

TEST_F(ZUNHTTPCredentialsTest, AnHTTPSRequestIsNeverRedirectedToPlainHTTP) {
    // Lets the client accept the fake server's certificate. Otherwise the first request would
    // already fail in the handshake, and the redirect would not be reached.
    ASSERT_TRUE(PlatformTLS::addTrustAnchorFile(FakeHTTPServer::trustAnchorFile()));
    FakeHTTPServer application(FakeHTTPServer::Mode::TLS);
    FakeHTTPServer plain;
    // This server speaks plain HTTP, so the redirect target starts with http.
    const std::string target = hostURL(plain, "127.0.0.1", "/games/");
    application.route("GET", "/games/", FakeHTTPAnswer::text(302, "moved").header("Location", target));
    // The target would answer with success, so a followed redirect would show up both as a success
    // and as a request counted there.
    plain.route("GET", "/games/", FakeHTTPAnswer::json(200, R"({"status":"ok"})"));

    auto manager = std::make_shared<ZUNHTTPRequestOperationManager>(NSURL::URLWithString(application.baseURL()));
    Outcome outcome;
    manager->GET("/games/", nullptr, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.successes, 0);
    ASSERT_TRUE(outcome.error);
    // The code tells a refused downgrade from other failures, such as a connection that could not
    // be made.
    EXPECT_EQ(outcome.error->code(), NSURLErrorAppTransportSecurityRequiresSecureConnection);
    EXPECT_EQ(plain.requestCount(), 0u);
}

// Sends secrets through the paths that could cache them, together with two answers that may be
// kept, and then searches the files on disk. The kept answers are the control: finding them proves
// that caching was on and that the search can see stored text.
TEST_F(ZUNHTTPCredentialsTest, NoFileUnderTheCachesFolderHoldsAPasswordATokenOrATicket) {
    // Made-up values, each distinctive enough that finding one in a file cannot be chance.
    const std::string password = "chat-pw-5Yq2w";
    const std::string uploadToken = "upload-tk-8Hn3x";
    const std::string ticket = "TK-9d8c7b6a";
    const std::string keptMarker = "kept-answer-3Zp";
    const auto shared = std::make_shared<ZUNURLCache>(ZUNURLCache::kMemoryCapacity, ZUNURLCache::kDiskCapacity);
    // Installed before the first request, since the requests below are meant to run with this disk
    // cache in place.
    NSURLCache::setSharedURLCache(shared);

    server.answer("GET", "/chat/login", Json{{"status", "ok"}, {"password", password}});
    server.answer("GET", "/filepicker/gen-token/type/image", Json{{"status", "ok"}, {"token", uploadToken}});
    server.answer("GET", "/games/", Json{{"status", "ok"}, {"marker", keptMarker}});
    FakeHTTPServer pages;
    pages.route("GET", "/pages/event.html", FakeHTTPAnswer::text(200, "<p>event</p>", "text/html"));
    pages.route("GET", "/pages/plain.html", FakeHTTPAnswer::text(200, "<p>" + keptMarker + "</p>", "text/html"));

    // The chat login, the two ways of asking for an upload token, and an
    // answer that may be kept.
    std::optional<std::string> received;
    ZUNHTTPInterfaceManager::manager()->chatLogin([&](const std::optional<std::string>& p) { received = p; });
    // Waiting for the password shows that the secret really passed through the client; a failed
    // login would leave nothing to look for.
    ASSERT_TRUE(runUntil([&] { return received.has_value(); }, 10));
    EXPECT_EQ(received, password);
    std::string token;
    ZUNHTTPInterfaceManager::manager()->getFilePickerImageTokenWithSuccess([&](const std::string& t) { token = t; },
                                                                           nullptr);
    ASSERT_TRUE(runUntil([&] { return !token.empty(); }, 10));
    EXPECT_EQ(token, uploadToken);
    Outcome direct;
    auto loginManager = ZUNLoginHTTPRequestOperationManager::initWithUser(ZUNLoginManager::manager()->currentUser());
    // This manager is used without the interface manager, so the block that keeps its answers out
    // of the cache is set by hand, before the request starts.
    loginManager->cacheResponseBlock = ZUNHTTPRequestOperationManager::notStoredInURLCache();
    loginManager->GET("/filepicker/gen-token/type/image", nullptr, direct.success(), direct.failure());
    ASSERT_TRUE(direct.wait());
    Outcome games;
    ZUNHTTPRequestOperationManager::manager()->GET("/games/", nullptr, games.success(), games.failure());
    ASSERT_TRUE(games.wait());

    // Pages load through a session of the default configuration, as a web
    // view's do: one with the login ticket, one without.
    auto session = NSURLSession::sessionWithConfiguration(NSURLSessionConfiguration::defaultSessionConfiguration(),
                                                          nullptr, NSOperationQueue::mainQueue());
    // A plain int is enough, because the session delivers its completion blocks on the main queue,
    // the thread that also waits below.
    int pagesLoaded = 0;
    // The ticket is in the address and not in the page's text, so a cache that stored the request
    // URL would leak it even with a harmless body.
    for (const std::string& page :
         {pages.URL("/pages/event.html?from=app&coinrail_ticket=" + ticket), pages.URL("/pages/plain.html?from=app")}) {
        // Both loads are started before either is waited for, and the count of two then ends the
        // wait. A failed load also counts, but its missing data is reported first.
        session
            ->dataTaskWithRequest(NSURLRequest(*NSURL::URLWithString(page)),
                                  [&](std::optional<NSData> data, std::shared_ptr<NSURLResponse>, NSErrorPtr error) {
                                      EXPECT_TRUE(data) << (error ? error->userInfo().dump() : page);
                                      ++pagesLoaded;
                                  })
            ->resume();
    }
    ASSERT_TRUE(runUntil([&] { return pagesLoaded == 2; }, 10));

    // A cache made later on the same folder waits for the writes of the
    // earlier one: after it has found the kept answer, every file is there.
    ZUNURLCache later(ZUNURLCache::kMemoryCapacity, ZUNURLCache::kDiskCapacity);
    ASSERT_TRUE(
        later.cachedResponseForRequest(NSURLRequest(*NSURL::URLWithString(pages.URL("/pages/plain.html?from=app")))));

    const fs::path caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).front();
    int filesWithTheKeptAnswer = 0;
    // Walks the whole caches folder, not just the URL cache's part, so a copy written there by
    // some other component is found too.
    for (const auto& entry : fs::recursive_directory_iterator(caches)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = fileText(entry.path());
        EXPECT_EQ(text.find(password), std::string::npos) << entry.path() << " holds the chat password";
        EXPECT_EQ(text.find(uploadToken), std::string::npos) << entry.path() << " holds the upload token";
        EXPECT_EQ(text.find(ticket), std::string::npos) << entry.path() << " holds the login ticket";
        EXPECT_EQ(text.find("token-4Fq9"), std::string::npos) << entry.path() << " holds the login token";
        // Counts files, not occurrences, so a marker appearing twice in one file adds one.
        if (text.find(keptMarker) != std::string::npos) ++filesWithTheKeptAnswer;
        // Another prefix test: the permission check applies to files of the shared URL cache
        // alone, as other files here may have other modes.
        if (entry.path().string().rfind(shared->diskPath(), 0) == 0) {
            // The word struct is needed because stat names both a type and a function.
            struct stat status {};
            ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
            // The mask drops the file type bits and leaves the permissions; 0600 lets the owner
            // read and write and gives the group and others nothing.
            EXPECT_EQ(status.st_mode & 0777, 0600u) << entry.path() << " can be read by others";
        }
    }
    // Exactly two: fewer would mean that nothing was kept and the searches above proved little,
    // more that an answer was stored twice.
    EXPECT_EQ(filesWithTheKeptAnswer, 2) << "the kept answers (the game list and the page) are on disk";
}
