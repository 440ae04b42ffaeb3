// What the album keeps on the device between launches, as read back: the
// pending-deletion list (a user-defaults value, JSON here) and a pending
// picture file (any bytes). The input is the list's text, a NUL, then the
// file's bytes.
// Properties: reading never fails loudly; the list read back holds distinct
// non-empty ids; adding an id and removing it again leaves the list as it was
// read; a file that loads is a picture with pixels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumDataBase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        std::string root = (std::filesystem::temp_directory_path() / "zun-fuzz-XXXXXX").string();
        if (mkdtemp(root.data())) PlatformSandbox::setRoot(std::filesystem::path(root) / "device");
        return true;
    }();
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const Json list = Json::parse(input.substr(0, split), nullptr, false);
    const NSData file(input.begin() + static_cast<long>(std::min(split + 1, input.size())), input.end());

    const std::string user = "u1";
    const std::string key = *ZUNUserInfoAlbumDataBase::identifierKey(user);
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(key);
    if (!list.is_discarded()) defaults->setObject(list, key);

    const auto ids = ZUNUserInfoAlbumDataBase::loadAllIdentifiers(user);
    if (ids) {
        const std::set<std::string> distinct(ids->begin(), ids->end());
        ZUN_FUZZ_CHECK(distinct.size() == ids->size());
        ZUN_FUZZ_CHECK(!distinct.count(""));
        const std::string added = "fuzz-added-id";
        if (!distinct.count(added)) {
            ZUN_FUZZ_CHECK(ZUNUserInfoAlbumDataBase::saveIdentifier(added, user));
            ZUN_FUZZ_CHECK(!ZUNUserInfoAlbumDataBase::saveIdentifier(added, user));
            ZUNUserInfoAlbumDataBase::deleteIdentifier(added, user);
            ZUN_FUZZ_CHECK(ZUNUserInfoAlbumDataBase::loadAllIdentifiers(user) == ids);
        }
    }

    const std::string folder = *ZUNUserInfoAlbumDataBase::path(user);
    NSFileManager::defaultManager()->removeItemAtPath(folder);
    NSFileManager::defaultManager()->createDirectoryAtPath(folder, true);
    writeDataToFile(file, folder + "/1.000000", false);
    if (const auto images = ZUNUserInfoAlbumDataBase::loadImages(user)) {
        ZUN_FUZZ_CHECK(images->size() == 1);
        ZUN_FUZZ_CHECK(images->front().image && images->front().image->CGImage());
        ZUN_FUZZ_CHECK(images->front().path == folder + "/1.000000");
    }
    return 0;
}
