// The static-files package under faults: a defaults file that cannot be
// written, packages that cannot be unpacked whole, leftovers of killed runs,
// versions that do not fit, packages that unpack to too much.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CrashTesting.h"
#include "General/StaticFiles/ZUNStaticFilesPackageCheck.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "StaticFilesTestSupport.h"
#include "TestRequirements.h"

namespace static_files_test {
namespace {

const FileTree kFaultInstalled = {{"a", "A1"}, {"b/c", "C2"}, {"d", "D3"}};
const std::vector<std::string> kFailed = {ZUNStaticFilesManagerUpdateFilesFailNotification};

class ZUNStaticFilesFaultTest : public StaticFilesTest {
protected:
    void SetUp() override {
        StaticFilesTest::SetUp();
        install(1, kFaultInstalled);
    }
    void TearDown() override {
        NSFileManager::setSimulatedFreeSpace(std::nullopt);
        StaticFilesTest::TearDown();
    }
    void expectVersionOneUntouched() {
        EXPECT_EQ(manager->currentVersion(), 1);
        EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(1));
        EXPECT_EQ(treeAt(manager->path()), kFaultInstalled);
        EXPECT_EQ(versionFolders(), std::vector<std::string>{"static_version_1"});
    }
    // Runs one update offering `envelope` with the package `entries`.
    void updateTo(const Json& envelope, std::vector<ZipArchiveEntry> entries) {
        server.info = ScriptedStaticFilesServer::Info::Envelope;
        server.envelope = envelope;
        server.package = ScriptedStaticFilesServer::Package::Zip;
        server.zip.clear();
        server.rawEntries = std::move(entries);
        manager->updateIfNeeded();
        // Unpacking megabytes under the sanitizers on a busy machine can take seconds.
        ASSERT_TRUE(runUntil([&] { return !notes().empty(); }, 60));
        ASSERT_TRUE(settle());
    }
    // A repair (into the installed folder) with a package that cannot be
    // unpacked whole: refused, its zip removed.
    void expectRepairRefused(const std::vector<ZipArchiveEntry>& entries) {
        const std::string package = (sandboxRoot() / "repair.zip").string();
        ASSERT_TRUE(ZipArchive::createZipFileAtPath(package, entries));
        EXPECT_FALSE(manager->updateLocalFilesWithPackageAtPath(package));
        EXPECT_FALSE(fs::exists(package));
    }
    std::string storedRecordOnDisk() {
        NSUserDefaults::resetStandardUserDefaults();
        return NSUserDefaults::standardUserDefaults()->dictionaryForKey(ZUNStaticFilesInfoKey).dump();
    }
};

ZipArchiveEntry faultEntry(const std::string& name, const std::string& content) {
    return {name, NSData(content.begin(), content.end())};
}

TEST_F(ZUNStaticFilesFaultTest, WhenTheRecordCannotBeStoredItStaysTheInstalledOneInMemoryAndOnDisk) {
    const std::string preferences =
        NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, true).front() + "/Preferences";
    // The defaults move to a small file system holding the installed record.
    const Json installedRecord = NSUserDefaults::standardUserDefaults()->dictionaryForKey(ZUNStaticFilesInfoKey);
    CrashTesting::SmallFileSystem disk(preferences + "-small", 64 * 1024);
    if (!requireCapability(disk.mounted(), "a small tmpfs (mounting one is not permitted here)")) return;
    NSUserDefaults::resetStandardUserDefaults();
    fs::remove_all(preferences);
    fs::create_directory_symlink(disk.folder(), preferences);
    ASSERT_TRUE(NSUserDefaults::standardUserDefaults()->setObject(installedRecord, ZUNStaticFilesInfoKey));
    ASSERT_TRUE(NSUserDefaults::standardUserDefaults()->synchronize());
    const std::string before = storedRecordOnDisk();
    disk.fill();

    updateTo(recordOf(2, {{"a", "A9"}, {"b/c", "C2"}, {"d", "D3"}}), {faultEntry("a", "A9")});

    EXPECT_EQ(noteNames(), kFailed);
    expectVersionOneUntouched();  // the record in memory names version 1 again
    // The repair check finds nothing missing (it would otherwise build a
    // version-2 folder of "missing" files).
    EXPECT_TRUE(manager->needToRecoverFilePaths().empty());
    // The next write of the defaults, once there is room, keeps the installed record.
    fs::remove(disk.folder() + "/filler");
    NSUserDefaults::standardUserDefaults()->setBool(true, "unrelated");
    EXPECT_EQ(storedRecordOnDisk(), before);
    EXPECT_EQ(manager->currentVersion(), 1);
}

struct UnpackFault {
    const char* label;
    std::vector<ZipArchiveEntry> entries;
};

class ZUNStaticFilesUnpackFaultTest : public ZUNStaticFilesFaultTest,
                                      public ::testing::WithParamInterface<UnpackFault> {};

class ZUNStaticFilesRepairClashTest : public ZUNStaticFilesFaultTest,
                                      public ::testing::WithParamInterface<UnpackFault> {};

TEST_P(ZUNStaticFilesUnpackFaultTest, ARepairLeavesTheInstalledFolderUntouched) {
    expectRepairRefused(GetParam().entries);
    expectVersionOneUntouched();
}

// An update (into a new folder) with the same package fails and leaves no folder.
TEST_P(ZUNStaticFilesUnpackFaultTest, AnUpdateFailsAndLeavesNoNewFolder) {
    updateTo(recordOf(2, {{"a", "A1"}, {"zz", "Z"}}), GetParam().entries);
    EXPECT_EQ(noteNames(), kFailed);
    expectVersionOneUntouched();
    EXPECT_TRUE(fs::is_empty(manager->downloadCacheDirectoryPath()));
}

// Packages whose entries clash among themselves or cannot be named.
INSTANTIATE_TEST_SUITE_P(
    Packages, ZUNStaticFilesUnpackFaultTest,
    ::testing::Values(UnpackFault{"FileThenFolderOfTheSameName",
                                  {faultEntry("a", "A9"), faultEntry("x", "1"), faultEntry("x/y", "2")}},
                      UnpackFault{"FolderThenFileOfTheSameName",
                                  {faultEntry("a", "A9"), faultEntry("x/y", "2"), faultEntry("x", "1")}},
                      UnpackFault{"NameComponentTooLong",
                                  {faultEntry("a", "A9"), faultEntry(std::string(300, 'n'), "1")}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(ZUNStaticFilesRepairClashTest, ARepairLeavesTheInstalledFolderUntouched) {
    expectRepairRefused(GetParam().entries);
    expectVersionOneUntouched();
}

// Packages that clash with what is installed (only a repair unpacks over it).
INSTANTIATE_TEST_SUITE_P(
    Packages, ZUNStaticFilesRepairClashTest,
    ::testing::Values(UnpackFault{"FileWhereAnInstalledFolderStands", {faultEntry("a", "A9"), faultEntry("b", "file")}},
                      UnpackFault{"FolderWhereAnInstalledFileStands", {faultEntry("a", "A9"), faultEntry("d/e", "1")}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ZUNStaticFilesFaultTest, APathTooLongForTheFileSystemIsRefusedBeforeAnythingMoves) {
    std::string deep;
    for (int i = 0; i < 20; ++i) deep += std::string(250, char('a' + i)) + "/";
    deep += "leaf";
    const std::string package = (sandboxRoot() / "deep.zip").string();
    ASSERT_TRUE(ZipArchive::createZipFileAtPath(package, {faultEntry("a", "A9"), faultEntry(deep, "1")}));
    NSErrorPtr error;
    EXPECT_FALSE(ZUNStaticFilesPackageCheck::mayUnpack(package, manager->staticFilesPathWithVersion(1), &error));
    ASSERT_TRUE(error);
    EXPECT_NE(error->localizedDescription().find("too long"), std::string::npos);
}

TEST_F(ZUNStaticFilesFaultTest, VersionsThatDoNotFitAreRefused) {
    for (const Json& version : {Json(1e30), Json(9223372036854775808ull), Json("99999999999999999999"), Json(-1e300),
                                Json(std::numeric_limits<double>::infinity())}) {
        SCOPED_TRACE(version.dump());
        Json offered = recordOf(2, {{"a", "A9"}});
        offered["version"] = version;
        const auto before = notes().size();
        server.info = ScriptedStaticFilesServer::Info::Envelope;
        server.envelope = offered;
        manager->updateIfNeeded();
        ASSERT_TRUE(runUntil([&] { return notes().size() > before; }));
        ASSERT_TRUE(settle());
        EXPECT_EQ(notes().back().name, ZUNStaticFilesManagerUpdateFilesFailNotification);
        EXPECT_TRUE(server.packageRequests().empty());
        expectVersionOneUntouched();
    }
    // The largest integer itself fits.
    updateTo(recordOf(INT64_MAX, {{"a", "A1"}, {"b/c", "C2"}, {"d", "D3"}}), {});
    EXPECT_EQ(manager->currentVersion(), INT64_MAX);
}

TEST_F(ZUNStaticFilesFaultTest, APackageThatUnpacksToTooMuchFailsCleanly) {
    // 8 MB of zeros pack into a few kilobytes.
    updateTo(recordOf(2, {{"a", "A1"}, {"zeros", "Z"}}), {faultEntry("zeros", std::string(8u << 20, '\0'))});
    EXPECT_EQ(noteNames(), kFailed);
    expectVersionOneUntouched();

    // An honest package that does not fit the free space.
    NSFileManager::setSimulatedFreeSpace(100);
    const std::string package = (sandboxRoot() / "repair.zip").string();
    ASSERT_TRUE(ZipArchive::createZipFileAtPath(package, {faultEntry("a", std::string(1000, 'x'))}));
    NSErrorPtr error;
    EXPECT_FALSE(ZUNStaticFilesPackageCheck::mayUnpack(package, manager->staticFilesPathWithVersion(1), &error));
    ASSERT_TRUE(error);
    EXPECT_FALSE(manager->updateLocalFilesWithPackageAtPath(package));
    expectVersionOneUntouched();
}

TEST_F(ZUNStaticFilesFaultTest, LaunchRemovesWhatKilledRunsLeftBehind) {
    const std::string cache = manager->downloadCacheDirectoryPath();
    writeText(cache + "/.package_version_2.zip.Ab12Cd", "partial download");
    writeText(cache + "/package_version_2.zip", "an installed package");
    writeText(cache + "/package_version_1_time_1.5.zip", "a repair's package");
    const std::string installed = manager->staticFilesPathWithVersion(1);
    writeText(installed + "/.unzip-Xy12Zw/0", "a staged file");
    writeText(manager->realDirectoryPath() + "/static_version_7/x", "an abandoned version");

    manager->setup();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(fs::is_empty(cache));
    EXPECT_FALSE(fs::exists(installed + "/.unzip-Xy12Zw"));
    EXPECT_EQ(treeAt(manager->path()), kFaultInstalled);
    EXPECT_EQ(versionFolders(), std::vector<std::string>{"static_version_1"});
    EXPECT_TRUE(runUntil([&] {
        std::error_code ec;
        const auto place = fs::path(manager->realDirectoryPath()).parent_path() / "static_trash";
        return !fs::exists(place, ec) || fs::is_empty(place, ec);
    }));
}

TEST_F(ZUNStaticFilesFaultTest, AnUpdateLinksUnchangedFilesAndLeavesNoPackageBehind) {
    struct stat old;
    ASSERT_EQ(::stat((manager->staticFilesPathWithVersion(1) + "/d").c_str(), &old), 0);
    updateTo(recordOf(2, {{"a", "A9"}, {"b/c", "C2"}, {"d", "D3"}}), {faultEntry("a", "A9")});
    ASSERT_EQ(noteNames(), std::vector<std::string>{ZUNStaticFilesManagerUpdateFilesSucceedNotification});
    EXPECT_EQ(treeAt(manager->path()), (FileTree{{"a", "A9"}, {"b/c", "C2"}, {"d", "D3"}}));
    struct stat linked;
    ASSERT_EQ(::stat((manager->staticFilesPathWithVersion(2) + "/d").c_str(), &linked), 0);
    EXPECT_EQ(linked.st_ino, old.st_ino);  // the same file, not a copy
    EXPECT_TRUE(fs::is_empty(manager->downloadCacheDirectoryPath()));
    EXPECT_EQ(versionFolders(), std::vector<std::string>{"static_version_2"});
}

}  // namespace
}  // namespace static_files_test
