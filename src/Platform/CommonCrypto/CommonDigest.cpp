#include "Platform/CommonCrypto/CommonDigest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>

#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"

namespace {

NSData digest(const char* name, std::size_t length, const NSData& data) {
    NSData out(EVP_MAX_MD_SIZE);
    std::size_t written = 0;
    if (!EVP_Q_digest(PlatformCryptoLibrary::shared().context(), name, nullptr, data.data(), data.size(), out.data(),
                      &written) ||
        written != length) {
        // These digests live in the built-in default provider; failing to
        // compute one means the crypto library itself is broken.
        std::fprintf(stderr, "CommonCrypto: %s digest unavailable\n", name);
        std::abort();
    }
    out.resize(written);
    return out;
}

}  // namespace

NSData CC_MD5(const NSData& data) {
    return digest("MD5", CC_MD5_DIGEST_LENGTH, data);
}
NSData CC_SHA1(const NSData& data) {
    return digest("SHA1", CC_SHA1_DIGEST_LENGTH, data);
}
NSData CC_SHA256(const NSData& data) {
    return digest("SHA256", CC_SHA256_DIGEST_LENGTH, data);
}
