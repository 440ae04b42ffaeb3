// Every typed endpoint of the interface manager against the fake application
// server: the verb, path, query and body that arrive (signed, checked by the
// server), the paging-marker rules, and the endpoints that turn an answer
// into an outcome of their own.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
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
// The test's callbacks, handed to several calls: copies become the calls' OnceBlocks.
using S = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&)>;
using F = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;

// The paging marker in the unsigned type of the NSRange fields. What it does to a query differs
// between endpoints: it may become 0, drop one parameter, drop both, or be sent as a number.
constexpr NSUInteger kNotFound = NSNotFound;
// The same marker for methods that take start and span as signed integers instead of a range.
const auto kNotFoundInteger = static_cast<NSInteger>(NSNotFound);

// One typed call and the request the server must receive for it.
struct EndpointCase {
    // Shown through SCOPED_TRACE when a check fails, so it should tell the case apart from its
    // neighbours in the table.
    const char* name;
    // Makes the call; success or failure is called back when it is over (the
    // methods with completions of their own call success(nullptr) from them).
    std::function<void(M&, S, F)> call;
    const char* method;
    std::string path;                  // raw, as sent
    // Compared as text, so order and escaping count: "span=10&start=0" does not match
    // "start=0&span=10". An endpoint that writes its parameters in another order needs that order
    // here.
    std::optional<std::string> query;  // raw, without "?"; none: no "?"
    // A JSON null means that nothing is sent, whereas Json::object() stands for a body that is
    // there but has no fields. The comparison is between parsed values, so the order of the keys
    // does not matter, unlike in the query.
    Json body = nullptr;               // the JSON body; null: no body at all
    // With false the wait ends when the request has arrived, because no callback would ever end
    // it.
    bool callsBack = true;             // false: the method takes no callbacks
};

// The completion of a plain-value method as the test's "it is over" signal.
template <typename... Args>
std::function<void(Args...)> over(S s) {
    // `Args` cannot be deduced from `s`, so each use names the argument types of the completion,
    // as in over<NSInteger>(s). The values are dropped and success gets a null object, so
    // callbacks passed through here must not read it. The copy of `s` keeps it alive as long as
    // the completion.
    return [s](Args...) { s(nullptr); };
}

// Holds the table runner shared by the tests below. They look at what is sent, not at how the call
// ends, so they set no answers of their own and accept success and failure alike.
class ZUNHTTPInterfaceEndpointsTest : public ApplicationServerTest {
protected:
    // Runs the cases one after the other and checks what arrived for each.
    void check(const std::vector<EndpointCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Taken before the call, because the server's list of requests keeps growing from case
            // to case.
            const std::size_t before = server.requestCount();
            // Shared with the callbacks, which hold copies of the pointer. A callback that comes
            // late, after the round or the whole function has ended, still writes to a living
            // counter, and to that of its own case.
            auto calledBack = std::make_shared<std::atomic<int>>(0);
            // Success and failure raise the same counter: it says that the call is over and
            // nothing about its result. The generic parameter accepts the null object that over()
            // passes.
            S success = [calledBack](const auto&) { ++*calledBack; };
            F failure = [calledBack](const auto&) { ++*calledBack; };
            // Runs on the shared manager, so state that it keeps between calls carries over from
            // one case to the next.
            c.call(*M::manager(), success, failure);
            // Waits for the request and, where the method takes callbacks, for one of them as
            // well, so that a case is over before the next one starts. The ASSERT macros leave
            // check() at the first such failure, and the remaining cases of that table are not
            // run.
            ASSERT_TRUE(
                runUntil([&] { return server.requestCount() > before && (!c.callsBack || *calledBack > 0); }, 10));
            const auto requests = server.requests();
            // Must hold before the last request is looked at: only when exactly one was added is
            // it surely the one made by this call.
            ASSERT_EQ(requests.size(), before + 1) << "one request per call";
            const auto& request = requests.back();
            // The server's own verdict on the request. The reason it gives is printed when it has
            // turned the request down.
            EXPECT_TRUE(request.accepted()) << request.rejection;
            EXPECT_EQ(request.method, c.method);
            EXPECT_EQ(request.path, c.path);
            // Both sides are optionals, so a bare "?" with nothing behind it would not pass for a
            // missing query.
            EXPECT_EQ(request.query, c.query);
            // The raw text is checked here, which also rules out an empty object or the text
            // "null" being sent in place of no body.
            if (c.body.is_null()) {
                EXPECT_EQ(request.bodyText, "") << "no body";
            } else {
                // Prints the raw text on a mismatch, since the parsed value would not show how the
                // body was written.
                EXPECT_EQ(request.body, c.body) << request.bodyText;
            }
        }
    }

    // A call that must send nothing: how many requests arrived meanwhile.
    std::size_t requestsDuring(const std::function<void()>& call) {
        const std::size_t before = server.requestCount();
        call();
        runUntilIdle();
        return server.requestCount() - before;
    }
};

// Covers how values get into the path and the query. An id is escaped as one path segment, so "a/b
// c" becomes a%2Fb%20c and cannot add a level to the path. An empty version or an empty list of
// codes leaves no "?" behind.
TEST_F(ZUNHTTPInterfaceEndpointsTest, GamesZonesStaticResourcesAndTokens) {
    // Made before the table because the package case captures it by value. The download writes a
    // real file, and the sandbox directory keeps it away from other data.
    const std::string packagePath = (sandboxRoot() / "package.zip").string();
    // Role articles take no paging from the caller and send span=30&start=0 themselves; without a
    // role the path goes straight to the articles of the zone. Token cases differ in the last path
    // part, which is the type: the image method has it built in, the general one is told.
    check({
        {"games", [](M& m, S s, F f) { m.gamesWithSuccess(s, f); }, "GET", "/games/", std::nullopt},
        {"game", [](M& m, S s, F f) { m.game("12", s, f); }, "GET", "/shortcut/games/12", std::nullopt},
        {"game id escaped", [](M& m, S s, F f) { m.game("a/b c", s, f); }, "GET", "/shortcut/games/a%2Fb%20c",
         std::nullopt},
        {"my games", [](M& m, S s, F f) { m.myGamesWithSuccess(s, f); }, "GET", "/games/mine", std::nullopt},
        {"roles", [](M& m, S s, F f) { m.gameRolesWithGameCode("g3", s, f); }, "GET", "/games/g3/roles/", std::nullopt},
        {"recent", [](M& m, S s, F f) { m.recentPlayingGamesWithSuccess(s, f); }, "GET", "/zones/games/played/recent/",
         std::nullopt},
        {"add zone", [](M& m, S s, F f) { m.addSpecialAreaWithGame("g3", s, f); }, "PUT", "/zones/g3", std::nullopt},
        {"add zones",
         [](M& m, S s, F f) {
             // The whole list goes into one body under `game_code`. For a single zone there is a
             // method of its own, which puts the code in the path and sends no body.
             m.addSpecialAreaWithGameArray(Json{"g3", "g10"}, s, f);
         },
         "POST",
         "/zones/",
         std::nullopt,
         {{"game_code", {"g3", "g10"}}}},
        {"delete zone", [](M& m, S s, F f) { m.deleteSpecialAreaWithGame("g3", s, f); }, "DELETE", "/zones/g3",
         std::nullopt},
        {"zone list",
         [](M& m, S s, F f) {
             // Several codes repeat the parameter name instead of being joined: two codes give
             // game_code=g3&game_code=g10. Each code is escaped separately, so a "&" inside one
             // stays part of its value.
             m.specialAreaGetZoneListWithGameCodes({"g3", "g10"}, false, s, f);
         },
         "GET", "/zones/", "game_code=g3&game_code=g10"},
        {"zone list, no codes", [](M& m, S s, F f) { m.specialAreaGetZoneListWithGameCodes({}, true, s, f); }, "GET",
         "/zones/", std::nullopt},
        {"zone list, a code cannot add parameters",
         [](M& m, S s, F f) { m.specialAreaGetZoneListWithGameCodes({"a&b=c"}, false, s, f); }, "GET", "/zones/",
         "game_code=a%26b%3Dc"},
        {"new zone", [](M& m, S s, F f) { m.newZoneWithGameId("g3", "v7", s, f); }, "GET", "/zones/v2/g3",
         "activity_last_version=v7"},
        {"new zone, empty version", [](M& m, S s, F f) { m.newZoneWithGameId("g3", "", s, f); }, "GET", "/zones/v2/g3",
         std::nullopt},
        {"role articles", [](M& m, S s, F f) { m.specialAreaQueryRoleArticlesWithGameCode("g3", "角色 1", s, f); },
         "GET", "/zones/g3/roles/%E8%A7%92%E8%89%B2%201/articles/", "span=30&start=0"},
        {"zone articles", [](M& m, S s, F f) { m.specialAreaQueryRoleArticlesWithGameCode("g3", std::nullopt, s, f); },
         "GET", "/zones/g3/articles/", "span=30&start=0"},
        {"tab articles", [](M& m, S s, F f) { m.articleWithGameCode("g3", "news", 0, 20, s, f); }, "GET",
         "/zones/g3/articles/news/", "span=20&start=0"},
        {"audio token", [](M& m, S s, F f) { m.getFilePickerTokenForType("audio", over<const std::string&>(s), f); },
         "GET", "/filepicker/gen-token/type/audio", std::nullopt},
        {"image token", [](M& m, S s, F f) { m.getFilePickerImageTokenWithSuccess(over<const std::string&>(s), f); },
         "GET", "/filepicker/gen-token/type/image", std::nullopt},
        {"files info", [](M& m, S s, F f) { m.staticFilesInfoWithCurrentVersion("1.0.2", s, over<>(s), f); }, "GET",
         "/static-resources/", "cur_version=1.0.2"},
        {"package",
         [packagePath](M& m, S s, F f) {
             // Decoded, the expected query is 3,["config\/a.json"]: version, comma and JSON list.
             // The backslash comes from the JSON writer and turns into %5C, while the slash after
             // it stays as it is in the query.
             m.staticFilesPackageWithVersion("3", {"config/a.json"}, packagePath, over<>(s), f);
         },
         "GET", "/static-resources/package", "files=3%2C%5B%22config%5C/a.json%22%5D"},
    });
}

// The paging marker is treated in two ways here. Discovery turns it into 0, so a marker location
// asks for the first page and a marker length sends span=0. Activities drop the whole query as
// soon as either part is the marker, even if the other one is valid.
TEST_F(ZUNHTTPInterfaceEndpointsTest, DiscoveryArticlesVideosAndActivities) {
    // Discovery and the gallery write start before span, the other paged calls here the names in
    // alphabetical order. A missing or empty game code moves the short video list to
    // ".../games/discovery/", while the longer list loses its "games" part and becomes "/videos/".
    // Reporting an article as visited takes no callbacks, hence the false at the end of that case.
    check({
        {"discovery, first page from a marker",
         [](M& m, S s, F f) { m.discoveryWithRange(NSMakeRange(kNotFound, 20), s, f); }, "GET",
         "/shortcut/discovery/index", "start=0&span=20"},
        {"discovery, later page", [](M& m, S s, F f) { m.discoveryWithRange(NSMakeRange(20, 20), s, f); }, "GET",
         "/shortcut/discovery/index", "start=20&span=20"},
        {"discovery, marker length", [](M& m, S s, F f) { m.discoveryWithRange(NSMakeRange(40, kNotFound), s, f); },
         "GET", "/shortcut/discovery/index", "start=40&span=0"},
        {"articles by query",
         [](M& m, S s, F f) {
             // The ready-made query text comes first and is followed by the paging, joined with
             // "&": "tag=a" and the two numbers give tag=a&span=10&start=0.
             m.specialAreaQueryArticlesWithQueryString("tag=a", {{"start", 0}, {"span", 10}}, s, f);
         },
         "GET", "/articles/", "tag=a&span=10&start=0"},
        {"articles, empty query",
         [](M& m, S s, F f) {
             // An empty query text must not leave a leading "&" in front of the paging.
             m.specialAreaQueryArticlesWithQueryString("", {{"start", 0}, {"span", 10}}, s, f);
         },
         "GET", "/articles/", "span=10&start=0"},
        {"gallery", [](M& m, S s, F f) { m.galleryWithGameCode("g3", 0, 10, s, f); }, "GET",
         "/articles/games/g3/albums/", "start=0&span=10"},
        {"article", [](M& m, S s, F f) { m.getArticleWithId("a1", s, f); }, "GET", "/articles/a1", std::nullopt},
        {"article visited", [](M& m, S, F) { m.articleVisited("a1"); }, "POST", "/articles/a1/view", std::nullopt,
         nullptr, false},
        {"pk info", [](M& m, S s, F f) { m.pkInfoOfArticle("a1", s, f); }, "GET", "/articles/a1/pk-info", std::nullopt},
        {"videos", [](M& m, S s, F f) { m.videoListWithGameCode("g3", s, f); }, "GET", "/shortcut/videos/games/g3/",
         std::nullopt},
        {"videos, empty code", [](M& m, S s, F f) { m.videoListWithGameCode("", s, f); }, "GET",
         "/shortcut/videos/games/discovery/", std::nullopt},
        {"videos, no code", [](M& m, S s, F f) { m.videoListWithGameCode(std::nullopt, s, f); }, "GET",
         "/shortcut/videos/games/discovery/", std::nullopt},
        {"more videos", [](M& m, S s, F f) { m.moreVideoListWithGameCode("g3", "hot", 0, 10, s, f); }, "GET",
         "/videos/games/g3/", "sort=hot&span=10&start=0"},
        {"more videos, no code", [](M& m, S s, F f) { m.moreVideoListWithGameCode(std::nullopt, "new", 10, 10, s, f); },
         "GET", "/videos/", "sort=new&span=10&start=10"},
        {"video", [](M& m, S s, F f) { m.videoDetailWithVideoId("v1", s, f); }, "GET", "/shortcut/videos/v1",
         std::nullopt},
        {"activities", [](M& m, S s, F f) { m.activitiesWithRange(NSMakeRange(0, 10), s, f); }, "GET", "/activities/",
         "span=10&start=0"},
        {"activities, marker length", [](M& m, S s, F f) { m.activitiesWithRange(NSMakeRange(0, kNotFound), s, f); },
         "GET", "/activities/", std::nullopt},
        {"activities, marker location", [](M& m, S s, F f) { m.activitiesWithRange(NSMakeRange(kNotFound, 10), s, f); },
         "GET", "/activities/", std::nullopt},
        {"activity viewed",
         [](M& m, S s, F f) { m.activity("act1", "discovery", s, f); },
         "POST",
         "/activities/act1/view",
         std::nullopt,
         {{"from", "discovery"}}},
    });
}

// Comments have yet another paging rule. A marker location leaves out start and span together, but
// a marker length is not recognised and goes out as a number. Empty filters count as absent and
// add nothing to the query.
TEST_F(ZUNHTTPInterfaceEndpointsTest, CommentsLikesBookmarksReportsAndTags) {
    // Object type and id form the path in the order type, id, although several methods take the id
    // first. Accepting a comment takes the comment id first and the object id last, and tagging
    // puts the tag in front of both. Swapped arguments would still compile, since they are all
    // texts, and these paths are what would show it.
    check({
        {"comments, every filter",
         [](M& m, S s, F f) {
             // The two user filters are opposites: u1 is the author whose direct comments are
             // wanted, u2 the one whose direct comments are left out. The parameters arrive in
             // alphabetical order, so the second user ends up last.
             m.commentsWithId("o1", "forum-thread", NSMakeRange(0, 20), "u1", "u2", "new", "t", s, f);
         },
         "GET", "/comments/forum-thread/o1",
         "direct_comment_of_user=u1&sort=new&span=20&start=0&tag=t&without_direct_comment_of_user=u2"},
        {"comments, marker location and empty filters",
         [](M& m, S s, F f) { m.commentsWithId("o1", "article", NSMakeRange(kNotFound, 20), "", "", "", "", s, f); },
         "GET", "/comments/article/o1", std::nullopt},
        {"comments, marker length is sent as it is",
         [](M& m, S s, F f) {
             // On a 64-bit platform NSNotFound is the largest signed integer, 9223372036854775807,
             // and that number is what the server receives as the span.
             m.commentsWithId("o1", "article", NSMakeRange(0, kNotFound), std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, s, f);
         },
         "GET", "/comments/article/o1", "span=9223372036854775807&start=0"},
        {"hot comments",
         [](M& m, S s, F f) {
             // Uses the path of the ordinary comments; what makes them hot is the fixed sort=hot,
             // which the caller does not pass. The three optional filters are absent here and
             // leave no trace in the query.
             m.hotCommentsWithId("o1", "article", NSMakeRange(0, 20), std::nullopt, std::nullopt, std::nullopt, s, f);
         },
         "GET", "/comments/article/o1", "sort=hot&span=20&start=0"},
        {"top-level comment",
         [](M& m, S s, F f) { m.addCommentWithId("o1", "forum-thread", "hi", std::nullopt, std::nullopt, {}, s, f); },
         "POST",
         "/comments/forum-thread/o1",
         std::nullopt,
         {{"content", "hi"}, {"parent_id", ""}}},
        {"reply with tag and images",
         [](M& m, S s, F f) { m.addCommentWithId("o1", "article", "好", "t", "c9", {"http://f/1.jpg"}, s, f); },
         "POST",
         "/comments/article/o1",
         std::nullopt,
         {{"content", "好"}, {"parent_id", "c9"}, {"tag", "t"}, {"images", {"http://f/1.jpg"}}}},
        {"delete comment", [](M& m, S s, F f) { m.deleteCommentWithObjectId("o1", "article", "c1", s, f); }, "DELETE",
         "/comments/article/o1/items/c1", std::nullopt},
        {"accept comment", [](M& m, S s, F f) { m.acceptComment("c1", "forum-thread", "o1", s, f); }, "PUT",
         "/comments/forum-thread/o1/accept/c1", std::nullopt},
        {"like state", [](M& m, S s, F f) { m.queryLikeWithIdentify("o1", s, f); }, "GET", "/likes/o1", std::nullopt},
        {"like state of a type", [](M& m, S s, F f) { m.queryLikeWithIdentify("o1", "article", s, f); }, "GET",
         "/likes/article/o1", std::nullopt},
        {"like", [](M& m, S s, F f) { m.addLikesWithType("article", "o1", s, f); }, "PUT", "/likes/article/o1",
         std::nullopt},
        {"unlike", [](M& m, S s, F f) { m.deleteLikesWithType("article", "o1", s, f); }, "DELETE", "/likes/article/o1",
         std::nullopt},
        {"bookmark state", [](M& m, S s, F f) { m.queryBookmarkWithIdentify("o1", s, f); }, "GET", "/bookmarks/o1",
         std::nullopt},
        {"bookmark", [](M& m, S s, F f) { m.addBookmarkWithType("article", "o1", s, f); }, "PUT",
         "/bookmarks/article/o1", std::nullopt},
        {"remove bookmark", [](M& m, S s, F f) { m.deleteBookmarkWithType("article", "o1", s, f); }, "DELETE",
         "/bookmarks/article/o1", std::nullopt},
        {"my bookmarks", [](M& m, S s, F f) { m.mySpaceQueryMyBookmarksWithStart(0, 20, s, f); }, "GET", "/bookmarks/",
         "start=0&span=20"},
        {"report",
         [](M& m, S s, F f) { m.complainWithID("o1", "article", "spam", s, f); },
         "POST",
         "/reports/article/o1",
         std::nullopt,
         {{"reason", "spam"}}},
        {"tag", [](M& m, S s, F f) { m.tag("top", "forum-thread", "o1", s, f); }, "PUT", "/tagging/top/forum-thread/o1",
         std::nullopt},
    });
}

// The two thread lists drop only the part that is the marker: a marker location keeps the span,
// and a marker length keeps the start. Threads of a game also send `tag` in each case, empty when
// none is given, so "start=0&tag=" is expected and not "start=0".
TEST_F(ZUNHTTPInterfaceEndpointsTest, ForumsAndExpertHelp) {
    // A list holding one object, with an entry for the one image of the new thread. The voice case
    // in the next test passes a plain object under the same key.
    const Json fpAuth = Json::array({{{"body", "b"}, {"sign", "s"}}});
    // An empty game id is left out wherever it would go: the forum list loses its game_id
    // parameter and the expert areas lose the "games/..." part of the path. Asking a question
    // without text or images still sends a body, an object with no fields, so that case expects
    // Json::object() and not null.
    check({
        {"forum list", [](M& m, S s, F f) { m.gameForumListWithLastGameId("g3", 0, 20, s, f); }, "GET", "/forums/",
         "game_id=g3&span=20&start=0"},
        {"forum list, no last game", [](M& m, S s, F f) { m.gameForumListWithLastGameId("", 0, 20, s, f); }, "GET",
         "/forums/", "span=20&start=0"},
        {"threads, marker length",
         [](M& m, S s, F f) { m.gameForumWithGameId("g3", NSMakeRange(0, kNotFound), std::nullopt, s, f); }, "GET",
         "/forums/games/g3/threads/", "start=0&tag="},
        {"threads, marker location",
         [](M& m, S s, F f) { m.gameForumWithGameId("g3", NSMakeRange(kNotFound, 10), "hot", s, f); }, "GET",
         "/forums/games/g3/threads/", "span=10&tag=hot"},
        {"new thread",
         [fpAuth](M& m, S s, F f) {
             // With everything given, each argument appears in the body under its own key, and
             // both the image list and the authorisation list keep their form as JSON arrays.
             m.gameForumPostWithGameId("g3", "T", "C", Json{"http://f/1.jpg"}, fpAuth, 5, s, f);
         },
         "POST",
         "/forums/games/g3/threads/",
         std::nullopt,
         {{"title", "T"},
          {"content", "C"},
          {"images", {"http://f/1.jpg"}},
          {"fp_auth", fpAuth},
          {"reward_flower_count", 5}}},
        {"new thread without text or images",
         [](M& m, S s, F f) {
             // A missing title, an empty text and empty lists are left out of the body rather than
             // sent as "" or []. The reward is different: 0 is a real value and is sent, so this
             // body is never empty.
             m.gameForumPostWithGameId("g3", std::nullopt, "", Json::array(), Json::array(), 0, s, f);
         },
         "POST",
         "/forums/games/g3/threads/",
         std::nullopt,
         {{"reward_flower_count", 0}}},
        {"my threads", [](M& m, S s, F f) { m.gameForumMyPostWithRange(NSMakeRange(0, 10), s, f); }, "GET",
         "/forums/mine/threads/", "span=10&start=0"},
        {"my threads, marker location",
         [](M& m, S s, F f) { m.gameForumMyPostWithRange(NSMakeRange(kNotFound, 10), s, f); }, "GET",
         "/forums/mine/threads/", "span=10"},
        {"delete thread", [](M& m, S s, F f) { m.gameForumDeletePostWithId("t1", s, f); }, "DELETE",
         "/forums/mine/threads/t1", std::nullopt},
        {"thread", [](M& m, S s, F f) { m.gameForumPostDetailWithPostId("t1", s, f); }, "GET", "/forums/threads/t1",
         std::nullopt},
        {"expert areas", [](M& m, S s, F f) { m.expertHelpEntryListWithGameId("g3", 0, 10, s, f); }, "GET",
         "/expert-help/games/g3/", "span=10&start=0"},
        {"expert areas, no game, marker span",
         [kNotFoundInteger = kNotFoundInteger](M& m, S s, F f) {
             // The marker as span drops the whole query, including the start of 0 that was given.
             // Both effects are tested at once: no game in the path and no "?" after it.
             m.expertHelpEntryListWithGameId("", 0, kNotFoundInteger, s, f);
         },
         "GET", "/expert-help/", std::nullopt},
        {"expert area", [](M& m, S s, F f) { m.getExpertHelpWithHelpId("h1", s, f); }, "GET", "/expert-help/h1",
         std::nullopt},
        {"who joined", [](M& m, S s, F f) { m.getJoinWithHelpId("h1", s, f); }, "GET", "/expert-help/h1/users/abstract",
         std::nullopt},
        {"questions", [](M& m, S s, F f) { m.getQuestionsWithHelpId("h1", 0, 10, s, f); }, "GET",
         "/expert-help/h1/questions/", "span=10&start=0"},
        {"question", [](M& m, S s, F f) { m.expertHelpQuestionWithHelpId("h1", "q1", s, f); }, "GET",
         "/expert-help/h1/questions/q1", std::nullopt},
        {"ask",
         [](M& m, S s, F f) { m.addExpertHelpQuestionWithHelpId("h1", "why?", {"http://f/1.jpg"}, s, f); },
         "POST",
         "/expert-help/h1/questions/",
         std::nullopt,
         {{"content", "why?"}, {"images", {"http://f/1.jpg"}}}},
        {"ask nothing", [](M& m, S s, F f) { m.addExpertHelpQuestionWithHelpId("h1", std::nullopt, {}, s, f); }, "POST",
         "/expert-help/h1/questions/", std::nullopt, Json::object()},
        {"delete question", [](M& m, S s, F f) { m.deleteExpertHelpQuestionWithHelpId("h1", "q1", s, f); }, "DELETE",
         "/expert-help/h1/questions/q1", std::nullopt},
    });
}

// Most of these calls put one value into the body under the name of the setting. Exceptions to
// watch for are the favoured gender, which has its own path but sends the key `gender`, and the
// privacy option, which sends the texts "true" and "false" instead of JSON booleans.
TEST_F(ZUNHTTPInterfaceEndpointsTest, UserInfoAlbumVoiceAndHomepages) {
    // Used both as the argument and as the expected body, so the object has to arrive complete and
    // with its Chinese text intact.
    const Json region = {{"country", "中国"}, {"city", "上海"}};
    // Both coordinates have an exact binary form, as has the voice duration of 12.5 further down.
    // Comparing them after a trip through JSON text therefore needs no tolerance.
    const Json location = {{"city", "上海"}, {"longitude", 121.5}, {"latitude", 31.25}};
    // Captured by value in the voice case, where it must appear unchanged under `fp_auth`, next to
    // the URL and the duration.
    const Json fpAuth = {{"body", "b"}, {"sign", "s"}};
    // A marker location for the voice listeners drops both paging parameters, as with activities.
    // The timeline pages by the last id seen instead of a start, and its first page sends the span
    // alone. Reporting a played voice has no callbacks, so its case ends with false.
    check({
        {"profile", [](M& m, S s, F f) { m.mySpaceGetUserInfoWithSuccess(s, f); }, "GET", "/shortcut/user-info/",
         std::nullopt},
        {"nickname",
         [](M& m, S s, F f) { m.mySpaceChangeNickname("小明", s, f); },
         "PUT",
         "/user-info/nickname",
         std::nullopt,
         {{"nickname", "小明"}}},
        {"avatar",
         [](M& m, S s, F f) { m.mySpaceChangeAvatarUrl("http://f/a.jpg", s, f); },
         "PUT",
         "/user-info/avatar",
         std::nullopt,
         {{"avatar", "http://f/a.jpg"}}},
        {"background",
         [](M& m, S s, F f) { m.mySpaceChangeBackground("http://f/b.jpg", s, f); },
         "PUT",
         "/user-info/background",
         std::nullopt,
         {{"background", "http://f/b.jpg"}}},
        {"gender",
         [](M& m, S s, F f) { m.gender("female", s, f); },
         "PUT",
         "/user-info/gender",
         std::nullopt,
         {{"gender", "female"}}},
        {"favoured gender",
         [](M& m, S s, F f) { m.favoredGender("any", s, f); },
         "PUT",
         "/user-info/favored-gender",
         std::nullopt,
         {{"gender", "any"}}},
        {"manifesto",
         [](M& m, S s, F f) { m.manifesto("gg", s, f); },
         "PUT",
         "/user-info/manifesto",
         std::nullopt,
         {{"manifesto", "gg"}}},
        {"liked games",
         [](M& m, S s, F f) {
             // The games are sent as one list, so the body holds the full set of liked games and
             // not a single addition.
             m.likedGames({"g3", "g10"}, s, f);
         },
         "PUT",
         "/user-info/liked-games",
         std::nullopt,
         {{"liked_games", {"g3", "g10"}}}},
        {"region", [region](M& m, S s, F f) { m.region(region, s, f); }, "PUT", "/user-info/region", std::nullopt,
         region},
        {"location", [location](M& m, S s, F f) { m.location(location, s, f); }, "PUT", "/user-info/location",
         std::nullopt, location},
        {"privacy on",
         [](M& m, S s, F f) { m.privacyOptionForAccessRole(true, s, f); },
         "PUT",
         "/user-info/privacy",
         std::nullopt,
         {{"allow_access_roles", "true"}}},
        {"privacy off",
         [](M& m, S s, F f) { m.privacyOptionForAccessRole(false, s, f); },
         "PUT",
         "/user-info/privacy",
         std::nullopt,
         {{"allow_access_roles", "false"}}},
        {"verification", [](M& m, S s, F f) { m.authenticationWithSuccess(s, f); }, "PUT", "/user-info/cert",
         std::nullopt},
        {"album photo",
         [](M& m, S s, F f) { m.uploadAlbumWithURL("http://f/p.jpg", s, f); },
         "POST",
         "/user-info/images/",
         std::nullopt,
         {{"url", "http://f/p.jpg"}}},
        {"delete album photo", [](M& m, S s, F f) { m.deleteAlbumWithImageId("i1", s, f); }, "DELETE",
         "/user-info/images/i1", std::nullopt},
        {"voice",
         [fpAuth](M& m, S s, F f) { m.setUserAudio("http://f/v.amr", 12.5, fpAuth, s, f); },
         "PUT",
         "/user-info/audio",
         std::nullopt,
         {{"url", "http://f/v.amr"}, {"fp_auth", fpAuth}, {"duration", 12.5}}},
        {"voice listeners", [](M& m, S s, F f) { m.usersHavePlayedVoiceOfRange(NSMakeRange(0, 20), s, f); }, "GET",
         "/user-info/audio/play-records/", "span=20&start=0"},
        {"voice listeners, marker location",
         [](M& m, S s, F f) { m.usersHavePlayedVoiceOfRange(NSMakeRange(kNotFound, 20), s, f); }, "GET",
         "/user-info/audio/play-records/", std::nullopt},
        {"voice played", [](M& m, S, F) { m.voiceOfUserPlayed("u1"); }, "POST", "/user-info/u1/audio/play-records/",
         std::nullopt, nullptr, false},
        {"homepage", [](M& m, S s, F f) { m.otherHomepage("u1", s, f); }, "GET", "/shortcut/user-homepages/u1",
         std::nullopt},
        {"timeline", [](M& m, S s, F f) { m.otherHomepageTimeline("u1", "p9", 20, s, f); }, "GET",
         "/timelines/users/u1/", "last_id=p9&span=20"},
        {"timeline, first page", [](M& m, S s, F f) { m.otherHomepageTimeline("u1", std::nullopt, 20, s, f); }, "GET",
         "/timelines/users/u1/", "span=20"},
        {"many profiles",
         [](M& m, S s, F) {
             // Ids may be texts or numbers: 42 is written as user_id=42, without quotes. The "&"
             // in the last id is escaped, so that it cannot start a parameter of its own. Three
             // ids fit into one chunk, which keeps to the one request per case that check()
             // demands.
             m.mutiUserInfo(Json{"u1", 42, "a&b"}, over<const Json&>(s));
         },
         "GET", "/user-info/multi", "user_id=u1&user_id=42&user_id=a%26b"},
    });
}

// Several methods here have a completion of their own in place of success and failure. Their cases
// wrap success with over() and ignore the failure callback, so check() is told that the call is
// over whatever its result.
TEST_F(ZUNHTTPInterfaceEndpointsTest, FlowersDiamondsGiftsAndRankings) {
    // The version for the unread count travels under the name `params`, and without a version
    // there is no query. Reading the exchange info and making the exchange use the same path and
    // differ in verb and body. The same holds for nothing else in this table, so a wrong verb
    // shows up in the method check.
    check({
        {"send flower", [](M& m, S s, F) { m.sendFlowerToUser("u1", over<const std::optional<std::string>&>(s)); },
         "PUT", "/flowers/types/flower/users/u1", std::nullopt},
        {"my flowers", [](M& m, S s, F) { m.myFlowerCountWithCompletion(over<NSInteger>(s)); }, "GET", "/flowers/mine",
         std::nullopt},
        {"received total", [](M& m, S s, F) { m.flowerReceivedCountWithCompletion(over<NSInteger>(s)); }, "GET",
         "/flowers/received/types/flower/total", std::nullopt},
        {"login reward",
         [](M& m, S s, F) {
             // The types must match the completion of this method exactly: an optional message and
             // two counts. The values themselves do not matter here.
             m.flowerLoginRewardWithCompletion(over<const std::optional<std::string>&, NSInteger, NSInteger>(s));
         },
         "POST", "/flowers/mine/login-reward", std::nullopt},
        {"unread received", [](M& m, S s, F f) { m.flowerReceivedUnreadCount("v3", s, f); }, "GET",
         "/flowers/received/types/flower/records/unread/count", "params=v3"},
        {"unread received, no version", [](M& m, S s, F f) { m.flowerReceivedUnreadCount(std::nullopt, s, f); }, "GET",
         "/flowers/received/types/flower/records/unread/count", std::nullopt},
        {"received ranking", [](M& m, S s, F f) { m.flowerReceivedRanking(NSMakeRange(0, 20), s, f); }, "GET",
         "/flowers/received/types/flower/ranking", "span=20&start=0"},
        {"received records, marker location",
         [](M& m, S s, F f) { m.flowerReceivedRecords(NSMakeRange(kNotFound, 20), s, f); }, "GET",
         "/flowers/received/types/flower/records", std::nullopt},
        {"rewarded", [](M& m, S s, F f) { m.flowerRewardedSuccess(s, f); }, "GET",
         "/flowers/mine/types/flower/recent-records", std::nullopt},
        {"flower ranking",
         [](M& m, S s, F f) { m.flowerRankingWithCategory("weekly", nullptr, NSMakeRange(0, 10), s, f); }, "GET",
         "/flowers/rankings/types/flower/categories/weekly", "span=10&start=0"},
        {"flower ranking with params",
         [](M& m, S s, F f) {
             // A marker location removes the paging but keeps the caller's own parameters, so
             // role_id=r1 is left alone in the query. With a null in place of the parameters, only
             // the paging is sent.
             m.flowerRankingWithCategory("weekly", {{"role_id", "r1"}}, NSMakeRange(kNotFound, 10), s, f);
         },
         "GET", "/flowers/rankings/types/flower/categories/weekly", "role_id=r1"},
        {"exchange info", [](M& m, S s, F f) { m.getDiamondExchangeFlowerInfoSuccess(s, f); }, "GET",
         "/flowers/purchase/types/flower", std::nullopt},
        {"exchange",
         [](M& m, S s, F f) { m.exchangeFlowerWithFlowerCount(10, 50, s, f); },
         "POST",
         "/flowers/purchase/types/flower",
         std::nullopt,
         {{"flower_count", 10}, {"price", 50}}},
        {"diamonds", [](M& m, S s, F f) { m.myDiamondsWithSuccess(s, f); }, "GET", "/diamonds/mine", std::nullopt},
        {"diamond reward", [](M& m, S s, F f) { m.loginRewardDiamondWithSuccess(s, f); }, "POST",
         "/diamonds/mine/login-reward", std::nullopt},
        {"gifts", [](M& m, S s, F f) { m.mySpaceQueryGiftListWithStart(0, 20, s, f); }, "GET", "/gifts/mine/",
         "span=20&start=0"},
        {"ranking of a game",
         [](M& m, S s, F f) {
             // Two overloads share this name. With one optional text after the game code the path
             // begins with "/rankings/games"; with two, for category and sub-category, it begins
             // with "/game-ranks". Adding or dropping a std::nullopt therefore changes the
             // endpoint and not just a parameter. Either way, parts that are not given are left
             // out of the path.
             m.rankListWithGameCode("g3", std::nullopt, {{"role_id", "r1"}}, s, f);
         },
         "GET", "/rankings/games/g3", "role_id=r1"},
        {"ranking category", [](M& m, S s, F f) { m.rankListWithGameCode("g3", "power", nullptr, s, f); }, "GET",
         "/rankings/games/g3/categories/power", std::nullopt},
        {"rankings", [](M& m, S s, F f) { m.rankListWithGameCode(std::nullopt, std::nullopt, nullptr, s, f); }, "GET",
         "/rankings/games", std::nullopt},
        {"game ranks", [](M& m, S s, F f) { m.rankListWithGameCode("g3", "power", "weekly", nullptr, s, f); }, "GET",
         "/game-ranks/g3/categories/power/sub-categories/weekly", std::nullopt},
        {"game ranks, category only",
         [](M& m, S s, F f) { m.rankListWithGameCode(std::nullopt, "power", std::nullopt, nullptr, s, f); }, "GET",
         "/game-ranks/categories/power", std::nullopt},
    });
}

// Optional values vanish completely when they are not given: no "?" for the cards, no body for a
// liked card without a type. An empty last version for the request count is treated like a missing
// one.
TEST_F(ZUNHTTPInterfaceEndpointsTest, FriendsEncountersAndChatLogin) {
    // The card filters arrive in alphabetical order, from, game_code, user_id, which is the
    // reverse of the order of the arguments. Asking for a friend and withdrawing the request share
    // a path and differ in the verb, whereas deleting an existing friend goes to "/friends/u1".
    check({
        {"chat login", [](M& m, S s, F) { m.chatLogin(over<const std::optional<std::string>&>(s)); }, "GET",
         "/chat/login", std::nullopt},
        {"encounter section", [](M& m, S s, F f) { m.discoveryEncounterWithSuccess(s, f); }, "GET",
         "/discoveries/encounter", std::nullopt},
        {"cards", [](M& m, S s, F f) { m.friendEncountersWithFirstUser("u1", "g3", "discovery", s, f); }, "GET",
         "/encounters/", "from=discovery&game_code=g3&user_id=u1"},
        {"cards, nothing given",
         [](M& m, S s, F f) { m.friendEncountersWithFirstUser(std::nullopt, std::nullopt, std::nullopt, s, f); }, "GET",
         "/encounters/", std::nullopt},
        {"like card",
         [](M& m, S s, F f) { m.friendEncountersLike("u1", "hero", s, f); },
         "POST",
         "/encounters/u1/like",
         std::nullopt,
         {{"card_type", "hero"}}},
        {"like card, no type", [](M& m, S s, F f) { m.friendEncountersLike("u1", std::nullopt, s, f); }, "POST",
         "/encounters/u1/like", std::nullopt},
        {"skip card",
         [](M& m, S s, F f) { m.friendEncountersDislike("u1", "hero", s, f); },
         "POST",
         "/encounters/u1/dislike",
         std::nullopt,
         {{"card_type", "hero"}}},
        {"skipped count", [](M& m, S s, F f) { m.friendEncountersDislikedCountWithSuccess(s, f); }, "GET",
         "/encounters/disliked-count", std::nullopt},
        {"friends", [](M& m, S s, F f) { m.friendsUsingPermanentCache(true, s, f); }, "GET", "/friends/", std::nullopt},
        {"delete friend", [](M& m, S s, F f) { m.deleteFriend("u1", s, f); }, "DELETE", "/friends/u1", std::nullopt},
        {"relation", [](M& m, S s, F f) { m.friendRelation("u1", s, f); }, "GET", "/friends/relation/u1", std::nullopt},
        {"request count", [](M& m, S s, F f) { m.friendRequestsCount("v2", s, f); }, "GET",
         "/friends/requests/new_count", "last_version=v2"},
        {"request count, empty version", [](M& m, S s, F f) { m.friendRequestsCount("", s, f); }, "GET",
         "/friends/requests/new_count", std::nullopt},
        {"requests", [](M& m, S s, F f) { m.friendRequestsWithRange(NSMakeRange(0, 20), s, f); }, "GET",
         "/friends/requests/", "span=20&start=0"},
        {"request friend", [](M& m, S s, F f) { m.requestFriend("u1", s, f); }, "POST", "/friends/requests/u1",
         std::nullopt},
        {"delete request", [](M& m, S s, F f) { m.deleteFriendRequest("u1", s, f); }, "DELETE", "/friends/requests/u1",
         std::nullopt},
    });
}

// Many of these methods take one JSON object and pick path parts and query from it by key. The
// names of the keys differ from method to method (`gameId`, `game_id`, `game_code`; `activity_id`,
// `wall_id`), and the cases record which one each method reads.
TEST_F(ZUNHTTPInterfaceEndpointsTest, DisplayWallsAndGameTools) {
    // Goes out as the body without changes: `wall_id` is used for the path and is still expected
    // in the body.
    const Json upload = {{"wall_id", "w1"}, {"url", "http://f/1.jpg"}, {"desc", "d"}};
    // A list of two heroes, published under the key `lineup` next to title and description.
    const Json lineup = Json::array({{{"hero_id", 1}}, {{"hero_id", 2}}});
    // The empty list and the empty object are kept in the body. Unlike the lists of a new forum
    // thread, they are not left out, because this object is sent as it is.
    const Json build = {{"title", "T"}, {"desc", "D"}, {"attributes", Json::array()}, {"skills", Json::object()}};
    // Builds the parameters of a line-up list with fixed paging, so the cases vary in type and
    // game alone. It is copied into each lambda that uses it.
    auto lineups = [](const char* type, const char* game) {
        return Json{{"type", type}, {"gameId", game}, {"start", 0}, {"span", 10}};
    };
    // The type of a line-up list selects the path: "system" leads to "recommend", "hotest" to
    // "players/hotest", "latest" to "players/newest" and "mine" to "mine". The game comes from the
    // parameters, so g3, g10 and l10 take the same form. When publishing, the game is fixed by the
    // method, and an empty description is still sent as "".
    check({
        {"wall",
         [](M& m, S s, F f) {
             // `activity_id` goes into the path, and only the content of the inner `params` object
             // becomes the query. The result is sorted by name: sort before span, although span is
             // written first here.
             m.displayWallActivityByIdWithParameters(
                 {{"activity_id", "a1"}, {"params", {{"span", 10}, {"sort", "hot"}}}}, s, f);
         },
         "GET", "/shortcut/walls/a1", "sort=hot&span=10"},
        {"more photos",
         [](M& m, S s, F f) {
             // The same outer form as for the wall itself, but another path, "/walls/a1/images/",
             // and paging among the inner parameters.
             m.displayWallMoreImagesWithParameters(
                 {{"activity_id", "a1"}, {"params", {{"sort", "new"}, {"start", 0}, {"span", 10}}}}, s, f);
         },
         "GET", "/walls/a1/images/", "sort=new&span=10&start=0"},
        {"past walls",
         [](M& m, S s, F f) {
             // No inner parameters are given, which is allowed here and leaves the request without
             // a query.
             m.displayWallPastActivitiesWithParameters({{"game_id", "g3"}}, s, f);
         },
         "GET", "/walls/games/g3/", std::nullopt},
        {"photo",
         [](M& m, S s, F f) {
             // Both ids become path parts. The wall is named by `wall_id` here, not by
             // `activity_id` as in the cases above.
             m.displayWallImageWithParams({{"wall_id", "w1"}, {"image_id", "i1"}}, s, f);
         },
         "GET", "/walls/w1/images/i1", std::nullopt},
        {"send photo", [upload](M& m, S s, F f) { m.uploadDisplayWallWithParameters(upload, s, f); }, "POST",
         "/walls/w1/images/", std::nullopt, upload},
        {"delete photo",
         [](M& m, S s, F f) {
             // The image id is a number this time and is written into the path as 7. Servers' ids
             // can thus be passed on as they came, without turning them into text first.
             m.displayWallDeleteImageWithParameters({{"wall_id", "w1"}, {"image_id", 7}}, s, f);
         },
         "DELETE", "/walls/w1/images/7", std::nullopt},
        {"my photos",
         [](M& m, S s, F f) {
             // Paging and sort order stand at the top level, with no inner `params` object as in
             // the wall cases, and all of them go into the query.
             m.mySpaceQueryUploadDisplayWallWithParameters({{"sort", "new"}, {"start", 0}, {"span", 10}}, s, f);
         },
         "GET", "/walls/images/mine/", "sort=new&span=10&start=0"},
        {"KDLW heroes", [](M& m, S s, F f) { m.KDLWHeroDBWithSuccessBlock(s, f); }, "GET", "/game-db/g3/heroes",
         std::nullopt},
        {"KDLW skills", [](M& m, S s, F f) { m.KDLWSkillDBWithSuccessBlock(s, f); }, "GET", "/game-db/g3/skills",
         std::nullopt},
        {"PRXE generals", [](M& m, S s, F f) { m.PRXEGeneralDBWithSuccess(s, f); }, "GET", "/game-db/g10/heroes",
         std::nullopt},
        {"PRXE skills", [](M& m, S s, F f) { m.PRXESkillDBWithSuccess(s, f); }, "GET", "/game-db/g10/skills",
         std::nullopt},
        {"PRXE groups", [](M& m, S s, F f) { m.PRXEGroupsWithSuccess(s, f); }, "GET", "/game-db/g10/groups",
         std::nullopt},
        {"system line-ups", [lineups](M& m, S s, F f) { m.lineUpsWithParameters(lineups("system", "g3"), s, f); },
         "GET", "/lineups/g3/recommend/", "span=10&start=0"},
        {"hottest line-ups", [lineups](M& m, S s, F f) { m.KDLWLineupsWithParameters(lineups("hotest", "g3"), s, f); },
         "GET", "/lineups/g3/players/hotest/", "span=10&start=0"},
        {"latest line-ups", [lineups](M& m, S s, F f) { m.PRXELineupsWithParameters(lineups("latest", "g10"), s, f); },
         "GET", "/lineups/g10/players/newest/", "span=10&start=0"},
        {"my builds", [lineups](M& m, S s, F f) { m.VMRTListWithParameters(lineups("mine", "l10"), s, f); }, "GET",
         "/lineups/l10/mine/", "span=10&start=0"},
        {"line-up",
         [](M& m, S s, F f) {
             // The game is read from `game_code`, while the line-up lists above read it from
             // `gameId`.
             m.LineupDetailWithParameters({{"game_code", "g10"}, {"lineup_id", "l1"}}, s, f);
         },
         "GET", "/lineups/g10/l1", std::nullopt},
        {"publish KDLW",
         [lineup](M& m, S s, F f) { m.uploadKDLWHeroLineup(lineup, "T", "D", s, f); },
         "POST",
         "/lineups/g3/",
         std::nullopt,
         {{"title", "T"}, {"desc", "D"}, {"lineup", lineup}}},
        {"publish PRXE",
         [lineup](M& m, S s, F f) { m.uploadPRXELineup(lineup, "T", "", s, f); },
         "POST",
         "/lineups/g10/",
         std::nullopt,
         {{"title", "T"}, {"desc", ""}, {"lineup", lineup}}},
        {"publish VMRT", [build](M& m, S s, F f) { m.uploadVMRTWithParameters(build, s, f); }, "POST", "/lineups/l10/",
         std::nullopt, build},
        {"delete line-up, game id wins",
         [](M& m, S s, F f) {
             // Both keys are present with different values, so the path shows which one counts: g3
             // from `game_id`, not g10 from `game_code`.
             m.KDLWDeleteLineupWithParameter({{"game_id", "g3"}, {"game_code", "g10"}, {"lineup_id", "l1"}}, s, f);
         },
         "DELETE", "/lineups/g3/l1", std::nullopt},
        {"delete line-up by game code",
         [](M& m, S s, F f) {
             // Without a `game_id` the code is used in its place, which gives the same request as
             // the PRXE method after it.
             m.KDLWDeleteLineupWithParameter({{"game_code", "g10"}, {"lineup_id", "l1"}}, s, f);
         },
         "DELETE", "/lineups/g10/l1", std::nullopt},
        {"delete PRXE line-up", [](M& m, S s, F f) { m.PRXEDeleteLineupWithID("l1", s, f); }, "DELETE",
         "/lineups/g10/l1", std::nullopt},
        {"delete VMRT build", [](M& m, S s, F f) { m.VMRTDeleteWithID("b1", s, f); }, "DELETE", "/lineups/l10/b1",
         std::nullopt},
        {"search",
         [](M& m, S s, F f) {
             // Hero ids may be numbers or texts, and each gets a parameter of its own. The keyword
             // is sent even when it is empty, as "keyword=", whereas an empty list of heroes in
             // the next case leaves no hero_id at all.
             m.PRXESearchLineupWithIds(Json{3, "15"}, "", 0, 10, s, f);
         },
         "GET", "/lineups/g10/search/", "hero_id=3&hero_id=15&keyword=&span=10&start=0"},
        {"search without heroes", [](M& m, S s, F f) { m.PRXESearchLineupWithIds(Json::array(), "刘", 10, 10, s, f); },
         "GET", "/lineups/g10/search/", "keyword=%E5%88%98&span=10&start=10"},
    });
}

// Message lists page by version at the top and by position further down. With a start of 0 or
// less, start and span are left out, so a first page without a version has no query at all. From 1
// on both are sent, and the version is added if there is one.
TEST_F(ZUNHTTPInterfaceEndpointsTest, MessagesPushTokenAndFeedback) {
    // Pushed messages break that rule and send start=0&span=20 for the first page too. The
    // parameters keep the order start, span, last_version instead of being sorted. Deleting a
    // message and deleting a notification lead to the same request, so both ids are looked up
    // among the notifications. Feedback leaves out an empty e-mail address.
    check({
        {"first page with a version", [](M& m, S s, F f) { m.myMessageWithStart(0, 20, "v5", s, f); }, "GET",
         "/messages/mine/", "last_version=v5"},
        {"later page", [](M& m, S s, F f) { m.myMessageWithStart(20, 20, std::nullopt, s, f); }, "GET",
         "/messages/mine/", "start=20&span=20"},
        {"later page with a version", [](M& m, S s, F f) { m.myMessageWithStart(20, 20, "v5", s, f); }, "GET",
         "/messages/mine/", "start=20&span=20&last_version=v5"},
        {"notifications, nothing", [](M& m, S s, F f) { m.systemNotificationWithStart(0, 10, std::nullopt, s, f); },
         "GET", "/messages/notifications/", std::nullopt},
        {"notifications, negative start", [](M& m, S s, F f) { m.systemNotificationWithStart(-5, 10, "v1", s, f); },
         "GET", "/messages/notifications/", "last_version=v1"},
        {"any box, version escaped",
         [](M& m, S s, F f) { m.getMessageWithStart(1, 10, "v 1&x=y", s, f, "/messages/custom/"); }, "GET",
         "/messages/custom/", "start=1&span=10&last_version=v%201%26x%3Dy"},
        {"pushed", [](M& m, S s, F f) { m.messagePushedWithStart(0, 20, s, f); }, "GET", "/messages/pushed/",
         "start=0&span=20"},
        {"delete notification", [](M& m, S s, F f) { m.deleteSystemNotificationWithId("n1", s, f); }, "DELETE",
         "/messages/notifications/n1", std::nullopt},
        {"delete message: the same request", [](M& m, S s, F f) { m.deleteMyMessageWithId("n1", s, f); }, "DELETE",
         "/messages/notifications/n1", std::nullopt},
        {"push token",
         [](M& m, S s, F f) { m.updateBelfryToken("tok", 1700000000u, s, f); },
         "POST",
         "/messages/belfry-token-update",
         std::nullopt,
         {{"token", "tok"}, {"time", 1700000000u}}},
        {"feedback",
         [](M& m, S s, F f) { m.feedbackWithContent("slow", "", s, f); },
         "POST",
         "/feedbacks/",
         std::nullopt,
         {{"content", "slow"}}},
        {"feedback with e-mail",
         [](M& m, S s, F f) { m.feedbackWithContent("slow", "a@b.cn", s, f); },
         "POST",
         "/feedbacks/",
         std::nullopt,
         {{"content", "slow"}, {"email", "a@b.cn"}}},
    });
}

}  // namespace
