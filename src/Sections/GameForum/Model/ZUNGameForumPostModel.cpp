/*
 * Turns forum thread JSON into post records and back, and answers questions about a post's tags,
 * reward and identity. The class table names the key and, where needed, the transformer of each
 * property; the reading halves of the reward and level transformers call the static functions
 * rewardTypeFromJSON and forumLevelFromJSON. setRewardTypeString goes through the same reward
 * table, so a later change of the reward is read by the same rules as the first load. The tag
 * questions all rest on hasTag, which compares exact text.
 */
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoGameForumCapacityModel.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// The "url" texts of the "images" objects, in order; an entry without a
// usable URL is left out (the detail record's sizes skip the same entries).
JSONTransformer<std::vector<std::string>> imageURLsTransformer() {
    // Reading gives a list in every case, so a missing or odd "images" value leaves the post
    // without images instead of failing the whole record.
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::string>> {
                std::vector<std::string> urls;
                if (!value.is_array()) return urls;
                for (const auto& image : value) {
                    if (!image.is_object()) continue;
                    const auto url = image.find("url");
                    if (url == image.end() || !url->is_string() || url->get_ref<const std::string&>().empty()) {
                        continue;
                    }
                    urls.push_back(url->get<std::string>());
                }
                return urls;
            },
            [](const std::vector<std::string>& urls, Json& out) {
                // Only the URL of an entry survives here: {"url": "a", "width": 10} is read as "a"
                // and written as {"url": "a"}.
                out = Json::array();
                for (const auto& url : urls) out.push_back(Json{{"url", url}});
            }};
}

JSONTransformer<std::int64_t> rewardTypeTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::int64_t> {
                // A text the table does not know gives no value: the property
                // keeps its empty value, 0.
                return ZUNGameForumPostModel::rewardTypeFromJSON(value);
            },
            [](const std::int64_t& type, Json& out) {
                // Open has no text of its own and falls to the default branch as null, which
                // rewardTypeFromJSON reads as Open again, so 3 makes the round trip.
                switch (type) {
                    case ZUNGameForumPostRewardTypeAuto:
                        out = "auto";
                        break;
                    case ZUNGameForumPostRewardTypeUser:
                        out = "user";
                        break;
                    case ZUNGameForumPostRewardTypeTimeout:
                        out = "timeout";
                        break;
                    default:
                        out = nullptr;
                        break;
                }
            }};
}

JSONTransformer<std::int64_t> forumLevelTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::int64_t> {
                return ZUNGameForumPostModel::forumLevelFromJSON(value);
            },
            [](const std::int64_t& level, Json& out) {
                // Level 0 is written as null, and null reads back as 0.
                if (level == ZUNGameForumCapacityLevelJunior) {
                    out = "junior";
                } else if (level == ZUNGameForumCapacityLevelSenior) {
                    out = "senior";
                } else {
                    out = nullptr;
                }
            }};
}

}  // namespace

ZUNGameForumPostModel::~ZUNGameForumPostModel() = default;

const JSONModelClass& ZUNGameForumPostModel::modelClass() {
    using M = ZUNGameForumPostModel;
    // Built on the first call and shared afterwards; the language makes this initialisation happen
    // once even when threads race. The "user" object feeds two properties: the profile goes to
    // user_, while its forum_perm_level is kept on the post as forumLevel.
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNGameForumPostModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, "_id")
            .property("gameId", &M::gameId_, "game_id")
            .property("user", &M::user_, "user", JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
            .property("time", &M::time, "time")
            .property("title", &M::title_, "title")
            .property("content", &M::content_, "content")
            .property("images", &M::images, "images", imageURLsTransformer())
            .property("tags", &M::tags, "tags", JSONTransformers::textArrayTransformer())
            .property("rewardFlowerCount", &M::rewardFlowerCount_, "reward_flower_count")
            .property("rewardType", &M::rewardType, "reward_type", rewardTypeTransformer())
            .property("forumLevel", &M::forumLevel, "user.forum_perm_level", forumLevelTransformer())
            .property("commentCount", &M::commentCount, "comment_count")
            .property("likeCount", &M::likeCount, "like_count")
            .property("entry", &M::entry, "entry", JSONTransformers::objectValueTransformer())
            .build();
    return cls;
}

std::shared_ptr<ZUNGameForumPostModel> ZUNGameForumPostModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNGameForumPostModel>(dictionary, error);
}

std::vector<std::shared_ptr<ZUNGameForumPostModel>> ZUNGameForumPostModel::modelsFromJSONArray(const Json& array) {
    return JSONAdapter::modelsOfClassLeavingOutFailures<ZUNGameForumPostModel>(array);
}

Json ZUNGameForumPostModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}

std::optional<std::int64_t> ZUNGameForumPostModel::rewardTypeFromJSON(const Json& value) {
    // The type test must come first, because get_ref throws when the value is not a string.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return ZUNGameForumPostRewardTypeOpen;
    const auto& text = value.get_ref<const std::string&>();
    if (text == "auto") return ZUNGameForumPostRewardTypeAuto;
    if (text == "user") return ZUNGameForumPostRewardTypeUser;
    if (text == "timeout") return ZUNGameForumPostRewardTypeTimeout;
    // No value leaves the choice to the caller: the transformer passes it on, while
    // setRewardTypeString takes Auto.
    return std::nullopt;
}

std::int64_t ZUNGameForumPostModel::forumLevelFromJSON(const Json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return ZUNGameForumCapacityLevelNone;
    return ZUNUserInfoGameForumCapacityModel::levelFromString(value.get_ref<const std::string&>());
}

std::vector<std::shared_ptr<ZUNImageUploader>> ZUNGameForumPostModel::imageUploaders() const {
    std::vector<std::shared_ptr<ZUNImageUploader>> uploaders;
    uploaders.reserve(images.size());
    // Each call makes fresh uploaders, so two calls share no uploader objects; hasImages reads the
    // URL list instead and avoids this work.
    for (const auto& url : images) uploaders.push_back(ZUNImageUploader::initWithURL(NSURL::URLWithString(url)));
    return uploaders;
}

void ZUNGameForumPostModel::setRewardTypeString(const std::optional<std::string>& rewardTypeString) {
    // The text is wrapped as JSON so that rewardTypeFromJSON decides here too; a missing text
    // becomes null and therefore Open.
    const Json value = rewardTypeString ? Json(*rewardTypeString) : Json(nullptr);
    rewardType = rewardTypeFromJSON(value).value_or(ZUNGameForumPostRewardTypeAuto);
}

void ZUNGameForumPostModel::addTag(const std::string& tag) {
    if (hasTag(tag)) return;
    // The longer list is built apart and moved in whole, so a failed allocation leaves tags as
    // they were.
    auto updated = tags;
    updated.push_back(tag);
    tags = std::move(updated);
}

bool ZUNGameForumPostModel::hasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool ZUNGameForumPostModel::isTop() const {
    return hasTag(ZUNGameForumPostTagTop);
}

bool ZUNGameForumPostModel::isFeatured() const {
    return hasTag(ZUNGameForumPostTagFeatured);
}

bool ZUNGameForumPostModel::isRewarding() const {
    // All three conditions are needed, since the tag and the count can outlast the reward. A
    // tagged post with 5 flowers and type 3 is rewarding; once setRewardTypeString("user") makes
    // the type 1 it is not, though tag and count are unchanged. A record without "reward_type"
    // holds 0 and is not rewarding either.
    return hasTag(ZUNGameForumPostTagRewardFlower) && rewardFlowerCount_ > 0 &&
           rewardType == ZUNGameForumPostRewardTypeOpen;
}

bool ZUNGameForumPostModel::isEqualToPost(const ZUNGameForumPostModel& other) const {
    // A post that lacks either id equals nothing, not even itself, so two unidentified posts are
    // not taken for one.
    return identifier && other.identifier && gameId_ && other.gameId_ && *identifier == *other.identifier &&
           *gameId_ == *other.gameId_;
}

bool ZUNGameForumPostModel::isEqualToObject(const std::shared_ptr<const NSObject>& other) const {
    // The cast gives null for a null pointer and for objects of other classes; subclasses pass and
    // are compared by ids alone.
    const auto post = std::dynamic_pointer_cast<const ZUNGameForumPostModel>(other);
    return post && isEqualToPost(*post);
}
