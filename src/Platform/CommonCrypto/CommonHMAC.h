#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Platform/Foundation/NSData.h"

// Keyed digests (RFC 2104), numbered as the platform numbers its HMAC
// algorithms. Codes outside 0...4 are not supported.
using CCHmacAlgorithm = std::uint32_t;
enum : CCHmacAlgorithm {
    kCCHmacAlgSHA1 = 0,
    kCCHmacAlgMD5 = 1,
    kCCHmacAlgSHA256 = 2,
    kCCHmacAlgSHA384 = 3,
    kCCHmacAlgSHA512 = 4,
};

// Digest length in bytes of an algorithm (20, 16, 32, 48, 64); 0 for an
// unsupported code.
std::size_t CCHmacDigestLength(CCHmacAlgorithm algorithm);

// The HMAC of data under key; none for an unsupported algorithm code. Keys of
// any length are accepted (an empty key, or one longer than the hash's block,
// as RFC 2104 prescribes).
std::optional<NSData> CCHmac(CCHmacAlgorithm algorithm, const NSData& key, const NSData& data);

// The same into macOut (CCHmacDigestLength(algorithm) bytes); false for an
// unsupported algorithm code or when the library fails. The HMAC algorithm is
// fetched once per process and each thread keeps a context per digest, so a
// call costs the digest work only.
bool CCHmac(CCHmacAlgorithm algorithm, const void* key, std::size_t keyLength, const void* data, std::size_t dataLength,
            std::uint8_t* macOut);
