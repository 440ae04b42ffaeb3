#include <gtest/gtest.h>

#include "FakeApplicationServer.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "StaticFilesTestSupport.h"

namespace static_files_test {
namespace {

const FileTree kEndToEndInstalled = {{"config/a.json", "A1"}, {"html/b.html", "B2"}, {"u9-res/c.json", "C3"}};
const FileTree kOffered = {{"config/a.json", "A1"}, {"html/b.html", "B9"}, {"u9-res/d.json", "D4"}};

NSData zipBytes(const FileTree& tree, const fs::path& scratch) {
    EXPECT_TRUE(ZipArchive::createZipFileAtPath(scratch.string(), zipEntries(tree)));
    const std::string text = readText(scratch);
    return NSData(text.begin(), text.end());
}

// The manager against the fake application server, through the real
// endpoints and request pipeline.
class ZUNStaticFilesEndToEndTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        manager = ZUNStaticFilesManager::manager();  // registers the version check
        installPackage(*manager, 1, kEndToEndInstalled);
        recorder = std::make_unique<StaticFilesNotificationRecorder>();
        server.answer("GET", "/games/", Json{{"status", "ok"}, {"message", ""}, {"games", Json::array()}},
                      {{"Static-Resources-Version", "2"}});
        Json envelope = recordOf(2, kOffered);
        envelope["status"] = "ok";
        envelope["message"] = "";
        server.answer("GET", "/static-resources/", envelope);
        server.answerBytes("GET", "/static-resources/package",
                           zipBytes({{"html/b.html", "B9"}, {"u9-res/d.json", "D4"}}, sandboxRoot() / "answer.zip"));
    }
    void TearDown() override {
        runUntil([&] { return !manager->isUpdating(); });
        recorder.reset();
        ApplicationServerTest::TearDown();
    }

    // Any request of the app; its answer announces version 2.
    void requestGames() {
        ZUNHTTPInterfaceManager::manager()->GET(
            "/games/", Json::object(), [](const auto&) {}, [](const auto&) {});
    }

    std::vector<FakeApplicationRequest> requestsTo(const std::string& path) const {
        std::vector<FakeApplicationRequest> matching;
        for (const auto& request : server.requests()) {
            if (request.path == path) matching.push_back(request);
        }
        return matching;
    }

    std::shared_ptr<ZUNStaticFilesManager> manager;
    std::unique_ptr<StaticFilesNotificationRecorder> recorder;
};

TEST_F(ZUNStaticFilesEndToEndTest, AnAnnouncedVersionIsFetchedInstalledAndSwitchedTo) {
    requestGames();
    ASSERT_TRUE(runUntil([&] { return !recorder->notes().empty(); }, 20));
    ASSERT_TRUE(runUntil([&] { return !manager->isUpdating(); }));

    const auto info = requestsTo("/static-resources/");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].queryItem("cur_version"), "1");
    const auto package = requestsTo("/static-resources/package");
    ASSERT_EQ(package.size(), 1u);
    // The list is written as the platform writes JSON text: slashes escaped.
    EXPECT_EQ(package[0].queryItem("files"), R"(2,["html\/b.html","u9-res\/d.json"])");
    for (const auto& request : server.requests()) EXPECT_TRUE(request.accepted()) << request.rejection;

    const auto notes = recorder->notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].name, ZUNStaticFilesManagerUpdateFilesSucceedNotification);
    EXPECT_TRUE(notes[0].onMainThread);
    EXPECT_EQ(notes[0].userInfo[ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey],
              (Json{"html/b.html", "u9-res/d.json"}));
    EXPECT_EQ(manager->currentVersion(), 2);
    EXPECT_EQ(fs::read_symlink(manager->path()).string(), manager->staticFilesPathWithVersion(2));
    EXPECT_EQ(treeAt(manager->path()), kOffered);
    EXPECT_FALSE(fs::exists(manager->staticFilesPathWithVersion(1)));
}

TEST_F(ZUNStaticFilesEndToEndTest, AnAnswerAnnouncingTheInstalledVersionStartsNothing) {
    server.answer("GET", "/games/", Json{{"status", "ok"}, {"message", ""}}, {{"Static-Resources-Version", "1"}});
    requestGames();
    ASSERT_TRUE(server.waitForRequests(1));
    // The answer came and was handled; a download it started would be under way.
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_TRUE(requestsTo("/static-resources/").empty());
}

struct ServerFaultCase {
    const char* label;
    std::string path;
    FakeApplicationServer::Failure failure;
    bool notModified;
    std::vector<std::string> expectedNotes;
};

void PrintTo(const ServerFaultCase& value, std::ostream* out) {
    *out << value.label;
}

class ZUNStaticFilesServerFaultTest : public ZUNStaticFilesEndToEndTest,
                                      public ::testing::WithParamInterface<ServerFaultCase> {};

TEST_P(ZUNStaticFilesServerFaultTest, LeavesTheInstalledPackageAsItWas) {
    const auto& param = GetParam();
    if (param.notModified) {
        server.answer("GET", "/static-resources/",
                      Json{{"status", "static resources not modified"}, {"message", "static resources not modified"}});
    } else {
        server.setFailure("GET", param.path, param.failure);
    }
    requestGames();
    ASSERT_TRUE(runUntil([&] { return !requestsTo("/static-resources/").empty(); }, 20));
    if (!param.expectedNotes.empty()) {
        ASSERT_TRUE(runUntil([&] { return !recorder->notes().empty(); }, 20));
    }
    ASSERT_TRUE(runUntil([&] { return !manager->isUpdating(); }, 20));
    runUntilIdle();

    EXPECT_EQ(recorder->names(), param.expectedNotes);
    EXPECT_EQ(manager->currentVersion(), 1);
    EXPECT_EQ(fs::read_symlink(manager->path()).string(), manager->staticFilesPathWithVersion(1));
    EXPECT_EQ(treeAt(manager->path()), kEndToEndInstalled);
    EXPECT_FALSE(fs::exists(manager->staticFilesPathWithVersion(2)));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ZUNStaticFilesServerFaultTest,
    ::testing::Values(
        ServerFaultCase{
            "FilesInfoServerError", "/static-resources/", FakeApplicationServer::Failure::ServerErrorHTML, false, {}},
        ServerFaultCase{"NotModified", "", FakeApplicationServer::Failure::None, true, {}},
        ServerFaultCase{"PackageServerError",
                        "/static-resources/package",
                        FakeApplicationServer::Failure::ServerErrorHTML,
                        false,
                        {ZUNStaticFilesManagerUpdateFilesFailNotification}},
        ServerFaultCase{"PackageConnectionDropped",
                        "/static-resources/package",
                        FakeApplicationServer::Failure::DropConnection,
                        false,
                        {ZUNStaticFilesManagerUpdateFilesFailNotification}},
        ServerFaultCase{"PackageIsNoZip",
                        "/static-resources/package",
                        FakeApplicationServer::Failure::NonJSONSuccess,
                        false,
                        {ZUNStaticFilesManagerUpdateFilesFailNotification}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace static_files_test
