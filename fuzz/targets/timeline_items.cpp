// Timeline items from the application server's JSON (the "timeline" array of
// a homepage, or one page of a user's timeline). Properties: reading never
// fails on a field of the wrong kind except a "comment" that is no object;
// texts are kept only as texts, "target" only as an object, "objects" only as
// an array; the kind picture is one of the six; an item written back reads as
// the same item. Comment authors' avatars are left out: mapping one starts an
// image download.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Homepages/Model/ZUNPostCellModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

void timelineDropAvatars(Json& value) {
    if (value.is_object()) {
        if (auto user = value.find("user"); user != value.end() && user->is_object()) user->erase("avatar");
        for (auto& [key, member] : value.items()) timelineDropAvatars(member);
    } else if (value.is_array()) {
        for (auto& element : value) timelineDropAvatars(element);
    }
}

void timelineCheckItem(const Json& object, const ZUNPostCellModel& item) {
    const auto textAt = [&object](const char* key) -> std::optional<std::string> {
        const auto found = object.find(key);
        if (found == object.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    };
    ZUN_FUZZ_CHECK(item.identifier == textAt("id"));
    ZUN_FUZZ_CHECK(item.title == textAt("title"));
    ZUN_FUZZ_CHECK(item.type == textAt("type"));
    ZUN_FUZZ_CHECK(item.prefix == textAt("prefix"));
    ZUN_FUZZ_CHECK(item.target().is_null() || item.target().is_object());
    ZUN_FUZZ_CHECK(item.idAndTypes.is_null() || item.idAndTypes.is_array());
    const NSInteger icon = item.timelineIconType();
    ZUN_FUZZ_CHECK(icon >= 0 && icon <= 5);
    // Written back, the item reads as the same item. (An item without a
    // comment writes its "image_portrait" inside an otherwise empty comment
    // object, which reads back as an empty comment: compared by its text.)
    const Json written = JSONAdapter::JSONDictionaryFromModel(item);
    const auto again = ZUNPostCellModel::modelFromJSON(written);
    ZUN_FUZZ_CHECK(again != nullptr);
    ZUN_FUZZ_CHECK(again->identifier == item.identifier && again->title == item.title && again->type == item.type);
    ZUN_FUZZ_CHECK(again->gameName == item.gameName && again->prefix == item.prefix);
    ZUN_FUZZ_CHECK(again->timestamp == item.timestamp);
    ZUN_FUZZ_CHECK(again->target() == item.target() && again->idAndTypes == item.idAndTypes);
    ZUN_FUZZ_CHECK(again->imagesPortrait == item.imagesPortrait);
    ZUN_FUZZ_CHECK((again->comment ? again->comment->content() : "") == (item.comment ? item.comment->content() : ""));
    ZUN_FUZZ_CHECK(again->timelineIconType() == icon);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    timelineDropAvatars(*json);
    if (json->is_array()) {
        const auto items = ZUNPostCellModel::modelsFromJSONArrayLeavingOutFailures(*json);
        ZUN_FUZZ_CHECK(items.size() <= json->size());
        for (const auto& item : items) ZUN_FUZZ_CHECK(item != nullptr);
        return 0;
    }
    const auto item = ZUNPostCellModel::modelFromJSON(*json);
    if (!item) {
        // Only a "comment" that is present and no object fails an item.
        ZUN_FUZZ_CHECK(!json->is_object() ||
                       (json->contains("comment") && !(*json)["comment"].is_object() && !(*json)["comment"].is_null()));
        return 0;
    }
    timelineCheckItem(*json, *item);
    return 0;
}
