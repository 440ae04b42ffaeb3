// Redirects: each hop is judged on its own. A hop to another origin carries
// none of the request's own header fields, https never leads to plain http,
// and the method and body follow the status.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/CFNetwork/PlatformTLS.h"
#include "Platform/CFNetwork/PlatformURLLoader.h"
#include "URLLoadingTest.h"

namespace {

// What a caller of the application server puts on its requests: the login's
// identity, the signature, an upload token, and fields of its own.
const std::vector<std::pair<std::string, std::string>> kOwnFields = {
    {"COINRAIL-TOKEN", "token-7f3a9c"}, {"COINRAIL-USER-ID", "1001"},          {"COINRAIL-DEVICE-ID", "device-42"},
    {"AUTHENTICATION", "c2lnbmF0dXJl"}, {"RANDOM-STRING", "q7RfT2kLm9Xa4BcD"}, {"Authorization", "upload-token-1"},
    {"Cookie", "session=abc"},          {"Accept-Language", "zh-Hans"},        {"X-Caller", "own"},
};

// Puts every entry of kOwnFields on a fresh request. Note that setValue takes the value first and
// the name second.
NSURLRequest withOwnFields(const NSURL& url) {
    NSURLRequest request(url);
    for (const auto& [name, value] : kOwnFields) request.setValue(value, name);
    return request;
}

// "http://<host>:<port><path>" of a server, under a host name of the caller's choice.
std::string at(const FakeHTTPServer& server, const std::string& host, const std::string& path) {
    const std::string scheme = server.baseURL().rfind("https:", 0) == 0 ? "https" : "http";
    return scheme + "://" + host + ":" + std::to_string(server.port()) + path;
}

// The body "moved" matters to the tests in which a redirect is not followed: they read it back to
// show that the redirect itself was handed over as the answer.
FakeHTTPAnswer redirectTo(const std::string& location, int status = 302) {
    return FakeHTTPAnswer::text(status, "moved").header("Location", location);
}

// Loads through a connection (the HTTP client layer's way), waiting on this thread.
LoadOutcome loadByConnection(const NSURLRequest& request) {
    // No completion handler is involved, so onMainThread keeps its false and says nothing about
    // the load. A failure shows in error, while done is set in either case.
    LoadOutcome outcome;
    outcome.data = NSURLConnection::sendSynchronousRequest(request, &outcome.response, &outcome.error);
    outcome.done = true;
    return outcome;
}

}  // namespace

class URLRedirectTest : public URLLoadingTest {
protected:
    void SetUp() override {
        URLLoadingTest::SetUp();
        // The TLS servers present a certificate that rests on this anchor, so it has to be in
        // place before a test makes its first https load. A fatal failure in SetUp keeps the test
        // body from running.
        ASSERT_TRUE(PlatformTLS::addTrustAnchorFile(FakeHTTPServer::trustAnchorFile()));
    }

    // A session without a cache whose configuration adds one field of its own.
    std::shared_ptr<NSURLSession> sessionAddingAField(std::shared_ptr<NSURLSessionDelegate> delegate = nullptr) {
        auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
        configuration->URLCache = nullptr;
        // This field belongs to the session and not to the request, which is why the tests expect
        // it to survive a hop that drops the request's own fields.
        configuration->HTTPAdditionalHeaders.set("X-Session", "session-field");
        return NSURLSession::sessionWithConfiguration(configuration, std::move(delegate),
                                                      NSOperationQueue::mainQueue());
    }
};

// Sends the same fully loaded request through redirects to a different host, port or scheme, and
// compares what the first server received with what the target received.
TEST_F(URLRedirectTest, AHopToAnotherOriginCarriesNoneOfTheRequestsOwnFields) {
    FakeHTTPServer origin;
    FakeHTTPServer otherPlain;
    FakeHTTPServer otherSecure(FakeHTTPServer::Mode::TLS);
    otherPlain.route("GET", "/landing", FakeHTTPAnswer::text(200, "landed"));
    otherSecure.route("GET", "/landing", FakeHTTPAnswer::text(200, "landed"));
    const struct {
        const char* name;
        // Points at one of the servers above, which live on the stack for the whole test and so
        // outlast the table.
        const FakeHTTPServer* target;
        std::string location;
        bool byConnection;
    } cases[] = {
        {"another host", &otherPlain, at(otherPlain, "localhost", "/landing"), false},
        {"another port of the same host", &otherPlain, at(otherPlain, "127.0.0.1", "/landing"), false},
        {"https on another host", &otherSecure, at(otherSecure, "localhost", "/landing"), false},
        {"another host, by connection", &otherPlain, at(otherPlain, "localhost", "/landing"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the answer for "/start" anew in each round, so one origin server can serve all the
        // cases.
        origin.route("GET", "/start", redirectTo(c.location));
        // Three of the four cases share otherPlain, so its requests are counted from here and not
        // from zero.
        const std::size_t before = c.target->requestCount();
        const NSURLRequest request = withOwnFields(url(origin.URL("/start")));
        // The connection takes no session configuration, so X-Session cannot appear on that way;
        // the last check of the loop leaves it out for the same reason.
        const LoadOutcome outcome = c.byConnection ? loadByConnection(request) : load(request, sessionAddingAField());

        // The streamed text is evaluated only when the assertion fails, that is when error is not
        // null, so the dereference does not happen on success.
        ASSERT_EQ(outcome.error, nullptr) << outcome.error->userInfo().dump();
        EXPECT_EQ(outcome.status(), 200);
        EXPECT_EQ(outcome.text(), "landed");
        // The response names the URL that finally answered, not the one that was asked for.
        EXPECT_EQ(outcome.response->URL()->absoluteString(), c.location);
        const FakeHTTPRequest first = origin.requests().back();
        // The fields did go out on the first hop. Without this check, their absence at the target
        // could also mean that they were never sent.
        for (const auto& [name, value] : kOwnFields) EXPECT_EQ(first.header(name), value) << name;

        // Shows that the hop was made exactly once, and makes sure that back() below finds a
        // request belonging to this case.
        ASSERT_EQ(c.target->requestCount(), before + 1);
        const FakeHTTPRequest landed = c.target->requests().back();
        for (const auto& [name, value] : kOwnFields) EXPECT_FALSE(landed.header(name)) << name << " reached it";
        // What the platform adds itself still goes.
        EXPECT_EQ(landed.header("User-Agent"), first.header("User-Agent"));
        // Dropping the caller's fields must not leave the request bare: what the loader itself
        // supplies is expected on the second hop too.
        EXPECT_TRUE(landed.header("Accept-Encoding"));
        if (!c.byConnection) EXPECT_EQ(landed.header("X-Session"), "session-field");
    }
}

// The counterpart to the test above: when scheme, host and port stay the same, the request's
// fields travel along.
TEST_F(URLRedirectTest, AHopWithinTheOriginKeepsTheRequestsFields) {
    FakeHTTPServer server;
    server.route("GET", "/start", FakeHTTPAnswer::text(302, "moved").header("Location", "/next"));
    server.route("GET", "/next", FakeHTTPAnswer::text(200, "here"));
    // One relative and one absolute Location for the same place. The absolute one has to name the
    // host that server.URL() uses; under "localhost" the same server would count as another origin
    // and the fields would be dropped.
    for (const std::string& location : {std::string("/next"), at(server, "127.0.0.1", "/next")}) {
        SCOPED_TRACE(location);
        server.route("GET", "/start", redirectTo(location));
        const LoadOutcome outcome = load(withOwnFields(url(server.URL("/start"))), sessionAddingAField());
        ASSERT_EQ(outcome.error, nullptr) << outcome.error->userInfo().dump();
        EXPECT_EQ(outcome.text(), "here");
        // load() returns after the last hop has been answered, so the newest request is the one
        // the redirect led to.
        const FakeHTTPRequest next = server.requests().back();
        EXPECT_EQ(next.target, "/next");
        for (const auto& [name, value] : kOwnFields) EXPECT_EQ(next.header(name), value) << name;
    }
}

TEST_F(URLRedirectTest, HTTPSNeverLeadsToPlainHTTP) {
    FakeHTTPServer secure(FakeHTTPServer::Mode::TLS);
    FakeHTTPServer plain;
    plain.route("GET", "/landing", FakeHTTPAnswer::text(200, "in the clear"));
    // The first host differs from the secure server in scheme and port, the second in its name as
    // well; the refusal must not depend on the host being the same.
    for (const std::string& host : {std::string("127.0.0.1"), std::string("localhost")}) {
        const std::string location = at(plain, host, "/landing");
        secure.route("GET", "/start", redirectTo(location));
        for (const bool byConnection : {false, true}) {
            SCOPED_TRACE(location + (byConnection ? " by connection" : " by session"));
            const NSURLRequest request = withOwnFields(url(secure.URL("/start")));
            // Both ways of loading are tried, since the rule has to hold for a blocking connection
            // as much as for a session task.
            const LoadOutcome outcome = byConnection ? loadByConnection(request) : load(request);
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->domain(), NSURLErrorDomain);
            EXPECT_EQ(outcome.error->code(), NSURLErrorAppTransportSecurityRequiresSecureConnection);
            // The error names the refused target and not "/start", so a caller can tell which
            // address was the trouble.
            EXPECT_EQ(outcome.error->userInfo().value(NSURLErrorFailingURLStringErrorKey, ""), location);
            // The redirect's own body, "moved", is not passed off as a result.
            EXPECT_FALSE(outcome.data);
        }
    }
    // Two hosts by two ways of loading make four refused hops, and not one of them may have
    // touched the plain server, not even with a request whose answer was then thrown away.
    EXPECT_EQ(plain.requestCount(), 0u);
}

TEST_F(URLRedirectTest, TheStatusDecidesTheMethodAndBodyOfTheNextHop) {
    FakeHTTPServer server;
    // Only "/form" gets a route in the loop, so "/after" is answered from here whatever method
    // arrives. That lets the test inspect the method instead of failing on a missing route.
    server.setFallback([](const FakeHTTPRequest&) { return FakeHTTPAnswer::text(200, "done"); });
    // 301 and 302 turn a POST into a GET but leave a PUT alone, 303 turns both into a GET and
    // keeps HEAD, while 307 and 308 repeat method and body unchanged. HEAD has keepsBody false
    // because it is sent without a body in the first place.
    const struct {
        const char* method;
        int status;
        const char* nextMethod;
        bool keepsBody;
    } cases[] = {
        {"POST", 301, "GET", false}, {"POST", 302, "GET", false}, {"POST", 303, "GET", false},
        {"PUT", 303, "GET", false},  {"POST", 307, "POST", true}, {"POST", 308, "POST", true},
        {"PUT", 307, "PUT", true},   {"PUT", 302, "PUT", true},   {"HEAD", 303, "HEAD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.status));
        // Routes are kept per method, so the redirect has to be registered under the method this
        // case sends.
        server.route(c.method, "/form", redirectTo("/after", c.status));
        NSURLRequest request(url(server.URL("/form")));
        request.setHTTPMethod(c.method);
        // HEAD goes out with neither body nor Content-Type, so the checks below expect both to be
        // absent after the hop as well.
        if (std::string(c.method) != "HEAD") {
            const std::string body = "name=value";
            request.setHTTPBody(NSData(body.begin(), body.end()));
            request.setValue("application/x-www-form-urlencoded", "Content-Type");
        }
        const LoadOutcome outcome = load(request);
        ASSERT_EQ(outcome.error, nullptr) << outcome.error->userInfo().dump();
        EXPECT_EQ(outcome.status(), 200);
        const FakeHTTPRequest next = server.requests().back();
        EXPECT_EQ(next.target, "/after");
        EXPECT_EQ(next.method, c.nextMethod);
        EXPECT_EQ(next.bodyText(), c.keepsBody ? "name=value" : "");
        // The fields that describe a body have to go when the body goes. After POST and 303, the
        // GET must carry neither Content-Type nor Content-Length; after POST and 307, both must be
        // there.
        EXPECT_EQ(next.header("Content-Type").has_value(), c.keepsBody);
        EXPECT_EQ(next.header("Content-Length").has_value(), c.keepsBody);
    }
}

TEST_F(URLRedirectTest, HopsEndAfterSixteenAndOddTargetsFail) {
    FakeHTTPServer server;
    server.route("GET", "/loop", redirectTo("/loop"));
    server.route("GET", "/gopher", redirectTo("gopher://127.0.0.1/x"));
    // The first sixteen redirects are followed. The seventeenth request is answered with yet
    // another redirect, and that one ends the load with an error.
    const LoadOutcome looped = load(server.URL("/loop"));
    ASSERT_TRUE(looped.error);
    EXPECT_EQ(looped.error->code(), NSURLErrorHTTPTooManyRedirects);
    EXPECT_EQ(server.requestCount(), 17u);  // the first request and sixteen hops

    // The target's scheme has no loader, so the task fails with that reason rather than handing
    // over the 302 as its answer.
    const LoadOutcome gopher = load(server.URL("/gopher"));
    ASSERT_TRUE(gopher.error);
    EXPECT_EQ(gopher.error->code(), NSURLErrorUnsupportedURL);
}

// Two ways of not being a redirect: a 300 is not followed even though it has a Location, and a 302
// without a Location leaves nowhere to go. Both arrive as ordinary answers with status and body,
// and without an error.
TEST_F(URLRedirectTest, AThreeHundredStatusThatIsNoRedirectIsTheAnswer) {
    FakeHTTPServer server;
    server.route("GET", "/choices", redirectTo("/elsewhere", 300));
    server.route("GET", "/nowhere", FakeHTTPAnswer::text(302, "no location"));
    const LoadOutcome choices = load(server.URL("/choices"));
    ASSERT_EQ(choices.error, nullptr);
    EXPECT_EQ(choices.status(), 300);
    EXPECT_EQ(choices.text(), "moved");
    const LoadOutcome nowhere = load(server.URL("/nowhere"));
    ASSERT_EQ(nowhere.error, nullptr);
    EXPECT_EQ(nowhere.status(), 302);
    EXPECT_EQ(nowhere.text(), "no location");
    // One request per load; "/elsewhere" was not asked for.
    EXPECT_EQ(server.requestCount(), 2u);
}

namespace {

// A session delegate that writes down each redirect it is asked about and
// answers as told (by default: follow the proposal).
class RedirectDelegate : public NSURLSessionDelegate {
public:
    // One question put to the delegate: the status that caused the hop, and the URL and header
    // fields of the request proposed for it.
    struct Asked {
        int status = 0;
        std::string to;
        NSHTTPHeaderFields fields;
        bool onMainThread = false;
    };

    void willPerformHTTPRedirection(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionTask>&,
                                    const std::shared_ptr<NSHTTPURLResponse>& response, const NSURLRequest& request,
                                    std::function<void(std::optional<NSURLRequest>)> handler) override {
        // The values are matched to the members of Asked by position, so both orders have to
        // change together.
        asked.push_back({response->statusCode(), request.URL()->absoluteString(), request.allHTTPHeaderFields(),
                         NSThread::isMainThread()});
        // Answers straight away, inside the callback. An empty optional refuses the hop; a
        // request, changed or not, is what the loader goes on with.
        handler(choose ? choose(request) : std::optional<NSURLRequest>(request));
    }

    // Left empty, it means that each proposal is accepted as it stands.
    std::function<std::optional<NSURLRequest>(const NSURLRequest&)> choose;
    std::vector<Asked> asked;  // main queue only
};

}  // namespace

// Takes one chain of redirects through four kinds of delegate: one that follows, one that stops,
// one that adds a field, and one that swaps the target for a forbidden one.
TEST_F(URLRedirectTest, TheSessionDelegateSeesEachHopAndMayStopOrChangeIt) {
    FakeHTTPServer origin;
    FakeHTTPServer other;
    const std::string landing = at(other, "localhost", "/landing");
    // The first hop stays within the origin and the second leaves it, so a single load shows the
    // proposed fields both before and after they are cut.
    origin.route("GET", "/start", redirectTo("/middle"));
    origin.route("GET", "/middle", redirectTo(landing, 307));
    other.route("GET", "/landing", FakeHTTPAnswer::text(200, "landed"));
    const NSURLRequest request = withOwnFields(url(origin.URL("/start")));

    // Followed: asked once per hop, on the delegate queue, with what would go.
    auto delegate = std::make_shared<RedirectDelegate>();
    LoadOutcome outcome = load(request, sessionAddingAField(delegate));
    ASSERT_EQ(outcome.error, nullptr);
    EXPECT_EQ(outcome.text(), "landed");
    ASSERT_EQ(delegate->asked.size(), 2u);
    EXPECT_EQ(delegate->asked[0].status, 302);
    EXPECT_EQ(delegate->asked[0].to, origin.URL("/middle"));
    // Still within the origin, so the request's own field is part of the proposal.
    EXPECT_EQ(delegate->asked[0].fields.value("COINRAIL-TOKEN"), "token-7f3a9c");
    EXPECT_EQ(delegate->asked[1].status, 307);
    EXPECT_EQ(delegate->asked[1].to, landing);
    // The fields are already gone when the delegate is asked about the second hop, while the
    // session's own field is there. The delegate sees what would really be sent.
    EXPECT_FALSE(delegate->asked[1].fields.value("COINRAIL-TOKEN"));
    EXPECT_EQ(delegate->asked[1].fields.value("X-Session"), "session-field");
    for (const auto& asked : delegate->asked) EXPECT_TRUE(asked.onMainThread);

    // Stopped: the redirect is the answer, and nothing more is sent.
    delegate = std::make_shared<RedirectDelegate>();
    // Refuses the very first hop, so "/middle" is not requested.
    delegate->choose = [](const NSURLRequest&) { return std::nullopt; };
    const std::size_t sentBefore = origin.requestCount();
    outcome = load(request, sessionAddingAField(delegate));
    ASSERT_EQ(outcome.error, nullptr);
    EXPECT_EQ(outcome.status(), 302);
    EXPECT_EQ(outcome.text(), "moved");
    // The answer is the redirect itself, and so its URL is still the starting one.
    EXPECT_EQ(outcome.response->URL()->absoluteString(), origin.URL("/start"));
    EXPECT_EQ(origin.requestCount(), sentBefore + 1);

    // Changed: the delegate's request goes.
    delegate = std::make_shared<RedirectDelegate>();
    // Asked at both hops, so the field is added twice, each time to a fresh copy of the proposal.
    delegate->choose = [](const NSURLRequest& proposed) {
        NSURLRequest changed = proposed;
        changed.setValue("added", "X-Added");
        return std::optional<NSURLRequest>(changed);
    };
    outcome = load(request, sessionAddingAField(delegate));
    ASSERT_EQ(outcome.error, nullptr);
    // What the delegate adds comes after the cut for another origin, so it does reach the other
    // server.
    EXPECT_EQ(other.requests().back().header("X-Added"), "added");

    // The delegate's own choice is judged as the server's is.
    FakeHTTPServer secure(FakeHTTPServer::Mode::TLS);
    // The server's own proposal stays on https and would be acceptable; only the delegate's change
    // makes the hop a forbidden one. "/next" needs no route, because the URL is replaced before it
    // is asked for.
    secure.route("GET", "/start", redirectTo("/next"));
    delegate = std::make_shared<RedirectDelegate>();
    delegate->choose = [&](const NSURLRequest& proposed) {
        NSURLRequest changed = proposed;
        changed.setURL(url(landing));  // plain http
        return std::optional<NSURLRequest>(changed);
    };
    const std::size_t landedBefore = other.requestCount();
    outcome = load(NSURLRequest(url(secure.URL("/start"))), sessionAddingAField(delegate));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), NSURLErrorAppTransportSecurityRequiresSecureConnection);
    // The refusal comes before anything is sent, so the plain server's count has not moved.
    EXPECT_EQ(other.requestCount(), landedBefore);
}

TEST_F(URLRedirectTest, ARefusedRedirectWithAnOversizedBodyFailsRatherThanAnswerCut) {
    FakeHTTPServer server;
    // One byte over the limit, the smallest body that can no longer be kept whole. The status and
    // Location set afterwards turn this generated answer into a redirect.
    FakeHTTPAnswer large = FakeHTTPAnswer::generated(kRedirectBodyLimit + 1);
    large.status = 302;
    large.header("Location", "/next");
    server.route("GET", "/large", large);
    server.route("GET", "/next", FakeHTTPAnswer::text(200, "next"));
    // Followed, the body does not matter.
    const LoadOutcome followed = load(server.URL("/large"));
    EXPECT_EQ(followed.error, nullptr) << followed.error->userInfo().dump();
    EXPECT_EQ(followed.text(), "next");
    // Not followed, it would be the answer.
    auto delegate = std::make_shared<RedirectDelegate>();
    // Refusing the hop would make the large body the result. Since it cannot be delivered
    // complete, the load has to end in an error and not in a shortened answer that looks like a
    // success.
    delegate->choose = [](const NSURLRequest&) { return std::nullopt; };
    const LoadOutcome outcome = load(NSURLRequest(url(server.URL("/large"))), sessionAddingAField(delegate));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), NSURLErrorDataLengthExceedsMaximum);
}
