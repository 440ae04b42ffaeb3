// The forum list answer of the application server: its "forums" records, each
// with a game, two counts and the newest posts.
// Properties: the records list and every record's newest posts hold no null
// record; counts never come out negative (they are unsigned by type, so a
// wrong kind reads as 0 instead of wrapping). "icon" and "avatar" keys are
// left out: mapping one may start an image download.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "FuzzRecords.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/GameForum/ForumList/ZUNGameForumListModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    zunFuzzDropKeyEverywhere(*json, "avatar");
    zunFuzzDropKeyEverywhere(*json, "icon");
    const Json forums = json->is_object() && json->contains("forums") ? (*json)["forums"] : *json;
    for (const auto& forum : ZUNGameForumListModel::modelsFromJSONArray(forums)) {
        ZUN_FUZZ_CHECK(forum != nullptr);
        for (const auto& post : forum->newestThreads) ZUN_FUZZ_CHECK(post != nullptr);
    }
    return 0;
}
