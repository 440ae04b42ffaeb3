#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Foundation/Json.h"
#include "PlatformTest.h"
#include "Support/Zip/ZipArchive.h"

namespace fs = std::filesystem;

namespace {

NSData bytes(std::string_view text) {
    return NSData(text.begin(), text.end());
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every item below the folder, as sorted relative paths.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        out.push_back(item.path().lexically_relative(folder).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ZipArchiveTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        work = sandboxRoot() / "zip";
        destination = work / "dest";
        outside = work / "outside";
        fs::create_directories(destination);
        fs::create_directories(outside);
    }

    std::string makeZip(const std::vector<ZipArchiveEntry>& entries, const std::string& name = "test.zip") {
        const auto path = (work / name).string();
        NSErrorPtr error;
        EXPECT_TRUE(ZipArchive::createZipFileAtPath(path, entries, &error))
            << (error ? error->localizedDescription() : "");
        return path;
    }

    fs::path work, destination, outside;
};

TEST_F(ZipArchiveTest, UnpacksFilesAndFoldersAtTheirRelativePaths) {
    writeText(destination / "config" / "a.json", "old");
    const auto zip = makeZip({
        {"config/", {}},
        {"config/a.json", bytes("{\"a\":1}")},
        {"html/pages/index.html", bytes("<html></html>")},
        {"empty.txt", {}},
        {"u9-res/", {}},
    });

    NSErrorPtr error;
    ASSERT_TRUE(ZipArchive::unzipFileAtPath(zip, destination.string(), &error));

    EXPECT_EQ(readText(destination / "config" / "a.json"), "{\"a\":1}");
    EXPECT_EQ(readText(destination / "html" / "pages" / "index.html"), "<html></html>");
    EXPECT_EQ(listing(destination), (std::vector<std::string>{"config", "config/a.json", "empty.txt", "html",
                                                              "html/pages", "html/pages/index.html", "u9-res"}));
}

TEST_F(ZipArchiveTest, CreatesTheDestinationWhenMissing) {
    const auto zip = makeZip({{"a.txt", bytes("A")}});
    const auto target = work / "new" / "folder";
    ASSERT_TRUE(ZipArchive::unzipFileAtPath(zip, target.string()));
    EXPECT_EQ(readText(target / "a.txt"), "A");
}

TEST_F(ZipArchiveTest, ZipsAFolderAndUnpacksItToTheSameTree) {
    const auto source = work / "source";
    writeText(source / "config" / "x.json", "x");
    writeText(source / "u9-res" / "deep" / "y.bin", std::string(200000, 'y'));
    writeText(source / "top.txt", "top");
    const auto zip = (work / "folder.zip").string();
    ASSERT_TRUE(ZipArchive::createZipFileAtPath(zip, source.string()));

    ASSERT_TRUE(ZipArchive::unzipFileAtPath(zip, destination.string()));
    EXPECT_EQ(readText(destination / "u9-res" / "deep" / "y.bin"), std::string(200000, 'y'));
    EXPECT_EQ(listing(destination), listing(source));
}

// Each archive holds a harmless file first, then one hostile entry: the whole
// extraction is refused, nothing is written inside or outside the folder.
struct HostileEntryCase {
    const char* label;
    ZipArchiveEntry entry;
};

void PrintTo(const HostileEntryCase& value, std::ostream* out) {
    *out << value.label;
}

class ZipArchiveHostileEntryTest : public ZipArchiveTest, public ::testing::WithParamInterface<HostileEntryCase> {};

TEST_P(ZipArchiveHostileEntryTest, RefusesTheWholeArchive) {
    writeText(destination / "keep.txt", "kept");
    fs::create_symlink(outside, destination / "through");  // a link already inside the folder
    fs::create_directories(destination / "real");
    const auto zip = makeZip({{"good.txt", bytes("good")}, GetParam().entry});
    // Absolute entries would land here.
    const auto before = listing(outside);

    NSErrorPtr error;
    EXPECT_FALSE(ZipArchive::unzipFileAtPath(zip, destination.string(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), ZipArchiveErrorDomain);
    EXPECT_EQ(error->code(), ZipArchiveErrorRefusedEntry);
    EXPECT_EQ(listing(destination), (std::vector<std::string>{"keep.txt", "real", "through"}));
    EXPECT_EQ(readText(destination / "keep.txt"), "kept");
    EXPECT_EQ(listing(outside), before);
    EXPECT_FALSE(fs::exists(work / "evil.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ZipArchiveHostileEntryTest,
    ::testing::Values(HostileEntryCase{"ParentOfTheFolder", {"../evil.txt", bytes("x")}},
                      HostileEntryCase{"ParentInTheMiddle", {"real/../../evil.txt", bytes("x")}},
                      HostileEntryCase{"HarmlessLookingParent", {"real/../keep.txt", bytes("x")}},
                      HostileEntryCase{"AbsolutePath", {"/tmp/zun-zip-evil.txt", bytes("x")}},
                      HostileEntryCase{"Backslashes", {"..\\evil.txt", bytes("x")}},
                      HostileEntryCase{"DotComponent", {"./real/x.txt", bytes("x")}},
                      HostileEntryCase{"EmptyComponent", {"real//x.txt", bytes("x")}},
                      HostileEntryCase{"ParentFolderEntry", {"../evil/", {}}},
                      HostileEntryCase{"ThroughExistingLink", {"through/evil.txt", bytes("x")}},
                      HostileEntryCase{"ThroughExistingLinkDeeper", {"through/a/b/evil.txt", bytes("x")}},
                      HostileEntryCase{"FolderEntryOnExistingLink", {"through/", {}}},
                      HostileEntryCase{"SymbolicLinkEntry", {"link", bytes("/etc"), true}},
                      HostileEntryCase{"RelativeSymbolicLinkEntry", {"real/link", bytes("../.."), true}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ZipArchiveTest, CorruptEntryLeavesTheFolderAsItWas) {
    writeText(destination / "a.txt", "old a");
    std::string payload;
    for (int i = 0; i < 5000; ++i) payload += std::to_string(i * 7919 % 10007) + ",";
    const auto zip = makeZip({{"b.txt", bytes("new b")}, {"a.txt", bytes(payload)}});
    // Damage the middle of the second entry's compressed data.
    std::string raw = readText(zip);
    const auto second = raw.find("a.txt", 30);
    ASSERT_NE(second, std::string::npos);
    raw[second + 5 + 200] = static_cast<char>(raw[second + 5 + 200] ^ 0x5a);
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << raw;

    NSErrorPtr error;
    EXPECT_FALSE(ZipArchive::unzipFileAtPath(zip, destination.string(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ZipArchiveErrorCorruptEntry);
    EXPECT_EQ(listing(destination), std::vector<std::string>{"a.txt"});  // no b.txt, no staging folder
    EXPECT_EQ(readText(destination / "a.txt"), "old a");
}

TEST_F(ZipArchiveTest, FilesThatAreNoArchivesAreReportedAsSuch) {
    writeText(work / "text.zip", "this is not a zip file");
    writeText(work / "empty.zip", "");
    for (const auto& path : {work / "text.zip", work / "empty.zip", work / "missing.zip"}) {
        NSErrorPtr error;
        EXPECT_FALSE(ZipArchive::unzipFileAtPath(path.string(), destination.string(), &error)) << path;
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), ZipArchiveErrorCannotOpen);
    }
    EXPECT_TRUE(listing(destination).empty());
}

TEST_F(ZipArchiveTest, AFileInTheWayOfAFolderFailsTheExtraction) {
    writeText(destination / "config", "a file, not a folder");
    const auto zip = makeZip({{"config/a.json", bytes("{}")}});
    NSErrorPtr error;
    EXPECT_FALSE(ZipArchive::unzipFileAtPath(zip, destination.string(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ZipArchiveErrorWriteFailed);
    EXPECT_EQ(readText(destination / "config"), "a file, not a folder");
}

TEST_F(ZipArchiveTest, NamesThatClashChangeNothing) {
    struct Case {
        const char* name;
        std::vector<ZipArchiveEntry> entries;
    };
    const Case cases[] = {
        {"a file and a folder of one name", {{"first.txt", bytes("1")}, {"a", bytes("file")}, {"a/b", bytes("x")}}},
        {"a folder entry and a file of one name", {{"first.txt", bytes("1")}, {"a/", {}}, {"a", bytes("file")}}},
        {"a file where a folder stands", {{"first.txt", bytes("1")}, {"dir", bytes("file")}}},
        {"a folder where a file stands", {{"first.txt", bytes("1")}, {"keep.txt/inner", bytes("x")}}},
        {"a folder entry where a file stands", {{"first.txt", bytes("1")}, {"keep.txt/", {}}}},
    };
    writeText(destination / "keep.txt", "kept");
    writeText(destination / "dir" / "old.txt", "old");
    const std::vector<std::string> before = listing(destination);
    for (const auto& c : cases) {
        const auto zip = makeZip(c.entries);
        NSErrorPtr error;
        EXPECT_FALSE(ZipArchive::unzipFileAtPath(zip, destination.string(), &error)) << c.name;
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->code(), ZipArchiveErrorWriteFailed) << c.name;
        EXPECT_EQ(listing(destination), before) << c.name;
        EXPECT_EQ(readText(destination / "keep.txt"), "kept") << c.name;
    }
    // A failed extraction into a folder it had to make leaves no folder.
    const auto zip = makeZip({{"a", bytes("file")}, {"a/b", bytes("x")}});
    EXPECT_FALSE(ZipArchive::unzipFileAtPath(zip, (work / "made").string()));
    EXPECT_FALSE(fs::exists(work / "made"));
}

// Names the destination's file system cannot hold: refused whole, with the
// reason, before any entry's bytes are read (the first entry's data is
// damaged, so reading it would fail differently), and nothing written. The
// limits are the file system's own; names exactly at them are unpacked.
TEST_F(ZipArchiveTest, NamesTooLongOrTooDeepForTheFileSystemAreRefusedBeforeAnythingIsRead) {
    const std::size_t nameMax = static_cast<std::size_t>(::pathconf(destination.c_str(), _PC_NAME_MAX));
    const std::size_t pathMax = static_cast<std::size_t>(::pathconf(destination.c_str(), _PC_PATH_MAX));
    // A name of `length` bytes in components of at most nameMax bytes.
    const auto nameOfLength = [&](std::size_t length) {
        std::string name;
        while (name.size() < length) {
            if (!name.empty()) name += '/';
            name += std::string(std::min(nameMax, length - name.size()), 'n');
        }
        return name;
    };
    // The longest name that fits: destination + "/" + name + NUL is pathMax.
    const std::size_t fits = pathMax - destination.string().size() - 2;
    std::string deep;  // a folder per two bytes, as deep as a zip name can go
    while (deep.size() + 2 < 65535) deep += "d/";
    deep += "x";
    std::string twoByteName = "x";  // "é" after "x": a cut at an even length would split one
    while (twoByteName.size() <= nameMax) twoByteName += "\u00e9";
    std::string payload;  // does not compress away
    for (int i = 0; i < 5000; ++i) payload += std::to_string(i * 7919 % 10007) + ",";
    struct Case {
        const char* label;
        std::string name;
        bool refused;
    };
    const Case cases[] = {
        {"a component at the limit", std::string(nameMax, 'c'), false},
        {"a component one byte over", std::string(nameMax + 1, 'c'), true},
        {"a deep component one byte over", "a/b/" + std::string(nameMax + 1, 'c') + "/d", true},
        {"a whole path at the limit", nameOfLength(fits), false},
        {"a whole path one byte over", nameOfLength(fits + 1), true},
        {"a folder entry one byte over", nameOfLength(fits + 1) + "/", true},
        {"32,767 folders deep", deep, true},
        {"a component of two-byte characters over", twoByteName, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(destination);
        fs::create_directories(destination);
        writeText(destination / "keep.txt", "kept");
        auto zip = makeZip({{"first.txt", bytes(payload)}, {c.name, c.name.back() == '/' ? NSData() : bytes("x")}});
        // Damage the first entry's compressed data.
        std::string raw = readText(zip);
        raw[30 + 9 + 100] = static_cast<char>(raw[30 + 9 + 100] ^ 0x5a);
        std::ofstream(zip, std::ios::binary | std::ios::trunc) << raw;

        NSErrorPtr error;
        const bool unpacked = ZipArchive::unzipFileAtPath(zip, destination.string(), &error);
        ASSERT_TRUE(error);
        if (c.refused) {
            EXPECT_FALSE(unpacked);
            EXPECT_EQ(error->code(), ZipArchiveErrorNameTooLong);
            EXPECT_NE(error->localizedDescription().find("too long for the file system"), std::string::npos)
                << error->localizedDescription();
            EXPECT_LT(error->localizedDescription().size(), 300u);        // the name is shortened in the text
            EXPECT_NO_THROW(Json(error->localizedDescription()).dump());  // and stays UTF-8
            NSErrorPtr checkError;
            EXPECT_FALSE(ZipArchive::checkFileAtPath(zip, destination.string(), &checkError));
            ASSERT_TRUE(checkError);
            EXPECT_EQ(checkError->code(), ZipArchiveErrorNameTooLong);
        } else {
            // The name passed; the damaged first entry is what fails.
            EXPECT_EQ(error->code(), ZipArchiveErrorCorruptEntry);
        }
        EXPECT_EQ(listing(destination), std::vector<std::string>{"keep.txt"});
    }
    // The longest names unpack.
    fs::remove_all(destination);
    const std::string longest = nameOfLength(fits);
    const auto zip = makeZip({{std::string(nameMax, 'c'), bytes("c")}, {longest, bytes("l")}});
    NSErrorPtr error;
    ASSERT_TRUE(ZipArchive::unzipFileAtPath(zip, destination.string(), &error))
        << (error ? error->localizedDescription() : "");
    EXPECT_EQ(readText(destination.string() + "/" + longest), "l");
}

// The names are checked whatever their depth: entries deep below shared
// folders clash as they do at the top, and a folder that many entries share
// is made once.
TEST_F(ZipArchiveTest, DeepNamesClashAndShareFoldersLikeShallowOnes) {
    std::string folder;
    for (int i = 0; i < 200; ++i) folder += "f/";
    writeText(destination / "keep.txt", "kept");
    const auto before = listing(destination);
    for (const auto& entries : std::vector<std::vector<ZipArchiveEntry>>{
             {{folder + "a", bytes("file")}, {folder + "a/b", bytes("x")}},
             {{folder + "a/", {}}, {folder + "a", bytes("file")}},
             {{folder + "x", bytes("x")}, {"keep.txt/" + folder + "x", bytes("x")}},
         }) {
        SCOPED_TRACE(entries.back().name.substr(folder.size()));
        const auto zip = makeZip(entries);
        NSErrorPtr error;
        EXPECT_FALSE(ZipArchive::unzipFileAtPath(zip, destination.string(), &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), ZipArchiveErrorWriteFailed);
        EXPECT_EQ(listing(destination), before);
    }
    std::vector<ZipArchiveEntry> many;
    for (int i = 0; i < 50; ++i)
        many.push_back({folder + "g" + std::to_string(i % 5) + "/" + std::to_string(i), bytes("v")});
    const auto zip = makeZip(many);
    const auto directory = ZipArchive::checkFileAtPath(zip, destination.string());
    ASSERT_TRUE(directory);
    EXPECT_EQ(directory->entries, 50u);
    EXPECT_EQ(directory->declaredBytes, 50u);
    EXPECT_EQ(listing(destination), before);  // the check writes nothing
    ASSERT_TRUE(ZipArchive::unzipFileAtPath(zip, destination.string()));
    EXPECT_EQ(readText(destination / (folder + "g3/48")), "v");
}

TEST_F(ZipArchiveTest, TheSameNameTwiceKeepsTheLastAndReplacesAnOldFile) {
    writeText(destination / "a.txt", "old");
    const auto zip = makeZip({{"a.txt", bytes("first")}, {"a.txt", bytes("second")}});
    EXPECT_TRUE(ZipArchive::unzipFileAtPath(zip, destination.string()));
    EXPECT_EQ(readText(destination / "a.txt"), "second");
    EXPECT_EQ(listing(destination), std::vector<std::string>{"a.txt"});
}

TEST(ZipArchiveRelativePath, TellsContainedPathsFromLeavingOnes) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"config/validators.json", true},
        {"a", true},
        {"a/b/c.d", true},
        {"..a/b..", true},
        {"", false},
        {"/a", false},
        {"a/", false},
        {"a//b", false},
        {".", false},
        {"..", false},
        {"a/../b", false},
        {"a/./b", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [path, contained] : cases) {
        EXPECT_EQ(ZipArchive::isContainedRelativePath(path), contained) << path;
    }
}

}  // namespace
