#include "Platform/CommonCrypto/CommonCryptor.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

CCCryptResult cryptorFailure(CCCryptorStatus status) {
    ERR_clear_error();
    return CCCryptResult{status, {}};
}

}  // namespace

CCCryptResult CCCrypt(CCOperation operation, CCAlgorithm algorithm, CCOptions options, const NSData& key,
                      const std::optional<NSData>& iv, const NSData& dataIn,
                      std::optional<std::size_t> dataOutAvailable) {
    return CCCrypt(PlatformCryptoLibrary::shared(), operation, algorithm, options, key, iv, dataIn, dataOutAvailable);
}

CCCryptResult CCCrypt(const PlatformCryptoLibrary& library, CCOperation operation, CCAlgorithm algorithm,
                      CCOptions options, const NSData& key, const std::optional<NSData>& iv, const NSData& dataIn,
                      std::optional<std::size_t> dataOutAvailable) {
    if (operation != kCCEncrypt && operation != kCCDecrypt) {
        return cryptorFailure(kCCParamError);
    }
    if ((options & ~(kCCOptionPKCS7Padding | kCCOptionECBMode)) != 0) {
        return cryptorFailure(kCCParamError);
    }
    const bool ecb = (options & kCCOptionECBMode) != 0;
    const bool padding = (options & kCCOptionPKCS7Padding) != 0;

    std::size_t keySize = 0;
    std::size_t blockSize = 0;
    PlatformCryptoLibrary::Cipher which;
    switch (algorithm) {
        case kCCAlgorithmAES128:
            keySize = kCCKeySizeAES128;
            blockSize = kCCBlockSizeAES128;
            which = ecb ? PlatformCryptoLibrary::Cipher::AES128ECB : PlatformCryptoLibrary::Cipher::AES128CBC;
            break;
        case kCCAlgorithmDES:
            keySize = kCCKeySizeDES;
            blockSize = kCCBlockSizeDES;
            which = ecb ? PlatformCryptoLibrary::Cipher::DESECB : PlatformCryptoLibrary::Cipher::DESCBC;
            break;
        default:
            // 2...6 are the platform's 3DES, CAST, RC4, RC2 and Blowfish,
            // which nothing here needs; anything else is no algorithm at all.
            return cryptorFailure(algorithm <= 6 ? kCCUnimplemented : kCCParamError);
    }
    if (key.size() != keySize) {
        return cryptorFailure(kCCParamError);
    }
    if (!ecb && iv && iv->size() != blockSize) {
        return cryptorFailure(kCCParamError);
    }

    const bool encrypt = operation == kCCEncrypt;
    if ((!encrypt || !padding) && dataIn.size() % blockSize != 0) {
        return cryptorFailure(kCCAlignmentError);
    }
    const std::size_t needed = encrypt && padding ? (dataIn.size() / blockSize + 1) * blockSize : dataIn.size();
    if (dataOutAvailable && *dataOutAvailable < needed) {
        return cryptorFailure(kCCBufferTooSmall);
    }
    if (!encrypt && padding && dataIn.empty()) {
        return cryptorFailure(kCCDecodeError);  // not even the padding block
    }

    const EVP_CIPHER* cipher = library.cipher(which);
    if (cipher == nullptr) {
        return cryptorFailure(kCCUnimplemented);
    }
    // One cipher context per thread: making a context costs about as much as
    // enciphering a short text. It is reset when the call ends, so no key
    // stays in it and it holds no cipher of a library that may go away.
    thread_local std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    if (!context) {
        return cryptorFailure(kCCMemoryFailure);
    }
    struct ResetWhenDone {
        EVP_CIPHER_CTX* context;
        ~ResetWhenDone() { EVP_CIPHER_CTX_reset(context); }
    } resetWhenDone{context.get()};
    const NSData zeroIV(blockSize, 0);
    const unsigned char* ivBytes = ecb ? nullptr : (iv ? iv->data() : zeroIV.data());
    if (!EVP_CipherInit_ex2(context.get(), cipher, key.data(), ivBytes, encrypt ? 1 : 0, nullptr) ||
        !EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0)) {
        return cryptorFailure(kCCUnspecifiedError);
    }

    NSData out(dataIn.size() + blockSize);
    std::size_t written = 0;
    // OpenSSL counts in int; feed larger inputs in pieces.
    constexpr std::size_t pieceSize = std::size_t{1} << 30;
    for (std::size_t offset = 0; offset < dataIn.size(); offset += pieceSize) {
        const int length = static_cast<int>(std::min(pieceSize, dataIn.size() - offset));
        int updated = 0;
        if (!EVP_CipherUpdate(context.get(), out.data() + written, &updated, dataIn.data() + offset, length)) {
            return cryptorFailure(kCCUnspecifiedError);
        }
        written += static_cast<std::size_t>(updated);
    }
    int finished = 0;
    if (!EVP_CipherFinal_ex(context.get(), out.data() + written, &finished)) {
        return cryptorFailure(encrypt ? kCCUnspecifiedError : kCCDecodeError);
    }
    out.resize(written + static_cast<std::size_t>(finished));
    return CCCryptResult{kCCSuccess, std::move(out)};
}
