#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSDate.h"

class UIFont;

// The recruitment sub-app's utilities: reading parsed replies, text sizes,
// digests, date texts, input checks and identifiers. Stateless; any thread,
// except the text measurements (main thread, as all text layout).
class Functions {
public:
    // A copy of a parsed reply when it is a JSON object that can be written as
    // JSON (no binary value, no text that is not UTF-8, no number that is not
    // finite); null otherwise (also for null, an array or an empty body).
    // Reading any key from null gives the empty text, 0, false or null, so a
    // reply that is no object reads as a success without data.
    static Json dictionaryWithResponseObject(const Json& responseObject);
    // The same for a top-level array.
    static Json arrayWithResponseObject(const Json& responseObject);

    // The size of the text in the font, wrapped at word boundaries within the
    // width and at most 5 000 points high, with 1 point added to the height.
    static CGSize sizeForText(std::string_view text, CGFloat maxWidth, const std::shared_ptr<UIFont>& font);
    // The size of HTML text imported as styled text (NSAttributedStringFromHTML,
    // the font passed along) within the width and at most 10 000 points high,
    // from line-fragment origins with the fonts' leading.
    static CGSize sizeForHtmlString(std::string_view html, CGFloat maxWidth, const std::shared_ptr<UIFont>& font);

    // The MD5 of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
    static std::string makeMd5(std::string_view text);
    // The whole text is an e-mail address: local part, "@", domain, "." and a
    // top-level domain of two letters or more.
    static bool isEmailAddress(std::string_view text);
    // The whole text is "1" followed by ten digits.
    static bool isMobile(std::string_view text);

    // Today in the format, in the device's time zone.
    static std::string todayWithFormat(std::string_view format);
    // The empty text for 0; otherwise the time (milliseconds since 1970,
    // truncated to whole seconds) in the format, in the device's time zone.
    static std::string dateStringFromLongLongTime(std::int64_t milliseconds, std::string_view format);
    // Midnight (device's time zone) of today's date with the year moved back
    // (or ahead) by the years; none when that day does not exist in the target
    // year (29 February) or the year leaves four digits.
    static std::optional<NSDate> dateForYearsAgo(std::int32_t years);
    static std::optional<NSDate> dateForYearsAfter(std::int32_t years);

    // A new random UUID, upper-case 8-4-4-4-12.
    static std::string uuid();

    // AES-128-CBC with PKCS#7 padding over the text's UTF-8 bytes; key and
    // vector are the texts made 16 characters long by getTheLenStr; the cipher
    // text in standard Base64. None when the cipher fails.
    static std::optional<std::string> aesEncodeWithString(std::string_view text, std::string_view key,
                                                          std::string_view vector);
    // The inverse; none when the text is not Base64, deciphering fails or the
    // bytes are not UTF-8.
    static std::optional<std::string> aesDecodeWithString(std::string_view base64, std::string_view key,
                                                          std::string_view vector);
    // The first n characters (UTF-16 units, never splitting a pair) when the
    // text has n or more; otherwise the text followed by "0" up to n.
    static std::string getTheLenStr(std::string_view text, std::size_t length);
};

// The text without its control and format characters (NSCharacterSet's
// controlCharacterSet); the same text when it holds none.
std::string stringByRemoveControlCharacter(std::string_view text);
