#pragma once
#include <mutex>
#include <string>

struct ossl_lib_ctx_st;
struct evp_cipher_st;
struct ossl_provider_st;

// The OpenSSL library context that the crypto stand-ins (digests, HMAC,
// ciphers, RSA) run in. It is our own context, independent of the system's
// OpenSSL configuration, with the "default" provider loaded at once and the
// "legacy" one (single DES exists only there) when a DES cipher or the
// provider itself is first asked for. When a provider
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
    // Loads the legacy provider when it was not asked for yet.
    bool hasLegacyProvider() const;

    ossl_lib_ctx_st* context() const { return context_; }

    enum class Cipher { AES128ECB, AES128CBC, DESECB, DESCBC };
    // The fetched cipher, or nullptr when its provider is missing (the DES
    // ones load the legacy provider at the first call; thread-safe).
    const evp_cipher_st* cipher(Cipher which) const;

private:
    void loadLegacyProvider() const;

    ossl_lib_ctx_st* context_ = nullptr;
    ossl_provider_st* defaultProvider_ = nullptr;
    // The DES ciphers and the legacy provider are set once by
    // loadLegacyProvider, the AES ones by the constructor.
    mutable evp_cipher_st* ciphers_[4] = {};
    mutable std::once_flag legacyLoaded_;
    mutable ossl_provider_st* legacyProvider_ = nullptr;
};
