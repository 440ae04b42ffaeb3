// An address the token-app binding page navigates to. Property: reading it
// never fails loudly; a binding state comes only from a result address (the
// sub-app's scheme and host) and is 1 or 2.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSURL.h"
#include "Sections/Recruitment/ViewController/LockpipBindingVC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto url = NSURL::URLWithString(input);
    if (!url) return 0;
    const bool result = LockpipBindingVC::isBindingResult(*url);
    const auto state = LockpipBindingVC::bindingStateOfResult(*url);
    ZUN_FUZZ_CHECK(!state || result);
    ZUN_FUZZ_CHECK(!state || *state == 1 || *state == 2);
    return 0;
}
