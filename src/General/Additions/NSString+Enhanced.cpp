#include "General/Additions/NSString+Enhanced.h"

#include <algorithm>
#include <cstdlib>

#include "General/Additions/NSData+ZUNEncrypted.h"
#include "Platform/CommonCrypto/SecRandom.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringUnicode.h"

namespace {

constexpr std::string_view kRandomAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Whether the expression matches the whole text (not just up to a final line end).
bool matchesWhole(const NSRegularExpression& expression, std::string_view text) {
    const NSRange range = expression.rangeOfFirstMatchInString(text);
    return range.location == 0 && range.length == utf16Length(text);
}

}  // namespace

std::optional<std::string> hmacWithHashingAlgorithm(std::string_view text, CCHmacAlgorithm algorithm,
                                                    std::string_view key) {
    if (lengthForAlgorithm(algorithm) == 0) return std::nullopt;
    const std::string_view usedKey = key.substr(0, key.find('\0'));
    const std::string_view usedText = text.substr(0, text.find('\0'));
    NSData digest(CCHmacDigestLength(algorithm));
    if (!CCHmac(algorithm, usedKey.data(), usedKey.size(), usedText.data(), usedText.size(), digest.data())) {
        return std::nullopt;
    }
    return base64EncodedString(digest);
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
    // Bytes from one call to the random source, each mapped to a character
    // when below the largest multiple of the alphabet's size (so every
    // character is equally likely); the few rejected ones are made up by
    // drawing again.
    constexpr unsigned kAlphabetSize = static_cast<unsigned>(kRandomAlphabet.size());
    constexpr unsigned kAcceptedBelow = 256 / kAlphabetSize * kAlphabetSize;
    std::string text;
    text.reserve(length);
    std::uint8_t pool[128];
    while (text.size() < length) {
        const std::uint64_t wanted = length - text.size();
        // A little more than needed, so one draw nearly always suffices.
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof pool, wanted + wanted / 8 + 4));
        arc4random_buf(pool, count);
        for (std::size_t i = 0; i < count && text.size() < length; ++i) {
            if (pool[i] < kAcceptedBelow) text.push_back(kRandomAlphabet[pool[i] % kAlphabetSize]);
        }
    }
    return text;
}

bool containsString(std::string_view text, std::string_view needle) {
    return !needle.empty() && text.find(needle) != std::string_view::npos;
}

bool seemsToBeEmail(std::string_view text) {
    const auto expression =
        NSRegularExpression::regularExpressionWithPattern("^[A-Z0-9a-z._%+-]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,}$");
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
    if (parameters.empty()) return std::string(format);
    // One pass over the format: a parameter that itself holds "%s" is written
    // as it is and never taken for a place.
    std::string text;
    text.reserve(format.size());
    std::size_t from = 0;
    for (const auto& parameter : parameters) {
        const auto at = format.find("%s", from);
        if (at == std::string_view::npos) break;
        text.append(format.substr(from, at - from));
        text.append(parameter);
        from = at + 2;
    }
    text.append(format.substr(from));
    return text;
}
