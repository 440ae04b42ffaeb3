#include "Platform/CommonCrypto/CommonDigest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>

#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"

namespace {

// The digest fetched once per process (fetching by name on every call costs
// more than digesting a short text).
const EVP_MD* fetchedDigest(const char* name) {
    return EVP_MD_fetch(PlatformCryptoLibrary::shared().context(), name, nullptr);
}

NSData digest(const EVP_MD* md, const char* name, std::size_t length, const NSData& data) {
    NSData out(EVP_MAX_MD_SIZE);
    unsigned int written = 0;
    if (md == nullptr || !EVP_Digest(data.data(), data.size(), out.data(), &written, md, nullptr) ||
        written != length) {
        // These digests live in the built-in default provider; failing to
        // compute one means the crypto library itself is broken.
        std::fprintf(stderr, "CommonCrypto: %s digest unavailable\n", name);
        std::abort();
    }
    out.resize(static_cast<std::size_t>(written));
    return out;
}

}  // namespace

NSData CC_MD5(const NSData& data) {
    static const EVP_MD* const md = fetchedDigest("MD5");
    return digest(md, "MD5", CC_MD5_DIGEST_LENGTH, data);
}
NSData CC_SHA1(const NSData& data) {
    static const EVP_MD* const md = fetchedDigest("SHA1");
    return digest(md, "SHA1", CC_SHA1_DIGEST_LENGTH, data);
}
NSData CC_SHA256(const NSData& data) {
    static const EVP_MD* const md = fetchedDigest("SHA256");
    return digest(md, "SHA256", CC_SHA256_DIGEST_LENGTH, data);
}
