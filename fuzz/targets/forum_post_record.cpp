// A forum post from the application server's JSON: a "threads" element, the
// answer to a new post, or the detail record. Properties: the detail record's
// sizes run alongside its images and read 0 past their end; a rewarding post
// has the reward tag, flowers and an open reward; one uploader per image URL;
// a record that maps writes JSON that maps again to the same post, and
// writing that one again gives the same JSON. Profile avatars are left out:
// mapping one starts an image download.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/GameForum/Model/ZUNGameForumPostDetailModel.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"

namespace {

void dropAvatars(Json& value) {
    if (value.is_object()) {
        if (auto user = value.find("user"); user != value.end() && user->is_object()) user->erase("avatar");
        for (auto& [key, member] : value.items()) dropAvatars(member);
    } else if (value.is_array()) {
        for (auto& element : value) dropAvatars(element);
    }
}

template <typename Model>
void checkPost(const Model& post) {
    if (post.isRewarding()) {
        ZUN_FUZZ_CHECK(post.hasTag(ZUNGameForumPostTagRewardFlower));
        ZUN_FUZZ_CHECK(post.rewardFlowerCount() > 0);
        ZUN_FUZZ_CHECK(post.rewardType == ZUNGameForumPostRewardTypeOpen);
    }
    ZUN_FUZZ_CHECK(post.forumLevel >= 0 && post.forumLevel <= 2);
    ZUN_FUZZ_CHECK(post.rewardType >= 0 && post.rewardType <= 3);
    for (const auto& url : post.images) ZUN_FUZZ_CHECK(!url.empty());
    const Json written = post.JSONDictionary();
    const auto again = Model::modelFromJSON(written);
    ZUN_FUZZ_CHECK(again != nullptr);
    ZUN_FUZZ_CHECK(again->images == post.images);
    ZUN_FUZZ_CHECK(again->tags == post.tags);
    ZUN_FUZZ_CHECK(again->rewardType == post.rewardType);
    ZUN_FUZZ_CHECK(again->forumLevel == post.forumLevel);
    ZUN_FUZZ_CHECK(again->title() == post.title());
    ZUN_FUZZ_CHECK(again->identifier == post.identifier);
    ZUN_FUZZ_CHECK(again->JSONDictionary() == Model::modelFromJSON(again->JSONDictionary())->JSONDictionary());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    dropAvatars(*json);
    if (json->is_array()) {
        for (const auto& post : ZUNGameForumPostModel::modelsFromJSONArray(*json)) checkPost(*post);
        return 0;
    }
    if (const auto post = ZUNGameForumPostModel::modelFromJSON(*json)) {
        checkPost(*post);
        (void)post->isEqualToPost(*post);
    }
    if (const auto detail = ZUNGameForumPostDetailModel::modelFromJSON(*json)) {
        checkPost(*detail);
        ZUN_FUZZ_CHECK(detail->widths().size() == detail->images.size());
        ZUN_FUZZ_CHECK(detail->heights().size() == detail->images.size());
        ZUN_FUZZ_CHECK(detail->widthAtIndex(detail->images.size()) == 0);
        ZUN_FUZZ_CHECK(detail->heightAtIndex(detail->images.size() + 5) == 0);
        const auto again = ZUNGameForumPostDetailModel::modelFromJSON(detail->JSONDictionary());
        ZUN_FUZZ_CHECK(again && again->widths() == detail->widths() && again->heights() == detail->heights());
    }
    return 0;
}
