#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSData.h"

class SecKey;

// The analytics library's ciphers. Keys are never logged.
class DA_NSCEncryption {
public:
    // AES-128, ECB mode, PKCS#7 padding. The key must be exactly 16 bytes
    // (otherwise a log line and none); none when the cipher fails.
    static std::optional<NSData> encryptAES128Data(const NSData& data, const NSData& key);
    static std::optional<NSData> decryptAES128Data(const NSData& data, const NSData& key);
    // RSA with PKCS#1 v1.5 padding under createPublicKey(), in pieces of
    // (block size - 11) bytes, one block each; empty input gives empty output;
    // none on any failure (also without a certificate).
    static std::optional<NSData> encryptRSAData(const NSData& data);
    // The public key of the bundle resource "server.cert" (DER X.509); none
    // when the bundle holds none.
    static std::shared_ptr<SecKey> createPublicKey();
    // Every byte as two lower-case hexadecimal digits.
    static std::string toHexString(const NSData& data);
    // 0-9, A-F, a-f as their values; anything else 0.
    static int getIntValueFormChar(char c);
    // 16 random bytes.
    static NSData generateAES128Key();
};
