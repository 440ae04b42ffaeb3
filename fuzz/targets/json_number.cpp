// The reader of JSON values as numbers (JsonNumber). The first byte picks the
// value: 0 the rest as a text, 1 the rest's first eight bytes as a double (NaN,
// infinities and every other bit pattern), anything else the rest as JSON text
// (every scalar in it is read). Properties: the readers agree with each other
// and with the text readers; nothing that comes out is NaN or infinite; an
// integer is exact; a number's decimal text reads back as the same number.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzOracles.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformNumberText.h"

namespace {

void checkJsonNumberReaders(const Json& value) {
    const bool isNumber = value.is_number() || value.is_boolean();
    ZUN_FUZZ_CHECK(JsonNumber::isNumber(value) == isNumber);
    const auto real = JsonNumber::real(value);
    const auto integer = JsonNumber::integer(value);
    const std::int64_t integerValue = JsonNumber::integerValue(value);
    const double doubleValue = JsonNumber::doubleValue(value);
    const bool boolValue = JsonNumber::boolValue(value);
    const auto text = JsonNumber::decimalText(value);
    ZUN_FUZZ_CHECK(std::isfinite(doubleValue));
    if (value.is_string()) {
        const std::string& string = value.get_ref<const std::string&>();
        ZUN_FUZZ_CHECK(!real && !integer && !text);
        ZUN_FUZZ_CHECK(integerValue == zunFuzzReferenceIntegerValue(string));
        ZUN_FUZZ_CHECK(boolValue == PlatformNumberText::boolValue(string));
        // A text that is one real throughout reads as that real.
        if (const auto whole = PlatformNumberText::realFromText(string)) ZUN_FUZZ_CHECK(doubleValue == *whole);
        return;
    }
    if (!isNumber) {
        ZUN_FUZZ_CHECK(!real && !integer && !text && integerValue == 0 && doubleValue == 0 && !boolValue);
        return;
    }
    const double raw = value.is_boolean() ? (value.get<bool>() ? 1.0 : 0.0) : value.get<double>();
    ZUN_FUZZ_CHECK(real.has_value() == std::isfinite(raw));
    ZUN_FUZZ_CHECK(doubleValue == (real ? *real : 0.0));
    ZUN_FUZZ_CHECK(boolValue == (raw != 0 && !std::isnan(raw)));
    ZUN_FUZZ_CHECK(text.has_value() == real.has_value());
    if (integer) {
        ZUN_FUZZ_CHECK(integerValue == *integer);
        if (value.is_number_float()) ZUN_FUZZ_CHECK(std::fabs(raw - static_cast<double>(*integer)) < 1.0);
    } else if (!std::isnan(raw)) {
        // Beyond the range: saturated on the side of the value.
        ZUN_FUZZ_CHECK(integerValue == (raw > 0 ? INT64_MAX : INT64_MIN));
    } else {
        ZUN_FUZZ_CHECK(integerValue == 0);
    }
    if (text) {
        // The text reads back as the same number, exactly.
        const Json back = Json::parse(*text, nullptr, false);
        ZUN_FUZZ_CHECK(!back.is_discarded() && back.is_number());
        if (value.is_number_integer() || value.is_boolean()) {  // the unsigned kind too
            ZUN_FUZZ_CHECK(back.dump() == (value.is_boolean() ? *text : value.dump()));
        } else {
            ZUN_FUZZ_CHECK(JsonNumber::real(back) == real);
        }
    }
}

void checkJsonNumberTree(const Json& value, int depth) {
    checkJsonNumberReaders(value);
    if (depth > 64 || !value.is_structured()) return;
    for (const auto& element : value) checkJsonNumberTree(element, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] == 0) {
        checkJsonNumberReaders(Json(std::string(rest)));
    } else if (data[0] == 1) {
        if (rest.size() < sizeof(double)) return 0;
        double bits;
        std::memcpy(&bits, rest.data(), sizeof bits);
        checkJsonNumberReaders(Json(bits));
    } else {
        const Json parsed = Json::parse(rest, nullptr, false);
        if (!parsed.is_discarded()) checkJsonNumberTree(parsed, 0);
    }
    return 0;
}
