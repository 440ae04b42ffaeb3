#include "Platform/CommonCrypto/SecRandom.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"

std::optional<NSData> SecRandomCopyBytes(std::size_t count) {
    NSData bytes(count);
    if (count > 0 && RAND_bytes_ex(PlatformCryptoLibrary::shared().context(), bytes.data(), count, 0) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    return bytes;
}
