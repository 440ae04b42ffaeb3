// The shared reader of numbers in text. Properties: integerValue matches a
// reference written from its definition (saturating, never wrapping); the
// strict reader agrees with it on texts it accepts and refuses overflow;
// a real's shortest text reads back as the same double.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzOracles.h"
#include "Platform/Foundation/PlatformNumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int64_t lenient = PlatformNumberText::integerValue(text);
    ZUN_FUZZ_CHECK(lenient == zunFuzzReferenceIntegerValue(text));
    if (const auto strict = PlatformNumberText::integerFromText(text)) {
        ZUN_FUZZ_CHECK(*strict == lenient);
        ZUN_FUZZ_CHECK(lenient != INT64_MAX || text.find("9223372036854775807") != std::string_view::npos);
    }
    (void)PlatformNumberText::boolValue(text);
    if (const auto real = PlatformNumberText::realFromText(text)) {
        const auto again = PlatformNumberText::realFromText(PlatformNumberText::realText(*real));
        ZUN_FUZZ_CHECK(again && std::memcmp(&*again, &*real, sizeof(double)) == 0);
    }
    if (size >= 8) {
        double bits;
        std::memcpy(&bits, data, sizeof bits);
        if (std::isfinite(bits)) {
            const auto again = PlatformNumberText::realFromText(PlatformNumberText::realText(bits));
            ZUN_FUZZ_CHECK(again && std::memcmp(&*again, &bits, sizeof(double)) == 0);
        }
    }
    return 0;
}
