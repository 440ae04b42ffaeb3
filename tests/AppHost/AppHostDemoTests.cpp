#include "PlatformTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "AppHost/AppHost.h"
#include "AppHost/AppHostApplication.h"
#include "AppHost/ApplicationServer/AppHostDemoServer.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformBundleConfiguration.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Support/HTTP/HTTPRequestOperation.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = ZUN_TEST_RESOURCES_DIR;

std::string demoReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where a drag that reaches the end of a list ends depends on whether the
// next page arrived while the finger moved: the tour says where it ended, the
// comparison leaves that number out. The page loaded, and every tree after
// it, are compared in full.
// Likewise where a tapped view is when the tap is reported, when what moves
// it waits for the demo server: a tap that takes the profile page away makes
// the page refresh the profile, and the rows are rebuilt when that answer
// lands; the login's answer takes its screen away; either in the tap's own
// turn or the next step's. The comparison leaves the "(now gone)" and
// "(now [path])" out; the trees after it are compared in full.
std::string demoTranscriptWithoutDragEnds(const std::string& transcript) {
    static const std::regex dragEnd(R"(content offset: \([^)]*\))");
    static const std::regex tappedMoved(R"( \(now (gone|\[[^\]]*\])\))");
    return std::regex_replace(std::regex_replace(transcript, dragEnd, "content offset: (-)"), tappedMoved, "");
}

class AppHostDemo : public PlatformTest {
protected:
    fs::path writeFixture(const std::string& name, const std::string& content) {
        const fs::path folder = sandboxRoot() / "fixtures";
        fs::create_directories(folder);
        std::ofstream(folder / name) << content;
        return folder;
    }
    // What the application server answers the app's GET, POST or PUT.
    Json callServer(const std::string& method, const std::string& path, const Json& body) {
        bool done = false;
        Json answer;
        auto keep = [&](const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& object) {
            answer = object->responseObject();
            done = true;
        };
        auto manager = ZUNHTTPInterfaceManager::manager();
        if (method == "POST")
            manager->POST(path, body, keep, keep);
        else if (method == "PUT")
            manager->PUT(path, body, keep, keep);
        else
            manager->GET(path, nullptr, keep, keep);
        EXPECT_TRUE(runUntil([&] { return done; }, 20));
        return answer;
    }
};

// The demo script, played the way scripts/run plays it (the app's own
// delegate, the demo server, the manual clock), says what its transcript says.
TEST_F(AppHostDemo, TheDemoScriptPlaysAsItsTranscriptSays) {
    AppHost::Options options;
    options.home = sandboxRoot() / "demo-home";
    options.script = kResources / "demo.zun";
    options.demoServer = kResources / "demo-server";
    options.manualClock = true;
    AppHost host(options);
    host.setApplication(AppHostTheApplication());
    std::ifstream script(*options.script);
    std::ostringstream out;
    EXPECT_EQ(host.run(script, out), 0) << out.str();
    EXPECT_EQ(demoTranscriptWithoutDragEnds(out.str()),
              demoTranscriptWithoutDragEnds(demoReadFile(kResources / "demo.expected")));
}

TEST_F(AppHostDemo, TheAppReachesTheDemoServerThroughItsConfiguredHost) {
    AppHost::Options options;
    options.home = sandboxRoot() / "demo-home";
    options.demoServer = kResources / "demo-server";
    AppHost host(options);
    ASSERT_NE(host.demoServer(), nullptr);
    EXPECT_GT(host.demoServer()->routeCount(), 0u);
    EXPECT_EQ(PlatformSandbox::bundlePath(), sandboxRoot() / "demo-home" / "DemoBundle");
    EXPECT_EQ(PlatformBundleConfigurationValue("RecruitmentHost"), host.demoServer()->recruitment().host());
    // The login SDK's servers, in its own dictionary (the only one that has these keys).
    const Json coinrail = PlatformBundleConfigurationValue("CorvaneCoinrail");
    EXPECT_EQ(coinrail.value("ServerHost", ""), host.demoServer()->coinrail().host());
    EXPECT_EQ(coinrail.value("PassmereBaseURL", ""), host.demoServer()->coinrailAccount().baseURL());

    // The demo offers a static-files update: the bundle's files plus its own,
    // to a client whose package is older; then nothing more.
    bool notModified = false, failed = false;
    Json offered;
    ZUNHTTPInterfaceManager::manager()->staticFilesInfoWithCurrentVersion(
        "1", [&](const auto& answer) { offered = answer->responseObject(); }, [&] { notModified = true; },
        [&](const auto&) { failed = true; });
    ASSERT_TRUE(runUntil([&] { return !offered.is_null() || notModified || failed; }, 20));
    ASSERT_TRUE(offered.is_object()) << notModified << failed;
    EXPECT_EQ(offered.value("version", 0), 2);
    std::set<std::string> paths;
    for (const auto& file : offered["files"]) paths.insert(file.value("path", ""));
    EXPECT_TRUE(paths.count("config/package.json"));
    EXPECT_TRUE(paths.count("config/switches/white-list.json"));
    ZUNHTTPInterfaceManager::manager()->staticFilesInfoWithCurrentVersion(
        "2", [](const auto&) {}, [&] { notModified = true; }, [&](const auto&) { failed = true; });
    ASSERT_TRUE(runUntil([&] { return notModified || failed; }, 20));
    EXPECT_TRUE(notModified);
    const auto requests = host.demoServer()->server().requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests)
        EXPECT_TRUE(request.accepted()) << request.rejection;  // signed as the real server checks
}

// Whether something listens on the loopback port.
bool demoPortTakesConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// The demo server goes away (as at the app host's quit) while a request is
// still being answered: the server stops, and waits for that request, before
// anything the request uses is gone.
TEST_F(AppHostDemo, AServerDestroyedWhileARequestRunsStopsBeforeWhatTheRequestUses) {
    auto demo = std::make_unique<AppHostDemoServer>(kResources / "demo-server");
    demo->useAsConfiguredHost(sandboxRoot() / "DemoBundle", PlatformSandbox::bundlePath());
    const std::string base = demo->server().baseURL();
    const int port = std::stoi(base.substr(base.rfind(':') + 1));
    AppHostDemoServer* const server = demo.get();
    std::promise<void> arrived;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    demo->server().answer("GET", "/hold/", [&, released](const FakeApplicationRequest&) {
        arrived.set_value();
        released.wait();
        // What the package route reads, once the request may go on.
        return Json{{"status", "ok"}, {"bundle", server->bundle().string()}};
    });
    ZUNHTTPInterfaceManager::manager()->GET("/hold/", nullptr, nullptr, nullptr);
    auto arrival = arrived.get_future();
    ASSERT_TRUE(runUntil([&] { return arrival.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20));

    std::thread quitting([&] { demo.reset(); });
    // The server takes no more connections once it is being destroyed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool stopping = false;
    while (!stopping && std::chrono::steady_clock::now() < deadline) {
        stopping = !demoPortTakesConnections(port);
        if (!stopping) std::this_thread::yield();
    }
    release.set_value();
    quitting.join();
    EXPECT_TRUE(stopping);
}

TEST_F(AppHostDemo, FixturesAreRoutesAndABadOneIsReportedByName) {
    struct Case {
        std::string content;
        std::string error;  // empty: loads
    };
    const std::vector<Case> cases = {
        {R"({"method": "GET", "path": "/a/", "answer": {"status": "ok"}})", ""},
        {R"([{"method": "GET", "path": "/a/", "answer": {"status": "ok"}},
             {"method": "POST", "path": "/b/", "answer": {"status": "ok"}}])",
         ""},
        {"{", "not JSON"},
        {R"({"path": "/a/", "answer": {}})", "a route has no \"method\" text"},
        {R"({"method": "GET", "path": "a/", "answer": {}})", "a route has no \"path\" starting with \"/\""},
        {R"({"method": "GET", "path": "/a/", "answer": "ok"})", "a route has no \"answer\" object"},
        {R"([1])", "a route is not an object"},
        {R"({"method": "GET", "path": "/s/", "package": 2})", "a route's \"package\" is not an object"},
        {R"({"method": "GET", "path": "/s/", "package": {"version": 0, "folder": "p.package", "download": "/p"}})",
         "a package has no positive integer \"version\""},
        {R"({"method": "GET", "path": "/s/", "package": {"version": 2, "download": "/p"}})",
         "a package has no \"folder\" text"},
        {R"({"method": "GET", "path": "/s/", "package": {"version": 2, "folder": "p.package"}})",
         "a package has no \"download\" path starting with \"/\""},
        {R"([{"recruitment": "position/list", "when": {"cityStr": "上海"}, "answer": {"error": false}},
             {"recruitment": "position/list", "answer": {"error": false}}])",
         ""},
        {R"({"method": "GET", "path": "/a/", "query": {"start": 0}, "answer": {}})",
         "a route's \"query\" is not an object of texts"},
        {R"({"method": "GET", "path": "/a/", "query": {}, "answer": {}})",
         "a route's \"query\" is not an object of texts"},
        {R"({"method": "GET", "path": "/a/", "headers": ["Date"], "answer": {}})",
         "a route's \"headers\" is not an object of texts"},
        {R"({"method": "POST", "path": "/a/", "body": {"x": "date"}, "answer": {}})",
         "a route's \"body\" is not a shape"},
        {R"({"method": "POST", "path": "/a/", "body": {"x": ["text", "number"]}, "answer": {}})",
         "a route's \"body\" is not a shape"},
        {R"({"method": "GET", "path": "/a/", "after": "POST", "answer": {}})",
         "a route's \"after\" is not a text \"METHOD /path\""},
        {R"({"method": "GET", "path": "/a/", "after": {"method": "POST"}, "answer": {}})",
         "a route's \"after\" is not a text \"METHOD /path\""},
        {R"({"method": "GET", "path": "/a/", "after": "POST /b/", "answer": {}})", ""},
        {R"({"method": "GET", "path": "/a/", "echo": {"avatar": "PUT /b/"}, "answer": {}})", ""},
        {R"({"method": "GET", "path": "/a/", "echo": ["PUT /b/"], "answer": {}})",
         "a route's \"echo\" is not an object of requests"},
        {R"({"method": "GET", "path": "/a/", "echo": {"avatar": "PUT"}, "answer": {}})",
         "a route's \"echo\" names no request \"METHOD /path\" for avatar"},
        {R"({"recruitment": "", "answer": {}})", "a recruitment route has no operation text"},
        {R"({"recruitment": "getSession", "answer": []})", "a recruitment route has no \"answer\" object"},
        {R"({"recruitment": "getSession", "when": "x", "answer": {}})",
         "a recruitment route's \"when\" is not an object"},
        {R"([{"chat": "account", "user": "u1", "password": "p1"},
             {"chat": "peer", "user": "u2", "replies": [{"to": "text", "answer": {"type": "text", "text": "hi"}}]}])",
         ""},
        {R"({"chat": "account", "user": "u1"})", "a chat entry has no \"password\" text"},
        {R"({"chat": "account", "password": "p1"})", "a chat entry has no \"user\" text"},
        {R"({"chat": "room", "user": "u1"})", "a chat entry is neither \"account\" nor \"peer\""},
        {R"({"chat": 1, "user": "u1"})", "a chat entry has no \"chat\" text"},
        {R"({"chat": "peer", "user": "u2"})", "a chat peer has no \"replies\" list"},
        {R"({"chat": "peer", "user": "u2", "replies": [{"answer": {}}]})", "a chat entry has no \"to\" text"},
        {R"({"chat": "peer", "user": "u2", "replies": [{"to": "text", "answer": "hi"}]})",
         "a chat peer's reply has no \"answer\" object"},
    };
    for (const auto& c : cases) {
        const fs::path folder = writeFixture("route.json", c.content);
        try {
            AppHostDemoServer server(folder);
            EXPECT_TRUE(c.error.empty()) << c.content;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "demo fixture " + (folder / "route.json").string() + ": " + c.error);
        }
    }
    EXPECT_THROW(AppHostDemoServer(sandboxRoot() / "missing"), std::runtime_error);
}

// The PRXE publish of the demo fixtures takes a title, a description and
// slots of a text id and a numeric position, and nothing else.
TEST_F(AppHostDemo, ARouteWithABodyShapeRefusesOtherBodies) {
    const fs::path folder = writeFixture("prxe-army.json", demoReadFile(kResources / "demo-server/prxe-army.json"));
    AppHostDemoServer demo(folder);
    demo.useAsConfiguredHost(sandboxRoot() / "DemoBundle", PlatformSandbox::bundlePath());
    const Json slots = Json::parse(R"([{"id": "101", "pos": 1}, {"id": "901", "pos": 2}])");
    struct Case {
        const char* name;
        Json body;
        const char* status;
        const char* message;  // of a refusal
    };
    const Case cases[] = {
        {"a line-up", {{"title", "铁骑"}, {"desc", ""}, {"lineup", slots}}, "ok", ""},
        {"no slots", {{"title", "铁骑"}, {"desc", ""}, {"lineup", Json::array()}}, "ok", ""},
        {"no description", {{"title", "铁骑"}, {"lineup", slots}}, "invalid request", "the body lacks desc"},
        {"a numeric id",
         {{"title", "铁骑"}, {"desc", ""}, {"lineup", Json::parse(R"([{"id": 101, "pos": 1}])")}},
         "invalid request",
         "the body.lineup[0].id is not text"},
        {"a textual position",
         {{"title", "铁骑"}, {"desc", ""}, {"lineup", Json::parse(R"([{"id": "101", "pos": "1"}])")}},
         "invalid request",
         "the body.lineup[0].pos is not number"},
        {"an unknown field",
         {{"title", "铁骑"}, {"desc", ""}, {"lineup", slots}, {"game", "g10"}},
         "invalid request",
         "the body has the unknown field game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool done = false;
        Json answer;
        auto keep = [&](const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& object) {
            answer = object->responseObject();
            done = true;
        };
        ZUNHTTPInterfaceManager::manager()->POST("/lineups/g10/", c.body, keep, keep);
        ASSERT_TRUE(runUntil([&] { return done; }, 20));
        EXPECT_EQ(answer.value("status", Json()), c.status);
        if (std::string(c.status) != "ok") {
            EXPECT_EQ(answer.value("message", Json()), c.message);
        }
    }
}

// A list that shows what was posted: its route with "after" answers once the
// post has been answered, before the routes without one (query or not).
TEST_F(AppHostDemo, ARouteAfterAnotherAnswersOnceThatRequestWasServed) {
    const fs::path folder = writeFixture("after.json", R"([
        {"method": "GET", "path": "/l/", "query": {"start": "0"}, "answer": {"status": "ok", "rows": 0}},
        {"method": "GET", "path": "/l/", "query": {"start": "0"}, "after": "POST /l/new/",
         "answer": {"status": "ok", "rows": 1}},
        {"method": "GET", "path": "/l/", "answer": {"status": "ok", "rows": -1}},
        {"method": "POST", "path": "/l/new/", "body": {"title": "text"}, "answer": {"status": "ok"}}
    ])");
    AppHostDemoServer demo(folder);
    demo.useAsConfiguredHost(sandboxRoot() / "DemoBundle", PlatformSandbox::bundlePath());
    auto call = [this](bool post, const std::string& path, const Json& body) {
        return callServer(post ? "POST" : "GET", path, body);
    };
    struct Step {
        bool post;
        const char* path;
        Json body;
        Json status;
        Json rows;  // null: none
    };
    const Step steps[] = {
        {false, "/l/?start=0", nullptr, "ok", 0},
        {true, "/l/new/", {{"title", 1}}, "invalid request", nullptr},  // refused: not served
        {false, "/l/?start=0", nullptr, "ok", 0},
        {true, "/l/new/", {{"title", "一"}}, "ok", nullptr},
        {false, "/l/?start=0", nullptr, "ok", 1},
        {false, "/l/?start=10", nullptr, "ok", -1},  // no route after the post for this query
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        const Json answer = call(step.post, step.path, step.body);
        EXPECT_EQ(answer.value("status", Json()), step.status);
        EXPECT_EQ(answer.value("rows", Json()), step.rows);
    }
}

// A profile route that echoes the avatar a request sent: as written until
// that request has been served (a body its shape refuses does not count),
// then the field of the last body served; the other fields stay.
TEST_F(AppHostDemo, ARouteEchoesTheFieldTheLastServedRequestSent) {
    const fs::path folder = writeFixture("echo.json", R"([
        {"method": "GET", "path": "/me/", "echo": {"avatar": "PUT /me/avatar"},
         "answer": {"status": "ok", "avatar": "old.png", "nickname": "旅人"}},
        {"method": "PUT", "path": "/me/avatar", "body": {"avatar": "text"}, "answer": {"status": "ok"}}
    ])");
    AppHostDemoServer demo(folder);
    demo.useAsConfiguredHost(sandboxRoot() / "DemoBundle", PlatformSandbox::bundlePath());
    struct Step {
        bool put;
        Json body;
        Json avatar;  // what the profile answers after the step
    };
    const Step steps[] = {
        {false, nullptr, "old.png"},
        {true, {{"avatar", 5}}, "old.png"},  // refused by the shape: not served
        {true, {{"avatar", "a1.jpeg"}}, "a1.jpeg"},
        {true, {{"avatar", "a2.jpeg"}}, "a2.jpeg"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.body.dump());
        if (step.put) (void)callServer("PUT", "/me/avatar", step.body);
        const Json profile = callServer("GET", "/me/", nullptr);
        EXPECT_EQ(profile.value("avatar", Json()), step.avatar);
        EXPECT_EQ(profile.value("nickname", Json()), "旅人");
    }
}

// Pages of one path told apart by their query, the server's clock sent along,
// and pictures on the demo's picture host.
TEST_F(AppHostDemo, RoutesChooseByQueryCarryTheirHeadersAndPointAtThePictureHost) {
    const fs::path folder = writeFixture("pages.json", R"([
        {"method": "GET", "path": "/p/", "query": {"start": "0"}, "headers": {"Date": "Wed, 16 Dec 2026 04:00:00 GMT"},
         "answer": {"status": "ok", "page": 1, "cover": "{pictures}/dot.png"}},
        {"method": "GET", "path": "/p/", "answer": {"status": "ok", "page": 0}},
        {"method": "GET", "path": "/p/", "query": {"start": "10", "span": "10"}, "answer": {"status": "ok", "page": 2}},
        {"method": "GET", "path": "/p/", "query": {"start": "10", "span": "10"}, "answer": {"status": "ok", "page": 3}},
        {"method": "GET", "path": "/q/", "query": {"start": "0"}, "answer": {"status": "ok"}}
    ])");
    fs::create_directories(folder / "pictures");
    const std::string png = "\x89PNG\r\n\x1a\n demo";
    std::ofstream(folder / "pictures" / "dot.png", std::ios::binary) << png;
    const std::string clip = "0123456789 not a real movie";
    std::ofstream(folder / "pictures" / "clip.mp4", std::ios::binary) << clip;
    std::ofstream(folder / "pictures" / "page.html", std::ios::binary) << "<html></html>";
    AppHostDemoServer demo(folder);
    demo.useAsConfiguredHost(sandboxRoot() / "DemoBundle", PlatformSandbox::bundlePath());
    EXPECT_EQ(demo.routeCount(), 5u);

    struct Case {
        const char* path;
        Json status;
        Json page;  // null: none
        bool dated;
    };
    const Case cases[] = {
        {"/p/?start=0&span=10", "ok", 1, true},
        {"/p/?span=10&start=10", "ok", 3, true},  // the later of two equal routes
        {"/p/?start=10", "ok", 0, true},          // not every item: the route without a query
        {"/p/", "ok", 0, true},
        {"/q/?start=5", "no demo answer", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        bool done = false;
        Json answer;
        std::optional<std::string> date;
        auto keep = [&](const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& object) {
            answer = object->responseObject();
            if (object->operation() && object->operation()->response())
                date = object->operation()->response()->valueForHTTPHeaderField("Date");
            done = true;
        };
        ZUNHTTPInterfaceManager::manager()->GET(c.path, nullptr, keep, keep);
        ASSERT_TRUE(runUntil([&] { return done; }, 20));
        EXPECT_EQ(answer.value("status", Json()), c.status);
        EXPECT_EQ(answer.value("page", Json()), c.page);
        EXPECT_EQ(date.has_value(), c.dated);
        if (c.page == 1) {
            EXPECT_EQ(answer["cover"], demo.picturesURL() + "/dot.png");
            EXPECT_EQ(demo.picturesURL().rfind("http://127.0.0.1:", 0), 0u);
        }
    }
    // The picture host answers without the application server's signature,
    // as a picture store does; a picture it does not have is not found.
    std::shared_ptr<NSURLResponse> response;
    std::optional<NSData> bytes;
    std::thread([&] {
        bytes = NSURLConnection::sendSynchronousRequest(
            NSURLRequest(*NSURL::URLWithString(demo.picturesURL() + "/dot.png")), &response);
    }).join();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), png);
    auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
    ASSERT_TRUE(http);
    EXPECT_EQ(http->statusCode(), 200);
    EXPECT_EQ(http->valueForHTTPHeaderField("Content-Type"), "image/png");
    std::thread([&] {
        NSURLConnection::sendSynchronousRequest(NSURLRequest(*NSURL::URLWithString(demo.picturesURL() + "/none.png")),
                                                &response);
    }).join();
    http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
    ASSERT_TRUE(http);
    EXPECT_EQ(http->statusCode(), 404);
    // Pages are served as pages; videos as a media server serves them, in
    // the byte ranges a player asks.
    std::thread([&] {
        NSURLConnection::sendSynchronousRequest(NSURLRequest(*NSURL::URLWithString(demo.picturesURL() + "/page.html")),
                                                &response);
    }).join();
    http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
    ASSERT_TRUE(http);
    EXPECT_EQ(http->valueForHTTPHeaderField("Content-Type"), "text/html; charset=utf-8");
    std::thread([&] {
        NSURLRequest ranged(*NSURL::URLWithString(demo.picturesURL() + "/clip.mp4"));
        ranged.setValue("bytes=2-5", "Range");
        bytes = NSURLConnection::sendSynchronousRequest(ranged, &response);
    }).join();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "2345");
    http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
    ASSERT_TRUE(http);
    EXPECT_EQ(http->statusCode(), 206);
    EXPECT_EQ(http->valueForHTTPHeaderField("Content-Range"), "bytes 2-5/" + std::to_string(clip.size()));
    EXPECT_EQ(http->valueForHTTPHeaderField("Content-Type"), "video/mp4");
}

}  // namespace
