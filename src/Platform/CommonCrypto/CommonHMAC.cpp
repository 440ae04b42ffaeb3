#include "Platform/CommonCrypto/CommonHMAC.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"

namespace {

struct HmacDigest {
    const char* name;
    std::size_t length;
};

constexpr HmacDigest kHmacDigests[] = {{"SHA1", 20}, {"MD5", 16}, {"SHA256", 32}, {"SHA384", 48}, {"SHA512", 64}};
constexpr std::size_t kHmacAlgorithmCount = std::size(kHmacDigests);

const HmacDigest* digestFor(CCHmacAlgorithm algorithm) {
    return algorithm < kHmacAlgorithmCount ? &kHmacDigests[algorithm] : nullptr;
}

// OpenSSL's HMAC, fetched once per process (fetching looks the algorithm up
// in the provider's tables under a lock).
EVP_MAC* hmacAlgorithm() {
    static EVP_MAC* const mac = EVP_MAC_fetch(PlatformCryptoLibrary::shared().context(), "HMAC", nullptr);
    return mac;
}

// One HMAC context per thread and digest, made with its digest on first use
// and only given a new key for each message.
class HmacThreadContexts {
public:
    ~HmacThreadContexts() {
        for (EVP_MAC_CTX* context : contexts_) EVP_MAC_CTX_free(context);
    }
    EVP_MAC_CTX* context(CCHmacAlgorithm algorithm) {
        EVP_MAC_CTX*& context = contexts_[algorithm];
        if (context != nullptr) return context;
        EVP_MAC* mac = hmacAlgorithm();
        if (mac == nullptr) return nullptr;
        EVP_MAC_CTX* made = EVP_MAC_CTX_new(mac);
        if (made == nullptr) return nullptr;
        const OSSL_PARAM params[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(kHmacDigests[algorithm].name), 0),
            OSSL_PARAM_construct_end()};
        if (EVP_MAC_CTX_set_params(made, params) != 1) {
            EVP_MAC_CTX_free(made);
            ERR_clear_error();
            return nullptr;
        }
        context = made;
        return context;
    }

private:
    EVP_MAC_CTX* contexts_[kHmacAlgorithmCount] = {};
};

}  // namespace

std::size_t CCHmacDigestLength(CCHmacAlgorithm algorithm) {
    const auto* digest = digestFor(algorithm);
    return digest != nullptr ? digest->length : 0;
}

bool CCHmac(CCHmacAlgorithm algorithm, const void* key, std::size_t keyLength, const void* data, std::size_t dataLength,
            std::uint8_t* macOut) {
    const auto* digest = digestFor(algorithm);
    if (digest == nullptr) return false;
    thread_local HmacThreadContexts contexts;
    EVP_MAC_CTX* context = contexts.context(algorithm);
    if (context == nullptr) return false;
    // OpenSSL reads a null key as "keep the last key"; an empty key must
    // still be a key, so it gets a valid (unread) address.
    static const unsigned char emptyKey = 0;
    const auto* keyBytes = keyLength == 0 ? &emptyKey : static_cast<const unsigned char*>(key);
    static const unsigned char emptyData = 0;
    const auto* dataBytes = dataLength == 0 ? &emptyData : static_cast<const unsigned char*>(data);
    std::size_t written = 0;
    if (EVP_MAC_init(context, keyBytes, keyLength, nullptr) != 1 ||
        EVP_MAC_update(context, dataBytes, dataLength) != 1 ||
        EVP_MAC_final(context, macOut, &written, digest->length) != 1 || written != digest->length) {
        ERR_clear_error();
        return false;
    }
    return true;
}

std::optional<NSData> CCHmac(CCHmacAlgorithm algorithm, const NSData& key, const NSData& data) {
    const auto* digest = digestFor(algorithm);
    if (digest == nullptr) return std::nullopt;
    NSData out(digest->length);
    if (!CCHmac(algorithm, key.data(), key.size(), data.data(), data.size(), out.data())) return std::nullopt;
    return out;
}
