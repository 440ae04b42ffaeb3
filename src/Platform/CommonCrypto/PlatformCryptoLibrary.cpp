#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

// OpenSSL's own clean-up at process exit frees its locks and contexts while
// other threads may still be inside libcurl or OpenSSL (a transfer finishing,
// a queue hashing a cache key), which then crash on the freed state. Like the
// device, the process leaves the library's memory to the system at exit: the
// first initialisation, before main, asks OpenSSL not to register that
// clean-up.
__attribute__((constructor)) void PlatformCryptoKeepLibraryUntilExit() {
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}

const PlatformCryptoLibrary& PlatformCryptoLibrary::shared() {
    // Never destroyed, for the same reason: worker threads may digest,
    // sign or encipher while the process exits.
    static const auto* library = new PlatformCryptoLibrary;
    return *library;
}

PlatformCryptoLibrary::PlatformCryptoLibrary(const std::string& moduleDirectory) {
    context_ = OSSL_LIB_CTX_new();
    if (context_ != nullptr) {
        if (!moduleDirectory.empty()) {
            OSSL_PROVIDER_set_default_search_path(context_, moduleDirectory.c_str());
        }
        defaultProvider_ = OSSL_PROVIDER_load(context_, "default");
        ciphers_[static_cast<int>(Cipher::AES128ECB)] = EVP_CIPHER_fetch(context_, "AES-128-ECB", nullptr);
        ciphers_[static_cast<int>(Cipher::AES128CBC)] = EVP_CIPHER_fetch(context_, "AES-128-CBC", nullptr);
    }
    // A missing provider is reported through the null ciphers, not through
    // errors left behind on this thread's OpenSSL error queue.
    ERR_clear_error();
}

// The legacy module is a shared object of its own with its tables: loaded
// only by a process that enciphers with DES.
void PlatformCryptoLibrary::loadLegacyProvider() const {
    std::call_once(legacyLoaded_, [this] {
        if (context_ == nullptr) return;
        legacyProvider_ = OSSL_PROVIDER_load(context_, "legacy");
        ciphers_[static_cast<int>(Cipher::DESECB)] = EVP_CIPHER_fetch(context_, "DES-ECB", nullptr);
        ciphers_[static_cast<int>(Cipher::DESCBC)] = EVP_CIPHER_fetch(context_, "DES-CBC", nullptr);
        ERR_clear_error();
    });
}

bool PlatformCryptoLibrary::hasLegacyProvider() const {
    loadLegacyProvider();
    return legacyProvider_ != nullptr;
}

PlatformCryptoLibrary::~PlatformCryptoLibrary() {
    for (auto* cipher : ciphers_) {
        EVP_CIPHER_free(cipher);
    }
    if (legacyProvider_ != nullptr) {
        OSSL_PROVIDER_unload(legacyProvider_);
    }
    if (defaultProvider_ != nullptr) {
        OSSL_PROVIDER_unload(defaultProvider_);
    }
    OSSL_LIB_CTX_free(context_);
}

const evp_cipher_st* PlatformCryptoLibrary::cipher(Cipher which) const {
    if (which == Cipher::DESECB || which == Cipher::DESCBC) loadLegacyProvider();
    return ciphers_[static_cast<int>(which)];
}
