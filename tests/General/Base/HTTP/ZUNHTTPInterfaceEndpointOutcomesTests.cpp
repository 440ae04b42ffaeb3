// Endpoints that make an outcome of their own out of the answer: upload
// tokens, the static-files info and package, plain-value completions, the
// batch profile look-up, and calls refused before anything is sent.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FakeApplicationServer.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "Platform/Foundation/NSError.h"

namespace {

using M = ZUNHTTPInterfaceManager;
using SuccessObject = std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>;
using FailureObject = std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>;
// The test's callbacks may be handed to several calls: copies become the calls' OnceBlocks.
using SuccessCallback = std::function<void(const SuccessObject&)>;
using FailureCallback = std::function<void(const FailureObject&)>;

// The smallest answer that counts as a success. Cases that use it show what a call makes of a
// success lacking the field it looks for: a failure, a marker or an empty optional.
const Json kEndpointOk = {{"status", "ok"}};

// Taking `fields` by value lets the status be added to a copy, and a "status" already among the
// fields is overwritten. So ok({{"token", "abc"}}) gives {"token": "abc", "status": "ok"}.
Json ok(Json fields) {
    fields["status"] = "ok";
    return fields;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives "", the same
// as an empty one, so comparing with "" would not prove that the file exists.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// What the callbacks of one call received.
struct EndpointOutcome {
    // The counters are atomic and each callback stores its object before it counts. Whoever sees a
    // count above zero can therefore read the matching object, which is a plain shared_ptr without
    // protection of its own.
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    // Counted by the tests themselves, for callbacks that are neither the common success nor the
    // failure, such as "not modified".
    std::atomic<int> others{0};
    SuccessObject successObject;
    FailureObject failureObject;

    // The lambda keeps a pointer to this object, so the outcome has to stay alive until the call
    // has finished with its callbacks. The atomic members also rule out copying it, which would
    // leave the lambdas writing to the old place.
    SuccessCallback success() {
        return [this](const SuccessObject& object) {
            successObject = object;
            ++successes;
        };
    }
    // A null object still counts as a failure. Tests therefore look at `failures` to learn whether
    // the callback ran, and at `failureObject` to learn what it brought.
    FailureCallback failure() {
        return [this](const FailureObject& object) {
            failureObject = object;
            ++failures;
        };
    }
    int calls() const { return successes + failures + others; }
    // Returns at the first callback of whichever kind. A second, unwanted one could still be on
    // its way, which is why tests call runUntilIdle() afterwards and then compare the exact count.
    bool wait() {
        return runUntil([this] { return calls() > 0; }, 10);
    }
};

class ZUNHTTPInterfaceEndpointOutcomesTest : public ApplicationServerTest {};

// A success envelope is not enough for this call: the token must be there, be a text and have at
// least one character. Otherwise the failure callback runs, with an object if the server refused
// and with null if the server agreed but its token was unusable.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, UploadTokenIsHandedOnOnlyWhenItIsANonEmptyText) {
    const struct {
        const char* name;
        Json envelope;
        std::optional<std::string> token;  // none: failure
        // Whether the failure callback is expected to receive an object. It stays false for the
        // success case too, where that callback does not run.
        bool failureObject;
    } cases[] = {
        {"token", ok({{"token", "abc"}}), "abc", false},
        {"token missing", kEndpointOk, std::nullopt, false},
        {"empty token", ok({{"token", ""}}), std::nullopt, false},
        {"token not a text", ok({{"token", 5}}), std::nullopt, false},
        {"server refuses", {{"status", "not login"}, {"message", "请登录"}}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/filepicker/gen-token/type/image", c.envelope);
        EndpointOutcome outcome;
        // Declared inside the loop, so a token from an earlier case cannot be mistaken for one of
        // this case.
        std::optional<std::string> token;
        // The success callback takes the token instead of a response object, so outcome.success()
        // does not fit and the lambda raises the counter itself. It does so after storing the
        // token, because the count is what ends the wait.
        M::manager()->getFilePickerImageTokenWithSuccess(
            [&](const std::string& t) {
                token = t;
                ++outcome.successes;
            },
            outcome.failure());
        ASSERT_TRUE(outcome.wait());
        // Gives a second callback the time to show up. Without this step a call that reported both
        // a token and a failure could still pass the count of one below.
        runUntilIdle();
        EXPECT_EQ(outcome.calls(), 1);
        // Compares optionals: in the failing cases both sides must be empty, which also shows that
        // not even "" was handed to the token callback.
        EXPECT_EQ(token, c.token);
        EXPECT_EQ(outcome.failures, c.token ? 0 : 1);
        EXPECT_EQ(outcome.failureObject != nullptr, c.failureObject);
        if (c.failureObject) {
            EXPECT_EQ(outcome.failureObject->status(), "not login");
        }
    }
}

// One particular status leads to a third callback instead of a failure. The "other status" case
// differs from it by a trailing blank alone and ends as a failure, so the comparison is exact and
// trims nothing.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, FilesInfoNotModifiedIsAnOutcomeOfItsOwn) {
    const struct {
        const char* name;
        Json envelope;
        // Expected runs of the three callbacks. Each case has a single 1, so a call that reported
        // twice or through the wrong callback fails on one of the counts.
        int successes, notModified, failures;
    } cases[] = {
        {"new version", ok({{"version", "4"}, {"files", Json::array()}}), 1, 0, 0},
        {"not modified", {{"status", "static resources not modified"}}, 0, 1, 0},
        {"other status", {{"status", "static resources not modified "}}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round: the path is the same for all the cases and only the envelope
        // differs.
        server.answer("GET", "/static-resources/", c.envelope);
        EndpointOutcome outcome;
        M::manager()->staticFilesInfoWithCurrentVersion(
            "3", outcome.success(), [&] { ++outcome.others; }, outcome.failure());
        ASSERT_TRUE(outcome.wait());
        runUntilIdle();
        EXPECT_EQ(outcome.successes, c.successes);
        EXPECT_EQ(outcome.others, c.notModified);
        EXPECT_EQ(outcome.failures, c.failures);
        // The failure object exists only in the failing case, so it must not be read in the
        // others. Its status still has the trailing blank, which shows that the server's text is
        // passed on unchanged.
        if (c.failures) {
            EXPECT_EQ(outcome.failureObject->status(), "static resources not modified ");
        }
    }
}

TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, PackageFileListIsLeftOutWhenEmptyOrLongerThan4500Characters) {
    // One name without "/" makes the JSON text ["…"]: the name's length + 4.
    const std::string name4500(4496, 'a');
    // One character more than the longest list that is sent: 4497 + 4 = 4501. The pair of names
    // pins the limit from both sides.
    const std::string name4501(4497, 'a');
    const struct {
        const char* name;
        std::vector<std::string> files;
        // The `files` value after decoding: the version, a comma, and then the JSON list or
        // nothing. A list that is left out still leaves the comma, as in "7,".
        std::string expected;
    } cases[] = {
        {"empty list: whole package", {}, "7,"},
        {"4500 characters: sent", {name4500}, "7,[\"" + name4500 + "\"]"},
        {"4501 characters: whole package", {name4501}, "7,"},
        {"slashes written as the JSON writer does",
         {"config/a.json", "中.json"},
         "7,[\"config\\/a.json\",\"中.json\"]"},
    };
    // Shaped like an ordinary success envelope on purpose of the check at the end: if the call
    // unpacked it, the file would differ from this body.
    const Json body = ok({{"package", "bytes"}});
    server.answer("GET", "/static-resources/package", body);
    const auto path = sandboxRoot() / "package.zip";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases write the same bytes to the same path. Without the removal, a case that wrote
        // nothing would still find the earlier case's file and pass. Removing a file that does not
        // exist is no error, so the first round works as well.
        std::filesystem::remove(path);
        EndpointOutcome outcome;
        M::manager()->staticFilesPackageWithVersion(
            "7", c.files, path.string(), [&] { ++outcome.successes; }, outcome.failure());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.successes, 1);
        // The server keeps the requests of the earlier cases too; the last one belongs to this
        // call.
        const auto request = server.requests().back();
        EXPECT_TRUE(request.accepted()) << request.rejection;
        // The version and the list travel together in one parameter, whatever commas, quotes or
        // slashes the list contains.
        ASSERT_EQ(request.queryItems().size(), 1u);
        EXPECT_EQ(request.queryItem("files"), c.expected);
        // The body goes to the file as it came, never read as an envelope.
        EXPECT_EQ(Json::parse(readFile(path)), body);
    }
}

// A download that fails must leave an earlier file at the target untouched, so that the caller
// still has the package from before.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, FailedPackageDownloadReportsTheErrorAndKeepsTheFile) {
    // The temporary stream in the next statement is destroyed at its end, which flushes and closes
    // the file before the download starts.
    const auto path = sandboxRoot() / "package.zip";
    { std::ofstream(path) << "earlier"; }
    server.answer("GET", "/static-resources/package", kEndpointOk);
    // Naming the verb and path ties the failure to this endpoint. It takes precedence over the
    // success answer set just before.
    server.setFailure("GET", "/static-resources/package", FakeApplicationServer::Failure::ServerErrorHTML);
    EndpointOutcome outcome;
    M::manager()->staticFilesPackageWithVersion(
        "7", {}, path.string(), [&] { ++outcome.successes; }, outcome.failure());
    ASSERT_TRUE(outcome.wait());
    runUntilIdle();
    EXPECT_EQ(outcome.successes, 0);
    ASSERT_EQ(outcome.failures, 1);
    ASSERT_NE(outcome.failureObject, nullptr);
    // The HTML error has no envelope status to pass on, so the object carries the interface's own
    // constant, together with an error object.
    EXPECT_EQ(outcome.failureObject->status(), ZUNHTTPInterfaceServerErrorStatus);
    EXPECT_NE(outcome.failureObject->error(), nullptr);
    // Shows that neither the error's HTML nor an empty file has replaced the old content.
    EXPECT_EQ(readFile(path), "earlier");
}

// A value that would become part of the path must not be empty, since the path would then name
// something else: "/zones/" instead of "/zones/g3", for example. Missing paging, an unknown
// line-up type and absent content are refused in the same way, as a failure that arrives later.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, EmptyPathValuesAreRefusedWithAFailureAndNothingIsSent) {
    using Call = std::function<void(M&, SuccessCallback, FailureCallback)>;
    const struct {
        const char* name;
        // The generic lambdas take the callbacks as copies and pass them on, so one signature
        // serves methods with quite different parameters.
        Call call;
    } cases[] = {
        {"game", [](M& m, auto s, auto f) { m.game("", s, f); }},
        {"delete zone", [](M& m, auto s, auto f) { m.deleteSpecialAreaWithGame("", s, f); }},
        {"video", [](M& m, auto s, auto f) { m.videoDetailWithVideoId("", s, f); }},
        {"bookmark without a type", [](M& m, auto s, auto f) { m.addBookmarkWithType("", "o1", s, f); }},
        {"unlike without an id", [](M& m, auto s, auto f) { m.deleteLikesWithType("article", "", s, f); }},
        {"delete notification", [](M& m, auto s, auto f) { m.deleteSystemNotificationWithId("", s, f); }},
        {"delete message", [](M& m, auto s, auto f) { m.deleteMyMessageWithId("", s, f); }},
        {"wall without an id",
         [](M& m, auto s, auto f) { m.displayWallMoreImagesWithParameters(Json::object(), s, f); }},
        {"photo without an image id",
         [](M& m, auto s, auto f) {
             // The wall id is valid, so the empty image id alone must cause the refusal.
             m.displayWallDeleteImageWithParameters({{"wall_id", "w1"}, {"image_id", ""}}, s, f);
         }},
        {"unknown line-up type",
         [](M& m, auto s, auto f) {
             // Game id and paging are complete, which leaves the type as the reason. Types that
             // are accepted include "system", "hotest", "latest" and "mine".
             m.lineUpsWithParameters({{"type", "best"}, {"gameId", "g3"}, {"start", 0}, {"span", 10}}, s, f);
         }},
        {"line-ups without paging",
         [](M& m, auto s, auto f) {
             // Type and game id are valid here; `start` and `span` are what is lacking.
             m.lineUpsWithParameters({{"type", "mine"}, {"gameId", "g3"}}, s, f);
         }},
        {"line-up without content", [](M& m, auto s, auto f) { m.uploadPRXELineup(nullptr, "T", "D", s, f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndpointOutcome outcome;
        // The server's count runs on through all the cases, so a refused call is recognised by an
        // unchanged count, not by zero.
        const std::size_t before = server.requestCount();
        c.call(*M::manager(), outcome.success(), outcome.failure());
        // Has to stand before wait(), which gives the queued failure time to arrive. A caller can
        // thus rely on its own code after the call running before the callback.
        EXPECT_EQ(outcome.calls(), 0) << "reported on the completion queue, not during the call";
        ASSERT_TRUE(outcome.wait());
        runUntilIdle();
        // Checked after the idle run, so that a request sent late would be noticed too.
        EXPECT_EQ(server.requestCount(), before);
        EXPECT_EQ(outcome.successes, 0);
        ASSERT_EQ(outcome.failures, 1);
        ASSERT_NE(outcome.failureObject, nullptr);
        // This is the same status as for a failed download, so the status alone does not tell a
        // refused call from a server error. The domain of the error is checked as well.
        EXPECT_EQ(outcome.failureObject->status(), ZUNHTTPInterfaceServerErrorStatus);
        ASSERT_NE(outcome.failureObject->error(), nullptr);
        EXPECT_EQ(outcome.failureObject->error()->domain(), ZUNHTTPInterfaceErrorDomain);
        // Requires a message to be present but leaves its text open.
        EXPECT_TRUE(outcome.failureObject->message().has_value());
    }
}

// These calls do not follow the refusal pattern of the test above: a relation without an id fails
// during the call and with a null object, and the others end silently. A caller waiting for a
// callback from those would wait forever.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, CallsThatEndBeforeSendingAnything) {
    // A relation needs a user id: the failure comes at once, without an object.
    for (const std::optional<std::string>& id : {std::optional<std::string>(), std::optional<std::string>("")}) {
        EndpointOutcome outcome;
        M::manager()->friendRelation(id, outcome.success(), outcome.failure());
        // No wait comes before this check, so it holds only if the failure ran inside the call
        // itself.
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.failureObject, nullptr);
        EXPECT_EQ(outcome.successes, 0);
    }
    // No region or location: nothing is sent and nothing called back.
    EndpointOutcome outcome;
    // The silent calls share one outcome, so a single count of zero covers them all.
    M::manager()->region(nullptr, outcome.success(), outcome.failure());
    M::manager()->location(nullptr, outcome.success(), outcome.failure());
    // No ids: nothing asked, no completion.
    M::manager()->mutiUserInfo(Json::array(), [&](const Json&) { ++outcome.others; });
    runUntilIdle();
    EXPECT_EQ(outcome.calls(), 0);
    // Counts from the start of the test, so the two relation calls above are covered too.
    EXPECT_EQ(server.requestCount(), 0u);
}

// Answers "/user-info/multi" with a profile for each asked id, leaving out
// the ids in `missing`.
FakeApplicationServer::Responder profilesLeavingOut(std::vector<std::string> missing) {
    // `missing` is captured by value because the responder runs long after this function has
    // returned. Profiles come in the order of the query items, with no gap where an id is left
    // out.
    return [missing](const FakeApplicationRequest& request) {
        // Starting from an explicit array makes the answer an empty list, not null, when no id is
        // left to report.
        Json infos = Json::array();
        for (const auto& [name, value] : request.queryItems()) {
            // Skips other query parameters as well as the ids to leave out.
            if (name != "user_id" || std::find(missing.begin(), missing.end(), value) != missing.end()) continue;
            infos.push_back({{"_id", value}, {"nickname", "n" + value}});
        }
        return ok({{"user_infos", infos}});
    };
}

// A long list is split over several requests, yet the caller sees one completion with one entry
// for each id. The 250 ids make two full chunks and a rest of 50.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, ManyProfilesComeInChunksOfAHundredInRequestOrder) {
    // The left-out ids lie in the first chunk and at the very end of the last, so a gap must
    // neither shift the entries after it nor shorten the result.
    server.answer("GET", "/user-info/multi", profilesLeavingOut({"u7", "u249"}));
    Json ids = Json::array();
    for (int i = 0; i < 250; ++i) ids.push_back("u" + std::to_string(i));
    int completions = 0;
    Json result;
    M::manager()->mutiUserInfo(ids, [&](const Json& infos) {
        ++completions;
        result = infos;
    });
    ASSERT_TRUE(runUntil([&] { return completions > 0; }, 10));
    runUntilIdle();
    // One completion for the whole look-up, not one for each chunk.
    EXPECT_EQ(completions, 1);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    const std::size_t chunkSizes[] = {100, 100, 50};
    for (std::size_t r = 0; r < 3; ++r) {
        const auto items = requests[r].queryItems();
        ASSERT_EQ(items.size(), chunkSizes[r]);
        // The chunks start at u0, u100 and u200, so the r-th request begins with id r * 100.
        EXPECT_EQ(items.front().second, "u" + std::to_string(r * 100)) << "chunks in order, one after the other";
    }
    ASSERT_TRUE(result.is_array());
    // The answers held 248 profiles, but the result has a place for each of the 250 ids. Callers
    // can therefore pair ids and profiles by index.
    ASSERT_EQ(result.size(), 250u);
    for (std::size_t i = 0; i < 250; ++i) {
        const std::string id = "u" + std::to_string(i);
        // Null entries need a branch of their own, because value() throws on JSON that is not an
        // object.
        if (id == "u7" || id == "u249") {
            EXPECT_TRUE(result[i].is_null()) << id << " was not in the answer";
        } else {
            EXPECT_EQ(result[i].value("_id", ""), id);
        }
    }
}

// An id that is merely absent leaves a null in its place, but an answer that is refused, empty,
// not a list or holding a null profile turns the whole result into null.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, ABadChunkFailsTheWholeProfileLookUp) {
    const struct {
        const char* name;
        Json envelope;
    } cases[] = {
        {"a null profile", ok({{"user_infos", {{{"_id", "u1"}}, nullptr}}})},
        {"no profiles", ok({{"user_infos", Json::array()}})},
        {"profiles not a list", ok({{"user_infos", {{"_id", "u1"}}}})},
        {"refused", {{"status", "not login"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/user-info/multi", c.envelope);
        int completions = 0;
        // Starts as a text because a default Json is already null; the final check would then hold
        // even if the callback had stored nothing.
        Json result = "unset";
        M::manager()->mutiUserInfo(Json{"u1", "u2"}, [&](const Json& infos) {
            ++completions;
            result = infos;
        });
        ASSERT_TRUE(runUntil([&] { return completions > 0; }, 10));
        runUntilIdle();
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(result.is_null());
    }
}

// Both completions take a bare number, so a missing value needs a marker, and the two calls use
// different ones: NSNotFound for the own flowers and -1 for the received ones. A real 0 is passed
// on as 0.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, FlowerCountsHandOnMarkersForMissingValues) {
    const auto notFound = static_cast<NSInteger>(NSNotFound);
    const struct {
        const char* name;
        // Serves both endpoints; the first reads `flowers_count` and the second `total`. In the
        // refused case both are 3, and neither may come through.
        Json envelope;
        bool dropConnection;
        NSInteger mine, received;
    } cases[] = {
        {"numbers", ok({{"flowers_count", 12}, {"total", 40}}), false, 12, 40},
        {"a boolean counts as a number", ok({{"flowers_count", true}, {"total", 0}}), false, 1, 0},
        {"texts", ok({{"flowers_count", "12"}, {"total", "40"}}), false, notFound, -1},
        {"missing", kEndpointOk, false, notFound, -1},
        {"refused", {{"status", "not login"}, {"flowers_count", 3}, {"total", 3}}, false, notFound, -1},
        {"no network", kEndpointOk, true, notFound, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/flowers/mine", c.envelope);
        server.answer("GET", "/flowers/received/types/flower/total", c.envelope);
        // Set in every round, to None as well, so that the state of one case does not carry over
        // into the next.
        server.setFailure(c.dropConnection ? FakeApplicationServer::Failure::DropConnection
                                           : FakeApplicationServer::Failure::None);
        std::vector<NSInteger> mine, received;
        M::manager()->myFlowerCountWithCompletion([&](NSInteger n) { mine.push_back(n); });
        M::manager()->flowerReceivedCountWithCompletion([&](NSInteger n) { received.push_back(n); });
        // The two calls run side by side and may finish in either order, so the wait is for both.
        ASSERT_TRUE(runUntil([&] { return !mine.empty() && !received.empty(); }, 10));
        runUntilIdle();
        // Comparing whole vectors checks the value and, at once, that the completion ran a single
        // time.
        EXPECT_EQ(mine, std::vector<NSInteger>{c.mine});
        EXPECT_EQ(received, std::vector<NSInteger>{c.received});
    }
}

// The completion tells its cases apart by the mix of message and counts. Success has no message; a
// refusal keeps the server's flower count with 0 rewarded; an incomplete success or a failed
// request gives -1 for both.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, LoginRewardReadsCountsFromEveryAnswerTheServerGave) {
    struct Reward {
        // None means success. In the expectations "" stands for "some message, whatever its text".
        std::optional<std::string> message;
        NSInteger flowers, rewarded;
    };
    const struct {
        const char* name;
        Json envelope;
        // The server error case sets both counts in its envelope and still expects -1, so counts
        // are not taken from a failed request.
        FakeApplicationServer::Failure failure;
        Reward expected;
    } cases[] = {
        {"rewarded",
         ok({{"flowers_count", 5}, {"rewarded_flowers_count", 1}}),
         FakeApplicationServer::Failure::None,
         {std::nullopt, 5, 1}},
        {"success without counts", ok({{"flowers_count", 5}}), FakeApplicationServer::Failure::None, {"", -1, -1}},
        {"already rewarded today",
         {{"status", "rewarded"}, {"message", "今天已领取"}, {"flowers_count", 5}},
         FakeApplicationServer::Failure::None,
         {"今天已领取", 5, 0}},
        {"refusal without a message or counts",
         {{"status", "rewarded"}},
         FakeApplicationServer::Failure::None,
         {"", static_cast<NSInteger>(NSNotFound), 0}},
        {"server error",
         ok({{"flowers_count", 5}, {"rewarded_flowers_count", 1}}),
         FakeApplicationServer::Failure::NonSuccessJSON,
         {"", -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("POST", "/flowers/mine/login-reward", c.envelope);
        server.setFailure(c.failure);
        std::vector<Reward> rewards;
        M::manager()->flowerLoginRewardWithCompletion(
            [&](const std::optional<std::string>& message, NSInteger flowers, NSInteger rewarded) {
                rewards.push_back({message, flowers, rewarded});
            });
        ASSERT_TRUE(runUntil([&] { return !rewards.empty(); }, 10));
        runUntilIdle();
        ASSERT_EQ(rewards.size(), 1u);
        // Presence is compared in each case, the text only where the expectation names one.
        EXPECT_EQ(rewards[0].message.has_value(), c.expected.message.has_value());
        if (c.expected.message && !c.expected.message->empty()) {
            EXPECT_EQ(rewards[0].message, c.expected.message);
        }
        EXPECT_EQ(rewards[0].flowers, c.expected.flowers);
        EXPECT_EQ(rewards[0].rewarded, c.expected.rewarded);
    }

    // Without a network the message says so.
    server.setFailure(FakeApplicationServer::Failure::DropConnection);
    std::vector<Reward> rewards;
    M::manager()->flowerLoginRewardWithCompletion(
        [&](const std::optional<std::string>& message, NSInteger flowers, NSInteger rewarded) {
            rewards.push_back({message, flowers, rewarded});
        });
    ASSERT_TRUE(runUntil([&] { return !rewards.empty(); }, 10));
    ASSERT_EQ(rewards.size(), 1u);
    // The wording is left open here; what matters is that the caller does not mistake a lost
    // connection for a reward.
    EXPECT_TRUE(rewards[0].message.has_value());
    EXPECT_EQ(rewards[0].flowers, -1);
    EXPECT_EQ(rewards[0].rewarded, -1);
}

// The optional is an error, not a result: empty means sent. A refusal without a message must
// arrive as "", since an empty optional would look like success.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, SendingAFlowerHandsOnNoMessageOnlyOnSuccess) {
    const struct {
        const char* name;
        Json envelope;
        std::optional<std::string> expected;
    } cases[] = {
        {"sent", kEndpointOk, std::nullopt},
        {"refused", {{"status", "no flowers"}, {"message", "花不够"}}, "花不够"},
        {"refused without a message", {{"status", "no flowers"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("PUT", "/flowers/types/flower/users/u1", c.envelope);
        std::vector<std::optional<std::string>> results;
        M::manager()->sendFlowerToUser("u1",
                                       [&](const std::optional<std::string>& error) { results.push_back(error); });
        ASSERT_TRUE(runUntil([&] { return !results.empty(); }, 10));
        runUntilIdle();
        // An empty optional and one holding "" are unequal, so the last case really tells the two
        // apart.
        EXPECT_EQ(results, std::vector<std::optional<std::string>>{c.expected});
    }
}

// The caller gets a usable password or nothing; it cannot learn why. A password in a refused
// answer is ignored.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, ChatPasswordIsHandedOnOnlyWhenItIsANonEmptyText) {
    const struct {
        const char* name;
        Json envelope;
        std::optional<std::string> expected;
    } cases[] = {
        {"password", ok({{"password", "pw"}}), "pw"},
        {"empty password", ok({{"password", ""}}), std::nullopt},
        {"no password", kEndpointOk, std::nullopt},
        {"refused", {{"status", "not login"}, {"password", "pw"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/chat/login", c.envelope);
        std::vector<std::optional<std::string>> results;
        M::manager()->chatLogin([&](const std::optional<std::string>& password) { results.push_back(password); });
        ASSERT_TRUE(runUntil([&] { return !results.empty(); }, 10));
        runUntilIdle();
        // One entry is expected even without a password: the completion still runs, with an empty
        // optional.
        EXPECT_EQ(results, std::vector<std::optional<std::string>>{c.expected});
    }
}

}  // namespace

namespace {

// Each call is made twice. For lists kept in the permanent cache the second call succeeds twice,
// first with the stored answer and then with the server's, so their success callbacks must cope
// with running more than once.
TEST_F(ZUNHTTPInterfaceEndpointOutcomesTest, ListsShownOnEntryAnswerFirstFromThePermanentCache) {
    using Call = std::function<void(M&, SuccessCallback, FailureCallback)>;
    const struct {
        const char* name;
        Call call;
        const char* path;
        // Whether the second call should answer from the cache first. The discovery cases share a
        // path and differ here: the first page is kept, a later page is not.
        bool permanent;
    } cases[] = {
        {"zone list", [](M& m, auto s, auto f) { m.specialAreaGetZoneListWithGameCodes({"g3"}, false, s, f); },
         "/zones/", true},
        {"zone list ignoring local data",
         [](M& m, auto s, auto f) { m.specialAreaGetZoneListWithGameCodes({"g10"}, true, s, f); }, "/zones/", false},
        {"discovery, first page", [](M& m, auto s, auto f) { m.discoveryWithRange(NSMakeRange(0, 20), s, f); },
         "/shortcut/discovery/index", true},
        {"discovery, later page", [](M& m, auto s, auto f) { m.discoveryWithRange(NSMakeRange(20, 20), s, f); },
         "/shortcut/discovery/index", false},
        {"forum list", [](M& m, auto s, auto f) { m.gameForumListWithLastGameId("g3", 0, 20, s, f); }, "/forums/",
         true},
        {"thread", [](M& m, auto s, auto f) { m.gameForumPostDetailWithPostId("t1", s, f); }, "/forums/threads/t1",
         true},
        {"homepage", [](M& m, auto s, auto f) { m.otherHomepage("u1", s, f); }, "/shortcut/user-homepages/u1", true},
        {"friends, asked for", [](M& m, auto s, auto f) { m.friendsUsingPermanentCache(true, s, f); }, "/friends/",
         true},
        {"videos", [](M& m, auto s, auto f) { m.videoListWithGameCode("g3", s, f); }, "/shortcut/videos/games/g3/",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", c.path, ok({{"items", {1, 2}}}));
        for (int round = 0; round < 2; ++round) {
            // One entry for each success callback in the order of arrival, so both the number and
            // the sequence of answers can be compared.
            std::vector<bool> fromCache;
            int failures = 0;
            const std::size_t before = server.requestCount();
            c.call(
                *M::manager(),
                [&](const SuccessObject& object) { fromCache.push_back(object->fromPermanentURLCache()); },
                [&](const FailureObject&) { ++failures; });
            ASSERT_TRUE(runUntil(
                [&] {
                    // Waiting for the first success would stop at the cached answer. The condition
                    // wants a new request and a last success that did not come from the cache; a
                    // failure alone cannot meet it, so the wait then runs out.
                    return server.requestCount() > before && fromCache.size() + failures >= 1u &&
                           (!fromCache.empty() && !fromCache.back());
                },
                10));
            runUntilIdle();
            EXPECT_EQ(failures, 0);
            // The first call fills the cache; the second answers from it first.
            const std::vector<bool> expected =
                round == 1 && c.permanent ? std::vector<bool>{true, false} : std::vector<bool>{false};
            // A permanent list gives {false} in round 0 and {true, false} in round 1. The others
            // give {false} in both.
            EXPECT_EQ(fromCache, expected) << "round " << round;
        }
    }
}

}  // namespace
