#include "Sections/Recruitment/Foundation/Functions.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "General/Additions/NSString+MD5.h"
#include "Platform/CommonCrypto/CommonCryptor.h"
#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSAttributedStringHTML.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformUTF8.h"

namespace {

// Whether NSJSONSerialization could write the value.
bool isWritableJSON(const Json& value) {
    switch (value.type()) {
        case Json::value_t::binary:
        case Json::value_t::discarded:
            return false;
        case Json::value_t::number_float:
            return std::isfinite(value.get<double>());
        case Json::value_t::string:
            return isValidUTF8(value.get_ref<const std::string&>());
        case Json::value_t::object:
            for (const auto& [key, member] : value.items()) {
                if (!isValidUTF8(key) || !isWritableJSON(member)) return false;
            }
            return true;
        case Json::value_t::array:
            for (const auto& element : value) {
                if (!isWritableJSON(element)) return false;
            }
            return true;
        default:
            return true;
    }
}

// The whole text matches the pattern (as a predicate's MATCHES does).
bool wholeTextMatches(std::string_view pattern, std::string_view text) {
    const auto expression = NSRegularExpression::regularExpressionWithPattern("\\A(?:" + std::string(pattern) + ")\\z");
    return expression && expression->numberOfMatchesInString(text) == 1;
}

std::string formattedDate(const NSDate& date, std::string_view format) {
    NSDateFormatter formatter;
    formatter.setDateFormat(format);
    return formatter.stringFromDate(date);
}

std::optional<NSDate> dateForYearsMoved(std::int64_t years) {
    NSDateFormatter formatter;
    formatter.setTimeZone(NSTimeZone::systemTimeZone());
    formatter.setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    formatter.setDateFormat("yyyy-MM-dd");
    std::string today = formatter.stringFromDate(NSDate::date());
    if (today.size() != 10) return std::nullopt;
    const std::int64_t year = std::stoll(today.substr(0, 4)) + years;
    if (year < 1 || year > 9999) return std::nullopt;
    std::string moved = std::to_string(year);
    moved.insert(0, 4 - moved.size(), '0');
    today.replace(0, 4, moved);
    return formatter.dateFromString(today);
}

NSData sixteenBytes(std::string_view text) {
    const std::string padded = Functions::getTheLenStr(text, kCCKeySizeAES128);
    NSData bytes(padded.begin(), padded.end());
    bytes.resize(kCCKeySizeAES128, 0);
    return bytes;
}

}  // namespace

Json Functions::dictionaryWithResponseObject(const Json& responseObject) {
    if (!responseObject.is_object() || !isWritableJSON(responseObject)) return Json();
    return responseObject;
}

Json Functions::arrayWithResponseObject(const Json& responseObject) {
    if (!responseObject.is_array() || !isWritableJSON(responseObject)) return Json();
    return responseObject;
}

CGSize Functions::sizeForText(std::string_view text, CGFloat maxWidth, const std::shared_ptr<UIFont>& font) {
    NSAttributeDictionary attributes;
    if (font) attributes.emplace(NSFontAttributeName, font);
    const CGRect rect =
        boundingRectWithSize(text, CGSizeMake(maxWidth, 5000), NSStringDrawingUsesLineFragmentOrigin, attributes);
    return CGSizeMake(rect.size.width, rect.size.height + 1);
}

CGSize Functions::sizeForHtmlString(std::string_view html, CGFloat maxWidth, const std::shared_ptr<UIFont>& font) {
    const auto text = NSAttributedStringFromHTML(utf16FromUTF8(html), font);
    return text
        ->boundingRectWithSize(CGSizeMake(maxWidth, 10000),
                               NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading)
        .size;
}

std::string Functions::makeMd5(std::string_view text) {
    return uppercaseString(MD5Digest(text));
}

bool Functions::isEmailAddress(std::string_view text) {
    return wholeTextMatches("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}", text);
}

bool Functions::isMobile(std::string_view text) {
    return wholeTextMatches("^1\\d{10}$", text);
}

std::string Functions::todayWithFormat(std::string_view format) {
    return formattedDate(NSDate::date(), format);
}

std::string Functions::dateStringFromLongLongTime(std::int64_t milliseconds, std::string_view format) {
    if (milliseconds == 0) return {};
    const auto seconds = static_cast<double>(milliseconds / 1000);
    return formattedDate(NSDate::dateWithTimeIntervalSince1970(seconds), format);
}

std::optional<NSDate> Functions::dateForYearsAgo(std::int32_t years) {
    return dateForYearsMoved(-std::int64_t{years});
}

std::optional<NSDate> Functions::dateForYearsAfter(std::int32_t years) {
    return dateForYearsMoved(years);
}

std::string Functions::uuid() {
    return NSUUID::UUID().UUIDString();
}

std::optional<std::string> Functions::aesEncodeWithString(std::string_view text, std::string_view key,
                                                          std::string_view vector) {
    const NSData plain(text.begin(), text.end());
    const auto result =
        CCCrypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, sixteenBytes(key), sixteenBytes(vector), plain);
    if (!result.ok()) return std::nullopt;
    return base64EncodedString(result.data);
}

std::optional<std::string> Functions::aesDecodeWithString(std::string_view base64, std::string_view key,
                                                          std::string_view vector) {
    const auto cipher = base64DecodedData(base64);
    if (!cipher) return std::nullopt;
    const auto result = CCCrypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, sixteenBytes(key),
                                sixteenBytes(vector), *cipher);
    if (!result.ok()) return std::nullopt;
    std::string text(result.data.begin(), result.data.end());
    if (!isValidUTF8(text)) return std::nullopt;
    return text;
}

std::string Functions::getTheLenStr(std::string_view text, std::size_t length) {
    const NSUInteger units = utf16Length(text);
    if (units < length) return std::string(text) + std::string(length - units, '0');
    std::string head;
    std::size_t i = 0;
    std::size_t taken = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t c = PlatformUTF8::decodeNext(text, i);
        const std::size_t width = PlatformUTF8::utf16Units(c);
        if (taken + width > length) break;
        head.append(text.substr(start, i - start));
        taken += width;
    }
    return head;
}

std::string stringByRemoveControlCharacter(std::string_view text) {
    const auto control = NSCharacterSet::controlCharacterSet();
    std::string kept;
    kept.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t c = PlatformUTF8::decodeNext(text, i);
        if (!control.characterIsMember(c)) kept.append(text.substr(start, i - start));
    }
    return kept;
}
