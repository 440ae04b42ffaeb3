#include "Platform/Foundation/NSStringEncoding.h"

#include <memory>

#include <unicode/ucnv.h>

#include "Platform/Foundation/NSStringUnicode.h"

namespace {

struct StringEncodingConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using StringEncodingConverter = std::unique_ptr<UConverter, StringEncodingConverterClose>;

// A converter that stops at the first character it cannot convert.
StringEncodingConverter stringEncodingStrictConverter(const char* encoding) {
    UErrorCode status = U_ZERO_ERROR;
    StringEncodingConverter converter(ucnv_open(encoding, &status));
    if (U_FAILURE(status) || !converter) return nullptr;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

}  // namespace

std::optional<NSData> PlatformDataFromString(std::string_view utf8, const char* encoding) {
    if (!isValidUTF8(utf8)) return std::nullopt;
    auto converter = stringEncodingStrictConverter(encoding);
    if (!converter) return std::nullopt;
    const std::u16string units = utf16FromUTF8(utf8);
    if (units.empty()) return NSData{};
    UErrorCode status = U_ZERO_ERROR;
    const auto* source = reinterpret_cast<const UChar*>(units.data());
    const int32_t needed =
        ucnv_fromUChars(converter.get(), nullptr, 0, source, static_cast<int32_t>(units.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    NSData bytes(static_cast<std::size_t>(needed));
    status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter.get());
    ucnv_fromUChars(converter.get(), reinterpret_cast<char*>(bytes.data()), needed, source,
                    static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
    return bytes;
}

std::optional<std::string> PlatformStringFromData(const NSData& data, const char* encoding) {
    auto converter = stringEncodingStrictConverter(encoding);
    if (!converter) return std::nullopt;
    if (data.empty()) return std::string();
    UErrorCode status = U_ZERO_ERROR;
    const auto* source = reinterpret_cast<const char*>(data.data());
    const int32_t needed =
        ucnv_toUChars(converter.get(), nullptr, 0, source, static_cast<int32_t>(data.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    std::u16string units(static_cast<std::size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter.get());
    ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(units.data()), needed, source,
                  static_cast<int32_t>(data.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
    return utf8FromUTF16(units);
}
