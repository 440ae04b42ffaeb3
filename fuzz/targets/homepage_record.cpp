// Another user's homepage from the application server's JSON
// ("/shortcut/user-homepages/<id>"). Properties: every JSON object makes a
// record (values of the wrong kind read as empty, never failing the page);
// its lists hold no empty entries; the display rules built on it answer
// without failing and give heights that are not negative. Icon and avatar
// keys are left out: mapping them starts image downloads.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"

namespace {

void homepageRecordDropImageKeys(Json& value) {
    if (value.is_object()) {
        value.erase("icon");
        value.erase("avatar");
        for (auto& [key, child] : value.items()) homepageRecordDropImageKeys(child);
    } else if (value.is_array()) {
        for (auto& child : value) homepageRecordDropImageKeys(child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json || !json->is_object()) return 0;
    homepageRecordDropImageKeys(*json);
    const auto record = ZUNOtherHomepageGame::modelFromJSON(*json);
    ZUN_FUZZ_CHECK(record != nullptr);
    ZUN_FUZZ_CHECK(record->timeline.is_array());
    for (const auto& game : record->games) {
        ZUN_FUZZ_CHECK(game != nullptr);
        for (const auto& role : game->roles) {
            ZUN_FUZZ_CHECK(role != nullptr);
            ZUN_FUZZ_CHECK(!role->levelString || !role->levelString->empty());
        }
    }
    const auto rules = ZUNOtherHomepageShowVennAndGamesLogic::initWithData(record);
    ZUN_FUZZ_CHECK(rules->getGamesHeight() >= 0);
    ZUN_FUZZ_CHECK(rules->getVennHeight() >= 0);
    ZUN_FUZZ_CHECK(rules->isShowGames() == !record->games.empty());
    (void)rules->isShowSingleGameTitle();
    (void)rules->thirdPersionOrMeString();
    (void)record->hasAlbum();
    return 0;
}
