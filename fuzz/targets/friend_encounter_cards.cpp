// The cards of a find-friends answer as they come from the server (JSON
// text). Property: mapping never fails loudly; it gives one card per element
// or none at all, and every card's typed data is of the kind the bodies read.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Json cards = Json::parse(input, nullptr, false);
    if (cards.is_discarded()) return 0;
    const auto models = ZUNFriendCorrelationModel::modelsFromJSONArray(cards);
    if (!models) return 0;
    ZUN_FUZZ_CHECK(cards.is_array() && models->size() == cards.size());
    for (const auto& card : *models) {
        ZUN_FUZZ_CHECK(card != nullptr);
        ZUN_FUZZ_CHECK(card->noCommon.is_null() || card->noCommon.is_object());
        (void)card->liked();
        (void)card->thirdPersonGenderString();
    }
    return 0;
}
