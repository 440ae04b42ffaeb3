#include "General/Additions/NSData+ZUNEncrypted.h"

#include <algorithm>

#include "Platform/CommonCrypto/CommonCryptor.h"

namespace {

std::optional<NSData> desCrypt(CCOperation operation, const NSData& data, std::string_view key) {
    NSData keyBytes(kCCKeySizeDES, 0);
    std::copy_n(key.begin(), std::min(key.size(), kCCKeySizeDES), keyBytes.begin());
    // Room for the input and one more block, in whole blocks.
    const std::size_t available = (data.size() + kCCBlockSizeDES) / kCCBlockSizeDES * kCCBlockSizeDES;
    auto result = CCCrypt(operation, kCCAlgorithmDES, kCCOptionPKCS7Padding, keyBytes, std::nullopt, data, available);
    if (!result.ok()) return std::nullopt;
    return std::move(result.data);
}

}  // namespace

std::optional<NSData> DESEncryptedDataWithKey(const NSData& data, std::string_view key) {
    return desCrypt(kCCEncrypt, data, key);
}

std::optional<NSData> dataFromDESEncryptedDataWithKey(const NSData& data, std::string_view key) {
    return desCrypt(kCCDecrypt, data, key);
}
