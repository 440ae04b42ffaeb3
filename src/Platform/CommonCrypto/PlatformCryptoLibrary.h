#pragma once
#include <string>

struct ossl_lib_ctx_st;
struct evp_cipher_st;
struct ossl_provider_st;

// The OpenSSL library context that the crypto stand-ins (digests, HMAC,
// ciphers, RSA) run in. It is our own context, independent of the system's
// OpenSSL configuration, with the "default" provider and the "legacy"
// provider loaded; single DES exists only in the legacy one. When a provider
// cannot be loaded, the algorithms it serves are reported as unavailable
// (null cipher, error statuses) and everything else keeps working.
// Runs before main (and is idempotent): OpenSSL keeps its state until the
// process is gone instead of freeing it in an exit handler under running
// threads. Code that uses OpenSSL outside this library calls it so that the
// file holding it is linked in.
void PlatformCryptoKeepLibraryUntilExit();

class PlatformCryptoLibrary {
public:
    // The process-wide context, created on first use (thread-safe).
    static const PlatformCryptoLibrary& shared();

    // moduleDirectory: where OpenSSL looks for provider modules such as the
    // legacy one; empty means OpenSSL's own default (OPENSSL_MODULES or the
    // directory it was built with).
    explicit PlatformCryptoLibrary(const std::string& moduleDirectory = {});
    ~PlatformCryptoLibrary();
    PlatformCryptoLibrary(const PlatformCryptoLibrary&) = delete;
    PlatformCryptoLibrary& operator=(const PlatformCryptoLibrary&) = delete;

    bool hasDefaultProvider() const { return defaultProvider_ != nullptr; }
    bool hasLegacyProvider() const { return legacyProvider_ != nullptr; }

    ossl_lib_ctx_st* context() const { return context_; }

    enum class Cipher { AES128ECB, AES128CBC, DESECB, DESCBC };
    // The fetched cipher, or nullptr when its provider is missing.
    const evp_cipher_st* cipher(Cipher which) const;

private:
    ossl_lib_ctx_st* context_ = nullptr;
    ossl_provider_st* defaultProvider_ = nullptr;
    ossl_provider_st* legacyProvider_ = nullptr;
    evp_cipher_st* ciphers_[4] = {};
};
