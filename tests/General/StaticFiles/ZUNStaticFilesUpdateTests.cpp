#include <gtest/gtest.h>

#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "StaticFilesTestSupport.h"

namespace static_files_test {
namespace {

const FileTree kUpdateInstalled = {{"a", "A1"}, {"b", "B2"}, {"c", "C3"}};

class ZUNStaticFilesUpdateTest : public StaticFilesTest {
protected:
    void SetUp() override {
        StaticFilesTest::SetUp();
        install(1, kUpdateInstalled);
    }

    // The state every failed update must leave untouched.
    void expectVersionOneInstalled() {
        EXPECT_EQ(manager->currentVersion(), 1);
        EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(1));
        EXPECT_EQ(treeAt(manager->path()), kUpdateInstalled);
        EXPECT_EQ(versionFolders(), std::vector<std::string>{"static_version_1"});
        EXPECT_FALSE(manager->isUpdating());
        EXPECT_FALSE(manager->downloadingFiles());
    }
};

// Suites named "...Threads" also run under ThreadSanitizer (scripts/build tsan).
using ZUNStaticFilesUpdateThreads = ZUNStaticFilesUpdateTest;

TEST_F(ZUNStaticFilesUpdateThreads, DownloadsOnlyChangedFilesAndCopiesTheRest) {
    server.info = ScriptedStaticFilesServer::Info::Envelope;
    server.envelope = recordOf(2, {{"a", "A1"}, {"b", "B9"}, {"d", "D4"}});
    server.envelope["status"] = "ok";
    server.envelope["message"] = "";
    server.package = ScriptedStaticFilesServer::Package::Hold;
    server.zip = {{"b", "B9"}, {"d", "D4"}};

    manager->updateIfNeeded();
    ASSERT_TRUE(runUntil([&] { return server.heldCount() == 1; }));
    EXPECT_EQ(server.infoRequests(), std::vector<std::int64_t>{1});
    const auto request = server.packageRequests().at(0);
    EXPECT_EQ(request.version, 2);
    EXPECT_EQ(request.files, (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(request.packagePath, manager->downloadCacheDirectoryPath() + "/package_version_2.zip");
    // While the package downloads.
    ASSERT_TRUE(runUntil([&] { return manager->downloadingFiles().has_value(); }));
    EXPECT_TRUE(manager->isUpdating());
    EXPECT_TRUE(manager->isUpdatingFilePath("b"));
    EXPECT_FALSE(manager->isUpdatingFilePath("a"));

    server.releaseOldest();
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    ASSERT_TRUE(settle());

    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(2));
    EXPECT_EQ(treeAt(manager->path()), (FileTree{{"a", "A1"}, {"b", "B9"}, {"d", "D4"}}));
    EXPECT_EQ(manager->currentVersion(), 2);
    EXPECT_EQ(manager->localFilesInfo()->files.size(), 3u);
    EXPECT_EQ(versionFolders(), std::vector<std::string>{"static_version_2"});
    const auto posted = notes();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, ZUNStaticFilesManagerUpdateFilesSucceedNotification);
    EXPECT_TRUE(posted[0].onMainThread);
    EXPECT_EQ(posted[0].userInfo,
              (Json{{ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey, {"b", "d"}}}));
    EXPECT_FALSE(manager->isUpdating());
    EXPECT_FALSE(manager->downloadingFiles());
}

// Digests are the server's opaque texts, compared and never computed: the
// records' own example (digests "1", "2", "3" for files of any content)
// installs.
TEST_F(ZUNStaticFilesUpdateTest, DigestsAreOnlyComparedNeverComputed) {
    const auto record = [](std::int64_t version, std::vector<std::pair<const char*, const char*>> files) {
        Json list = Json::array();
        for (const auto& [path, digest] : files) list.push_back({{"path", path}, {"digest", digest}});
        return Json{{"version", version}, {"files", list}};
    };
    ASSERT_TRUE(manager->saveToLocalWithFilesInfo(
        ZUNStaticFilesInfoModel::modelWithDictionary(record(1, {{"a", "1"}, {"b", "2"}, {"c", "3"}}))));
    server.info = ScriptedStaticFilesServer::Info::Envelope;
    server.envelope = record(2, {{"a", "1"}, {"b", "9"}, {"d", "4"}});
    server.package = ScriptedStaticFilesServer::Package::Zip;
    server.zip = {{"b", "the new b"}, {"d", "the new d"}};

    manager->updateIfNeeded();
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    ASSERT_TRUE(settle());

    EXPECT_EQ(noteNames(), std::vector<std::string>{ZUNStaticFilesManagerUpdateFilesSucceedNotification});
    EXPECT_EQ(server.packageRequests().at(0).files, (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(manager->currentVersion(), 2);
    EXPECT_EQ(treeAt(manager->path()), (FileTree{{"a", "A1"}, {"b", "the new b"}, {"d", "the new d"}}));
    // The next check asks for version 2 and downloads nothing more.
    server.info = ScriptedStaticFilesServer::Info::NotModified;
    manager->updateIfNeeded();
    ASSERT_TRUE(runUntil([&] { return server.infoRequests().size() == 2; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.infoRequests(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(server.packageRequests().size(), 1u);
}

TEST_F(ZUNStaticFilesUpdateTest, AVersionThatOnlyRemovesFilesIsCopiedWithoutADownload) {
    server.info = ScriptedStaticFilesServer::Info::Envelope;
    server.envelope = recordOf(3, {{"a", "A1"}, {"b", "B2"}});

    manager->updateIfNeeded();
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    ASSERT_TRUE(settle());

    EXPECT_TRUE(server.packageRequests().empty());
    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(3));
    EXPECT_EQ(treeAt(manager->path()), kUpdateInstalled);  // the folder is copied whole
    EXPECT_EQ(manager->currentVersion(), 3);
    EXPECT_EQ(noteNames(), std::vector<std::string>{ZUNStaticFilesManagerUpdateFilesSucceedNotification});
    EXPECT_EQ(notes()[0].userInfo[ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey],
              Json::array());
}

TEST_F(ZUNStaticFilesUpdateTest, AnUnchangedFileThePackageAlsoBringsIsTakenFromThePackage) {
    server.info = ScriptedStaticFilesServer::Info::Envelope;
    server.envelope = recordOf(2, {{"a", "A1"}, {"b", "B9"}, {"c", "C3"}});
    server.package = ScriptedStaticFilesServer::Package::Zip;
    server.zip = {{"a", "A-packed"}, {"b", "B9"}};

    manager->updateIfNeeded();
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    ASSERT_TRUE(settle());

    EXPECT_EQ(noteNames(), std::vector<std::string>{ZUNStaticFilesManagerUpdateFilesSucceedNotification});
    EXPECT_EQ(treeAt(manager->path()), (FileTree{{"a", "A-packed"}, {"b", "B9"}, {"c", "C3"}}));
    // The installed version's file was not touched by the update.
    EXPECT_EQ(treeAt(manager->staticFilesPathWithVersion(2)).at("c"), "C3");
}

// Every way an update can end without a new version leaves version 1 in use.
struct FailedUpdateCase {
    const char* label;
    ScriptedStaticFilesServer::Info info;
    Json offered;
    ScriptedStaticFilesServer::Package package;
    FileTree zip;
    std::vector<ZipArchiveEntry> rawEntries;
    std::string bytes;
    bool expectPackageRequest;
    std::vector<std::string> expectedNotes;
};

void PrintTo(const FailedUpdateCase& value, std::ostream* out) {
    *out << value.label;
}

class ZUNStaticFilesFailedUpdateTest : public ZUNStaticFilesUpdateTest,
                                       public ::testing::WithParamInterface<FailedUpdateCase> {};

TEST_P(ZUNStaticFilesFailedUpdateTest, LeavesTheInstalledPackageAsItWas) {
    const auto& param = GetParam();
    server.info = param.info;
    server.envelope = param.offered;
    server.package = param.package;
    server.zip = param.zip;
    server.rawEntries = param.rawEntries;
    server.bytes = param.bytes;

    manager->updateIfNeeded();
    ASSERT_TRUE(runUntil([&] { return server.infoRequests().size() == 1; }));
    ASSERT_TRUE(settle());
    if (!param.expectedNotes.empty()) {
        ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    }

    EXPECT_EQ(!server.packageRequests().empty(), param.expectPackageRequest);
    EXPECT_EQ(noteNames(), param.expectedNotes);
    for (const auto& note : notes()) EXPECT_TRUE(note.onMainThread);
    expectVersionOneInstalled();
    EXPECT_FALSE(fs::exists(sandboxRoot() / "evil"));
    EXPECT_FALSE(fs::exists(fs::path(manager->realDirectoryPath()) / "evil"));
}

const Json kOfferedTwo = recordOf(2, {{"a", "A1"}, {"b", "B9"}, {"d", "D4"}});
const std::vector<std::string> kFail = {ZUNStaticFilesManagerUpdateFilesFailNotification};
using Info = ScriptedStaticFilesServer::Info;
using Package = ScriptedStaticFilesServer::Package;

INSTANTIATE_TEST_SUITE_P(
    Cases, ZUNStaticFilesFailedUpdateTest,
    ::testing::Values(
        FailedUpdateCase{"NotModified", Info::NotModified, {}, Package::Failure, {}, {}, "", false, {}},
        FailedUpdateCase{"FilesInfoFailure", Info::Failure, {}, Package::Failure, {}, {}, "", false, {}},
        FailedUpdateCase{
            "SameVersionOffered", Info::Envelope, recordOf(1, {{"x", "X"}}), Package::Failure, {}, {}, "", false, {}},
        FailedUpdateCase{
            "OlderVersionOffered", Info::Envelope, recordOf(0, {}), Package::Failure, {}, {}, "", false, {}},
        FailedUpdateCase{"RecordThatDoesNotMap",
                         Info::Envelope,
                         Json{{"version", 5}, {"files", "all"}},
                         Package::Failure,
                         {},
                         {},
                         "",
                         false,
                         {}},
        FailedUpdateCase{
            "PackageDownloadFails", Info::Envelope, kOfferedTwo, Package::Failure, {}, {}, "", true, kFail},
        FailedUpdateCase{"PackageIsNoZip",
                         Info::Envelope,
                         kOfferedTwo,
                         Package::Bytes,
                         {},
                         {},
                         "<html>502 Bad Gateway</html>",
                         true,
                         kFail},
        FailedUpdateCase{"PackageIsTruncated",
                         Info::Envelope,
                         kOfferedTwo,
                         Package::Bytes,
                         {},
                         {},
                         std::string("PK\x03\x04\x14\x00", 6),
                         true,
                         kFail},
        FailedUpdateCase{"ZipEntryLeavesTheVersionFolder",
                         Info::Envelope,
                         kOfferedTwo,
                         Package::Zip,
                         {{"b", "B9"}, {"d", "D4"}},
                         {{"../../evil", NSData{'x'}}},
                         "",
                         true,
                         kFail},
        FailedUpdateCase{"ZipEntryIsASymbolicLink",
                         Info::Envelope,
                         kOfferedTwo,
                         Package::Zip,
                         {{"b", "B9"}, {"d", "D4"}},
                         {{"e", NSData{'/', 't', 'm', 'p'}, true}},
                         "",
                         true,
                         kFail},
        FailedUpdateCase{"ServerPathLeavesTheVersionFolder",
                         Info::Envelope,
                         recordOf(2, {{"a", "A1"}, {"../../evil", "E"}}),
                         Package::Zip,
                         {{"../../evil", "E"}},
                         {},
                         "",
                         false,
                         kFail},
        FailedUpdateCase{"AbsoluteServerPath",
                         Info::Envelope,
                         recordOf(2, {{"a", "A1"}, {"/tmp/evil", "E"}}),
                         Package::Zip,
                         {},
                         {},
                         "",
                         false,
                         kFail},
        FailedUpdateCase{"RecordTheDefaultsCannotHold",
                         Info::Envelope,
                         Json{{"version", 2}, {"files", {{{"path", "a"}, {"digest", "A1"}}, {{"path", "n"}}}}},
                         Package::Zip,
                         {{"n", "N"}},
                         {},
                         "",
                         true,
                         kFail}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ZUNStaticFilesUpdateTest, AFailedWholeCopyIsReportedAsAFailure) {
    // The installed folder is gone, so a version that only removes files has
    // nothing to copy from.
    fs::remove_all(manager->staticFilesPathWithVersion(1));
    server.info = ScriptedStaticFilesServer::Info::Envelope;
    server.envelope = recordOf(2, {});

    manager->updateIfNeeded();
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    ASSERT_TRUE(settle());

    EXPECT_EQ(noteNames(), kFail);
    EXPECT_EQ(manager->currentVersion(), 1);
    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(1));
    const auto events = Flurry::recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ERROR_STATIC_FILE_NOT_MODIFIED_COPY_ERROR");
}

TEST_F(ZUNStaticFilesUpdateThreads, ASecondUpdateWhileOneRunsSendsNoRequest) {
    server.info = ScriptedStaticFilesServer::Info::Hold;
    server.envelope = recordOf(1, kUpdateInstalled);

    manager->updateIfNeeded();
    ASSERT_TRUE(runUntil([&] { return server.heldCount() == 1; }));
    manager->updateIfNeeded();
    manager->updateIfNeeded();
    ASSERT_TRUE(drainUpdateQueue());
    EXPECT_EQ(server.infoRequests().size(), 1u);

    server.releaseOldest();
    ASSERT_TRUE(settle());
    manager->updateIfNeeded();
    ASSERT_TRUE(runUntil([&] { return server.infoRequests().size() == 2; }));
    server.releaseOldest();
}

TEST_F(ZUNStaticFilesUpdateThreads, ARepairEndingDuringAnUpdateKeepsTheUpdateGateClosed) {
    server.info = ScriptedStaticFilesServer::Info::Envelope;
    server.envelope = recordOf(2, {{"a", "A1"}, {"b", "B9"}, {"c", "C3"}});
    server.package = ScriptedStaticFilesServer::Package::Hold;
    server.zip = {{"b", "B9"}};
    manager->updateIfNeeded();
    ASSERT_TRUE(runUntil([&] { return server.heldCount() == 1; }));

    // A repair starts and ends while the update's package is on its way.
    server.info = ScriptedStaticFilesServer::Info::NotModified;
    server.package = ScriptedStaticFilesServer::Package::Zip;
    server.zip = {{"a", "A1"}};
    manager->reUpdateFileAtPaths({"a"});
    ASSERT_TRUE(runUntil([&] { return noteNames().size() == 1; }));
    EXPECT_EQ(noteNames()[0], ZUNStaticFilesManagerReUpdateFilesSucceedNotification);
    runUntilIdle();
    EXPECT_TRUE(manager->isUpdating());
    EXPECT_TRUE(manager->isUpdatingFilePath("b"));

    manager->updateIfNeeded();
    ASSERT_TRUE(drainUpdateQueue());
    EXPECT_EQ(server.infoRequests().size(), 2u);  // the update's and the repair's only

    server.zip = {{"b", "B9"}};
    server.releaseOldest();
    ASSERT_TRUE(runUntil([&] { return noteNames().size() == 2; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(noteNames()[1], ZUNStaticFilesManagerUpdateFilesSucceedNotification);
    EXPECT_EQ(manager->currentVersion(), 2);
    EXPECT_EQ(treeAt(manager->path()), (FileTree{{"a", "A1"}, {"b", "B9"}, {"c", "C3"}}));
}

TEST_F(ZUNStaticFilesUpdateTest, RepairDownloadsMissingFilesOfTheInstalledVersion) {
    fs::remove(manager->staticFilesPathWithVersion(1) + "/b");
    fs::remove(manager->staticFilesPathWithVersion(1) + "/c");
    EXPECT_EQ(manager->needToRecoverFilePaths(), (std::vector<std::string>{"b", "c"}));
    server.info = ScriptedStaticFilesServer::Info::NotModified;
    server.package = ScriptedStaticFilesServer::Package::Zip;
    server.zip = {{"b", "B2"}, {"c", "C3"}};

    manager->recoverMissingFilePathsIfNeeded();
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    ASSERT_TRUE(settle());

    const auto request = server.packageRequests().at(0);
    EXPECT_EQ(request.version, 1);
    EXPECT_EQ(request.files, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(request.packagePath.rfind(manager->downloadCacheDirectoryPath() + "/package_version_1_time_", 0), 0u);
    EXPECT_FALSE(fs::exists(request.packagePath));  // removed after unpacking
    EXPECT_EQ(treeAt(manager->path()), kUpdateInstalled);
    EXPECT_EQ(noteNames(), std::vector<std::string>{ZUNStaticFilesManagerReUpdateFilesSucceedNotification});
    EXPECT_EQ(notes()[0].userInfo[ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey],
              (Json{"b", "c"}));
    EXPECT_EQ(manager->currentVersion(), 1);
    EXPECT_FALSE(manager->isUpdating());
}

TEST_F(ZUNStaticFilesUpdateTest, TheTimerRepairsADeletedLink) {
    manager->setup();
    fs::remove(manager->path());
    server.info = ScriptedStaticFilesServer::Info::NotModified;
    server.package = ScriptedStaticFilesServer::Package::Zip;
    server.zip = kUpdateInstalled;

    advance(600);
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    ASSERT_TRUE(settle());

    EXPECT_EQ(server.packageRequests().at(0).files, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(1));
    EXPECT_EQ(treeAt(manager->path()), kUpdateInstalled);
    EXPECT_EQ(noteNames(), std::vector<std::string>{ZUNStaticFilesManagerReUpdateFilesSucceedNotification});
}

TEST_F(ZUNStaticFilesUpdateTest, TimersStartAnUpdateEvery300SecondsAndACheckEvery600) {
    manager->setup();
    server.info = ScriptedStaticFilesServer::Info::NotModified;
    advance(299);
    ASSERT_TRUE(drainUpdateQueue());
    EXPECT_TRUE(server.infoRequests().empty());
    advance(1);
    ASSERT_TRUE(runUntil([&] { return server.infoRequests().size() == 1; }));
    ASSERT_TRUE(settle());
    // At 600 s: the second update; the check finds nothing missing.
    advance(300);
    ASSERT_TRUE(runUntil([&] { return server.infoRequests().size() == 2; }));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server.packageRequests().empty());
}

struct FailedRepairCase {
    const char* label;
    ScriptedStaticFilesServer::Info info;
    ScriptedStaticFilesServer::Package package;
    std::vector<ZipArchiveEntry> rawEntries;
    std::vector<std::string> expectedNotes;
};

void PrintTo(const FailedRepairCase& value, std::ostream* out) {
    *out << value.label;
}

class ZUNStaticFilesFailedRepairTest : public ZUNStaticFilesUpdateTest,
                                       public ::testing::WithParamInterface<FailedRepairCase> {};

TEST_P(ZUNStaticFilesFailedRepairTest, LowersTheFlagAndKeepsTheInstalledFiles) {
    fs::remove(manager->staticFilesPathWithVersion(1) + "/c");
    server.info = GetParam().info;
    server.package = GetParam().package;
    server.rawEntries = GetParam().rawEntries;

    manager->reUpdateFileAtPaths({"c"});
    ASSERT_TRUE(runUntil([&] { return server.infoRequests().size() == 1; }));
    ASSERT_TRUE(settle());
    if (!GetParam().expectedNotes.empty()) {
        ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    }

    EXPECT_EQ(noteNames(), GetParam().expectedNotes);
    EXPECT_FALSE(manager->isUpdating());
    EXPECT_EQ(treeAt(manager->path()), (FileTree{{"a", "A1"}, {"b", "B2"}}));
    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZUNStaticFilesFailedRepairTest,
    ::testing::Values(
        FailedRepairCase{"FilesInfoFails", Info::Failure, Package::Zip, {}, {}},
        FailedRepairCase{"PackageFails", Info::NotModified, Package::Failure, {}, kFail},
        FailedRepairCase{
            "ZipEntryLeaves", Info::NotModified, Package::Zip, {{"c", NSData{'C'}}, {"../c", NSData{'x'}}}, kFail}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ZUNStaticFilesUpdateTest, RepairsOfNothingOrOfPathsOutsideThePackageSendNoRequest) {
    manager->reUpdateFileAtPaths({});
    manager->recoverMissingFilePathsIfNeeded();  // nothing is missing
    ASSERT_TRUE(settle());
    EXPECT_TRUE(notes().empty());

    manager->reUpdateFileAtPaths({"a", "../../outside"});
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(noteNames(), kFail);
    EXPECT_TRUE(server.infoRequests().empty());
    EXPECT_FALSE(manager->isUpdating());
}

// One repair per missing path per installed version: a page that asks for a
// file the server's package does not have, again and again (as a page that
// reloads on every repair did), costs one download.
TEST_F(ZUNStaticFilesUpdateTest, APathIsRepairedOncePerInstalledVersion) {
    using Request = ZUNStaticFilesManager::RepairRequest;
    fs::remove(manager->staticFilesPathWithVersion(1) + "/c");
    server.info = ScriptedStaticFilesServer::Info::NotModified;
    server.package = ScriptedStaticFilesServer::Package::Zip;
    server.zip = {{"other", "O"}};  // the package lacks "c"

    EXPECT_EQ(manager->reUpdateFileAtPaths({"c"}), Request::Started);
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    ASSERT_TRUE(settle());
    // Nothing was repaired, so nothing is reported as repaired.
    EXPECT_EQ(noteNames(), kFail);
    EXPECT_EQ(server.packageRequests().size(), 1u);

    // Asked again, by a page or by the timer: given up, nothing downloaded.
    EXPECT_EQ(manager->reUpdateFileAtPaths({"c"}), Request::GivenUp);
    manager->recoverMissingFilePathsIfNeeded();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.packageRequests().size(), 1u);
    EXPECT_EQ(noteNames(), kFail);

    // Another path is still repaired, with only that path asked for.
    fs::remove(manager->staticFilesPathWithVersion(1) + "/b");
    server.zip = {{"b", "B2"}};
    EXPECT_EQ(manager->reUpdateFileAtPaths({"c", "b"}), Request::Started);
    ASSERT_TRUE(runUntil([&] { return notes().size() == 2; }));
    ASSERT_TRUE(settle());
    ASSERT_EQ(server.packageRequests().size(), 2u);
    EXPECT_EQ(server.packageRequests()[1].files, std::vector<std::string>{"b"});
    EXPECT_EQ(notes()[1].name, ZUNStaticFilesManagerReUpdateFilesSucceedNotification);
    EXPECT_EQ(notes()[1].userInfo[ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey], Json{"b"});

    // A file a repair brought and that went missing again is repaired again.
    fs::remove(manager->staticFilesPathWithVersion(1) + "/b");
    EXPECT_EQ(manager->reUpdateFileAtPaths({"b"}), Request::Started);
    ASSERT_TRUE(runUntil([&] { return notes().size() == 3; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.packageRequests().size(), 3u);

    // A newly installed version may have it: one repair again.
    install(2, {{"a", "A1"}, {"b", "B2"}});
    EXPECT_EQ(manager->reUpdateFileAtPaths({"c"}), Request::Started);
    ASSERT_TRUE(runUntil([&] { return notes().size() == 4; }));
    ASSERT_TRUE(settle());
    ASSERT_EQ(server.packageRequests().size(), 4u);
    EXPECT_EQ(server.packageRequests()[3].version, 2);
    EXPECT_EQ(manager->reUpdateFileAtPaths({"c"}), Request::GivenUp);
}

TEST_F(ZUNStaticFilesUpdateTest, ARepairThatRunsIsNotAskedForTwiceAndAFailedDownloadGivesNothingUp) {
    using Request = ZUNStaticFilesManager::RepairRequest;
    fs::remove(manager->staticFilesPathWithVersion(1) + "/c");
    server.info = ScriptedStaticFilesServer::Info::NotModified;
    server.package = ScriptedStaticFilesServer::Package::Hold;
    server.zip = {{"c", "C3"}};

    EXPECT_EQ(manager->reUpdateFileAtPaths({"c"}), Request::Started);
    ASSERT_TRUE(runUntil([&] { return server.heldCount() == 1; }));
    EXPECT_EQ(manager->reUpdateFileAtPaths({"c"}), Request::AlreadyRunning);
    EXPECT_EQ(manager->reUpdateFileAtPaths({"c", "c"}), Request::AlreadyRunning);
    ASSERT_TRUE(drainUpdateQueue());
    EXPECT_EQ(server.packageRequests().size(), 1u);
    server.releaseOldest();
    ASSERT_TRUE(runUntil([&] { return !notes().empty(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(noteNames(), std::vector<std::string>{ZUNStaticFilesManagerReUpdateFilesSucceedNotification});
    EXPECT_EQ(treeAt(manager->path()), kUpdateInstalled);

    // A download that fails gives nothing up: the next request tries again.
    fs::remove(manager->staticFilesPathWithVersion(1) + "/c");
    server.package = ScriptedStaticFilesServer::Package::Failure;
    EXPECT_EQ(manager->reUpdateFileAtPaths({"c"}), Request::Started);
    ASSERT_TRUE(runUntil([&] { return notes().size() == 2; }));
    ASSERT_TRUE(settle());
    server.package = ScriptedStaticFilesServer::Package::Zip;
    EXPECT_EQ(manager->reUpdateFileAtPaths({"c"}), Request::Started);
    ASSERT_TRUE(runUntil([&] { return notes().size() == 3; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.packageRequests().size(), 3u);
    EXPECT_EQ(noteNames().back(), ZUNStaticFilesManagerReUpdateFilesSucceedNotification);
    EXPECT_EQ(treeAt(manager->path()), kUpdateInstalled);
}

TEST_F(ZUNStaticFilesUpdateTest, InstallStepsCalledDirectly) {
    // The install of a downloaded package, as the update runs it.
    const auto offered = ZUNStaticFilesInfoModel::modelWithDictionary(recordOf(4, {{"a", "A1"}, {"n", "N"}}));
    const auto differences = manager->localFilesInfo()->differentFilesPathWithOtherStaticFilesInfoModel(*offered);
    EXPECT_EQ(differences.at("a"), ZUNStaticFileStatusFileSame);
    ASSERT_TRUE(manager->updateWithPackageAtPath(zipFile({{"n", "N"}}), offered, differences));
    EXPECT_EQ(treeAt(manager->path()), (FileTree{{"a", "A1"}, {"n", "N"}}));
    EXPECT_EQ(manager->currentVersion(), 4);
    EXPECT_EQ(versionFolders(), std::vector<std::string>{"static_version_4"});

    // A package that is no zip: the installed version stays.
    const auto next = ZUNStaticFilesInfoModel::modelWithDictionary(recordOf(5, {{"a", "A5"}}));
    writeText(sandboxRoot() / "broken.zip", "broken");
    EXPECT_FALSE(manager->updateWithPackageAtPath((sandboxRoot() / "broken.zip").string(), next,
                                                  {{"a", ZUNStaticFileStatusFileModify}}));
    EXPECT_EQ(manager->currentVersion(), 4);
    EXPECT_EQ(versionFolders(), std::vector<std::string>{"static_version_4"});

    // The repair install unpacks into the installed version's folder.
    ASSERT_TRUE(manager->updateLocalFilesWithPackageAtPath(zipFile({{"a", "A1 again"}}, "repair.zip")));
    EXPECT_EQ(readText(manager->path() + "/a"), "A1 again");
    EXPECT_FALSE(fs::exists(sandboxRoot() / "repair.zip"));
    EXPECT_FALSE(manager->updateLocalFilesWithPackageAtPath(zipFile({{"../x", "X"}}, "bad.zip")));
    EXPECT_FALSE(fs::exists(manager->realDirectoryPath() + "/x"));
}

}  // namespace
}  // namespace static_files_test
