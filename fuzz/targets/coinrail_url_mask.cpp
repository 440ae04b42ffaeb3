// A URL a web page of the login SDK navigates to, as its debug line shows it.
// Property: masking never fails, one pass settles it, and a URL without a
// query or fragment comes back unchanged.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailURLMasking.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string masked = CorvaneCoinrailMaskedURLForLog(input);
    ZUN_FUZZ_CHECK(CorvaneCoinrailMaskedURLForLog(masked) == masked);  // masking is settled after one pass
    if (input.find('?') == std::string::npos && input.find('#') == std::string::npos) ZUN_FUZZ_CHECK(masked == input);
    return 0;
}
