// The profile record from the application server's JSON (a login's or a
// refresh's answer, a captcha page's verified profile, the keychain copy).
// Property: once written back, a record maps to JSON that maps to the same
// JSON again (the keychain copy reads back as it was stored). The avatar key
// is left out: mapping it starts an image download.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSJSONSerialization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json || !json->is_object()) return 0;
    json->erase("avatar");
    const auto record = ZUNUserInfoModel::modelFromJSON(*json);
    if (!record) return 0;
    (void)record->informationCompletion();
    (void)record->authenticationInformationCompletion();
    (void)record->capacityLevelForGame(std::string("g1"));
    const Json written = record->JSONDictionary();
    const auto again = ZUNUserInfoModel::modelFromJSON(written);
    ZUN_FUZZ_CHECK(again != nullptr);
    ZUN_FUZZ_CHECK(again->JSONDictionary() == written);
    return 0;
}
