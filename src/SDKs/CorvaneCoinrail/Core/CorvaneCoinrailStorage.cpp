#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailStorage.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"

namespace {

class StorageDeviceKeychain final : public CorvaneCoinrailKeychainBackend {
public:
    std::optional<std::string> read(const std::string& item) override {
        return PlatformKeychain::stringForService(service(), item);
    }
    bool write(const std::string& item, const std::string& value) override {
        NSErrorPtr error;
        const bool ok = PlatformKeychain::setString(value, service(), item, &error);
        if (!ok) CorvaneCoinrailLog::always("keychain write failed for " + item);
        return ok;
    }
    bool remove(const std::string& item) override {
        NSErrorPtr error;
        if (PlatformKeychain::deleteItem(service(), item, &error)) return true;
        return error && error->code() == PlatformKeychain::ItemNotFound;
    }

private:
    static std::string service() { return NSBundle::mainBundle()->bundleIdentifier(); }
};

std::mutex& storageBackendMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<CorvaneCoinrailKeychainBackend>& storageBackendSlot() {
    static std::shared_ptr<CorvaneCoinrailKeychainBackend> backend;
    return backend;
}

Json storageParseItem(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    auto parsed = NSJSONSerialization::JSONObjectWithData(std::string_view(*text), NSJSONReadingAllowFragments);
    if (!parsed) return *text;
    return std::move(*parsed);
}

}  // namespace

std::shared_ptr<CorvaneCoinrailKeychainBackend> CorvaneCoinrailKeychainBackend::deviceKeychain() {
    return std::make_shared<StorageDeviceKeychain>();
}

std::shared_ptr<CorvaneCoinrailStorage> CorvaneCoinrailStorage::sharedInstance() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CorvaneCoinrailStorage> shared = std::make_shared<CorvaneCoinrailStorage>();
    return shared;
}

void CorvaneCoinrailStorage::setKeychainBackend(std::shared_ptr<CorvaneCoinrailKeychainBackend> backend) {
    ZUN_ASSERT_MAIN_THREAD();
    std::lock_guard lock(storageBackendMutex());
    storageBackendSlot() = std::move(backend);
}

std::shared_ptr<CorvaneCoinrailKeychainBackend> CorvaneCoinrailStorage::keychainBackend() {
    ZUN_ASSERT_MAIN_THREAD();
    std::lock_guard lock(storageBackendMutex());
    auto& slot = storageBackendSlot();
    if (!slot) slot = CorvaneCoinrailKeychainBackend::deviceKeychain();
    return slot;
}

Json CorvaneCoinrailStorage::readKeychainItem(const std::string& item) {
    ZUN_ASSERT_MAIN_THREAD();
    return storageParseItem(keychainBackend()->read(item));
}

void CorvaneCoinrailStorage::discardWorkingCopies() {
    ZUN_ASSERT_MAIN_THREAD();
    keychain_ = nullptr;
    defaults_ = nullptr;
}

Json& CorvaneCoinrailStorage::contentInKeychain() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!keychain_.is_object()) {
        const Json stored = readKeychainItem(kKeychainItem);
        keychain_ = stored.is_object() ? stored : Json::object();
    }
    return keychain_;
}

Json& CorvaneCoinrailStorage::contentInUserDefaults() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!defaults_.is_object()) {
        const Json stored = NSUserDefaults::standardUserDefaults()->dictionaryForKey(kUserDefaultsEntry);
        defaults_ = stored.is_object() ? stored : Json::object();
    }
    return defaults_;
}

bool CorvaneCoinrailStorage::writeKeychain() {
    const auto text = contentInKeychain().dump(-1, ' ', false, Json::error_handler_t::replace);
    return keychainBackend()->write(kKeychainItem, text);
}

bool CorvaneCoinrailStorage::writeDefaults() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    NSErrorPtr error;
    if (!defaults->setObject(contentInUserDefaults(), kUserDefaultsEntry, &error)) return false;
    return defaults->synchronize();
}

bool CorvaneCoinrailStorage::setPersistantObject(const Json& object, const std::string& key) {
    ZUN_ASSERT_MAIN_THREAD();
    return setPersistantObjects({{key, object}});
}

bool CorvaneCoinrailStorage::setPersistantObjects(const std::map<std::string, Json>& values) {
    ZUN_ASSERT_MAIN_THREAD();
    Json& content = contentInKeychain();
    bool changed = false;
    for (const auto& [key, value] : values) {
        if (value.is_null()) {
            if (content.erase(key) > 0) changed = true;
        } else {
            content[key] = value;
            changed = true;
        }
    }
    if (!changed) return values.size() != 1;  // a lone removal of an absent key is a refusal
    return writeKeychain();
}

bool CorvaneCoinrailStorage::setObject(const Json& object, const std::string& key) {
    ZUN_ASSERT_MAIN_THREAD();
    return setObjects({{key, object}});
}

bool CorvaneCoinrailStorage::setObjects(const std::map<std::string, Json>& values) {
    ZUN_ASSERT_MAIN_THREAD();
    Json& content = contentInUserDefaults();
    for (const auto& [key, value] : values) {
        if (value.is_null())
            content.erase(key);
        else
            content[key] = value;
    }
    return writeDefaults();
}

Json CorvaneCoinrailStorage::objectForKey(const std::string& key) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& defaults = contentInUserDefaults();
    if (const auto it = defaults.find(key); it != defaults.end()) return *it;
    const Json& keychain = contentInKeychain();
    if (const auto it = keychain.find(key); it != keychain.end()) return *it;
    return nullptr;
}

bool CorvaneCoinrailStorage::cleanAllData() {
    ZUN_ASSERT_MAIN_THREAD();
    keychain_ = Json::object();
    defaults_ = Json::object();
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(kUserDefaultsEntry);
    defaults->synchronize();
    return keychainBackend()->remove(kKeychainItem);
}

void CorvaneCoinrailStorage::dumpData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!CorvaneCoinrailLog::debugMode()) return;
    std::string defaultsKeys, keychainKeys;
    for (const auto& [key, value] : contentInUserDefaults().items())
        defaultsKeys += (defaultsKeys.empty() ? "" : ", ") + key;
    for (const auto& [key, value] : contentInKeychain().items())
        keychainKeys += (keychainKeys.empty() ? "" : ", ") + key;
    CorvaneCoinrailLog::debug("keys in UserDefaultsInfo: " + defaultsKeys);
    CorvaneCoinrailLog::debug("keys in Keychain: " + keychainKeys);
}
