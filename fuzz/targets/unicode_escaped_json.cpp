// The "\u" escaping request-body writer. Properties: for any JSON value read
// from the input, the escaped body of its JSON text is pure ASCII and reads
// back as the same value; the escaping of any bytes is ASCII or refused, and
// refused only for text that is not well-formed UTF-8.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Base/HTTP/ZUNUnicodeEscapedJSONRequestSerializer.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/PlatformUTF8.h"

namespace {

bool isASCII(const NSData& data) {
    for (const auto byte : data) {
        if (byte >= 0x80) return false;
    }
    return true;
}

bool isWellFormedUTF8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = PlatformUTF8::decodeNext(text, i);
        if (c == PlatformUTF8::kReplacementCharacter && text.substr(start, i - start) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ZUNUnicodeEscapedJSONRequestSerializer serializer;
    const NSData bytes(data, data + size);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto escaped = serializer.unicodeEscapedData(bytes);
    ZUN_FUZZ_CHECK(escaped.has_value() == isWellFormedUTF8(input));
    if (escaped) ZUN_FUZZ_CHECK(isASCII(*escaped));

    const auto value = NSJSONSerialization::JSONObjectWithData(input, NSJSONReadingAllowFragments);
    if (!value) return 0;
    const auto body = NSJSONSerialization::dataWithJSONObject(*value, NSJSONWritingFragmentsAllowed);
    ZUN_FUZZ_CHECK(body.has_value());
    const auto ascii = serializer.unicodeEscapedData(*body);
    ZUN_FUZZ_CHECK(ascii.has_value() && isASCII(*ascii));
    const auto again = NSJSONSerialization::JSONObjectWithData(*ascii, NSJSONReadingAllowFragments);
    ZUN_FUZZ_CHECK(again.has_value() && *again == *value);
    return 0;
}
