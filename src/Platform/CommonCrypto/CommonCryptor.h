#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Platform/Foundation/NSData.h"

class PlatformCryptoLibrary;

// Single-call symmetric ciphers with the platform's codes and statuses:
// AES-128 and single DES, in CBC mode (the default) or ECB mode, with or
// without PKCS#7 padding.

using CCCryptorStatus = std::int32_t;
enum : CCCryptorStatus {
    kCCSuccess = 0,
    kCCParamError = -4300,      // bad operation, algorithm, option, key or IV size
    kCCBufferTooSmall = -4301,  // the output does not fit dataOutAvailable
    kCCMemoryFailure = -4302,
    kCCAlignmentError = -4303,  // input not a whole number of blocks where it must be
    kCCDecodeError = -4304,     // deciphered data has no valid PKCS#7 padding
    kCCUnimplemented = -4305,   // a platform algorithm we do not offer, or its provider is missing
    kCCUnspecifiedError = -4308,
};

using CCOperation = std::uint32_t;
enum : CCOperation {
    kCCEncrypt = 0,
    kCCDecrypt = 1,
};

using CCAlgorithm = std::uint32_t;
enum : CCAlgorithm {
    kCCAlgorithmAES128 = 0,
    kCCAlgorithmAES = 0,
    kCCAlgorithmDES = 1,
};

using CCOptions = std::uint32_t;
enum : CCOptions {
    kCCOptionPKCS7Padding = 0x0001,
    kCCOptionECBMode = 0x0002,
};

inline constexpr std::size_t kCCKeySizeAES128 = 16;
inline constexpr std::size_t kCCKeySizeDES = 8;
inline constexpr std::size_t kCCBlockSizeAES128 = 16;
inline constexpr std::size_t kCCBlockSizeDES = 8;

struct CCCryptResult {
    CCCryptorStatus status = kCCUnspecifiedError;
    NSData data;  // the output on success, empty otherwise

    bool ok() const { return status == kCCSuccess; }
};

// Enciphers or deciphers dataIn in one call.
// - key: exactly kCCKeySizeAES128 bytes for AES, kCCKeySizeDES for DES.
// - iv: CBC only, exactly one block; none means an all-zero IV. ECB ignores it.
// - dataOutAvailable: the caller's output capacity, when it has one. The
//   output needs, when enciphering with padding, the input length rounded up
//   to the next whole block above it (a full block of padding for aligned
//   input), otherwise the input length; less gives kCCBufferTooSmall.
// Without padding the input must be whole blocks (kCCAlignmentError); so must
// every input to decipher. Wrong padding after deciphering (typically a wrong
// key) gives kCCDecodeError. Nothing is output on any failure.
CCCryptResult CCCrypt(CCOperation operation, CCAlgorithm algorithm, CCOptions options, const NSData& key,
                      const std::optional<NSData>& iv, const NSData& dataIn,
                      std::optional<std::size_t> dataOutAvailable = std::nullopt);

// The same in a given library context (the shared one above).
CCCryptResult CCCrypt(const PlatformCryptoLibrary& library, CCOperation operation, CCAlgorithm algorithm,
                      CCOptions options, const NSData& key, const std::optional<NSData>& iv, const NSData& dataIn,
                      std::optional<std::size_t> dataOutAvailable = std::nullopt);
