// The JSON reader (fragments allowed). Properties: whatever it reads, the
// writer writes (compact and pretty-printed, fragments allowed), and that
// reads back equal; a top level that is not an object or an array reads only
// with fragments allowed.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto value = NSJSONSerialization::JSONObjectWithData(input, NSJSONReadingAllowFragments);
    const auto strict = NSJSONSerialization::JSONObjectWithData(input);
    if (!value) {
        ZUN_FUZZ_CHECK(!strict.has_value());
        return 0;
    }
    ZUN_FUZZ_CHECK(strict.has_value() == (value->is_object() || value->is_array()));
    for (const auto options :
         {NSJSONWritingFragmentsAllowed, NSJSONWritingFragmentsAllowed | NSJSONWritingPrettyPrinted,
          NSJSONWritingFragmentsAllowed | NSJSONWritingWithoutEscapingSlashes}) {
        const auto written = NSJSONSerialization::dataWithJSONObject(*value, options);
        ZUN_FUZZ_CHECK(written.has_value());
        const std::string_view text(reinterpret_cast<const char*>(written->data()), written->size());
        const auto again = NSJSONSerialization::JSONObjectWithData(text, NSJSONReadingAllowFragments);
        ZUN_FUZZ_CHECK(again.has_value());
        ZUN_FUZZ_CHECK(*again == *value);
    }
    return 0;
}
