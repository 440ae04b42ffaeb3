#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

constexpr std::size_t kPrefixLength = std::char_traits<char>::length(ZUNCommentModel::kLegacyImagePrefix);

// The first byte decides for nearly every text (the prefix opens with '['),
// so the rest is compared only after it matches: a list reading its texts
// row after row does not call into the library's comparison for each.
bool startsWithPrefix(const std::string& text) {
    return text.size() >= kPrefixLength && text[0] == ZUNCommentModel::kLegacyImagePrefix[0] &&
           std::memcmp(text.data(), ZUNCommentModel::kLegacyImagePrefix, kPrefixLength) == 0;
}

// The parent: a comment object maps to a model (a failure is dropped and
// gives no parent); anything else gives none. Written back as its object, or
// null.
JSONTransformer<std::shared_ptr<ZUNCommentModel>> parentTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<ZUNCommentModel>> {
                if (!value.is_object()) return std::nullopt;
                return ZUNCommentModel::modelFromJSON(value);
            },
            [](const std::shared_ptr<ZUNCommentModel>& parent, Json& out) {
                out = parent ? parent->JSONDictionary() : Json(nullptr);
            }};
}

}  // namespace

ZUNCommentModel::~ZUNCommentModel() = default;

const JSONModelClass& ZUNCommentModel::modelClass() {
    using M = ZUNCommentModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNCommentModel", &ZUNBaseModel::modelClass())
            .property("user", &M::user, "user", JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
            .property("identifier", &M::identifier, "_id")
            .property("time", &M::time, "time")
            .property("content", &M::content_, "content")
            .property("haveLiked", &M::haveLiked, "have_liked")
            .property("canNotBeLiked", &M::canNotBeLiked, "canNotBeLiked")
            .property("parent", &M::parent, "parent", parentTransformer())
            .property("tag", &M::tag, "tag")
            .property("images", &M::images_, "images")
            .property("extra", &M::extra, "extra")
            .property("likeCountNumber", &M::likeCountNumber, "like_count")
            .property("contentAdjustedDueToBackwardCompatibility", &M::adjusted_,
                      "contentAdjustedDueToBackwardCompatibility")
            .build();
    return cls;
}

std::shared_ptr<ZUNCommentModel> ZUNCommentModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNCommentModel>(dictionary, error);
}

std::optional<std::vector<std::shared_ptr<ZUNCommentModel>>> ZUNCommentModel::modelsFromJSONArray(const Json& array) {
    return JSONAdapter::modelsOfClass<ZUNCommentModel>(array);
}

Json ZUNCommentModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}

bool ZUNCommentModel::prefixPending() const {
    return !adjusted_ && !images_.empty() && startsWithPrefix(content_);
}

void ZUNCommentModel::adjust() {
    if (!prefixPending()) return;
    adjusted_ = true;
    content_.erase(0, kPrefixLength);
}

std::string ZUNCommentModel::content() const {
    return std::string(contentView());
}

std::string_view ZUNCommentModel::contentView() const {
    const std::string_view text = content_;
    return prefixPending() ? text.substr(kPrefixLength) : text;
}

void ZUNCommentModel::setContent(std::string content) {
    adjust();
    content_ = std::move(content);
    adjust();
}

void ZUNCommentModel::setImages(std::vector<std::string> images) {
    adjust();
    images_ = std::move(images);
    adjust();
}

bool ZUNCommentModel::contentAdjustedDueToBackwardCompatibility() const {
    return adjusted_ || prefixPending();
}

std::int64_t ZUNCommentModel::likeCount() const {
    // The model layer's integer reading (saturating); null and other kinds give 0.
    std::int64_t count = 0;
    if (!likeCountNumber.is_null() && !JSONCoding::decode(likeCountNumber, count, nullptr)) count = 0;
    return count;
}

void ZUNCommentModel::setLikeCount(std::int64_t count) {
    likeCountNumber = count;
}

bool ZUNCommentModel::hasContent() const {
    return user != nullptr && (!contentView().empty() || !images_.empty());
}

bool ZUNCommentModel::isEqualToComment(const ZUNCommentModel& other) const {
    return this == &other || (identifier && other.identifier && *identifier == *other.identifier);
}
