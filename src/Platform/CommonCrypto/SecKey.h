#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

struct evp_pkey_st;

// Security framework status codes used by the key operations.
using OSStatus = std::int32_t;
enum : OSStatus {
    errSecSuccess = 0,
    errSecParam = -50,  // bad padding kind, or input too long for one block
    errSecAllocate = -108,
    errSecInternalComponent = -2070,  // the key operation itself failed
};

using SecPadding = std::uint32_t;
enum : SecPadding {
    kSecPaddingPKCS1 = 1,
};

// An RSA public key.
class SecKey : public NSObject {
public:
    explicit SecKey(evp_pkey_st* key);  // takes ownership
    ~SecKey() override;

    evp_pkey_st* key() const { return key_; }

private:
    evp_pkey_st* key_;
};

// The key's block size in bytes: the modulus length (256 for a 2048-bit key).
std::size_t SecKeyGetBlockSize(const SecKey& key);

struct SecKeyEncryptResult {
    OSStatus status = errSecInternalComponent;
    NSData data;  // one block on success, empty otherwise
};

// Enciphers plainText into one block with PKCS#1 v1.5 padding (randomised:
// two calls give different blocks). plainText may hold at most
// SecKeyGetBlockSize(key) - 11 bytes; more gives errSecParam, as does any
// padding but kSecPaddingPKCS1. Splitting longer data is the caller's job.
SecKeyEncryptResult SecKeyEncrypt(const SecKey& key, SecPadding padding, const NSData& plainText);
