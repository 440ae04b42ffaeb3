// The server's "date" header as the activity list reads it (any bytes). A
// text that reads as a date is written back in the header's own form; that
// text reads again as the same second, whole seconds since 1970 read the same
// way the list keeps them (never below 0).
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "General/Controls/ZUNDateManager.h"
#include "Platform/Foundation/NSDateFormatter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto manager = ZUNDateManager::manager();
    const auto date = manager->dateFromServerHeaderRawString(text);
    if (!date) return 0;
    const double seconds = date->timeIntervalSince1970();
    ZUN_FUZZ_CHECK(std::isfinite(seconds));
    // Years the header form writes with four digits.
    if (seconds < 0 || seconds >= 253402300800.0) return 0;
    const auto again =
        manager->dateFromServerHeaderRawString(ZUNDateManager::dateFormatterOfServerRawString()->stringFromDate(*date));
    ZUN_FUZZ_CHECK(again);
    ZUN_FUZZ_CHECK(std::floor(again->timeIntervalSince1970()) == std::floor(seconds));
    return 0;
}
