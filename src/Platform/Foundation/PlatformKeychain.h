#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/NSError.h"

// The device keychain: secret texts keyed by service and account.
//
// Items live in <sandbox root>/Keychain/keychain.db, outside the app
// container, so they survive PlatformSandbox::simulateReinstall(). The file
// is encrypted (AES-256-GCM) with a device key kept beside it in device.key;
// both files have mode 0600 (folder 0700) and every change replaces the file
// atomically. The encryption keeps secrets out of anything that copies the
// keychain file alone; it does not protect against someone who can read the
// whole folder as the same user.
//
// A keychain file that cannot be read (damaged, or its device key lost) is
// never overwritten silently: reads answer an error, and the next change sets
// the file aside as keychain.db.corrupt[.n] and starts an empty keychain.
class PlatformKeychain {
public:
    enum Error : long {
        ItemNotFound = 1,    // no item for that service and account
        Unreadable = 2,      // the keychain file cannot be read or decrypted
        WriteFailed = 3,     // the keychain file could not be written
        InvalidArgument = 4  // service or account is not storable text
    };
    static constexpr const char* ErrorDomain = "PlatformKeychainErrorDomain";

    // Adds or replaces the item. An item that already holds this value is
    // not written again (unless the last write of the process failed).
    static bool setString(const std::string& value, const std::string& service, const std::string& account,
                          NSErrorPtr* error = nullptr);
    // None with ItemNotFound when there is no such item.
    static std::optional<std::string> stringForService(const std::string& service, const std::string& account,
                                                       NSErrorPtr* error = nullptr);
    // False with ItemNotFound when there was no such item.
    static bool deleteItem(const std::string& service, const std::string& account, NSErrorPtr* error = nullptr);

    static std::string filePath();
    // Grows with every change made through this class (set or delete, also
    // one that failed), so a caller can keep what it read until it moves.
    static std::uint64_t changeCount();
};
