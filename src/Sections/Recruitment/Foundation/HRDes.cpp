#include "Sections/Recruitment/Foundation/HRDes.h"

#include <algorithm>

#include "Platform/CommonCrypto/CommonCryptor.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"

namespace {

NSData eightBytes(std::string_view text) {
    NSData bytes(kCCKeySizeDES, 0);
    std::copy_n(text.begin(), std::min(text.size(), kCCKeySizeDES), bytes.begin());
    return bytes;
}

}  // namespace

std::optional<std::string> HRDes::encryptUseDES(std::string_view text, std::string_view key) {
    return encryptUseDES(text, key, AppInfo::share()->desVector());
}

std::optional<std::string> HRDes::encryptUseDES(std::string_view text, std::string_view key, std::string_view vector) {
    const NSData plain(text.begin(), text.end());
    const auto result = CCCrypt(kCCEncrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, eightBytes(key), eightBytes(vector),
                                plain, kBufferSize);
    if (!result.ok()) return std::nullopt;
    return base64EncodedString(result.data);
}

std::optional<std::string> HRDes::decryptUseDES(std::string_view base64, std::string_view key) {
    return decryptUseDES(base64, key, AppInfo::share()->desVector());
}

std::optional<std::string> HRDes::decryptUseDES(std::string_view base64, std::string_view key,
                                                std::string_view vector) {
    const auto cipher = base64DecodedData(base64, NSDataBase64DecodingIgnoreUnknownCharacters);
    if (!cipher) return std::nullopt;
    const auto result = CCCrypt(kCCDecrypt, kCCAlgorithmDES, kCCOptionPKCS7Padding, eightBytes(key), eightBytes(vector),
                                *cipher, kBufferSize);
    if (!result.ok()) return std::nullopt;
    std::string text(result.data.begin(), result.data.end());
    if (!isValidUTF8(text)) return std::nullopt;
    return text;
}
