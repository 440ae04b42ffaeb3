#include "Platform/Foundation/PlatformKeychain.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/Foundation/PropertyList.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'P', 'K', 'C', 'H', 'A', 'I', 'N', '1'};
constexpr std::size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;

std::mutex gKeychainMutex;

NSErrorPtr keychainError(long code, const std::string& text) {
    return NSError::errorWithDomain(PlatformKeychain::ErrorDomain, code, Json{{NSLocalizedDescriptionKey, text}});
}

fs::path directory() {
    return PlatformSandbox::keychainDirectory();
}
std::string keyPath() {
    return (directory() / "device.key").string();
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

using DeviceKey = std::array<unsigned char, kKeySize>;

// The device key; created (the user's alone) when create is set and none exists.
// A new key's name is flushed to the disk with the keychain file's, by the
// folder flush of the write that follows in the same call (save): until that
// write answers, nothing sealed with the key was reported as stored.
std::optional<DeviceKey> deviceKey(bool create, NSErrorPtr* error) {
    const std::string path = keyPath();
    DeviceKey key;
    if (exists(path)) {
        const auto text = PlatformFileIO::read(path);
        if (text && text->size() == kKeySize) {
            std::memcpy(key.data(), text->data(), kKeySize);
            return key;
        }
        NSErrorAssign(error, keychainError(PlatformKeychain::Unreadable, "The keychain's device key is damaged"));
        return std::nullopt;
    }
    if (!create) return std::nullopt;
    if (RAND_bytes(key.data(), static_cast<int>(kKeySize)) != 1 ||
        !PlatformFileIO::writeAtomically(path, std::string_view(reinterpret_cast<const char*>(key.data()), kKeySize),
                                         PlatformSandbox::kFileMode, nullptr,
                                         PlatformFileIO::Durability::DataFlushed)) {
        NSErrorAssign(error, keychainError(PlatformKeychain::WriteFailed, "Cannot create the keychain's device key"));
        return std::nullopt;
    }
    return key;
}

std::optional<std::string> seal(const DeviceKey& key, const std::string& plain) {
    std::string out(kMagic, sizeof kMagic);
    unsigned char nonce[kNonceSize], tag[kTagSize];
    if (RAND_bytes(nonce, sizeof nonce) != 1) return std::nullopt;
    std::string cipher(plain.size() + 16, '\0');
    int length = 0, finalLength = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const unsigned char* k = key.data();
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx, nullptr, nullptr, k, nonce) == 1 &&
        EVP_EncryptUpdate(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(kMagic), sizeof kMagic) == 1 &&
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &length,
                          reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    cipher.resize(static_cast<std::size_t>(length + finalLength));
    out.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
    out.append(reinterpret_cast<const char*>(tag), sizeof tag);
    out += cipher;
    return out;
}

std::optional<std::string> unseal(const DeviceKey& key, const std::string& sealed) {
    if (sealed.size() < sizeof kMagic + kNonceSize + kTagSize || std::memcmp(sealed.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data() + sizeof kMagic);
    std::string tag = sealed.substr(sizeof kMagic + kNonceSize, kTagSize);
    const std::string cipher = sealed.substr(sizeof kMagic + kNonceSize + kTagSize);
    std::string plain(cipher.size() + 16, '\0');
    int length = 0, finalLength = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const unsigned char* k = key.data();
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx, nullptr, nullptr, k, nonce) == 1 &&
        EVP_DecryptUpdate(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(kMagic), sizeof kMagic) == 1 &&
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &length,
                          reinterpret_cast<const unsigned char*>(cipher.data()),
                          static_cast<int>(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + length, &finalLength) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    plain.resize(static_cast<std::size_t>(length + finalLength));
    return plain;
}

// Items: service -> account -> secret bytes.
using Items = PlistValue::Dictionary;

enum class LoadResult { Loaded, Unreadable };

// Reads every item; a missing file is an empty keychain.
LoadResult load(Items& items, NSErrorPtr* error) {
    items.clear();
    const std::string path = PlatformKeychain::filePath();
    if (!exists(path)) return LoadResult::Loaded;
    const auto fail = [&] {
        NSErrorAssign(error, keychainError(PlatformKeychain::Unreadable, "The keychain file cannot be read"));
        return LoadResult::Unreadable;
    };
    auto key = deviceKey(false, nullptr);
    auto sealed = PlatformFileIO::read(path);
    if (!key || !sealed) return fail();
    auto plain = unseal(*key, *sealed);
    if (!plain) return fail();
    auto value = PropertyList::read(*plain);
    if (!value || !value->asDictionary()) return fail();
    items = std::move(*value->asDictionary());
    return LoadResult::Loaded;
}

// Loads for a change; an unreadable file is set aside (its key too) first.
// Answers whether the items are those of the file on disk.
bool loadForChange(Items& items) {
    if (load(items, nullptr) == LoadResult::Loaded) return true;
    PlatformFileIO::setAside(PlatformKeychain::filePath());
    if (exists(keyPath())) PlatformFileIO::setAside(keyPath());
    return false;
}

// Whether the last save of this process failed: its file may then be on disk
// without having been flushed, so the next change writes even when the file
// already reads as it should.
bool gKeychainSaveFailed = false;

bool save(const Items& items, NSErrorPtr* error) {
    std::error_code ec;
    fs::create_directories(directory(), ec);
    ::chmod(directory().c_str(), PlatformSandbox::kFolderMode);
    auto key = deviceKey(true, error);
    if (!key) return false;
    auto plain = PropertyList::xmlString(PlistValue(items));
    auto sealed = plain ? seal(*key, *plain) : std::nullopt;
    if (!sealed) {
        NSErrorAssign(error, keychainError(PlatformKeychain::WriteFailed, "Cannot seal the keychain"));
        return false;
    }
    NSErrorPtr writeError;
    if (!PlatformFileIO::writeAtomically(PlatformKeychain::filePath(), *sealed, PlatformSandbox::kFileMode, &writeError,
                                         PlatformFileIO::Durability::Flushed)) {
        NSErrorAssign(error, keychainError(PlatformKeychain::WriteFailed,
                                           "Cannot write the keychain: " + writeError->localizedDescription()));
        return false;
    }
    return true;
}

// The temporary files of writes whose process was killed. Every write (under
// gKeychainMutex) sweeps them, since it is about to rewrite the file anyway; a
// read sweeps only the first time it meets a keychain folder, so lookups on the
// request path stay one file read.
std::string gKeychainSweptDirectory;

void removeStaleTemporaries() {
    PlatformFileIO::removeStaleTemporaries(PlatformKeychain::filePath());
    PlatformFileIO::removeStaleTemporaries(keyPath());
    gKeychainSweptDirectory = directory().string();
}

void removeStaleTemporariesOnFirstRead() {
    if (gKeychainSweptDirectory != directory().string()) removeStaleTemporaries();
}

bool validNames(const std::string& service, const std::string& account, NSErrorPtr* error) {
    if (PlistValue::isValidText(service) && PlistValue::isValidText(account)) return true;
    NSErrorAssign(error, keychainError(PlatformKeychain::InvalidArgument, "The service or account is not valid text"));
    return false;
}

}  // namespace

namespace {
std::atomic<std::uint64_t> gKeychainChanges{0};
}  // namespace

std::uint64_t PlatformKeychain::changeCount() {
    return gKeychainChanges.load(std::memory_order_acquire);
}

std::string PlatformKeychain::filePath() {
    return (directory() / "keychain.db").string();
}

bool PlatformKeychain::setString(const std::string& value, const std::string& service, const std::string& account,
                                 NSErrorPtr* error) {
    if (!validNames(service, account, error)) return false;
    std::lock_guard<std::mutex> lock(gKeychainMutex);
    removeStaleTemporaries();
    Items items;
    const bool loaded = loadForChange(items);
    auto& entry = items[service];
    if (!entry.asDictionary()) entry = PlistValue::Dictionary();
    PlistValue item(NSData(value.begin(), value.end()));
    auto& accounts = *entry.asDictionary();
    const auto stored = accounts.find(account);
    // The file already holds this very item: nothing to write (unless a save
    // of this process failed, which may have renamed its file unflushed).
    const bool unchanged = loaded && !gKeychainSaveFailed && stored != accounts.end() && stored->second == item;
    bool saved = true;
    if (!unchanged) {
        accounts.insert_or_assign(account, std::move(item));
        saved = save(items, error);
        gKeychainSaveFailed = !saved;
    }
    gKeychainChanges.fetch_add(1, std::memory_order_acq_rel);
    return saved;
}

std::optional<std::string> PlatformKeychain::stringForService(const std::string& service, const std::string& account,
                                                              NSErrorPtr* error) {
    std::lock_guard<std::mutex> lock(gKeychainMutex);
    removeStaleTemporariesOnFirstRead();
    Items items;
    if (load(items, error) != LoadResult::Loaded) return std::nullopt;
    auto s = items.find(service);
    if (s != items.end() && s->second.asDictionary()) {
        auto a = s->second.asDictionary()->find(account);
        if (a != s->second.asDictionary()->end() && a->second.asData())
            return std::string(a->second.asData()->begin(), a->second.asData()->end());
    }
    NSErrorAssign(error, keychainError(ItemNotFound, "The keychain item was not found"));
    return std::nullopt;
}

bool PlatformKeychain::deleteItem(const std::string& service, const std::string& account, NSErrorPtr* error) {
    std::lock_guard<std::mutex> lock(gKeychainMutex);
    removeStaleTemporaries();
    Items items;
    loadForChange(items);
    gKeychainChanges.fetch_add(1, std::memory_order_acq_rel);
    auto s = items.find(service);
    if (s == items.end() || !s->second.asDictionary() || s->second.asDictionary()->erase(account) == 0) {
        NSErrorAssign(error, keychainError(ItemNotFound, "The keychain item was not found"));
        return false;
    }
    if (s->second.asDictionary()->empty()) items.erase(s);
    const bool saved = save(items, error);
    gKeychainSaveFailed = !saved;
    return saved;
}
