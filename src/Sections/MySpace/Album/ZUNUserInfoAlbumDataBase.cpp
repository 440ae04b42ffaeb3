#include "Sections/MySpace/Album/ZUNUserInfoAlbumDataBase.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"

namespace {

// Names are taken and lists rewritten one caller at a time: two pictures
// saved in the same microsecond get two files, and two changes of a list
// do not lose one another.
std::mutex& albumStoreMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string timeFileName() {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lf", NSDate::date().timeIntervalSinceReferenceDate());
    return buffer;
}

std::vector<std::string> storedIdentifiers(const std::string& key) {
    std::vector<std::string> ids;
    const Json stored = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    if (!stored.is_array()) return ids;
    for (const auto& value : stored) {
        if (!value.is_string()) continue;
        auto id = value.get<std::string>();
        if (id.empty() || std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
        ids.push_back(std::move(id));
    }
    return ids;
}

void storeIdentifiers(const std::string& key, const std::vector<std::string>& ids) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(Json(ids), key);
    defaults->synchronize();
}

}  // namespace

std::optional<std::string> ZUNUserInfoAlbumDataBase::userId() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!ZUNLoginManager::manager()->hasLogin()) return std::nullopt;
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!info || !info->userId || !isSafeUserId(*info->userId)) return std::nullopt;
    return info->userId;
}

bool ZUNUserInfoAlbumDataBase::isSafeUserId(const std::string& userId) {
    if (userId.empty() || userId == "." || userId == "..") return false;
    return userId.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::optional<std::string> ZUNUserInfoAlbumDataBase::path(const std::optional<std::string>& userId) {
    if (!userId || !isSafeUserId(*userId)) return std::nullopt;
    const auto documents = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true);
    if (documents.empty()) return std::nullopt;
    return documents.front() + "/" + *userId + "/image";
}

std::optional<std::vector<ZUNUserInfoAlbumDataBase::StoredImage>> ZUNUserInfoAlbumDataBase::loadImages(
    const std::optional<std::string>& userId) {
    const auto folder = path(userId);
    if (!folder) return std::nullopt;
    const auto names = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(*folder);
    if (!names) return std::nullopt;
    std::vector<StoredImage> images;
    for (const auto& name : *names) {
        const std::string file = *folder + "/" + name;
        bool isDirectory = false;
        if (!NSFileManager::defaultManager()->fileExistsAtPath(file, &isDirectory) || isDirectory) continue;
        const auto bytes = dataWithContentsOfFile(file);
        if (!bytes) continue;
        auto image = UIImage::imageWithData(*bytes);
        // A file cut short or damaged keeps its header: only pixels show it.
        if (!image || !image->CGImage()) continue;
        images.push_back({std::move(image), file});
    }
    if (images.empty()) return std::nullopt;
    return images;
}

bool ZUNUserInfoAlbumDataBase::saveImage(const std::shared_ptr<UIImage>& image, const std::string& fileName,
                                         const std::optional<std::string>& userId) {
    const auto folder = path(userId);
    if (!image || !folder || fileName.empty() || fileName.find('/') != std::string::npos) return false;
    auto bytes = UIImagePNGRepresentation(image);
    if (!bytes) bytes = UIImageJPEGRepresentation(image, 1.0);
    if (!bytes) return false;
    auto files = NSFileManager::defaultManager();
    if (!files->createDirectoryAtPath(*folder, true)) return false;
    return writeDataToFile(*bytes, *folder + "/" + fileName, true);
}

std::optional<std::string> ZUNUserInfoAlbumDataBase::saveAlbumItem(const ZUNPrivateAlbumModel& item,
                                                                   const std::optional<std::string>& userId) {
    const auto folder = path(userId);
    if (!folder) return std::nullopt;
    std::string name = timeFileName();
    if (item.hasIdentifier()) {
        if (!saveIdentifier(*item.identifier, userId)) return std::nullopt;
        return *folder + "/" + name;
    }
    if (!item.image) return std::nullopt;
    std::lock_guard<std::mutex> lock(albumStoreMutex());
    auto files = NSFileManager::defaultManager();
    for (int suffix = 2; files->fileExistsAtPath(*folder + "/" + name); ++suffix) {
        name = timeFileName() + "-" + std::to_string(suffix);
    }
    if (!saveImage(item.image, name, userId)) return std::nullopt;
    return *folder + "/" + name;
}

void ZUNUserInfoAlbumDataBase::deleteImageByFileURL(const std::optional<std::string>& fileURL) {
    if (!fileURL || fileURL->empty()) return;
    NSFileManager::defaultManager()->removeItemAtPath(*fileURL);
}

std::optional<std::string> ZUNUserInfoAlbumDataBase::identifierKey(const std::optional<std::string>& userId) {
    if (!userId || !isSafeUserId(*userId)) return std::nullopt;
    return *userId + "-" + kIdentifierKeySuffix;
}

std::optional<std::vector<std::string>> ZUNUserInfoAlbumDataBase::loadAllIdentifiers(
    const std::optional<std::string>& userId) {
    const auto key = identifierKey(userId);
    if (!key) return std::nullopt;
    std::lock_guard<std::mutex> lock(albumStoreMutex());
    if (NSUserDefaults::standardUserDefaults()->objectForKey(*key).is_null()) return std::nullopt;
    return storedIdentifiers(*key);
}

bool ZUNUserInfoAlbumDataBase::saveIdentifier(const std::string& identifier, const std::optional<std::string>& userId) {
    const auto key = identifierKey(userId);
    if (identifier.empty() || !key) return false;
    std::lock_guard<std::mutex> lock(albumStoreMutex());
    auto ids = storedIdentifiers(*key);
    if (std::find(ids.begin(), ids.end(), identifier) != ids.end()) return false;
    ids.push_back(identifier);
    storeIdentifiers(*key, ids);
    return true;
}

void ZUNUserInfoAlbumDataBase::deleteIdentifier(const std::string& identifier,
                                                const std::optional<std::string>& userId) {
    const auto key = identifierKey(userId);
    if (identifier.empty() || !key) return;
    std::lock_guard<std::mutex> lock(albumStoreMutex());
    auto ids = storedIdentifiers(*key);
    const auto found = std::find(ids.begin(), ids.end(), identifier);
    if (found == ids.end()) return;
    ids.erase(found);
    storeIdentifiers(*key, ids);
}
