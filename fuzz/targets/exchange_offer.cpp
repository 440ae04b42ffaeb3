// The flower exchange's offer from the application server's answer
// (GET "/flowers/purchase/types/flower"). Property: any object maps, the
// allowance is never below 0 and the task entry is an object or nothing.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Presents/Exchange/ZUNExchangeFlowerViewController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    const auto offer = ZUNExchangeFlowerInfo::fromJSON(*json);
    ZUN_FUZZ_CHECK((offer != nullptr) == json->is_object());
    if (!offer) return 0;
    ZUN_FUZZ_CHECK(offer->limit >= 0);
    ZUN_FUZZ_CHECK(offer->diamondTaskEntry.is_null() || offer->diamondTaskEntry.is_object());
    return 0;
}
