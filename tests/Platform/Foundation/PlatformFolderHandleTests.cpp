#include "PlatformTest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "Platform/Foundation/PlatformFolderHandle.h"

namespace {

namespace fs = std::filesystem;

// A small tree: "top/a.txt", "top/sub/b.txt", an empty folder "top/empty",
// a link to a.txt and a link to nothing.
class PlatformFolderHandleTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        top = sandboxRoot() / "top";
        fs::create_directories(top / "sub");
        fs::create_directories(top / "empty");
        std::ofstream(top / "a.txt") << "A";
        std::ofstream(top / "sub" / "b.txt") << "B";
        fs::create_symlink("a.txt", top / "to-a");
        fs::create_symlink("nothing", top / "dangling");
    }
    fs::path top;
};

}  // namespace

TEST_F(PlatformFolderHandleTest, AnswersWhatIsBelowTheFolder) {
    const PlatformFolderHandle folder(top.string());
    ASSERT_TRUE(folder.isOpen());
    struct Case {
        const char* path;
        bool exists;
    };
    for (const Case& c : std::initializer_list<Case>{{"a.txt", true},
                                                     {"sub", true},
                                                     {"sub/b.txt", true},
                                                     {"/sub/b.txt", true},  // below the folder, as path + "/" + it
                                                     {"./sub/../a.txt", true},
                                                     {"to-a", true},
                                                     {"dangling", false},  // links are followed
                                                     {"missing", false},
                                                     {"sub/missing", false}}) {
        EXPECT_EQ(folder.exists(c.path), c.exists) << c.path;
    }
    EXPECT_EQ(folder.filesAndFoldersBelow(), (std::unordered_set<std::string>{"a.txt", "sub", "sub/b.txt", "empty"}));

    const PlatformFolderHandle missing((top / "missing").string());
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.exists("a.txt"));
    EXPECT_TRUE(missing.filesAndFoldersBelow().empty());
    const PlatformFolderHandle aFile((top / "a.txt").string());
    EXPECT_FALSE(aFile.isOpen());
}

TEST_F(PlatformFolderHandleTest, MakesFoldersAndLinksFilesBetweenTwoFolders) {
    fs::create_directories(sandboxRoot() / "copy");
    const PlatformFolderHandle source(top.string());
    const PlatformFolderHandle target((sandboxRoot() / "copy").string());

    EXPECT_TRUE(target.makeFolders("x/y/z"));
    EXPECT_TRUE(fs::is_directory(sandboxRoot() / "copy/x/y/z"));
    EXPECT_TRUE(target.makeFolders("x/y"));  // already there
    EXPECT_TRUE(target.makeFolders("sub"));

    ASSERT_TRUE(target.linkFrom(source, "sub/b.txt", "sub/b.txt"));
    struct stat original, linked;
    ASSERT_EQ(::stat((top / "sub/b.txt").c_str(), &original), 0);
    ASSERT_EQ(::stat((sandboxRoot() / "copy/sub/b.txt").c_str(), &linked), 0);
    EXPECT_EQ(original.st_ino, linked.st_ino);
    // A link is linked as a link.
    ASSERT_TRUE(target.linkFrom(source, "dangling", "dangling"));
    EXPECT_TRUE(fs::is_symlink(sandboxRoot() / "copy/dangling"));

    EXPECT_FALSE(target.linkFrom(source, "sub/b.txt", "sub/b.txt"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(target.linkFrom(source, "missing", "m"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(target.linkFrom(source, "a.txt", "no/such/folder/a.txt"));
    EXPECT_EQ(errno, ENOENT);

    // A file where a folder should be.
    std::ofstream(sandboxRoot() / "copy/plain") << "P";
    EXPECT_FALSE(target.makeFolders("plain"));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(target.makeFolders("plain/below"));

    const PlatformFolderHandle closed((sandboxRoot() / "none").string());
    EXPECT_FALSE(closed.makeFolders("a"));
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(closed.linkFrom(source, "a.txt", "a.txt"));
    EXPECT_FALSE(target.linkFrom(closed, "a.txt", "a.txt"));
}
