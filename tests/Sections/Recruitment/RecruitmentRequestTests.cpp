/*
 * Sends real logout requests to a fake server in the test process and checks what goes out and how
 * the answer is read. A test fills the shared AppInfo with host, app name and account, the request
 * manager turns these into identity headers, and the server records each call or its reason for
 * rejecting it. The outcome returns through a block, so a test has to run the event loop until the
 * block has fired. Zone and wall clock are set before each test, because the identity depends on
 * the date.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeRecruitmentServer.h"
#include "Platform/CFNetwork/PlatformTLS.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/LoginUser.h"
#include "Sections/Recruitment/Network/HRRequestManager.h"
#include "Sections/Recruitment/Network/LoginInts.h"

namespace {

// The one text shown for a bad status, a wrong content type, unreadable JSON, a failed certificate
// check and a dropped connection. A server that reports an error supplies its own text instead,
// and a URL that is not permitted gives a different one.
constexpr const char* kFailureText = "发送请求失败，请稍后重试";

// 2024-06-10 10:00 in Shanghai.
constexpr double kMorning = 1717984800;

class RecruitmentRequestTest : public PlatformTest {
protected:
    // The base set-up runs first, so the zones and the clock chosen here are the ones a test
    // starts with.
    void SetUp() override {
        PlatformTest::SetUp();
        NSTimeZone::setSystemTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        PlatformClock::setWallTime(kMorning);
    }

    // The host lives in the shared AppInfo, so requests made after this call go to this server,
    // which has to outlive them. A test that needs another answer replaces the logout route
    // afterwards.
    void useServer(FakeRecruitmentServer& server) {
        AppInfo::share()->setHost(server.host());
        server.route("logout", FakeRecruitmentServer::ok());
    }

    // Logs out once and waits for the answer: (success, message).
    std::pair<bool, std::optional<std::string>> logout() {
        // Stays empty until the block fires, which also serves as the signal to stop waiting. If
        // no answer comes, the check fails and the caller gets false with "no answer" instead of
        // reading an empty optional.
        std::optional<std::pair<bool, std::optional<std::string>>> result;
        LoginInts().asyncLogoutWithBlock(
            [&](bool success, const std::optional<std::string>& message) { result.emplace(success, message); });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }, 10));
        return result.value_or(std::make_pair(false, std::optional<std::string>("no answer")));
    }
};

TEST_F(RecruitmentRequestTest, IdentityChangesWithTheDateAndOnlyThen) {
    FakeRecruitmentServer server;
    useServer(server);
    const auto info = AppInfo::share();
    info->setAppName("corvaneGame");
    info->setPassport("player-one");
    server.expectIdentity("corvaneGame", "player-one", std::nullopt);
    // Moments in Shanghai and the date each request must carry.
    const std::pair<double, const char*> moments[] = {
        {kMorning, "2024-06-10"},
        {kMorning + 60, "2024-06-10"},
        {kMorning + 13 * 3600 + 59 * 60 + 59, "2024-06-10"},  // 23:59:59
        {kMorning + 14 * 3600, "2024-06-11"},                 // midnight
        {kMorning + 20 * 3600, "2024-06-11"},
        {kMorning + 86400 * 365, "2025-06-10"},
    };
    for (const auto& [moment, date] : moments) {
        // The clock is moved before the request because the identity is built from the current
        // time.
        PlatformClock::setWallTime(moment);
        EXPECT_TRUE(logout().first) << date;
    }
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(server.rejections().empty()) << server.rejections().front().reason;
    const auto calls = server.calls();
    // Stops the test on a mismatch, since the loop below uses one index for both calls and
    // moments.
    ASSERT_EQ(calls.size(), std::size(moments));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto& identity = calls[i].identity;
        EXPECT_EQ(identity.date, moments[i].second);
        EXPECT_EQ(identity.account, "player-one");
        if (i == 0) continue;
        const auto& before = calls[i - 1].identity;
        const bool sameDay = identity.date == before.date;
        // Comparing the equality with sameDay checks both directions: time, key and name must
        // repeat within a day and must all differ after it. Calls 0 to 2 share one set, 3 and 4 a
        // second, and 5 has a third.
        EXPECT_EQ(identity.passportTime == before.passportTime, sameDay) << i;
        EXPECT_EQ(identity.passportKey == before.passportKey, sameDay) << i;
        EXPECT_EQ(identity.passportName == before.passportName, sameDay) << i;
    }
    // The device's zone decides the day: 10:00 in Shanghai is the evening before in New York.
    NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("America/New_York"));
    // This moment is 02:00 UTC, which is 22:00 on 9 June in New York. Only the default zone was
    // changed and the system zone is still Shanghai, so the date has to come from the default one.
    PlatformClock::setWallTime(kMorning);
    EXPECT_TRUE(logout().first);
    EXPECT_EQ(server.calls().back().identity.date, "2024-06-09");
}

TEST_F(RecruitmentRequestTest, IdentityFollowsTheHostVariant) {
    FakeRecruitmentServer server;
    useServer(server);
    struct Case {
        const char* appName;
        const char* passport;
        const char* lockpipSN;
        const char* bound;
        const char* account;
        std::optional<std::string> nowPassport;
    };
    // Only lockpip identifies itself by lockpipSN, and only there is a non-empty bound passport
    // sent along as nowPassport. The first and last rows set both values under other app names to
    // show that they are ignored.
    const Case cases[] = {
        {"corvaneGame", "player", "SN-0001", "bound-passport", "player", std::nullopt},
        {"corvaneGame", "玩家甲", "", "", "玩家甲", std::nullopt},
        {"lockpip", "player", "SN-0001", "", "SN-0001", std::nullopt},
        {"lockpip", "player", "SN-0001", "bound-passport", "SN-0001", "bound-passport"},
        {"lockpip", "", "令牌-7", "绑定者", "令牌-7", "绑定者"},
        {"other", "player", "SN-0001", "bound-passport", "player", std::nullopt},
    };
    const auto info = AppInfo::share();
    for (const auto& c : cases) {
        info->setAppName(c.appName);
        info->setPassport(c.passport);
        info->setLockpipSN(c.lockpipSN);
        info->setBindedPassport(c.bound);
        // The expectation must be in place before the request goes out, since the server compares
        // the identity with it.
        server.expectIdentity(c.appName, c.account, c.nowPassport);
        EXPECT_TRUE(logout().first) << c.appName << " " << c.account;
        const auto calls = server.calls();
        ASSERT_FALSE(calls.empty());
        const auto& request = calls.back().request;
        // Counting the headers tells a header that was left out from one sent with an empty value.
        EXPECT_EQ(request.headerCount("nowPassport"), c.nowPassport ? 1u : 0u) << c.appName;
        EXPECT_EQ(request.header("appName"), c.appName);
    }
    const auto rejections = server.rejections();
    EXPECT_TRUE(rejections.empty()) << rejections.front().reason;
}

TEST_F(RecruitmentRequestTest, AccountsOf1024BytesOrMoreCannotBeEnciphered) {
    const auto info = AppInfo::share();
    info->setAppName("corvaneGame");
    // Tries both sides of the limit: 1023 bytes still give a passportName header, while 1024 and
    // 2000 leave it out. The headers are built directly, without a server.
    for (const std::size_t size : {1023u, 1024u, 2000u}) {
        info->setPassport(std::string(size, 'p'));
        const auto headers = HRIdentityHeaders(*info, NSDate::date());
        const bool hasName = std::any_of(headers.begin(), headers.end(),
                                         [](const auto& field) { return field.first == "passportName"; });
        EXPECT_EQ(hasName, size < 1024) << size;
        // The other headers do not depend on the account's cipher.
        EXPECT_EQ(headers.front(), (std::pair<std::string, std::string>("appName", "corvaneGame")));
    }
    info->setPassport("player");
    // With false as the last argument the list consists of exactly these four headers. Comparing
    // the whole vector fixes their order as well as their number.
    const auto web = HRIdentityHeaders(*info, NSDate::date(), false);
    std::vector<std::string> names;
    for (const auto& field : web) names.push_back(field.first);
    EXPECT_EQ(names, (std::vector<std::string>{"appName", "passportTime", "passportKey", "passportName"}));
}

TEST_F(RecruitmentRequestTest, RepliesReadAsTheServerMeantThem) {
    FakeRecruitmentServer server;
    useServer(server);
    AppInfo::share()->setAppName("corvaneGame");
    AppInfo::share()->setPassport("player");
    const auto answer = [](int status, std::string body, std::string type) {
        return FakeHTTPAnswer::text(status, body, std::move(type));
    };
    struct Case {
        const char* what;
        FakeHTTPAnswer answer;
        bool success;
        std::optional<std::string> message;
    };
    // Status and content type are judged before the body, so a harmless body does not rescue a 500
    // or a text/html answer. An array or an empty body has no error flag and counts as success.
    // The flag is read leniently ("YES" and 1 are errors, "no" and 0 are not), a numeric desc of
    // 12 becomes "12", and on success desc is not passed on.
    const Case cases[] = {
        {"HTTP 500 with JSON", answer(500, R"({"error":false})", "application/json"), false, kFailureText},
        {"JSON served as HTML", answer(200, R"({"error":false})", "text/html"), false, kFailureText},
        {"not JSON", answer(200, "<html></html>", "application/json"), false, kFailureText},
        {"a JSON array", answer(200, "[1,2]", "application/json"), true, std::nullopt},
        {"an empty body", answer(200, "", "application/json"), true, std::nullopt},
        {"text/javascript", answer(200, R"({"error":false})", "text/javascript"), true, std::nullopt},
        {"error true", answer(200, R"({"error":true,"desc":"会话已过期"})", "text/json"), false, "会话已过期"},
        {"error \"YES\"", answer(200, R"({"error":"YES","desc":"拒绝"})", "application/json"), false, "拒绝"},
        {"error \"no\"", answer(200, R"({"error":"no","desc":"x"})", "application/json"), true, std::nullopt},
        {"error 0", answer(200, R"({"error":0,"desc":"x"})", "application/json"), true, std::nullopt},
        {"error 1", answer(200, R"({"error":1,"desc":12})", "application/json"), false, "12"},
    };
    for (const auto& c : cases) {
        // Replaces the answer of the previous case on the same server.
        server.routeRaw("logout", c.answer);
        const auto [success, message] = logout();
        EXPECT_EQ(success, c.success) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
    EXPECT_TRUE(server.rejections().empty());
}

TEST_F(RecruitmentRequestTest, CertificatesAreVerifiedAndPlainHTTPStaysOnLoopback) {
    // Without this anchor the certificate of the first case would fail too, and the other two
    // would prove nothing about host name or expiry.
    ASSERT_TRUE(PlatformTLS::addTrustAnchorFile(FakeHTTPServer::trustAnchorFile()));
    AppInfo::share()->setAppName("corvaneGame");
    AppInfo::share()->setPassport("player");
    struct Case {
        FakeHTTPServer::Mode mode;
        bool success;
    };
    for (const auto& c : {Case{FakeHTTPServer::Mode::TLS, true}, Case{FakeHTTPServer::Mode::TLSWrongHost, false},
                          Case{FakeHTTPServer::Mode::TLSExpired, false}}) {
        // A new server for each mode, so its list of calls starts empty and the host has to be set
        // again.
        FakeRecruitmentServer server(c.mode);
        useServer(server);
        const auto [success, message] = logout();
        EXPECT_EQ(success, c.success) << static_cast<int>(c.mode);
        if (!c.success) {
            EXPECT_EQ(message, kFailureText);
            // The connection ends at the certificate check, before any request is sent.
            EXPECT_TRUE(server.calls().empty());
        }
    }

    // Plain http to another host is never sent.
    AppInfo::share()->setHost("http://recruit.example.com/appPortals");
    const auto [success, message] = logout();
    EXPECT_FALSE(success);
    // The message differs from the general one, so a URL that was refused can be told from a
    // failed connection.
    EXPECT_NE(message, kFailureText);
    // https may go to any host, while http needs a loopback host. The host is compared as a whole:
    // a name that merely begins with the loopback address is refused. Another scheme is refused
    // even on loopback, as is text that is no URL.
    const std::pair<const char*, bool> urls[] = {
        {"https://recruit.example.com/appPortals/logout.api", true},
        {"http://127.0.0.1:8080/appPortals/logout.api", true},
        {"http://localhost/appPortals/logout.api", true},
        {"http://recruit.example.com/appPortals/logout.api", false},
        {"http://127.0.0.1.example.com/x", false},
        {"ftp://127.0.0.1/x", false},
        {"not a url", false},
    };
    for (const auto& [url, permitted] : urls) EXPECT_EQ(HRRequestManager::isPermittedURL(url), permitted) << url;
}

TEST_F(RecruitmentRequestTest, FailuresReachTheCallerAsOneError) {
    FakeRecruitmentServer server;
    useServer(server);
    server.routeRaw("logout", FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::CloseWithoutAnswer));
    NSErrorPtr error;
    bool called = false;
    // Goes to the manager directly to see the error object itself, which logout() reduces to a
    // message. Both blocks set called, so the wait ends either way, but only the failure block
    // fills error.
    HRRequestManager::manager()->POST(
        server.host() + "/logout.api", Json(), [&](const auto&, const Json&) { called = true; },
        [&](const auto&, const NSErrorPtr& failure) {
            called = true;
            error = failure;
        });
    ASSERT_TRUE(runUntil([&] { return called; }, 10));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), "network error");
    EXPECT_EQ(error->code(), 9999);
    EXPECT_EQ(error->localizedDescription(), kFailureText);
}

}  // namespace
