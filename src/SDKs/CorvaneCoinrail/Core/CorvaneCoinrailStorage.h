#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// Where the SDK's keychain half lives. The default is the device keychain
// (generic items of the service named by the app's bundle identifier); tests
// put a failing or counting one in its place.
class CorvaneCoinrailKeychainBackend {
public:
    virtual ~CorvaneCoinrailKeychainBackend() = default;
    // None when there is no such item (or it cannot be read).
    virtual std::optional<std::string> read(const std::string& item) = 0;
    virtual bool write(const std::string& item, const std::string& value) = 0;
    // True when the item is gone afterwards.
    virtual bool remove(const std::string& item) = 0;

    static std::shared_ptr<CorvaneCoinrailKeychainBackend> deviceKeychain();
};

// The SDK's key-value store in two halves: the keychain half (one item,
// "CorvaneCoinrailKeychainNewKey", survives reinstallation) and the
// user-defaults half (one entry, "CorvaneCoinrailUserDefaultsNewKey", does
// not). Values are property-list values (texts, numbers, dictionaries). Every
// change rewrites its whole item or entry. A keychain item holds the compact
// JSON text of its value.
//
// Main thread only; the shared store is created once, thread-safely.
class CorvaneCoinrailStorage : public NSObject {
public:
    static constexpr const char* kKeychainItem = "CorvaneCoinrailKeychainNewKey";
    static constexpr const char* kUserDefaultsEntry = "CorvaneCoinrailUserDefaultsNewKey";

    static std::shared_ptr<CorvaneCoinrailStorage> sharedInstance();
    // Replaces the keychain of the shared store (before its first use).
    static void setKeychainBackend(std::shared_ptr<CorvaneCoinrailKeychainBackend> backend);
    static std::shared_ptr<CorvaneCoinrailKeychainBackend> keychainBackend();

    // Keychain half. Null removes the key (false, nothing written, when it was
    // absent). The result is the keychain write's.
    bool setPersistantObject(const Json& object, const std::string& key);
    // Several keychain-half values with one write of the item (null removes);
    // the result is the write's (true when nothing changed).
    bool setPersistantObjects(const std::map<std::string, Json>& values);
    // User-defaults half; the result is the synchronization's.
    bool setObject(const Json& object, const std::string& key);
    bool setObjects(const std::map<std::string, Json>& values);
    // The user-defaults value when that half has the key, else the keychain's.
    Json objectForKey(const std::string& key);
    bool cleanAllData();
    // Debug only: which keys each half holds (never the values: they are secrets).
    void dumpData();

    // Drops both working copies: the next read loads them again (after the
    // app container was replaced underneath a running process).
    void discardWorkingCopies();

    Json& contentInKeychain();
    Json& contentInUserDefaults();

    // Reads a keychain item of this app as its stored value (JSON text, or the
    // raw text when it is not JSON); null when absent. Used by migrations.
    static Json readKeychainItem(const std::string& item);

private:
    bool writeKeychain();
    bool writeDefaults();
    Json keychain_;
    Json defaults_;
};
