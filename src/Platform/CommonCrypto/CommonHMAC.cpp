#include "Platform/CommonCrypto/CommonHMAC.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"

namespace {

struct HmacDigest {
    const char* name;
    std::size_t length;
};

const HmacDigest* digestFor(CCHmacAlgorithm algorithm) {
    static const HmacDigest digests[] = {{"SHA1", 20}, {"MD5", 16}, {"SHA256", 32}, {"SHA384", 48}, {"SHA512", 64}};
    return algorithm < std::size(digests) ? &digests[algorithm] : nullptr;
}

}  // namespace

std::size_t CCHmacDigestLength(CCHmacAlgorithm algorithm) {
    const auto* digest = digestFor(algorithm);
    return digest != nullptr ? digest->length : 0;
}

std::optional<NSData> CCHmac(CCHmacAlgorithm algorithm, const NSData& key, const NSData& data) {
    const auto* digest = digestFor(algorithm);
    if (digest == nullptr) {
        return std::nullopt;
    }
    // OpenSSL reads a null key as "no key given"; an empty key must still be
    // a key, so it gets a valid (unread) address.
    static const unsigned char emptyKey = 0;
    const unsigned char* keyBytes = key.empty() ? &emptyKey : key.data();
    NSData out(EVP_MAX_MD_SIZE);
    std::size_t written = 0;
    if (EVP_Q_mac(PlatformCryptoLibrary::shared().context(), "HMAC", nullptr, digest->name, nullptr, keyBytes,
                  key.size(), data.data(), data.size(), out.data(), out.size(), &written) == nullptr ||
        written != digest->length) {
        ERR_clear_error();
        return std::nullopt;
    }
    out.resize(written);
    return out;
}
