/*
 * Drives ZUNHTTPInterfaceManager against a fake application server and checks that an outcome
 * reaches the right callback the right number of times. The call() helper picks the verb, waits
 * for the first callback and then lets the operation settle, so that a second callback would be
 * counted too; ManagerOutcome collects what arrived. A derived fixture does the same for the
 * permanent URL cache, whose stored copy is delivered before the fresh answer. Its tests first put
 * a copy in that cache, by a request or by hand, and then change the server's answer or make it
 * fail.
 */
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>

#include "FakeApplicationServer.h"
#include "General/Base/Cache/ZUNPermanentURLCache.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"
#include "OnceBlockLossRecorder.h"
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Support/HTTP/NetworkActivityIndicatorManager.h"

namespace {

using Failure = FakeApplicationServer::Failure;

// What one call's callbacks reported.
struct ManagerOutcome {
    // The counters are atomic because a callback may run on a completion queue's thread while the
    // test thread polls calls().
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject> success;
    std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject> failure;
    std::string queueLabel;
    // Optional log that the loading hooks write to as well, so a test can compare the order of
    // hook and callback. Null means that no log is kept.
    std::vector<std::string>* events = nullptr;

    // Copyable: a call turns a copy into its OnceBlock.
    ZUNHTTPInterfaceManager::CachedSuccess onSuccess() {
        // The function captures this, so its copies write to the same outcome, and the outcome
        // must stay in place until the last callback has run.
        return [this](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
            success = object;
            // The label tells which queue the callback runs on; the completion queue test compares
            // it.
            queueLabel = dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL);
            if (events) events->push_back("success");
            // Counted last: the waiting thread polls the counter, and seeing the new value
            // guarantees that it also sees the object and label written before it.
            ++successes;
        };
    }
    std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)> onFailure() {
        return [this](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& object) {
            failure = object;
            queueLabel = dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL);
            if (events) events->push_back("failure");
            ++failures;
        };
    }
    // Two separate loads, which is enough for polling because both counters only grow.
    int calls() const { return successes + failures; }
};

class ZUNHTTPInterfaceManagerTest : public ApplicationServerTest {
protected:
    // Calls the verb and waits for the first callback, then for the
    // operation's end and what it handed on, to catch a second one.
    std::shared_ptr<HTTPRequestOperation> call(const std::shared_ptr<ZUNHTTPInterfaceManager>& manager,
                                               const std::string& verb, const std::string& path, const Json& parameters,
                                               ManagerOutcome& outcome) {
        // Stays null for a verb that is none of the four. No callback arrives then, and both
        // expectations below fail.
        std::shared_ptr<HTTPRequestOperation> operation;
        if (verb == "GET") operation = manager->GET(path, parameters, outcome.onSuccess(), outcome.onFailure());
        if (verb == "POST") operation = manager->POST(path, parameters, outcome.onSuccess(), outcome.onFailure());
        if (verb == "PUT") operation = manager->PUT(path, parameters, outcome.onSuccess(), outcome.onFailure());
        if (verb == "DELETE") operation = manager->DELETE(path, parameters, outcome.onSuccess(), outcome.onFailure());
        EXPECT_TRUE(runUntil([&outcome] { return outcome.calls() > 0; }, 10)) << verb << " " << path;
        EXPECT_TRUE(settleAfter(operation)) << verb << " " << path;
        return operation;
    }
    // The operation's end: it finished, and what its completion handed to the
    // completion queue has run.
    static bool settleAfter(const std::shared_ptr<HTTPRequestOperation>& operation) {
        // The null check comes first, so a missing operation counts as not settled instead of
        // being dereferenced.
        return operation && settle([&operation] { return operation->isFinished(); });
    }
};

// Runs nine paths under four verbs, 36 requests in all, so a verb that handled an outcome
// differently from the others would show.
TEST_F(ZUNHTTPInterfaceManagerTest, EveryOutcomeReachesTheRightCallbackOnce) {
    // Only GET's answer carries a message here, which is why the table row for /ok leaves the
    // message unchecked.
    server.answer("GET", "/ok", {{"status", "ok"}, {"message", "fine"}, {"data", {1, 2}}});
    server.answer("POST", "/ok", {{"status", "ok"}});
    server.answer("PUT", "/ok", {{"status", "ok"}});
    server.answer("DELETE", "/ok", {{"status", "ok"}});
    // No answer is registered for /unrouted, so that row meets the server's own reply to an
    // unknown route.
    for (const char* verb : {"GET", "POST", "PUT", "DELETE"}) {
        server.answer(verb, "/refused", {{"status", "too_many"}, {"message", "slow down"}});
        server.answer(verb, "/nostatus", {{"data", 1}});
        server.answer(verb, "/array", Json::array({1, 2}));
        // The answer set here still matters for /json500: its envelope arrives together with the
        // failure, so that row expects the status "ok" although the call fails.
        for (const char* path : {"/html", "/json500", "/text", "/drop"}) server.answer(verb, path, {{"status", "ok"}});
        server.setFailure(verb, "/html", Failure::ServerErrorHTML);
        server.setFailure(verb, "/json500", Failure::NonSuccessJSON);
        server.setFailure(verb, "/text", Failure::NonJSONSuccess);
        server.setFailure(verb, "/drop", Failure::DropConnection);
    }
    // The last two columns tell the failures apart. An envelope without an error is a good HTTP
    // answer whose status text refused or was absent, both together mean a failing HTTP status
    // with a JSON body, an error alone means that no usable JSON came, and neither one means JSON
    // that is not an object.
    const struct {
        const char* path;
        bool succeeds;
        // Compared in each row; nullopt stands for an envelope that has no status, not for "don't
        // check".
        std::optional<std::string> status;
        std::optional<std::string> message;  // checked when set
        // Whether responseObject() holds a JSON object. It does not for /array, although that
        // answer is valid JSON.
        bool envelope;
        bool error;
    } cases[] = {
        {"/ok", true, "ok", std::nullopt, true, false},
        {"/refused", false, "too_many", "slow down", true, false},
        {"/nostatus", false, std::nullopt, std::nullopt, true, false},
        {"/array", false, "__server_error", std::nullopt, false, false},
        {"/unrouted", false, "no route", std::nullopt, true, true},
        {"/html", false, "__server_error", std::nullopt, false, true},
        {"/json500", false, "ok", std::nullopt, true, true},
        {"/text", false, "__server_error", std::nullopt, false, true},
        {"/drop", false, "__server_error", std::nullopt, false, true},
    };
    for (const char* verb : {"GET", "POST", "PUT", "DELETE"}) {
        for (const auto& c : cases) {
            const std::string name = std::string(verb) + " " + c.path;
            ManagerOutcome outcome;
            const auto operation = call(ZUNHTTPInterfaceManager::manager(), verb, c.path, nullptr, outcome);
            EXPECT_EQ(outcome.successes, c.succeeds ? 1 : 0) << name;
            EXPECT_EQ(outcome.failures, c.succeeds ? 0 : 1) << name;
            // The success and failure classes are siblings, so one branch is cast to the common
            // base to give the conditional a single type.
            const std::shared_ptr<ZUNHTTPInterfaceResponseObject> object =
                c.succeeds ? std::static_pointer_cast<ZUNHTTPInterfaceResponseObject>(outcome.success)
                           : outcome.failure;
            // Ends the whole test and not just this row, because the lines below dereference the
            // object.
            ASSERT_NE(object, nullptr) << name;
            EXPECT_EQ(object->status(), c.status) << name;
            if (c.message) {
                EXPECT_EQ(object->message(), c.message) << name;
            }
            EXPECT_EQ(object->responseObject().is_object(), c.envelope) << name;
            EXPECT_EQ(object->operation(), operation) << name;
            EXPECT_FALSE(object->fromPermanentURLCache()) << name;
            // After a success outcome.failure is null, so the error is looked at only in failing
            // rows.
            if (!c.succeeds) {
                EXPECT_EQ(outcome.failure->error() != nullptr, c.error) << name;
            }
            // When the failure comes from an error, its text is the error's own description. The
            // /array row has the same status but no error to read, hence the second condition.
            if (c.status == std::optional<std::string>("__server_error") && c.error) {
                EXPECT_EQ(outcome.failure->message(), outcome.failure->error()->localizedDescription()) << name;
            }
        }
    }
}

TEST_F(ZUNHTTPInterfaceManagerTest, SuccessObjectsReadTheEnvelope) {
    // The braces around the id make games an array with one object: the innermost pair is a key
    // with its value, the next one the object, the outermost the array.
    server.answer("GET", "/games", {{"status", "ok"}, {"games", {{{"id", 7}}}}});
    ManagerOutcome outcome;
    call(ZUNHTTPInterfaceManager::manager(), "GET", "/games", {{"start", 0}, {"span", 20}}, outcome);
    ASSERT_EQ(outcome.successes, 1);
    EXPECT_EQ((*outcome.success)["games"][0]["id"], 7);
    EXPECT_EQ(outcome.success->message(), std::nullopt);
    // The query comes out in key order, span before start, although start was written first.
    EXPECT_EQ(server.requests().at(0).query, "span=20&start=0");

    server.answerFixture("GET", "/fixture", "envelope-ok");
    ManagerOutcome fromFixture;
    call(ZUNHTTPInterfaceManager::manager(), "GET", "/fixture", nullptr, fromFixture);
    ASSERT_EQ(fromFixture.successes, 1);
    EXPECT_EQ(fromFixture.success->responseObject(), FakeApplicationServer::fixture("envelope-ok"));
    EXPECT_EQ((*fromFixture.success)["data"]["name"], "中文");
}

TEST_F(ZUNHTTPInterfaceManagerTest, NoNetworkGivesTheNoNetworkText) {
    // A host that cannot be found (the code the URL loading system reports).
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    ManagerOutcome outcome;
    // The raw failure block is called by hand, so nothing is sent and the outcome is complete when
    // the call returns. The error's user info is empty, so the text checked below cannot have come
    // from the error.
    const auto raw = manager->getFailureBlock(outcome.onFailure());
    raw(nullptr, NSError::errorWithDomain("NSURLErrorDomain", -1003, Json::object()));
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.failure->status(), "__server_error");
    EXPECT_EQ(outcome.failure->message(), "最遥远的距离，就是没有网络");
}

TEST_F(ZUNHTTPInterfaceManagerTest, LoadingHooksActOnGETOnly) {
    // Each case on a path of its own: a GET answer in the shared URL cache
    // (fresh or not) turns the hooks off for later GETs of the same URL.
    int number = 0;
    const struct {
        const char* verb;
        bool setStart, setEnd;
        // Expected runs of each hook: 1 only where the verb is GET and that hook is set. The rows
        // for the other three verbs set both hooks and still expect 0.
        int starts, ends;
    } cases[] = {
        {"GET", true, true, 1, 1},    {"GET", false, true, 0, 1}, {"GET", true, false, 1, 0},
        {"GET", false, false, 0, 0},  {"POST", true, true, 0, 0}, {"PUT", true, true, 0, 0},
        {"DELETE", true, true, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.verb) + (c.setStart ? " start" : "") + (c.setEnd ? " end" : "");
        const std::string path = "/hook/" + std::to_string(++number);
        server.answer(c.verb, path, {{"status", "ok"}});
        std::vector<std::string> events;
        auto manager = ZUNHTTPInterfaceManager::manager();
        int starts = 0, ends = 0;
        // Both hooks capture this row's locals by reference, so the operation has to settle inside
        // call() before the locals go out of scope.
        if (c.setStart) manager->loadingStart = [&] { ++starts, events.push_back("start"); };
        if (c.setEnd) manager->loadingEnd = [&] { ++ends, events.push_back("end"); };
        ManagerOutcome outcome;
        outcome.events = &events;
        call(manager, c.verb, path, nullptr, outcome);
        EXPECT_EQ(outcome.successes, 1) << name;
        EXPECT_EQ(starts, c.starts) << name;
        EXPECT_EQ(ends, c.ends) << name;
        // With both hooks set the log reads start, end, success. Rows without an end hook have no
        // order to check.
        if (c.ends) {
            EXPECT_EQ(events.back(), "success") << name << ": the end hook runs before the callback";
        }
    }
}

// What counts is that the shared URL cache holds an answer, not that the answer is still fresh.
// The first GET finds none and runs both hooks; the second finds a stale one, goes to the server
// again and runs neither, so two requests give one start and one end.
TEST_F(ZUNHTTPInterfaceManagerTest, NoHooksForAGETTheSharedURLCacheHolds) {
    server.answer("GET", "/seen", {{"status", "ok"}});
    int starts = 0, ends = 0;
    for (int i = 0; i < 2; ++i) {
        // A new manager each round shows that the knowledge of the earlier answer lives in the
        // shared cache and not in the manager.
        auto manager = ZUNHTTPInterfaceManager::manager();
        manager->loadingStart = [&starts] { ++starts; };
        manager->loadingEnd = [&ends] { ++ends; };
        ManagerOutcome outcome;
        call(manager, "GET", "/seen", nullptr, outcome);
        EXPECT_EQ(outcome.successes, 1);
    }
    EXPECT_EQ(server.requestCount(), 2u) << "a stale answer is loaded again";
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(ZUNHTTPInterfaceManagerTest, HooksAreReadWhenTheVerbIsCalled) {
    server.answer("GET", "/hook", {{"status", "ok"}});
    auto manager = ZUNHTTPInterfaceManager::manager();
    int ends = 0;
    manager->loadingEnd = [&ends] { ++ends; };
    ManagerOutcome outcome;
    manager->GET("/hook", nullptr, outcome.onSuccess(), outcome.onFailure());
    // Cleared after GET has returned but before its outcome is awaited. The count of 1 below shows
    // that the request works with the hook as it was when the verb was called.
    manager->loadingEnd = nullptr;
    ASSERT_TRUE(runUntil([&outcome] { return outcome.calls() > 0; }, 10));
    EXPECT_EQ(ends, 1);
}

TEST_F(ZUNHTTPInterfaceManagerTest, CacheResponseBlockIsHandedToGETs) {
    // With max-age=600 a stored answer would serve the second GET without the server. Two requests
    // on the server therefore show that the block's null result kept the answer out of the cache.
    server.answer("GET", "/cachable", {{"status", "ok"}}, {{"Cache-Control", "max-age=600"}});
    int asked = 0;
    auto manager = ZUNHTTPInterfaceManager::manager();
    manager->cacheResponseBlock = [&asked](const std::shared_ptr<NSURLConnection>&,
                                           const std::shared_ptr<NSCachedURLResponse>&) {
        ++asked;
        return std::shared_ptr<NSCachedURLResponse>();  // keep nothing
    };
    for (int i = 0; i < 2; ++i) {
        ManagerOutcome outcome;
        call(manager, "GET", "/cachable", nullptr, outcome);
        EXPECT_EQ(outcome.successes, 1);
    }
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(server.requestCount(), 2u) << "nothing was stored, so both went to the server";
}

TEST_F(ZUNHTTPInterfaceManagerTest, AbsentCallbacksStillRunTheRequest) {
    server.answer("POST", "/fire", {{"status", "ok"}});
    // The refused status here and the "ok" above cover both cases, an absent failure callback and
    // an absent success callback.
    server.answer("GET", "/fire", {{"status", "nope"}});
    auto manager = ZUNHTTPInterfaceManager::manager();
    const auto post = manager->POST("/fire", {{"a", 1}}, nullptr, nullptr);
    const auto get = manager->GET("/fire", nullptr, nullptr, nullptr);
    // There is no callback to wait for, so the server's request count and the end of each
    // operation take its place.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_TRUE(settleAfter(post));
    EXPECT_TRUE(settleAfter(get));
    for (const auto& request : server.requests()) EXPECT_TRUE(request.accepted()) << request.rejection;
}

TEST_F(ZUNHTTPInterfaceManagerTest, OutcomesArriveOnTheCompletionQueue) {
    server.answer("GET", "/q", {{"status", "ok"}});
    // GET succeeds and POST is refused, so both the success and the failure callback are checked
    // on the queue.
    server.answer("POST", "/q", {{"status", "bad"}});
    const auto queue = dispatch_queue_create("test.completion", DISPATCH_QUEUE_SERIAL);
    for (const char* verb : {"GET", "POST"}) {
        auto manager = ZUNHTTPInterfaceManager::manager();
        manager->completionQueue = queue;
        ManagerOutcome outcome;
        call(manager, verb, "/q", nullptr, outcome);
        EXPECT_EQ(outcome.calls(), 1) << verb;
        EXPECT_EQ(outcome.queueLabel, "test.completion") << verb;
    }
    // A manager without a completion queue reports on the main queue.
    ManagerOutcome onMain;
    call(ZUNHTTPInterfaceManager::manager(), "GET", "/q", nullptr, onMain);
    EXPECT_EQ(onMain.queueLabel, dispatch_queue_get_label(dispatch_get_main_queue()));
}

TEST_F(ZUNHTTPInterfaceManagerTest, ManagerSwitchesTheActivityIndicatorOn) {
    const auto indicator = NetworkActivityIndicatorManager::sharedManager();
    // Constructing a manager directly leaves the indicator off; only the factory call below turns
    // it on. The check for "off" therefore has to come before the first manager() call.
    ZUNHTTPInterfaceManager plain;
    EXPECT_FALSE(indicator->isEnabled());
    const auto first = ZUNHTTPInterfaceManager::manager();
    EXPECT_TRUE(indicator->isEnabled());
    // The factory returns a new object at each call, while sharedManager() keeps returning the
    // same one.
    EXPECT_NE(first, ZUNHTTPInterfaceManager::manager());
    EXPECT_EQ(ZUNHTTPInterfaceManager::sharedManager(), ZUNHTTPInterfaceManager::sharedManager());
}

using ZUNHTTPInterfaceManagerDeathTest = ZUNHTTPInterfaceManagerTest;

// The shared instance is every caller's: a hook set on it would reach other
// callers' requests, so its verbs refuse to run with one set.
TEST_F(ZUNHTTPInterfaceManagerDeathTest, HooksSetOnTheSharedManagerAbortInDebugBuilds) {
    const auto shared = ZUNHTTPInterfaceManager::sharedManager();
    // With nothing set the call goes through, so the abort below is due to the queue and not to
    // the use of the shared manager as such.
    EXPECT_EQ(shared->requestOperationManager()->completionQueue(), nullptr);
    // A completion queue counts as a hook for this check.
    shared->completionQueue = dispatch_queue_create("test.shared", DISPATCH_QUEUE_SERIAL);
    EXPECT_DEATH(shared->requestOperationManager(), "hooks were set on sharedManager");
}

// A request's completions are OnceBlocks: one of them runs, once, and a
// request that ends with neither run is reported where they were made.
TEST_F(ZUNHTTPInterfaceManagerTest, ACompletionThatNeverRunsIsReportedWhereItWasMade) {
    // Installed before the first request, so that losses are recorded from here on.
    OnceBlockLossRecorder losses;
    server.answer("GET", "/ok", {{"status", "ok"}});
    server.answer("POST", "/refused", {{"status", "nope"}});
    auto manager = ZUNHTTPInterfaceManager::manager();
    // One success, one refusal by status text and one unknown route. Only the first element names
    // std::pair; the list's type is deduced from it and the other braces convert to it.
    for (const auto& [verb, path] : {std::pair{"GET", "/ok"}, {"POST", "/refused"}, {"PUT", "/unrouted"}}) {
        ManagerOutcome outcome;
        call(manager, verb, path, nullptr, outcome);
        EXPECT_EQ(outcome.calls(), 1) << verb << " " << path;
    }
    // A success without a failure, and the other way round: the outcome decides both.
    std::atomic<int> ran{0};
    // Only POST has an answer on /refused, so this GET meets an unknown route and fails, and its
    // lone success handler must not run.
    manager->GET(
        "/refused", nullptr, [&ran](const auto&) { ++ran; }, nullptr);
    // The reverse case: the request succeeds while only a failure handler was given.
    const auto last = manager->GET("/ok", nullptr, nullptr, [&ran](const auto&) { ++ran; });
    // Five requests: three from the loop and the two just made.
    ASSERT_TRUE(server.waitForRequests(5));
    ASSERT_TRUE(settleAfter(last));
    EXPECT_EQ(ran, 0);
    // Refused before sending: the failure runs, the success is dropped on purpose.
    ManagerOutcome refused;
    manager->game("", refused.onSuccess(), refused.onFailure());
    ASSERT_TRUE(runUntil([&refused] { return refused.calls() > 0; }, 10));
    EXPECT_EQ(refused.failures, 1);
    // Documented to call nothing.
    manager->region(
        nullptr, [](const auto&) {}, [](const auto&) {});
    manager->mutiUserInfo(Json::array(), [](const Json&) {});
    // Work that is still queued may hold a handler that has not been lost yet, so it is run before
    // the losses are counted.
    runUntilIdle();
    EXPECT_EQ(losses.count(), 0U) << ::testing::PrintToString(losses.places());

    // Handlers that the HTTP layer drops without running either: one report
    // for the pair, at the line that made it.
    unsigned made = 0;
    {
        // Names the line right below, where the blocks are made. The two lines must stay next to
        // each other, or the expected place no longer matches the reported one.
        made = __LINE__ + 1;
        const auto raw = manager->getSuccessBlockWithSuccess([](const auto&) {}, [](const auto&) {});
    }
    // The inner scope has ended, which destroyed raw without a call to it; the loss is reported at
    // that moment.
    EXPECT_EQ(losses.places(), std::vector<std::string>{"ZUNHTTPInterfaceManagerTests.cpp:" + std::to_string(made)});
    // Emptied so that the next comparison again sees a list with a single entry.
    losses.clear();
    unsigned failureMade = 0;
    {
        // As above, this has to stay directly before the line that makes the block.
        failureMade = __LINE__ + 1;
        const auto raw = manager->getFailureBlock([](const auto&) {});
    }
    EXPECT_EQ(losses.places(),
              std::vector<std::string>{"ZUNHTTPInterfaceManagerTests.cpp:" + std::to_string(failureMade)});
}

using ZUNHTTPInterfaceManagerOnceDeathTest = ZUNHTTPInterfaceManagerTest;

// The permanent URL cache's copy is a second success: only
// GETWithPermanentCache, whose success may run twice, reads it.
TEST_F(ZUNHTTPInterfaceManagerOnceDeathTest, GETDoesNotReadThePermanentCache) {
    const auto manager = ZUNHTTPInterfaceManager::manager();
    // Both handlers are null, so the abort depends on the key alone and not on a success handler
    // that could run twice.
    EXPECT_DEATH(manager->GET("/feed", {{ZUNHTTPRequestNeedPermanentURLCacheKey, true}}, nullptr, nullptr),
                 "use GETWithPermanentCache");
}

// Each call builds a new operation manager with the queue set at that moment: none at first, the
// new queue after the assignment.
TEST_F(ZUNHTTPInterfaceManagerTest, RequestOperationManagerTakesTheCompletionQueue) {
    auto manager = ZUNHTTPInterfaceManager::manager();
    EXPECT_EQ(manager->requestOperationManager()->completionQueue(), nullptr);
    manager->completionQueue = dispatch_queue_create("test.other", DISPATCH_QUEUE_SERIAL);
    EXPECT_EQ(manager->requestOperationManager()->completionQueue(), manager->completionQueue);
    EXPECT_NE(manager->requestOperationManager(), manager->requestOperationManager());
}

}  // namespace

namespace {

// The tests below share one request, /feed with start=0, so that what one call stored is found by
// the next.
class ZUNHTTPInterfaceManagerPermanentCacheTest : public ZUNHTTPInterfaceManagerTest {
protected:
    // The key only steers the client and is not sent, so the query of these requests is just
    // "start=0".
    const Json kPermanent = {{ZUNHTTPRequestNeedPermanentURLCacheKey, true}, {"start", 0}};

    // Calls GET and answers how many callbacks ran before it returned (its
    // operation in lastOperation).
    int getCountingEarlyCalls(const Json& parameters, ManagerOutcome& outcome) {
        // Holds only the latest operation; a test that wants to settle it has to do so before the
        // next call.
        lastOperation = ZUNHTTPInterfaceManager::manager()->GETWithPermanentCache(
            "/feed", parameters, outcome.onSuccess(), outcome.onFailure());
        // A cached copy is delivered on the calling thread before the verb returns, while the
        // fresh answer needs the main queue, which has not run yet. The result is therefore 1 with
        // a usable copy and 0 without one.
        return outcome.calls();
    }
    std::shared_ptr<HTTPRequestOperation> lastOperation;
    void fillCache() {
        ManagerOutcome first;
        EXPECT_EQ(getCountingEarlyCalls(kPermanent, first), 0) << "nothing cached yet";
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(runUntil([&first] { return first.calls() > 0; }, 10));
        ASSERT_EQ(first.successes, 1);
        EXPECT_FALSE(first.success->fromPermanentURLCache());
    }
};

TEST_F(ZUNHTTPInterfaceManagerPermanentCacheTest, CachedAnswerFirstThenTheFreshOne) {
    server.answer("GET", "/feed", {{"status", "ok"}, {"items", {1}}});
    fillCache();
    // The new list differs from the stored one, so the deliveries can be told apart: [1] is the
    // cached copy and [1, 2] the fresh answer.
    server.answer("GET", "/feed", {{"status", "ok"}, {"items", {1, 2}}});

    ManagerOutcome outcome;
    std::vector<bool> fromCache;
    auto manager = ZUNHTTPInterfaceManager::manager();
    const auto operation = manager->GETWithPermanentCache(
        "/feed", kPermanent,
        [&](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& object) {
            fromCache.push_back(object->fromPermanentURLCache());
            // Builds a handler and runs it at once, so outcome keeps counting while fromCache
            // records the order of the two deliveries.
            outcome.onSuccess()(object);
        },
        outcome.onFailure());
    ASSERT_EQ(fromCache, std::vector<bool>{true}) << "delivered at once, on this thread";
    // A copy from the cache belongs to no operation; the fresh answer further down has one.
    EXPECT_EQ(outcome.success->operation(), nullptr);
    EXPECT_EQ((*outcome.success)["items"], Json({1}));
    EXPECT_FALSE(outcome.success->responseObject().contains("___zun_http_response_from_permanent_rul_cache_key"));

    // One request gives two successes here, so waiting for the first callback would not be enough.
    ASSERT_TRUE(runUntil([&] { return outcome.successes == 2; }, 10));
    EXPECT_TRUE(settleAfter(operation));
    EXPECT_EQ(fromCache, (std::vector<bool>{true, false}));
    EXPECT_EQ((*outcome.success)["items"], Json({1, 2}));
    EXPECT_NE(outcome.success->operation(), nullptr);
    EXPECT_EQ(outcome.failures, 0);
    // Covers both requests, the one made by fillCache() and the one made here.
    for (const auto& request : server.requests()) EXPECT_EQ(request.query, "start=0");
}

TEST_F(ZUNHTTPInterfaceManagerPermanentCacheTest, NetworkFailureAfterACachedAnswerIsNotReported) {
    server.answer("GET", "/feed", {{"status", "ok"}});
    fillCache();
    // The cache is filled once for all three rounds, because a failed request leaves the stored
    // copy in place.
    for (const auto failure : {Failure::DropConnection, Failure::ServerErrorHTML, Failure::NonSuccessJSON}) {
        server.setFailure(failure);
        const std::size_t before = server.requestCount();
        ManagerOutcome outcome;
        EXPECT_EQ(getCountingEarlyCalls(kPermanent, outcome), 1);
        // The failure is expected to stay silent, so the test waits for the request to arrive and
        // for its operation to end instead of for a callback.
        ASSERT_TRUE(server.waitForRequests(before + 1));
        ASSERT_TRUE(settleAfter(lastOperation));
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.failures, 0);
        EXPECT_TRUE(outcome.success->fromPermanentURLCache());
    }
    // Without the key nothing is delivered early and the failure is reported.
    ManagerOutcome plain;
    // The failure set in the loop's last round still holds. This request fails as well, and
    // without the key no cached copy stands in for it.
    EXPECT_EQ(getCountingEarlyCalls(nullptr, plain), 0);
    ASSERT_TRUE(runUntil([&plain] { return plain.calls() > 0; }, 10));
    EXPECT_EQ(plain.failures, 1);
}

// The cached copy stands in for a failure of the fresh request: no loss.
TEST_F(ZUNHTTPInterfaceManagerPermanentCacheTest, ACachedAnswerDecidesTheRequest) {
    server.answer("GET", "/feed", {{"status", "ok"}});
    fillCache();
    // Created after fillCache(), so only the request with the failing connection is observed.
    OnceBlockLossRecorder losses;
    server.setFailure(Failure::DropConnection);
    ManagerOutcome outcome;
    EXPECT_EQ(getCountingEarlyCalls(kPermanent, outcome), 1);
    ASSERT_TRUE(settleAfter(lastOperation));
    // Lets go of the operation and the handlers it may still hold, so that a loss would be
    // recorded before the check below.
    lastOperation.reset();
    runUntilIdle();
    EXPECT_EQ(outcome.calls(), 1);
    EXPECT_EQ(losses.count(), 0U) << ::testing::PrintToString(losses.places());
}

TEST_F(ZUNHTTPInterfaceManagerPermanentCacheTest, BothKeysIgnoreLocalDataButStillStoreTheFreshAnswer) {
    server.answer("GET", "/feed", {{"status", "ok"}, {"v", 1}});
    fillCache();
    server.answer("GET", "/feed", {{"status", "ok"}, {"v", 2}});
    const Json both = {
        {ZUNHTTPRequestNeedPermanentURLCacheKey, true}, {ZUNHTTPRequestIgnoreCacheParameterKey, true}, {"start", 0}};
    ManagerOutcome outcome;
    EXPECT_EQ(getCountingEarlyCalls(both, outcome), 0) << "no early copy";
    ASSERT_TRUE(runUntil([&outcome] { return outcome.calls() > 0; }, 10));
    EXPECT_EQ((*outcome.success)["v"], 2);

    // With the connection dropped the stored copy is the only source left, so reading 2 shows that
    // the second request replaced the first one's entry.
    server.setFailure(Failure::DropConnection);
    ManagerOutcome after;
    EXPECT_EQ(getCountingEarlyCalls(kPermanent, after), 1);
    EXPECT_EQ((*after.success)["v"], 2) << "the fresh answer was stored";
}

TEST_F(ZUNHTTPInterfaceManagerPermanentCacheTest, ACachedCopyThatIsNotAnObjectCountsAsNone) {
    server.answer("GET", "/feed", Json::array({1, 2}));
    // The entry is stored by hand under the URL that the client will ask for, query included;
    // another query would miss it.
    const auto request = NSURLRequest(*NSURL::URLWithString(server.baseURL() + "/feed?start=0"));
    NSHTTPHeaderFields headers;
    headers.set("Content-Type", "application/json");
    auto response = std::make_shared<NSHTTPURLResponse>(request.URL(), 200, "HTTP/1.1", headers);
    // Valid JSON, but not an object, so it cannot serve as an envelope.
    const std::string body = "[1,2]";
    ZUNPermanentURLCache::sharedCache()->storeCachedResponse(
        std::make_shared<NSCachedURLResponse>(response, NSData(body.begin(), body.end())), request);
    // Makes sure that the entry is there. Otherwise the 0 below would only show an empty cache.
    ASSERT_NE(ZUNPermanentURLCache::sharedCache()->cachedResponseForRequest(request), nullptr);

    server.setFailure(Failure::DropConnection);
    ManagerOutcome outcome;
    EXPECT_EQ(getCountingEarlyCalls(kPermanent, outcome), 0);
    ASSERT_TRUE(runUntil([&outcome] { return outcome.calls() > 0; }, 10));
    EXPECT_EQ(outcome.failures, 1) << "the failure callback was kept";
}

// A refusal that came with status 200 is stored like any answer; as a stored
// copy it counts as none, so the fresh answer decides the request alone (a
// success, or a failure that is reported).
TEST_F(ZUNHTTPInterfaceManagerPermanentCacheTest, ACachedRefusalCountsAsNone) {
    server.answer("GET", "/feed", {{"status", "error"}, {"message", "gone"}});
    ManagerOutcome refused;
    EXPECT_EQ(getCountingEarlyCalls(kPermanent, refused), 0);
    ASSERT_TRUE(runUntil([&refused] { return refused.calls() > 0; }, 10));
    ASSERT_EQ(refused.failures, 1);
    ASSERT_TRUE(settleAfter(lastOperation));
    // The same URL as the one just requested, so the lookup checks that request's own entry.
    const auto request = NSURLRequest(*NSURL::URLWithString(server.baseURL() + "/feed?start=0"));
    ASSERT_NE(ZUNPermanentURLCache::sharedCache()->cachedResponseForRequest(request), nullptr) << "it was stored";

    server.answer("GET", "/feed", {{"status", "ok"}, {"v", 1}});
    ManagerOutcome outcome;
    // Delivering the stored refusal would make this 1.
    EXPECT_EQ(getCountingEarlyCalls(kPermanent, outcome), 0) << "no early copy";
    ASSERT_TRUE(runUntil([&outcome] { return outcome.calls() > 0; }, 10));
    ASSERT_TRUE(settleAfter(lastOperation));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ((*outcome.success)["v"], 1);
}

}  // namespace
