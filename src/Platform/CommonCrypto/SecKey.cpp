#include "Platform/CommonCrypto/SecKey.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>

#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"

namespace {

struct KeyContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

SecKeyEncryptResult secKeyFailure(OSStatus status) {
    ERR_clear_error();
    return SecKeyEncryptResult{status, {}};
}

constexpr std::size_t kPKCS1Overhead = 11;

}  // namespace

SecKey::SecKey(evp_pkey_st* key) : key_(key) {}

SecKey::~SecKey() {
    EVP_PKEY_free(key_);
}

std::size_t SecKeyGetBlockSize(const SecKey& key) {
    const int size = EVP_PKEY_get_size(key.key());
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

SecKeyEncryptResult SecKeyEncrypt(const SecKey& key, SecPadding padding, const NSData& plainText) {
    const std::size_t blockSize = SecKeyGetBlockSize(key);
    if (padding != kSecPaddingPKCS1 || blockSize < kPKCS1Overhead || plainText.size() > blockSize - kPKCS1Overhead) {
        return secKeyFailure(errSecParam);
    }
    std::unique_ptr<EVP_PKEY_CTX, KeyContextFree> context(
        EVP_PKEY_CTX_new_from_pkey(PlatformCryptoLibrary::shared().context(), key.key(), nullptr));
    if (!context) {
        return secKeyFailure(errSecAllocate);
    }
    if (EVP_PKEY_encrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1) {
        return secKeyFailure(errSecInternalComponent);
    }
    NSData out(blockSize);
    std::size_t written = out.size();
    if (EVP_PKEY_encrypt(context.get(), out.data(), &written, plainText.data(), plainText.size()) != 1 ||
        written != blockSize) {
        return secKeyFailure(errSecInternalComponent);
    }
    return SecKeyEncryptResult{errSecSuccess, std::move(out)};
}
