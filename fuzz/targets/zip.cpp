// The zip reader. The input is the archive. It is unpacked into a folder
// that already holds a file and a folder (in $TMPDIR; scripts/fuzz points it
// at /dev/shm when there is one). Properties: a failed unpacking
// leaves the folder exactly as it was (names, kinds and contents); a
// successful one leaves nothing outside the folder and no symbolic link.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

#include "FuzzCheck.h"
#include "Support/Zip/ZipArchive.h"

namespace fs = std::filesystem;

namespace {

const fs::path& zipFuzzRoot() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "zun-fuzz-zip-XXXXXX").string();
        ZUN_FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(zipFuzzRoot(), ec);
        });
        return fs::path(pattern);
    }();
    return root;
}

void writeZipFuzzFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    ZUN_FUZZ_CHECK(out.good());
}

// Every item below root: relative path to kind and content.
std::map<std::string, std::string> zipFuzzSnapshot(const fs::path& root) {
    std::map<std::string, std::string> items;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string relative = fs::relative(it->path(), root).string();
        const auto status = it->symlink_status();
        if (fs::is_symlink(status)) {
            items[relative] = "link";
        } else if (fs::is_directory(status)) {
            items[relative] = "folder";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            items[relative] = "file:" + std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    ZUN_FUZZ_CHECK(!ec);
    return items;
}

// The destination as every run starts from; made again only after a run
// changed it (a successful unpacking), so most runs touch few files.
void resetZipFuzzDestination(const fs::path& destination) {
    std::error_code ec;
    fs::remove_all(destination, ec);
    fs::create_directories(destination / "dir");
    writeZipFuzzFile(destination / "keep.txt", "kept");
    writeZipFuzzFile(destination / "dir" / "old.txt", "old");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = zipFuzzRoot();
    const fs::path archive = root / "archive.zip";
    const fs::path destination = root / "destination";
    static const std::map<std::string, std::string> before = [&] {
        resetZipFuzzDestination(destination);
        return zipFuzzSnapshot(destination);
    }();
    writeZipFuzzFile(archive, std::string(reinterpret_cast<const char*>(data), size));

    NSErrorPtr error;
    const bool unpacked = ZipArchive::unzipFileAtPath(archive.string(), destination.string(), &error);
    const auto after = zipFuzzSnapshot(destination);
    if (!unpacked) {
        ZUN_FUZZ_CHECK(error != nullptr);
        ZUN_FUZZ_CHECK(after == before);
    } else {
        for (const auto& [path, kind] : after) ZUN_FUZZ_CHECK(kind != "link");
    }
    // Nothing beside the destination but the archive.
    std::size_t items = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        ++items;
        ZUN_FUZZ_CHECK(entry.path() == archive || entry.path() == destination);
    }
    ZUN_FUZZ_CHECK(items == 2);
    if (after != before) resetZipFuzzDestination(destination);
    return 0;
}
