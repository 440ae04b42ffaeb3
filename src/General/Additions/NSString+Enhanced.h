#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CommonCrypto/CommonHMAC.h"
#include "Platform/Foundation/NSRange.h"

// Text helpers shared by the whole app: signing, counting, cleaning and DES.
// All are pure functions of their arguments and may run on any thread.

// The HMAC of text's UTF-8 bytes under key's UTF-8 bytes (each up to its first
// zero byte), as standard Base64 on one line. None for an algorithm code
// outside 0...4.
std::optional<std::string> hmacWithHashingAlgorithm(std::string_view text, CCHmacAlgorithm algorithm,
                                                    std::string_view key);

// Digest length in bytes: 20, 16, 32, 48 or 64 for codes 0...4; 0 for any other.
std::int32_t lengthForAlgorithm(CCHmacAlgorithm algorithm);

// length characters drawn uniformly from
// "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" with the
// system's cryptographic random source.
std::string randomStringWithLength(std::uint64_t length);

// Whether needle occurs in text; an empty needle gives false.
bool containsString(std::string_view text, std::string_view needle);

// Whether the whole text matches
// "^[A-Z0-9a-z._%+-]+@([A-Za-z0-9-]+\.)+[A-Za-z]{2,}$" (top-level domains of
// any length from two letters, "museum" and "company" included).
bool seemsToBeEmail(std::string_view text);

// Composed character sequences: an emoji, a surrogate pair or a letter with
// its combining marks count once.
NSUInteger lengthRespecting32BitCharacters(std::string_view text);

// 0 when nothing is left of the text after trimming white space and line ends
// from both ends, else lengthRespecting32BitCharacters of the whole text.
NSUInteger lengthRespecting32BitCharactersOrZeroForOnlyWhitespaces(std::string_view text);

// True for no text and for the empty text.
bool zun_isEmpty(const std::optional<std::string_view>& text);

// True when nothing is left after trimming white space and line ends.
bool zun_isEmptyOrWhitespace(std::string_view text);

// text's UTF-8 bytes enciphered by DESEncryptedDataWithKey, as Base64 on one
// line; none when enciphering fails.
std::optional<std::string> DESEncryptedStringWithKey(std::string_view text, std::string_view key);

// The reverse: none for invalid Base64, a failing decipher or bytes that are
// not UTF-8.
std::optional<std::string> stringFromDESEncryptedString(std::string_view base64, std::string_view key);

// onlyBetweenWords: every run of white space between two non-white-space
// characters becomes one blank; the ends stay as they are.
// Otherwise: every run of white space (line ends included) becomes one blank,
// and a result of two or more characters is trimmed at both ends (so a text of
// white space only gives " ").
std::string stringByReplacingOccurrencesOfWhitespacesWithSingleWhitespace(std::string_view text, bool onlyBetweenWords);

// Each parameter in turn fills the next "%s" of the format, in one pass: a
// parameter holding "%s" is written as it is. Parameters beyond the last
// place are ignored. No parameters: the format unchanged.
std::string zun_skillDescStringWithFormat(std::string_view format, const std::vector<std::string>& parameters);
