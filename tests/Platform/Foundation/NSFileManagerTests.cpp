#include "PlatformTest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace {

class NSFileManagerTest : public PlatformTest {
protected:
    std::shared_ptr<NSFileManager> fm = NSFileManager::defaultManager();
    std::string at(const std::string& relative) const { return (sandboxRoot() / relative).string(); }
    void write(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(writeStringToFile(text, at(relative), true)) << relative;
    }
    std::string read(const std::string& path) const {
        auto data = fm->contentsAtPath(path);
        return data ? stringFromData(*data) : "<none>";
    }
};

}  // namespace

TEST_F(NSFileManagerTest, PlacesAreInsideTheAppContainer) {
    const std::string home = PlatformSandbox::containerPath().string();
    EXPECT_EQ(NSHomeDirectory(), home);
    EXPECT_EQ(NSTemporaryDirectory(), home + "/tmp/");
    const std::vector<std::pair<NSSearchPathDirectory, std::string>> places = {
        {NSDocumentDirectory, "/Documents"},
        {NSLibraryDirectory, "/Library"},
        {NSCachesDirectory, "/Library/Caches"},
        {NSApplicationSupportDirectory, "/Library/Application Support"},
    };
    for (const auto& [directory, relative] : places) {
        const auto expanded = NSSearchPathForDirectoriesInDomains(directory, NSUserDomainMask, true);
        ASSERT_EQ(expanded.size(), 1u);
        EXPECT_EQ(expanded[0], home + relative);
        bool isDirectory = false;
        EXPECT_TRUE(fm->fileExistsAtPath(expanded[0], &isDirectory) && isDirectory) << relative;
        EXPECT_EQ(NSSearchPathForDirectoriesInDomains(directory, NSUserDomainMask, false)[0], "~" + relative);
    }
}

TEST_F(NSFileManagerTest, DocumentationFolderAndCreationDates) {
    const auto folder = NSSearchPathForDirectoriesInDomains(NSDocumentationDirectory, NSUserDomainMask, true);
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0], PlatformSandbox::containerPath().string() + "/Library/Documentation");
    ASSERT_TRUE(fm->createDirectoryAtPath(folder[0], true));
    const std::string file = folder[0] + "/f";
    ASSERT_TRUE(fm->createFileAtPath(file, dataFromString("x")));
    const auto attributes = fm->attributesOfItemAtPath(file);
    ASSERT_TRUE(attributes);
    EXPECT_GT(attributes->creationDate, 0);
    EXPECT_LE(attributes->creationDate, attributes->modificationDate + 1);
}

TEST_F(NSFileManagerTest, CreatesFoldersWithAndWithoutIntermediates) {
    NSErrorPtr error;
    EXPECT_FALSE(fm->createDirectoryAtPath(at("a/b"), false, &error));
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
    EXPECT_TRUE(fm->createDirectoryAtPath(at("a/b"), true));
    EXPECT_TRUE(fm->createDirectoryAtPath(at("a/b"), true));  // existing folder: fine
    EXPECT_FALSE(fm->createDirectoryAtPath(at("a/b"), false, &error));
    EXPECT_EQ(error->code(), NSFileWriteFileExistsError);

    write("a/file", "x");
    EXPECT_FALSE(fm->createDirectoryAtPath(at("a/file"), true, &error));
    bool isDirectory = true;
    EXPECT_TRUE(fm->fileExistsAtPath(at("a/file"), &isDirectory));
    EXPECT_FALSE(isDirectory);
}

TEST_F(NSFileManagerTest, WritesReplaceFilesAtomically) {
    ASSERT_TRUE(fm->createFileAtPath(at("f"), dataFromString("first")));
    ASSERT_TRUE(writeDataToFile(dataFromString("second"), at("f"), true));
    EXPECT_EQ(read(at("f")), "second");
    ASSERT_TRUE(writeDataToFile(dataFromString("3"), at("f"), false));
    EXPECT_EQ(read(at("f")), "3");
    EXPECT_EQ(fm->contentsOfDirectoryAtPath(sandboxRoot().string()),
              (std::vector<std::string>{"device", "f"}));  // no temporary files left

    NSErrorPtr error;
    EXPECT_FALSE(writeDataToFile(dataFromString("x"), at("missing/f"), true, &error));
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
    EXPECT_EQ(error->userInfo().at(NSFilePathErrorKey), at("missing/f"));
    EXPECT_FALSE(fm->contentsAtPath(at("missing/f")));
}

TEST_F(NSFileManagerTest, SymbolicLinkIsSwitchedByRenamingANewLinkOverIt) {
    ASSERT_TRUE(fm->createDirectoryAtPath(at("real/v1/config"), true));
    ASSERT_TRUE(fm->createDirectoryAtPath(at("real/v2/config"), true));
    write("real/v1/config/a.json", "1");
    write("real/v2/config/a.json", "2");

    ASSERT_TRUE(fm->createSymbolicLinkAtPath(at("static"), at("real/v1")));
    EXPECT_EQ(read(at("static/config/a.json")), "1");
    NSErrorPtr error;
    EXPECT_FALSE(fm->createSymbolicLinkAtPath(at("static"), at("real/v2"), &error));
    EXPECT_EQ(error->code(), NSFileWriteFileExistsError);

    ASSERT_TRUE(fm->createSymbolicLinkAtPath(at("static.new"), at("real/v2")));
    ASSERT_TRUE(fm->replaceItemAtPath(at("static"), at("static.new")));
    EXPECT_EQ(fm->destinationOfSymbolicLinkAtPath(at("static")), at("real/v2"));
    EXPECT_EQ(read(at("static/config/a.json")), "2");
    EXPECT_FALSE(fm->fileExistsAtPath(at("static.new")));
    EXPECT_EQ(fm->attributesOfItemAtPath(at("static"))->fileType, NSFileTypeSymbolicLink);

    // Removing the link leaves its destination alone.
    ASSERT_TRUE(fm->removeItemAtPath(at("static")));
    EXPECT_TRUE(fm->fileExistsAtPath(at("real/v2/config/a.json")));
    // A dangling link does not exist, but can be removed.
    ASSERT_TRUE(fm->createSymbolicLinkAtPath(at("dangling"), at("nowhere")));
    EXPECT_FALSE(fm->fileExistsAtPath(at("dangling")));
    EXPECT_TRUE(fm->isDeletableFileAtPath(at("dangling")));
    EXPECT_TRUE(fm->removeItemAtPath(at("dangling")));
    EXPECT_FALSE(fm->destinationOfSymbolicLinkAtPath(at("real"), &error));
}

TEST_F(NSFileManagerTest, CopiesFoldersRecursivelyKeepingLinksAsLinks) {
    ASSERT_TRUE(fm->createDirectoryAtPath(at("src/html/ps"), true));
    ASSERT_TRUE(fm->createDirectoryAtPath(at("src/empty"), true));
    write("src/top.txt", "top");
    write("src/html/ps/page.html", "<p>");
    ASSERT_TRUE(fm->createSymbolicLinkAtPath(at("src/link"), "html/ps/page.html"));

    ASSERT_TRUE(fm->copyItemAtPath(at("src"), at("dst")));
    EXPECT_EQ(read(at("dst/top.txt")), "top");
    EXPECT_EQ(read(at("dst/html/ps/page.html")), "<p>");
    EXPECT_EQ(fm->destinationOfSymbolicLinkAtPath(at("dst/link")), "html/ps/page.html");
    bool isDirectory = false;
    EXPECT_TRUE(fm->fileExistsAtPath(at("dst/empty"), &isDirectory) && isDirectory);
    EXPECT_EQ(fm->contentsOfDirectoryAtPath(at("dst")), (std::vector<std::string>{"empty", "html", "link", "top.txt"}));

    NSErrorPtr error;
    EXPECT_FALSE(fm->copyItemAtPath(at("src"), at("dst"), &error));
    EXPECT_EQ(error->code(), NSFileWriteFileExistsError);
    EXPECT_FALSE(fm->copyItemAtPath(at("nothing"), at("dst2"), &error));
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
    EXPECT_FALSE(fm->fileExistsAtPath(at("dst2")));
}

TEST_F(NSFileManagerTest, MovesAndRemovesItems) {
    ASSERT_TRUE(fm->createDirectoryAtPath(at("tree/sub"), true));
    write("tree/sub/f", "f");
    write("other", "o");

    NSErrorPtr error;
    EXPECT_FALSE(fm->moveItemAtPath(at("tree"), at("other"), &error));
    EXPECT_EQ(error->code(), NSFileWriteFileExistsError);
    ASSERT_TRUE(fm->moveItemAtPath(at("tree"), at("moved")));
    EXPECT_EQ(read(at("moved/sub/f")), "f");
    EXPECT_FALSE(fm->fileExistsAtPath(at("tree")));

    ASSERT_TRUE(fm->removeItemAtPath(at("moved")));
    EXPECT_FALSE(fm->fileExistsAtPath(at("moved")));
    EXPECT_FALSE(fm->removeItemAtPath(at("moved"), &error));
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
}

TEST_F(NSFileManagerTest, AttributesOfItemsAndListingErrors) {
    write("file", "12345");
    ASSERT_TRUE(fm->createDirectoryAtPath(at("dir"), true));
    const auto file = fm->attributesOfItemAtPath(at("file"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileSize, 5u);
    EXPECT_EQ(file->fileType, NSFileTypeRegular);
    EXPECT_EQ(file->posixPermissions, 0600u);  // the user's alone
    EXPECT_GT(file->modificationDate, 1.4e9);
    EXPECT_EQ(fm->attributesOfItemAtPath(at("dir"))->fileType, NSFileTypeDirectory);

    NSErrorPtr error;
    EXPECT_FALSE(fm->attributesOfItemAtPath(at("none"), &error));
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
    EXPECT_FALSE(fm->contentsOfDirectoryAtPath(at("file"), &error));
    EXPECT_FALSE(error->localizedDescription().empty());
}

TEST_F(NSFileManagerTest, FreeSpaceCanBeSimulated) {
    const auto real = fm->attributesOfFileSystemForPath(NSHomeDirectory());
    ASSERT_TRUE(real);
    EXPECT_GT(real->systemSize, 0u);

    NSFileManager::setSimulatedFreeSpace(1234);
    EXPECT_EQ(fm->attributesOfFileSystemForPath(NSHomeDirectory())->systemFreeSize, 1234u);
    NSFileManager::setSimulatedFreeSpace(std::nullopt);
    EXPECT_EQ(fm->attributesOfFileSystemForPath(NSHomeDirectory())->systemSize, real->systemSize);

    NSErrorPtr error;
    EXPECT_FALSE(fm->attributesOfFileSystemForPath(at("none"), &error));
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
}

// The device's files are the user's alone: whatever makes a folder or a file
// in the sandbox (the platform's writers, a copy of the bundle's files, a
// library writing on its own, as SQLite does), it is 0700 or 0600, and a
// sandbox left open by an earlier run is closed when it is laid out again.
TEST_F(NSFileManagerTest, EveryFolderAndFileOfTheSandboxIsTheUsersAlone) {
    namespace fs = std::filesystem;
    const fs::path root = sandboxRoot() / "earlier";
    for (const char* folder : {"", "Container", "Container/Library", "Container/Library/Caches", "Keychain"}) {
        fs::create_directories(root / folder);
        fs::permissions(root / folder, fs::perms(0755));
    }
    // What the bundle holds: readable by everyone.
    const fs::path bundle = sandboxRoot() / "bundle";
    fs::create_directories(bundle / "html");
    std::ofstream(bundle / "html/page.html") << "<p>";
    fs::permissions(bundle / "html", fs::perms(0755));
    fs::permissions(bundle / "html/page.html", fs::perms(0644));

    PlatformSandbox::setRoot(root);
    const std::string caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).at(0);
    const std::string documents =
        NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true).at(0);
    ASSERT_TRUE(fm->createDirectoryAtPath(documents + "/a/b", true));
    ASSERT_TRUE(fm->createDirectoryAtPath(documents + "/c", false));
    ASSERT_TRUE(writeStringToFile("friends", documents + "/a/b/permanent.json", true));
    ASSERT_TRUE(writeStringToFile("voice", caches + "/voice.mp4", false));
    ASSERT_TRUE(fm->copyItemAtPath(bundle.string(), documents + "/static"));
    fs::create_directories(fs::path(caches) / "images/ab");
    std::ofstream(fs::path(caches) / "images/ab/picture") << "picture";
    ASSERT_TRUE(PlatformKeychain::setString("secret", "service", "account"));

    std::vector<std::string> open;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const auto status = it->symlink_status();
        const auto mode = static_cast<unsigned>(status.permissions());
        const bool folder = fs::is_directory(status);
        if (mode != (folder ? 0700u : 0600u)) open.push_back(it->path().lexically_relative(root).string());
    }
    EXPECT_EQ(open, std::vector<std::string>{});
    EXPECT_EQ(static_cast<unsigned>(fs::status(root).permissions()), 0700u);
    // The source of the copy keeps its own modes.
    EXPECT_EQ(static_cast<unsigned>(fs::status(bundle / "html/page.html").permissions()), 0644u);
}
