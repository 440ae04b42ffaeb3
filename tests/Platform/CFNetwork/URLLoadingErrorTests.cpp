/*
 * Checks that failed loads surface as NSURLErrorDomain errors with the right code, text and
 * failing URL. A table-driven test provokes each failure for real, through a fake server, a dead
 * port or an unusable URL, and loads it through a session. Two further tests cover a trusted TLS
 * load and the idle time-out. The rest call PlatformURLErrors directly with curl results. Trust
 * anchors and the reachability status must be set before the load starts, and the time-out tests
 * step time with advance() instead of sitting it out.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>

#include "Platform/CFNetwork/PlatformTLS.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "URLLoadingTest.h"

namespace {
// A loopback port with nobody listening on it.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays 0 from the initialiser, which makes bind pick a free one; getsockname then
    // reads back which one it was. The socket never listens and is closed before the return, so a
    // connection to that port is refused.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    // The port is held in network byte order and has to be turned round before it goes into a URL
    // as text.
    return ntohs(address.sin_port);
}
}  // namespace

// ----- the transport's failures, end to end -----

enum class Failure {
    RefusedPort,
    UnknownHost,
    TimedOut,
    NotReachable,
    DroppedMidBody,
    ClosedWithoutAnswer,
    UntrustedCertificate,
    HostNameMismatch,
    ExpiredCertificate,
    UnsupportedScheme,
};

// One row of the table: the name becomes the test's suffix, the failure picks the setup in the
// switch, and the code is what the error must carry.
struct FailureCase {
    const char* name;
    Failure failure;
    long code;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class URLLoadingFailureTest : public URLLoadingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(URLLoadingFailureTest, FailsWithThePlatformCode) {
    const FailureCase& c = GetParam();
    // Cases that need no server leave this null, which the connection check near the end relies
    // on. It is declared at test scope so that the server lives until the load is over.
    std::unique_ptr<FakeHTTPServer> server;
    // Starts a server in the given mode with one route and returns that route's URL, which is
    // later compared with the failing URL in the error.
    auto serve = [&](FakeHTTPServer::Mode mode, FakeHTTPAnswer answer) {
        server = std::make_unique<FakeHTTPServer>(mode);
        server->route("GET", "/r", std::move(answer));
        return server->URL("/r");
    };
    std::string target;
    switch (c.failure) {
        case Failure::RefusedPort:
            target = "http://127.0.0.1:" + std::to_string(closedPort()) + "/r";
            break;
        case Failure::UnknownHost:
            // The .invalid top-level domain is reserved and never resolves, so this doesn't depend
            // on the network the test runs in.
            target = "http://no-such-host.invalid/r";
            break;
        case Failure::TimedOut:
            target = serve(FakeHTTPServer::Mode::Plain, FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::Hang));
            break;
        case Failure::NotReachable:
            // The server would answer with 200, so a load that ignored the reachability status
            // would succeed and fail the test.
            target = serve(FakeHTTPServer::Mode::Plain, FakeHTTPAnswer::text(200, "never"));
            PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
            break;
        case Failure::DroppedMidBody:
            target =
                serve(FakeHTTPServer::Mode::Plain, FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::DropMidBody, 10));
            break;
        case Failure::ClosedWithoutAnswer:
            target =
                serve(FakeHTTPServer::Mode::Plain, FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::CloseWithoutAnswer));
            break;
        case Failure::UntrustedCertificate:
            // No trust anchor is added here, which is the whole difference from a TLS load that
            // succeeds.
            target = serve(FakeHTTPServer::Mode::TLS, FakeHTTPAnswer::text(200, "secret"));
            break;
        case Failure::HostNameMismatch:
            // With the anchor trusted, the host name is the only thing left to object to; without
            // it the case would fail for the same reason as the untrusted one, and with the same
            // code.
            ASSERT_TRUE(PlatformTLS::addTrustAnchorFile(FakeHTTPServer::trustAnchorFile()));
            target = serve(FakeHTTPServer::Mode::TLSWrongHost, FakeHTTPAnswer::text(200, "secret"));
            break;
        case Failure::ExpiredCertificate:
            // The anchor is needed here too, so that the date is what decides and not an unknown
            // issuer.
            ASSERT_TRUE(PlatformTLS::addTrustAnchorFile(FakeHTTPServer::trustAnchorFile()));
            target = serve(FakeHTTPServer::Mode::TLSExpired, FakeHTTPAnswer::text(200, "secret"));
            break;
        case Failure::UnsupportedScheme:
            target = "gopher://127.0.0.1/r";
            break;
    }

    auto session = mainSession();
    // Shared with the handler, so a handler that runs after an assertion has ended the test early
    // still writes to live memory.
    auto outcome = std::make_shared<LoadOutcome>();
    session
        ->dataTaskWithRequest(NSURLRequest(url(target)),
                              [outcome](auto data, auto response, NSErrorPtr error) {
                                  outcome->data = data;
                                  outcome->response = response;
                                  outcome->error = error;
                                  outcome->done = true;
                              })
        ->resume();
    // The request keeps the default time-out of 60 seconds: 59 must not end it, and 59 + 1.5 =
    // 60.5 must. Time is moved only after the server has seen the request, so that the idle period
    // has begun.
    if (c.failure == Failure::TimedOut) {
        ASSERT_TRUE(server->waitForRequests(1));
        advance(59);
        // Lets the network side run once with the new time; otherwise the next check could pass
        // merely because nobody had looked at the clock yet.
        waitForNetworkTurn(*server);
        EXPECT_FALSE(outcome->done) << "not before the idle time-out";
        advance(1.5);
    }
    ASSERT_TRUE(runUntil([&] { return outcome->done; }, 20));

    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->domain(), NSURLErrorDomain);
    EXPECT_EQ(outcome->error->code(), c.code) << outcome->error->userInfo().dump();
    // Holds for the body dropped midway as well: bytes that came before the failure are not handed
    // over.
    EXPECT_FALSE(outcome->data);
    EXPECT_EQ(outcome->error->userInfo().value(NSURLErrorFailingURLStringErrorKey, ""), target);
    // The expected text is built from the same code and host, with an empty host when the URL has
    // none.
    EXPECT_EQ(outcome->error->localizedDescription(),
              PlatformURLErrors::localizedDescription(c.code, url(target).host().value_or("")));
    if (c.failure == Failure::NotReachable || c.failure == Failure::UnknownHost ||
        c.failure == Failure::UnsupportedScheme) {
        // Of these three cases only NotReachable has started a server, so the count is checked for
        // that one alone.
        if (server) {
            EXPECT_EQ(server->connectionCount(), 0) << "decided without touching the network";
        }
    }
    if (c.failure == Failure::UntrustedCertificate || c.failure == Failure::HostNameMismatch ||
        c.failure == Failure::ExpiredCertificate) {
        // Counts requests and not connections, because the TLS handshake needs a connection before
        // the certificate can be refused.
        EXPECT_EQ(server->requestCount(), 0u) << "nothing is sent over an unverified connection";
    }
}

// The last argument turns each row's name into the test's suffix, as in
// Table/URLLoadingFailureTest.FailsWithThePlatformCode/TimedOut. Names must therefore be unique
// and made of letters, digits or underscores. A new Failure value needs both a row here and a
// branch in the switch.
INSTANTIATE_TEST_SUITE_P(
    Table, URLLoadingFailureTest,
    ::testing::Values(
        FailureCase{"RefusedPort", Failure::RefusedPort, NSURLErrorCannotConnectToHost},
        FailureCase{"UnknownHost", Failure::UnknownHost, NSURLErrorCannotFindHost},
        FailureCase{"TimedOut", Failure::TimedOut, NSURLErrorTimedOut},
        FailureCase{"NotReachable", Failure::NotReachable, NSURLErrorNotConnectedToInternet},
        FailureCase{"DroppedMidBody", Failure::DroppedMidBody, NSURLErrorNetworkConnectionLost},
        FailureCase{"ClosedWithoutAnswer", Failure::ClosedWithoutAnswer, NSURLErrorNetworkConnectionLost},
        FailureCase{"UntrustedCertificate", Failure::UntrustedCertificate, NSURLErrorServerCertificateUntrusted},
        FailureCase{"HostNameMismatch", Failure::HostNameMismatch, NSURLErrorServerCertificateUntrusted},
        FailureCase{"ExpiredCertificate", Failure::ExpiredCertificate, NSURLErrorServerCertificateHasBadDate},
        FailureCase{"UnsupportedScheme", Failure::UnsupportedScheme, NSURLErrorUnsupportedURL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(URLLoadingTest, TrustedCertificateLoadsOverTLS) {
    ASSERT_TRUE(PlatformTLS::addTrustAnchorFile(FakeHTTPServer::trustAnchorFile()));
    // The same server mode is reached by address and by name, so the certificate has to be valid
    // for both.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        FakeHTTPServer server(FakeHTTPServer::Mode::TLS);
        server.route("GET", "/s", FakeHTTPAnswer::text(200, "secure"));
        const auto outcome = load("https://" + std::string(host) + ":" + std::to_string(server.port()) + "/s");
        // The message is evaluated only when the assertion fails, and then the error is not null,
        // so the dereference is not reached on success.
        ASSERT_EQ(outcome.error, nullptr) << host << " " << outcome.error->userInfo().dump();
        EXPECT_EQ(outcome.text(), "secure");
    }
}

TEST_F(URLLoadingTest, ATimeOutIsIdleTimeMeasuredFromTheLastByte) {
    FakeHTTPServer server;
    // Sends 5 bytes and then goes silent without closing, so only the time-out can end the load.
    server.route("GET", "/slow", FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::HangAfterHead, 5));
    NSURLRequest request(url(server.URL("/slow")));
    request.setTimeoutInterval(10);
    auto outcome = std::make_shared<LoadOutcome>();
    auto task = mainSession()->dataTaskWithRequest(request, [outcome](auto, auto, NSErrorPtr error) {
        outcome->error = error;
        outcome->done = true;
    });
    task->resume();
    // Time must not move before all 5 bytes are in, or the idle period would not start where the
    // test assumes. From there 9 seconds stay below the interval of 10, and 9 + 1.5 = 10.5 goes
    // past it.
    ASSERT_TRUE(runUntil([&] { return task->countOfBytesReceived() == 5; }));  // the last bytes came
    advance(9);
    waitForNetworkTurn(server);
    EXPECT_FALSE(outcome->done);
    advance(1.5);
    ASSERT_TRUE(runUntil([&] { return outcome->done; }));
    EXPECT_EQ(outcome->errorCode(), NSURLErrorTimedOut);
}

// ----- the mapping table itself -----

TEST(PlatformURLErrorsTest, EveryCurlResultMapsToAPlatformCode) {
    // The codes a curl result may turn into. A mapping to a new code must be added here as well,
    // or the loop below fails.
    const std::set<long> known = {NSURLErrorUnknown,
                                  NSURLErrorCancelled,
                                  NSURLErrorBadURL,
                                  NSURLErrorTimedOut,
                                  NSURLErrorUnsupportedURL,
                                  NSURLErrorCannotFindHost,
                                  NSURLErrorCannotConnectToHost,
                                  NSURLErrorNetworkConnectionLost,
                                  NSURLErrorHTTPTooManyRedirects,
                                  NSURLErrorBadServerResponse,
                                  NSURLErrorUserAuthenticationRequired,
                                  NSURLErrorCannotDecodeContentData,
                                  NSURLErrorRequestBodyStreamExhausted,
                                  NSURLErrorFileDoesNotExist,
                                  NSURLErrorDataLengthExceedsMaximum,
                                  NSURLErrorSecureConnectionFailed,
                                  NSURLErrorServerCertificateHasBadDate,
                                  NSURLErrorServerCertificateUntrusted,
                                  NSURLErrorServerCertificateNotYetValid,
                                  NSURLErrorClientCertificateRequired,
                                  NSURLErrorCannotWriteToFile};
    EXPECT_EQ(PlatformURLErrors::codeForCurlResult(CURLE_OK), 0);
    // CURL_LAST comes from the curl header in use, so results added by a newer libcurl are tested
    // without a change here. The loop starts at 1 because 0 is CURLE_OK, which is no failure and
    // maps to 0.
    for (int result = 1; result < CURL_LAST; ++result) {
        const long code = PlatformURLErrors::codeForCurlResult(result);
        EXPECT_TRUE(known.count(code)) << "curl " << result << " -> " << code;
        EXPECT_FALSE(PlatformURLErrors::localizedDescription(code).empty());
    }
}

// The verify value refines a certificate failure; rows where it plays no part leave it 0.
struct CurlRow {
    int result;
    long verify;
    long code;
};

TEST(PlatformURLErrorsTest, TransportFailuresMapAsTheDeviceReportsThem) {
    // The mapping is not one to one. An empty answer, a partial body and failed receives or sends
    // all become a lost connection. CURLE_PEER_FAILED_VERIFICATION goes the other way and splits
    // by its verify value: 18 and 62 give untrusted, 10 a bad date and 9 not yet valid.
    const CurlRow rows[] = {
        {CURLE_COULDNT_RESOLVE_HOST, 0, NSURLErrorCannotFindHost},
        {CURLE_COULDNT_CONNECT, 0, NSURLErrorCannotConnectToHost},
        {CURLE_OPERATION_TIMEDOUT, 0, NSURLErrorTimedOut},
        {CURLE_GOT_NOTHING, 0, NSURLErrorNetworkConnectionLost},
        {CURLE_PARTIAL_FILE, 0, NSURLErrorNetworkConnectionLost},
        {CURLE_RECV_ERROR, 0, NSURLErrorNetworkConnectionLost},
        {CURLE_SEND_ERROR, 0, NSURLErrorNetworkConnectionLost},
        {CURLE_PEER_FAILED_VERIFICATION, 18, NSURLErrorServerCertificateUntrusted},
        {CURLE_PEER_FAILED_VERIFICATION, 62, NSURLErrorServerCertificateUntrusted},
        {CURLE_PEER_FAILED_VERIFICATION, 10, NSURLErrorServerCertificateHasBadDate},
        {CURLE_PEER_FAILED_VERIFICATION, 9, NSURLErrorServerCertificateNotYetValid},
        {CURLE_SSL_CONNECT_ERROR, 0, NSURLErrorSecureConnectionFailed},
        {CURLE_TOO_MANY_REDIRECTS, 0, NSURLErrorHTTPTooManyRedirects},
        {CURLE_WEIRD_SERVER_REPLY, 0, NSURLErrorBadServerResponse},
        {CURLE_FILESIZE_EXCEEDED, 0, NSURLErrorDataLengthExceedsMaximum},
        {CURLE_URL_MALFORMAT, 0, NSURLErrorBadURL},
        {CURLE_UNSUPPORTED_PROTOCOL, 0, NSURLErrorUnsupportedURL},
        {CURLE_ABORTED_BY_CALLBACK, 0, NSURLErrorCancelled},
        {CURLE_OUT_OF_MEMORY, 0, NSURLErrorUnknown},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PlatformURLErrors::codeForCurlResult(row.result, row.verify), row.code)
            << "curl " << row.result << " verify " << row.verify;
    }
}

TEST(PlatformURLErrorsTest, ErrorsCarryDescriptionAndFailingURL) {
    const auto url = NSURL::URLWithString("https://example.org/a?b=1");
    const auto error = PlatformURLErrors::error(NSURLErrorServerCertificateUntrusted, url, "curl 60: detail");
    EXPECT_EQ(error->domain(), NSURLErrorDomain);
    // Written as a number on purpose: comparing with the constant alone would not notice a wrong
    // value in the constant itself.
    EXPECT_EQ(error->code(), -1202);
    // Both keys hold the URL as text, query included.
    EXPECT_EQ(error->userInfo()[NSURLErrorFailingURLErrorKey], "https://example.org/a?b=1");
    EXPECT_EQ(error->userInfo()[NSURLErrorFailingURLStringErrorKey], "https://example.org/a?b=1");
    EXPECT_EQ(error->userInfo()[NSDebugDescriptionErrorKey], "curl 60: detail");
    // The bytes are the UTF-8 curly quotes around the host. The literal is split because a hex
    // escape takes every hex digit that follows, and the e of example would be read as part of
    // \x9C.
    EXPECT_NE(error->localizedDescription().find("\xE2\x80\x9C"
                                                 "example.org\xE2\x80\x9D"),
              std::string::npos);
    // An error can be made without a URL; this description names no host, so nothing is missing
    // from it.
    EXPECT_EQ(PlatformURLErrors::error(NSURLErrorNotConnectedToInternet, std::nullopt)->localizedDescription(),
              "The Internet connection appears to be offline.");
    EXPECT_EQ(PlatformURLErrors::localizedDescription(NSURLErrorTimedOut), "The request timed out.");
}
