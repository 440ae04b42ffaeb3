#include "General/Additions/NSString+Enhanced.h"

#include <cstdlib>

#include "General/Additions/NSData+ZUNEncrypted.h"
#include "Platform/CommonCrypto/SecRandom.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringUnicode.h"

namespace {

constexpr std::string_view kRandomAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

NSData bytesUpToFirstZero(std::string_view text) {
    const auto end = text.find('\0');
    const auto used = text.substr(0, end);
    return NSData(used.begin(), used.end());
}

// Whether the expression matches the whole text (not just up to a final line end).
bool matchesWhole(const NSRegularExpression& expression, std::string_view text) {
    const NSRange range = expression.rangeOfFirstMatchInString(text);
    return range.location == 0 && range.length == utf16Length(text);
}

}  // namespace

std::optional<std::string> hmacWithHashingAlgorithm(std::string_view text, CCHmacAlgorithm algorithm,
                                                    std::string_view key) {
    if (lengthForAlgorithm(algorithm) == 0) return std::nullopt;
    const auto digest = CCHmac(algorithm, bytesUpToFirstZero(key), bytesUpToFirstZero(text));
    if (!digest) return std::nullopt;
    return base64EncodedString(*digest);
}

std::int32_t lengthForAlgorithm(CCHmacAlgorithm algorithm) {
    switch (algorithm) {
        case kCCHmacAlgSHA1:
            return 20;
        case kCCHmacAlgMD5:
            return 16;
        case kCCHmacAlgSHA256:
            return 32;
        case kCCHmacAlgSHA384:
            return 48;
        case kCCHmacAlgSHA512:
            return 64;
        default:
            return 0;
    }
}

std::string randomStringWithLength(std::uint64_t length) {
    std::string text;
    text.reserve(length);
    for (std::uint64_t i = 0; i < length; ++i) {
        text.push_back(kRandomAlphabet[arc4random_uniform(static_cast<std::uint32_t>(kRandomAlphabet.size()))]);
    }
    return text;
}

bool containsString(std::string_view text, std::string_view needle) {
    return !needle.empty() && text.find(needle) != std::string_view::npos;
}

bool seemsToBeEmail(std::string_view text) {
    const auto expression =
        NSRegularExpression::regularExpressionWithPattern("^[A-Z0-9a-z._%+-]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,4}$");
    return expression && matchesWhole(*expression, text);
}

NSUInteger lengthRespecting32BitCharacters(std::string_view text) {
    return composedCharacterCount(text);
}

NSUInteger lengthRespecting32BitCharactersOrZeroForOnlyWhitespaces(std::string_view text) {
    return zun_isEmptyOrWhitespace(text) ? 0 : lengthRespecting32BitCharacters(text);
}

bool zun_isEmpty(const std::optional<std::string_view>& text) {
    return !text || text->empty();
}

bool zun_isEmptyOrWhitespace(std::string_view text) {
    return stringByTrimmingWhitespaceAndNewlines(text).empty();
}

std::optional<std::string> DESEncryptedStringWithKey(std::string_view text, std::string_view key) {
    const auto data = DESEncryptedDataWithKey(NSData(text.begin(), text.end()), key);
    if (!data) return std::nullopt;
    return base64EncodedString(*data);
}

std::optional<std::string> stringFromDESEncryptedString(std::string_view base64, std::string_view key) {
    const auto enciphered = base64DecodedData(base64);
    if (!enciphered) return std::nullopt;
    const auto data = dataFromDESEncryptedDataWithKey(*enciphered, key);
    if (!data) return std::nullopt;
    std::string text(data->begin(), data->end());
    if (!isValidUTF8(text)) return std::nullopt;
    return text;
}

std::string stringByReplacingOccurrencesOfWhitespacesWithSingleWhitespace(std::string_view text,
                                                                          bool onlyBetweenWords) {
    // Compiled once, shared read-only afterwards.
    static const auto anyRun = NSRegularExpression::regularExpressionWithPattern("\\s+");
    static const auto betweenWords = NSRegularExpression::regularExpressionWithPattern("(?<=\\S)\\s+(?=\\S)");
    if (onlyBetweenWords) return betweenWords->stringByReplacingMatchesInString(text, " ");
    std::string result = anyRun->stringByReplacingMatchesInString(text, " ");
    if (utf16Length(result) >= 2) result = stringByTrimmingWhitespaceAndNewlines(result);
    return result;
}

std::string zun_skillDescStringWithFormat(std::string_view format, const std::vector<std::string>& parameters) {
    std::string text(format);
    for (const auto& parameter : parameters) {
        const auto at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, parameter);
    }
    return text;
}
