#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"

#include <cstdio>
#include <vector>

#include <unicode/uchar.h>
#include <nlohmann/json.hpp>

#include "Platform/CommonCrypto/CommonCryptor.h"
#include "Platform/CommonCrypto/CommonDigest.h"
#include "Platform/CommonCrypto/CommonHMAC.h"
#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"

namespace {

std::vector<std::string> coinrailUtilsSplit(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

int coinrailUtilsHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

NSData coinrailUtilsAESKey(const NSData& key) {
    NSData k(key.begin(), key.begin() + static_cast<long>(std::min<std::size_t>(key.size(), 16)));
    k.resize(16, 0);
    return k;
}

// Code points of a UTF-8 text (through UTF-16, so ill-formed bytes count as one
// replacement character each).
std::vector<UChar32> coinrailUtilsCodePoints(const std::string& text) {
    const std::u16string u = utf16FromUTF8(text);
    std::vector<UChar32> out;
    for (std::size_t i = 0; i < u.size(); ++i) {
        UChar32 c = u[i];
        if (U16_IS_LEAD(c) && i + 1 < u.size() && U16_IS_TRAIL(u[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(c, u[i + 1]);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

bool coinrailUtilsIsLetter(UChar32 c) {
    return u_isalpha(c);
}
bool coinrailUtilsIsDigit(UChar32 c) {
    return u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

}  // namespace

std::string CorvaneCoinrailUtils::uniqueDeviceIdentifier() {
    if (const auto vendor = PlatformDevice::identifierForVendor(); vendor && !vendor->empty())
        return uppercaseString(*vendor);
    return "uuid_" + NSUUID::UUID().UUIDString();
}

std::string CorvaneCoinrailUtils::md5Digest(std::string_view text) {
    const auto zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    const NSData digest = CC_MD5(dataFromString(text));
    std::string out;
    char buf[3];
    for (const auto byte : digest) {
        std::snprintf(buf, sizeof buf, "%02x", byte);
        out += buf;
    }
    return out;
}

std::string CorvaneCoinrailUtils::hexlify(const NSData& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const auto byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

NSData CorvaneCoinrailUtils::unhexlify(std::string_view hex) {
    NSData out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(coinrailUtilsHexValue(hex[i]) * 16 + coinrailUtilsHexValue(hex[i + 1])));
    return out;
}

std::optional<NSData> CorvaneCoinrailUtils::AES128EncryptPadding(const NSData& plain, const NSData& key) {
    const auto result = CCCrypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding | kCCOptionECBMode,
                                coinrailUtilsAESKey(key), std::nullopt, plain, plain.size() + 16);
    if (!result.ok()) return std::nullopt;
    return result.data;
}

std::optional<NSData> CorvaneCoinrailUtils::AES128DecryptPadding(const NSData& cipher, const NSData& key) {
    const auto result = CCCrypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding | kCCOptionECBMode,
                                coinrailUtilsAESKey(key), std::nullopt, cipher, cipher.size() + 16);
    if (!result.ok()) return std::nullopt;
    return result.data;
}

std::string CorvaneCoinrailUtils::SignatureWithKey(std::string_view key, std::string_view text) {
    const auto digest = CCHmac(kCCHmacAlgSHA1, dataFromString(key), dataFromString(text));
    return digest ? base64EncodedString(*digest) : std::string();
}

std::map<std::string, std::string> CorvaneCoinrailUtils::parseQueryURLString(std::string_view url) {
    std::map<std::string, std::string> out;
    const auto q = url.find('?');
    if (q == std::string_view::npos) return out;
    for (const auto& piece : coinrailUtilsSplit(url.substr(q + 1), '&')) {
        const auto parts = coinrailUtilsSplit(piece, '=');
        if (parts.size() < 2) continue;
        out[parts[0]] = parts[1];
    }
    return out;
}

std::optional<std::string> CorvaneCoinrailUtils::queryStringFromDict(const Json& dict) {
    if (!dict.is_object()) return std::nullopt;
    std::string out;
    for (const auto& [name, value] : dict.items()) {
        std::string text;
        if (value.is_string())
            text = value.get<std::string>();
        else if (!value.is_null())
            text = value.dump();
        const std::string pair = name + "=" + CorvaneCoinrail_urlencode(stringByAddingPercentEscapes(text));
        out = out.empty() ? pair : pair + "&" + out;
    }
    return out;
}

const std::vector<std::string>& CorvaneCoinrailUtils::mailDomains() {
    static const std::vector<std::string> domains{"lantingmail.com", "example.com", "lantingmail.cn", "lantingmail.net",
                                                  "example.net",     "example.org", "mail.test",      "post.test"};
    return domains;
}

const std::vector<std::string>& CorvaneCoinrailUtils::mailLoginDomains() {
    static const std::vector<std::string> domains(mailDomains().begin(), mailDomains().begin() + 6);
    return domains;
}

std::string CorvaneCoinrailUtils::customUserAgentString(const std::string& agent) {
    const auto parts = coinrailUtilsSplit(agent, ' ');
    if (parts.size() < 2) return agent;
    const std::string& first = parts[0];
    if (first.empty()) return agent;
    const std::string replacement = first + " CorvaneMobileGame/" + kSDKVersion;
    std::string out;
    std::size_t start = 0;
    while (true) {
        const auto at = agent.find(first, start);
        if (at == std::string::npos) break;
        out += agent.substr(start, at - start) + replacement;
        start = at + first.size();
    }
    out += agent.substr(start);
    return out;
}

std::string CorvaneCoinrailUtils::acceptLanguageHeader() {
    const auto languages = PlatformDevice::preferredLanguages();
    const std::string first = languages.empty() ? std::string() : languages.front();
    if (first == "en") return "en";
    if (first == "zh-Hant") return "zh-hk";
    return "zh-cn";
}

std::optional<std::string> CorvaneCoinrailUtils::emailWithMask(const std::optional<std::string>& address) {
    if (!address) return std::nullopt;
    const auto parts = coinrailUtilsSplit(*address, '@');
    if (parts.size() != 2) return address;
    const std::u16string local = utf16FromUTF8(parts[0]);
    std::u16string masked = local;
    const std::size_t n = local.size();
    if (n == 1) {
        masked = u"*";
    } else if (n >= 2 && n <= 4) {
        for (std::size_t i = 1; i < n; ++i) masked[i] = u'*';
    } else if (n >= 5) {
        for (std::size_t i = 2; i + 2 < n; ++i) masked[i] = u'*';
    }
    return utf8FromUTF16(masked) + "@" + parts[1];
}

bool CorvaneCoinrailUtils::checkEmailFormat(const std::optional<std::string>& address) {
    return address && coinrailUtilsSplit(*address, '@').size() == 2;
}

std::optional<std::string> CorvaneCoinrailUtils::phoneNumberFromYdAccount(const std::optional<std::string>& account) {
    if (!account) return std::nullopt;
    const auto parts = coinrailUtilsSplit(*account, '@');
    return parts.size() == 2 ? parts[0] : *account;
}

std::string CorvaneCoinrailUtils::ydAccountFromPhoneNumber(const std::string& phone) {
    return phone + "@" + CorvaneCoinrailDeployment::current().passmereMobileDomain;
}

std::optional<std::string> CorvaneCoinrailUtils::webviewUrlStringForEmail(const std::string& address) {
    const Json common = CorvaneCoinrailConfig::sharedInstance()->common;
    const Json list = CorvaneCoinrail_member(common, "email_web_url");
    if (!list.is_array()) return std::nullopt;
    for (const auto& item : list) {
        const auto pattern = CorvaneCoinrail_text(item, "pattern");
        const auto url = CorvaneCoinrail_text(item, "url");
        if (!pattern || !url) continue;
        const auto regex = NSRegularExpression::regularExpressionWithPattern(*pattern);
        if (!regex) continue;
        const NSRange whole{0, utf16Length(address)};
        const auto match = regex->firstMatchInString(address, whole);
        if (match && match->range().location == 0 && match->range().length == whole.length) return url;
    }
    return std::nullopt;
}

std::optional<std::string> CorvaneCoinrailUtils::dictionaryToString(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return CorvaneCoinrail_JSONRepresentation(value);
}

int CorvaneCoinrailUtils::passwordStrength(const std::optional<std::string>& password) {
    if (!password || password->empty()) return -1;
    if (utf16Length(*password) < 6) return 0;
    bool letter = false, digit = false, other = false;
    for (const unsigned char c : *password) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            letter = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            other = true;
    }
    return int(letter) + int(digit) + int(other) - 1;
}

bool CorvaneCoinrailUtils::checkPhoneNumber(std::string_view text) {
    if (text.size() != 11) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool CorvaneCoinrailUtils::checkAuthCode(std::string_view text) {
    if (text.size() != 6) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string CorvaneCoinrail_passmerePrefixName(const std::string& text) {
    const auto at = text.find('@');
    return at == std::string::npos ? text : text.substr(0, at);
}

std::optional<std::string> CorvaneCoinrail_serverPathForEnv(const std::string& environment) {
    if (environment == "Production") return "coinrail";
    if (environment == "Sandbox") return "coinrail_sandbox";
    if (environment == "Test") return "coinrail_test";
    return std::nullopt;
}

std::string CorvaneCoinrail_pathSegment(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    if (text == "." || text == "..") return text.size() == 1 ? "%2E" : "%2E%2E";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

std::string CorvaneCoinrail_urlencode(std::string_view text) {
    std::string out;
    char buf[4];
    for (const unsigned char c : text) {
        if (c == ' ') {
            out += '+';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                   c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

bool CorvaneCoinrail_isOnlyInAlphaCharacterSet(const std::string& text) {
    for (const auto c : coinrailUtilsCodePoints(text))
        if (!coinrailUtilsIsLetter(c)) return false;
    return true;
}

bool CorvaneCoinrail_isOnlyInNumberCharacterSet(const std::string& text) {
    for (const auto c : coinrailUtilsCodePoints(text))
        if (!coinrailUtilsIsDigit(c)) return false;
    return true;
}

bool CorvaneCoinrail_isInAlphaAndNumberCharacterSet(const std::string& text) {
    bool letter = false, digit = false;
    for (const auto c : coinrailUtilsCodePoints(text)) {
        if (coinrailUtilsIsLetter(c))
            letter = true;
        else if (coinrailUtilsIsDigit(c))
            digit = true;
        else
            return false;
    }
    return letter && digit;
}

bool CorvaneCoinrail_isInAlphaORNumberCharacterSet(const std::string& text) {
    for (const auto c : coinrailUtilsCodePoints(text))
        if (coinrailUtilsIsLetter(c) || coinrailUtilsIsDigit(c)) return true;
    return false;
}

bool CorvaneCoinrail_isOnlyInSpecialCharacterSet(const std::string& text) {
    return !CorvaneCoinrail_isInAlphaAndNumberCharacterSet(text);
}

int CorvaneCoinrail_securityLevelAsPassword(const std::optional<std::string>& password) {
    if (!password || password->empty()) return 0;
    const auto length = utf16Length(*password);
    if (length <= 5) return 1;
    if (!CorvaneCoinrail_isInAlphaAndNumberCharacterSet(*password)) return 1;
    return length <= 7 ? 2 : 3;
}

Json CorvaneCoinrail_JSONObjectWithString(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return NSJSONSerialization::JSONObjectWithData(std::string_view(*text)).value_or(nullptr);
}

Json CorvaneCoinrail_JSONObjectWithData(const std::optional<NSData>& data) {
    if (!data) return nullptr;
    return NSJSONSerialization::JSONObjectWithData(*data).value_or(nullptr);
}

std::optional<std::string> CorvaneCoinrail_text(const Json& object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return JsonNumber::decimalText(*it);
    return std::nullopt;
}

long long CorvaneCoinrail_integer(const Json& object, std::string_view key) {
    if (!object.is_object()) return 0;
    const auto it = object.find(key);
    if (it == object.end()) return 0;
    return JsonNumber::integerValue(*it);
}

bool CorvaneCoinrail_bool(const Json& object, std::string_view key) {
    if (!object.is_object()) return false;
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if (JsonNumber::isNumber(*it)) return JsonNumber::boolValue(*it);
    if (it->is_string()) {
        const auto text = it->get<std::string>();
        return text == "true" || text == "1" || text == "YES";
    }
    return false;
}

Json CorvaneCoinrail_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? Json() : *it;
}
