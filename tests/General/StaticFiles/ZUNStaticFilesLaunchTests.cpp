#include <gtest/gtest.h>

#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "StaticFilesTestSupport.h"

namespace static_files_test {
namespace {

const FileTree kBundleFiles = {{"config/package.json", "{}"}, {"html/t.html", "<p>"}, {"u9-res/g.json", "[]"}};

// A bundle of its own whose package has version 5.
class ZUNStaticFilesBundleInstallTest : public StaticFilesTest {
protected:
    void SetUp() override {
        StaticFilesTest::SetUp();
        bundle = sandboxRoot() / "bundle";
        for (const auto& [path, content] : kBundleFiles) writeText(bundle / "static" / path, content);
        writeText(bundle / "static_files_info.json", recordOf(5, kBundleFiles).dump());
        PlatformSandbox::setBundlePath(bundle);  // before the main bundle's first use
    }
    fs::path bundle;
};

TEST_F(ZUNStaticFilesBundleInstallTest, FreshInstallLinksTheBundleCopyAndAsksForNewerVersions) {
    manager->copyToDocumentsIfNeeded();
    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(5));
    EXPECT_EQ(treeAt(manager->staticFilesPathWithVersion(5)), kBundleFiles);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->dictionaryForKey(ZUNStaticFilesInfoKey),
              recordOf(5, kBundleFiles));

    manager->setup();
    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(5));
    manager->updateIfNeeded();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.infoRequests(), std::vector<std::int64_t>{5});
}

TEST_F(ZUNStaticFilesBundleInstallTest, DoesNothingWhenTheInstalledVersionIsNotOlder) {
    install(5, {{"mine", "installed"}});
    manager->copyToDocumentsIfNeeded();
    EXPECT_EQ(treeAt(manager->path()), (FileTree{{"mine", "installed"}}));

    install(7, {{"mine", "seven"}});
    fs::remove_all(manager->staticFilesPathWithVersion(5));
    manager->copyToDocumentsIfNeeded();
    EXPECT_FALSE(fs::exists(manager->staticFilesPathWithVersion(5)));
    EXPECT_EQ(manager->currentVersion(), 7);
}

TEST_F(ZUNStaticFilesBundleInstallTest, DoesNothingWhenTheVersionFolderExists) {
    writeText(fs::path(manager->staticFilesPathWithVersion(5)) / "left", "over");
    manager->copyToDocumentsIfNeeded();
    EXPECT_EQ(manager->currentVersion(), 0);
    EXPECT_TRUE(linkTarget().empty());
}

TEST_F(ZUNStaticFilesBundleInstallTest, AFailedCopyIsReportedAndChangesNothing) {
    fs::remove_all(bundle / "static");
    manager->copyToDocumentsIfNeeded();
    runUntilIdle();
    EXPECT_EQ(manager->currentVersion(), 0);
    EXPECT_TRUE(linkTarget().empty());
    EXPECT_FALSE(fs::exists(manager->staticFilesPathWithVersion(5)));
    const auto events = Flurry::recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ERROR_STATIC_FILE_BUNDLE_COPY_ERROR");
    ASSERT_TRUE(events[0].parameters);
    EXPECT_EQ(events[0].parameters->value("filePath", ""), manager->pathInBundle());
}

TEST_F(StaticFilesTest, TheShippedBundleInstallsOnAFreshDevice) {
    manager->copyToDocumentsIfNeeded();
    const auto bundleRecord = manager->bundleFilesInfo();
    EXPECT_EQ(manager->currentVersion(), bundleRecord->packageVersion);
    EXPECT_EQ(treeAt(manager->path()), treeAt(manager->pathInBundle()));
    EXPECT_TRUE(manager->needToRecoverFilePaths().empty());
}

TEST_F(StaticFilesTest, SetupAfterAStopBetweenLinkSwitchAndRecordStore) {
    install(2, {{"a", "two"}});
    writeText(fs::path(manager->staticFilesPathWithVersion(3)) / "a", "three");
    ASSERT_TRUE(manager->createSymbolicLinkForStaticFileWithDestPath(manager->staticFilesPathWithVersion(3)));

    manager->setup();
    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(2));
    EXPECT_EQ(treeAt(manager->path()), (FileTree{{"a", "two"}}));
    EXPECT_EQ(versionFolders(), std::vector<std::string>{"static_version_2"});
}

TEST_F(StaticFilesTest, SetupRecreatesAMissingLinkAndKeepsOneWhoseFolderIsGone) {
    install(2, {{"a", "two"}});
    fs::remove(manager->path());
    manager->setup();
    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(2));

    fs::remove_all(manager->staticFilesPathWithVersion(2));
    manager->setup();
    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(2));  // left as it is
}

TEST_F(StaticFilesTest, TheLinkIsReplacedInOneStep) {
    const std::string support = fs::path(manager->path()).parent_path().string();
    const std::string one = manager->staticFilesPathWithVersion(1), two = manager->staticFilesPathWithVersion(2);
    fs::create_directories(one);
    fs::create_directories(two);

    // A real folder where the link belongs is replaced.
    fs::create_directories(fs::path(manager->path()) / "stray");
    ASSERT_TRUE(manager->createSymbolicLinkForStaticFileWithDestPath(one));
    EXPECT_EQ(linkTarget(), one);
    ASSERT_TRUE(manager->createSymbolicLinkForStaticFileWithDestPath(two));
    EXPECT_EQ(linkTarget(), two);
    // A missing folder leaves the link alone.
    EXPECT_FALSE(manager->createSymbolicLinkForStaticFileWithDestPath(manager->staticFilesPathWithVersion(9)));
    EXPECT_EQ(linkTarget(), two);
    // Nothing is left beside the link.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(support)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"static", "static_real"}));
}

// A kill at each step of a link switch, and the next start. The switch makes
// a new link "static.switching-<n>" beside "static" (n counts the switches of
// the run), removes a real folder standing where the link belongs, and
// renames the new link over "static"; an update then stores the record and,
// when that fails, switches back the same way. Each case is what a kill
// right after one step leaves on disk; after the next start "static" points
// at the recorded version and nothing else is left beside it.
struct LinkSwitchKill {
    const char* step;
    std::optional<int> linkedVersion;  // where "static" points; none: no link
    std::map<unsigned, int> newLinks;  // "static.switching-<n>" -> the version it points at
    int recordedVersion;
};

void PrintTo(const LinkSwitchKill& value, std::ostream* out) {
    *out << value.step;
}

class ZUNStaticFilesLinkSwitchKillTest : public StaticFilesTest,
                                         public ::testing::WithParamInterface<LinkSwitchKill> {};

TEST_P(ZUNStaticFilesLinkSwitchKillTest, TheNextStartLeavesOnlyTheLinkToTheRecordedVersion) {
    const std::map<int, FileTree> trees = {{1, {{"a", "one"}}}, {2, {{"a", "two"}}}, {3, {{"a", "three"}}}};
    install(1, trees.at(1));
    for (const int version : {2, 3}) {
        for (const auto& [file, content] : trees.at(version)) {
            writeText(fs::path(manager->staticFilesPathWithVersion(version)) / file, content);
        }
    }
    const auto& kill = GetParam();
    const fs::path link = manager->path();
    const fs::path support = link.parent_path();
    fs::remove(link);
    if (kill.linkedVersion)
        fs::create_directory_symlink(manager->staticFilesPathWithVersion(*kill.linkedVersion), link);
    for (const auto& [number, version] : kill.newLinks) {
        fs::create_directory_symlink(manager->staticFilesPathWithVersion(version),
                                     support / ("static.switching-" + std::to_string(number)));
    }
    if (kill.recordedVersion != 1) {
        ASSERT_TRUE(manager->saveToLocalWithFilesInfo(ZUNStaticFilesInfoModel::modelWithDictionary(
            recordOf(kill.recordedVersion, trees.at(kill.recordedVersion)))));
    }

    manager->setup();
    ASSERT_TRUE(settle());

    EXPECT_EQ(linkTarget(), manager->staticFilesPathWithVersion(kill.recordedVersion));
    EXPECT_EQ(treeAt(link), trees.at(kill.recordedVersion));
    EXPECT_EQ(versionFolders(), std::vector<std::string>{"static_version_" + std::to_string(kill.recordedVersion)});
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(support)) {
        const std::string name = entry.path().filename().string();
        if (name != "static_trash") beside.push_back(name);  // emptied on the background queue
    }
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"static", "static_real"}));
    EXPECT_TRUE(runUntil([&] {
        std::error_code ec;
        return !fs::exists(support / "static_trash", ec) || fs::is_empty(support / "static_trash", ec);
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ZUNStaticFilesLinkSwitchKillTest,
    ::testing::Values(LinkSwitchKill{"NewLinkMade", 1, {{0, 2}}, 1},
                      LinkSwitchKill{"NewLinkOfALaterSwitchMade", 1, {{7, 2}}, 1},
                      LinkSwitchKill{"FolderWhereTheLinkBelongsRemoved", std::nullopt, {{0, 1}}, 1},
                      LinkSwitchKill{"NewLinkRenamedOverTheLink", 2, {}, 1}, LinkSwitchKill{"RecordStored", 2, {}, 2},
                      LinkSwitchKill{"LinkBackMadeAfterAFailedRecordStore", 2, {{1, 1}}, 1},
                      LinkSwitchKill{"NewLinksOfSeveralKilledRuns", 3, {{0, 2}, {1, 1}, {12, 3}}, 1}),
    [](const auto& info) { return std::string(info.param.step); });

struct VersionHeaderCase {
    std::optional<std::string> header;
    bool startsUpdate;
};

class ZUNStaticFilesVersionCheckTest : public StaticFilesTest,
                                       public ::testing::WithParamInterface<VersionHeaderCase> {};

TEST_P(ZUNStaticFilesVersionCheckTest, StartsAnUpdateOnlyForANewerVersion) {
    install(4, {{"a", "A"}});
    manager->checkStaticResourcesVersion(GetParam().header);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.infoRequests().size(), GetParam().startsUpdate ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Headers, ZUNStaticFilesVersionCheckTest,
                         ::testing::Values(VersionHeaderCase{std::nullopt, false}, VersionHeaderCase{"4", false},
                                           VersionHeaderCase{"3", false}, VersionHeaderCase{"", false},
                                           VersionHeaderCase{"abc", false}, VersionHeaderCase{"-9", false},
                                           VersionHeaderCase{"5", true}, VersionHeaderCase{" 12abc", true},
                                           VersionHeaderCase{"99999999999999999999", true}));

}  // namespace
}  // namespace static_files_test
