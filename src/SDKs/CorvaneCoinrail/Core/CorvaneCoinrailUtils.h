#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "SDKs/CorvaneCoinrail/Core/NSObject+CorvaneCoinrail.h"

// Class operations that every SDK request, screen and store relies on.
class CorvaneCoinrailUtils {
public:
    static constexpr const char* kSDKVersion = "i1.14.0";

    // The vendor identifier (upper-case UUID text); "uuid_" and a fresh UUID
    // where the device has none.
    static std::string uniqueDeviceIdentifier();
    // MD5 of the UTF-8 bytes up to the first zero byte: 32 lower-case hex digits.
    static std::string md5Digest(std::string_view text);
    // Upper-case hex, two digits per byte.
    static std::string hexlify(const NSData& bytes);
    // One byte per pair of hex digits; a trailing odd digit is ignored; other
    // characters read as 0.
    static NSData unhexlify(std::string_view hex);
    // AES-128-ECB with PKCS#7 padding. The key's first 16 bytes, zero-filled.
    static std::optional<NSData> AES128EncryptPadding(const NSData& plain, const NSData& key);
    static std::optional<NSData> AES128DecryptPadding(const NSData& cipher, const NSData& key);
    // Base64 of HMAC-SHA1 keyed with the key's UTF-8 bytes.
    static std::string SignatureWithKey(std::string_view key, std::string_view text);

    // The query after the first "?" as name → value (not decoded); pieces
    // without "=" are skipped; later names win.
    static std::map<std::string, std::string> parseQueryURLString(std::string_view url);
    // name=value pairs joined by "&", each value percent-escaped and then
    // form-encoded (urlencode); pairs in reverse member order. None for a
    // value that is not an object.
    static std::optional<std::string> queryStringFromDict(const Json& dict);
    // The mail domains offered while an address is typed, in order, the one
    // list of every mail screen: the account system's own main domain first
    // (it also forms the example of the address-format message), its two
    // other domains among public providers' (names reserved for examples).
    // The mail logins offer the first six (mailLoginDomains), the guest
    // binding and the new-user login all eight.
    static const std::vector<std::string>& mailDomains();
    static const std::vector<std::string>& mailLoginDomains();
    // "%@/%@ (...)" agent with " CorvaneMobileGame/<version>" after its first part.
    static std::string customUserAgentString(const std::string& agent);
    static std::string acceptLanguageHeader();
    static std::optional<std::string> emailWithMask(const std::optional<std::string>& address);
    static bool checkEmailFormat(const std::optional<std::string>& address);
    static std::optional<std::string> phoneNumberFromYdAccount(const std::optional<std::string>& account);
    // "<phone>@<PassmereMobileDomain>".
    static std::string ydAccountFromPhoneNumber(const std::string& phone);
    // The page of the configuration's common "email_web_url" list whose
    // pattern matches the whole address.
    static std::optional<std::string> webviewUrlStringForEmail(const std::string& address);
    // Compact JSON of an object; none otherwise.
    static std::optional<std::string> dictionaryToString(const Json& value);
    // -1, 0, 1 or 2.
    static int passwordStrength(const std::optional<std::string>& password);
    static bool checkPhoneNumber(std::string_view text);
    static bool checkAuthCode(std::string_view text);
    // Nested objects copied (values are values in C++; kept for the interface).
    static Json deepMutableCopy(const Json& dict) { return dict; }
};

// String operations.
std::string CorvaneCoinrail_passmerePrefixName(const std::string& text);
// "coinrail", "coinrail_sandbox", "coinrail_test"; none for another environment.
std::optional<std::string> CorvaneCoinrail_serverPathForEnv(const std::string& environment);
// Form encoding: space "+", unreserved kept, everything else "%XX".
std::string CorvaneCoinrail_urlencode(std::string_view text);
// One segment of a URL path: letters, digits, "-", ".", "_" and "~" kept,
// every other byte "%XX" (upper-case), so an id cannot add segments ("/"),
// a query ("?") or a fragment ("#"), nor climb with "..": "." and ".."
// become "%2E" and "%2E%2E".
std::string CorvaneCoinrail_pathSegment(std::string_view text);
// 0 to 3.
int CorvaneCoinrail_securityLevelAsPassword(const std::optional<std::string>& password);
bool CorvaneCoinrail_isOnlyInAlphaCharacterSet(const std::string& text);
bool CorvaneCoinrail_isInAlphaAndNumberCharacterSet(const std::string& text);
bool CorvaneCoinrail_isInAlphaORNumberCharacterSet(const std::string& text);
bool CorvaneCoinrail_isOnlyInNumberCharacterSet(const std::string& text);
bool CorvaneCoinrail_isOnlyInSpecialCharacterSet(const std::string& text);

// JSON reading of server answers, by the platform's reader (an object or an
// array at the top, at most 512 levels deep). Null for no input and for text
// the reader refuses.
Json CorvaneCoinrail_JSONObjectWithString(const std::optional<std::string>& text);
Json CorvaneCoinrail_JSONObjectWithData(const std::optional<NSData>& data);

// Small readers of answer fields.
// Text of a string member (numbers as JsonNumber::decimalText writes them);
// none when absent, null, a boolean or anything else.
std::optional<std::string> CorvaneCoinrail_text(const Json& object, std::string_view key);
// JsonNumber::integerValue of a member: a number's integer part (saturating),
// a boolean's 1 or 0, a text's leading integer (saturating); 0 otherwise.
long long CorvaneCoinrail_integer(const Json& object, std::string_view key);
// Boolean of a boolean, a number (not 0) or a "true"/"1"/"YES" text member;
// false otherwise.
bool CorvaneCoinrail_bool(const Json& object, std::string_view key);
// The member when the object has it, else null.
Json CorvaneCoinrail_member(const Json& object, std::string_view key);
