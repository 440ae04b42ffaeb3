#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailFileCache.h"

#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/Foundation/PropertyList.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"

std::shared_ptr<CorvaneCoinrailFileCache> CorvaneCoinrailFileCache::initWithFilename(const std::string& filename,
                                                                                     unsigned long searchDirectory,
                                                                                     bool enableBackupWithIcloud) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<CorvaneCoinrailFileCache>(filename, searchDirectory, enableBackupWithIcloud);
}

CorvaneCoinrailFileCache::CorvaneCoinrailFileCache(std::string name, unsigned long directory, bool backup)
    : searchDirectory(directory), filename(std::move(name)), enableBackupWithIcloud(backup) {}

std::optional<std::string> CorvaneCoinrailFileCache::filePathString() {
    ZUN_ASSERT_MAIN_THREAD();
    if (filePathString_) return filePathString_;
    filePathString_ = getFilePath(filename);
    if (filePathString_ && !enableBackupWithIcloud) addSkipBackupAttributeToItemAtPath(*filePathString_);
    return filePathString_;
}

std::optional<std::string> CorvaneCoinrailFileCache::getFilePath(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return std::nullopt;
    const auto folders = NSSearchPathForDirectoriesInDomains(static_cast<NSSearchPathDirectory>(searchDirectory),
                                                             NSUserDomainMask, true);
    if (folders.empty()) return std::nullopt;
    const std::string path = folders.front() + "/" + name;
    auto files = NSFileManager::defaultManager();
    if (!files->fileExistsAtPath(path)) {
        files->createDirectoryAtPath(folders.front(), true);
        if (!PlatformFileIO::writeAtomically(path, "", std::nullopt)) return std::nullopt;
    }
    CorvaneCoinrailLog::debug("file path: " + path);
    return path;
}

bool CorvaneCoinrailFileCache::addSkipBackupAttributeToItemAtPath(const std::string& path) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!NSFileManager::defaultManager()->fileExistsAtPath(path) || searchDirectory == kCachesDirectory) return false;
    const auto slash = path.rfind('/');
    CorvaneCoinrailLog::always("Error excluding " + path.substr(slash == std::string::npos ? 0 : slash + 1) +
                               " from backup: not available");
    return false;
}

bool CorvaneCoinrailFileCache::updateFileInfoWithDict(const Json& object) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto path = filePathString();
    if (!path) return false;
    std::string archive;
    if (!object.is_null()) {
        const auto value = PlistValue::fromJson(object);
        if (!value) return false;
        const auto xml = PropertyList::xmlString(*value);
        if (!xml) return false;
        archive = *xml;
    }
    const std::uint64_t length = archive.size();
    std::string bytes(sizeof length, '\0');
    std::memcpy(bytes.data(), &length, sizeof length);
    bytes += archive;
    return PlatformFileIO::writeAtomically(*path, bytes, std::nullopt);
}

Json CorvaneCoinrailFileCache::getFileInfo() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto path = filePathString();
    if (!path) return nullptr;
    const auto bytes = PlatformFileIO::read(*path);
    std::uint64_t length = 0;
    if (!bytes || bytes->size() < sizeof length) return nullptr;
    std::memcpy(&length, bytes->data(), sizeof length);
    if (length == 0 || length > bytes->size() - sizeof length) return nullptr;
    const auto value = PropertyList::read(std::string_view(*bytes).substr(sizeof length, length));
    return value ? value->toJson() : Json();
}

bool CorvaneCoinrailFileCache::reset() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto path = filePathString();
    return path && PlatformFileIO::writeAtomically(*path, "", std::nullopt);
}
