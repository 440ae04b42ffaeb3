// A page URL from another app: "<scheme>://common_entry?<percent-encoded JSON
// entry>". Property: whatever the URL holds, reading its entry and completing
// it never fails loudly, the completed copies keep the input's type, and a
// "wall" entry with parameters is marked as presented.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Router/ZUNEntryHandler.h"
#include "Platform/Foundation/NSURL.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto url = NSURL::URLWithString(input);
    if (!url) return 0;
    auto entry = ZUNOuterEntryHandler::entryOfPageURL(*url);
    if (!entry) return 0;
    (void)ZUNEntryHandler::typeOfEntry(*entry);
    (void)ZUNEntryHandler::objectIdentifierOfEntry(*entry);
    const Json outer = ZUNOuterEntryHandler::handler()->preprocessEntry(*entry);
    const Json completed = ZUNFinalEntryGenerator::finalEntryGenerator()->addParametersToEntryIfNeeded(outer);
    ZUN_FUZZ_CHECK(ZUNEntryHandler::typeOfEntry(completed) == ZUNEntryHandler::typeOfEntry(*entry));
    if (completed.is_object() && completed.value("type", Json()) == "wall" && completed.contains("params") &&
        completed["params"].is_object()) {
        ZUN_FUZZ_CHECK(completed["params"].value("is_present", false) == true);
    }
    return 0;
}
