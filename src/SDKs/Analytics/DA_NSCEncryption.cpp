#include "SDKs/Analytics/DA_NSCEncryption.h"

#include "Platform/CommonCrypto/CommonCryptor.h"
#include "Platform/CommonCrypto/SecCertificate.h"
#include "Platform/CommonCrypto/SecKey.h"
#include "Platform/CommonCrypto/SecRandom.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSData+Hex.h"
#include "Platform/Foundation/NSFileManager.h"
#include "SDKs/Analytics/DALog.h"

namespace {

std::optional<NSData> daEncryptionAES(CCOperation operation, const NSData& data, const NSData& key) {
    if (key.size() != kCCKeySizeAES128) {
        // The key itself stays out of the log: only its length.
        DALOG("invalid key length for AES128: " + std::to_string(key.size()) + " bytes");
        return std::nullopt;
    }
    auto result =
        CCCrypt(operation, kCCAlgorithmAES128, kCCOptionPKCS7Padding | kCCOptionECBMode, key, std::nullopt, data);
    if (!result.ok()) return std::nullopt;
    return std::move(result.data);
}

}  // namespace

std::optional<NSData> DA_NSCEncryption::encryptAES128Data(const NSData& data, const NSData& key) {
    return daEncryptionAES(kCCEncrypt, data, key);
}

std::optional<NSData> DA_NSCEncryption::decryptAES128Data(const NSData& data, const NSData& key) {
    return daEncryptionAES(kCCDecrypt, data, key);
}

std::optional<NSData> DA_NSCEncryption::encryptRSAData(const NSData& data) {
    if (data.empty()) return NSData();
    const auto key = createPublicKey();
    if (!key) return std::nullopt;
    const std::size_t block = SecKeyGetBlockSize(*key);
    if (block <= 11) return std::nullopt;
    const std::size_t piece = block - 11;
    NSData result;
    for (std::size_t offset = 0; offset < data.size(); offset += piece) {
        const std::size_t length = std::min(piece, data.size() - offset);
        const NSData plain(data.begin() + static_cast<std::ptrdiff_t>(offset),
                           data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        const auto encrypted = SecKeyEncrypt(*key, kSecPaddingPKCS1, plain);
        if (encrypted.status != errSecSuccess) return std::nullopt;
        result.insert(result.end(), encrypted.data.begin(), encrypted.data.end());
    }
    return result;
}

std::shared_ptr<SecKey> DA_NSCEncryption::createPublicKey() {
    const auto path = NSBundle::mainBundle()->pathForResource("server", "cert");
    if (!path) return nullptr;
    const auto der = NSFileManager::defaultManager()->contentsAtPath(*path);
    if (!der) return nullptr;
    const auto certificate = SecCertificateCreateWithData(*der);
    if (!certificate) return nullptr;
    return SecCertificateCopyKey(*certificate);
}

std::string DA_NSCEncryption::toHexString(const NSData& data) {
    return hexEncodedString(data);
}

int DA_NSCEncryption::getIntValueFormChar(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

NSData DA_NSCEncryption::generateAES128Key() {
    return SecRandomCopyBytes(16).value_or(NSData(16, 0));
}
