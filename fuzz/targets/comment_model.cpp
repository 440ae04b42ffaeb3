// A comment from the application server's JSON (pages, hot pages, the answer
// to a posted comment), with its quoted parents nested to any depth the JSON
// reader accepts. Properties: a comment that maps writes JSON that maps to the
// same JSON and shows the same text (the uploads store keeps that form for the
// parent of a pending reply); the legacy prefix is gone from every comment
// with pictures unless it was marked as adjusted. Profile avatars are left out:
// mapping one starts an image download.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"

namespace {

void dropAvatars(Json& value) {
    if (value.is_object()) {
        if (auto user = value.find("user"); user != value.end() && user->is_object()) user->erase("avatar");
        for (auto& [key, member] : value.items()) dropAvatars(member);
    } else if (value.is_array()) {
        for (auto& element : value) dropAvatars(element);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    dropAvatars(*json);
    if (json->is_array()) {
        (void)ZUNCommentModel::modelsFromJSONArray(*json);
        return 0;
    }
    const auto comment = ZUNCommentModel::modelFromJSON(*json);
    if (!comment) return 0;
    (void)comment->hasContent();
    (void)comment->likeCount();
    const Json written = comment->JSONDictionary();
    const auto again = ZUNCommentModel::modelFromJSON(written);
    ZUN_FUZZ_CHECK(again != nullptr);
    ZUN_FUZZ_CHECK(again->JSONDictionary() == written);
    ZUN_FUZZ_CHECK(again->content() == comment->content());
    for (auto level = comment; level; level = level->parent) {
        if (!level->images().empty() && level->contentAdjustedDueToBackwardCompatibility()) continue;
        if (!level->images().empty()) {
            ZUN_FUZZ_CHECK(level->content().rfind(ZUNCommentModel::kLegacyImagePrefix, 0) != 0);
        }
    }
    return 0;
}
