#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class ZUNUserInfoModel;

// One comment as the application server sends it (a page of comments, a page
// of hot comments, the answer to a posted comment, the parent of a reply).
//
// JSON: "user" (a profile object), "_id", "time", "content", "have_liked",
// "canNotBeLiked", "parent" (a comment object; one that does not map gives no
// parent, the comment itself still maps), "tag", "images" (remote URL texts),
// "extra", "like_count", "contentAdjustedDueToBackwardCompatibility".
//
// Legacy image prefix: older clients began the text of a comment with pictures
// with "[图片] ". The prefix is removed once per model, only from a comment that
// has pictures, whichever of text and pictures is set last; setting the text
// again afterwards removes nothing more. A model mapped from JSON shows the
// adjusted text at once (the JSON it writes back keeps the text as received
// and maps to the same model again).
//
// A model is handed between the main thread and the stores' threads: share it
// as a value, and change it only where no other thread reads it meanwhile.
class ZUNCommentModel : public ZUNBaseModel {
public:
    static constexpr const char* kLegacyImagePrefix = "[图片] ";

    std::shared_ptr<ZUNUserInfoModel> user;   // "user"
    std::optional<std::string> identifier;    // "_id": the key of equality
    double time = 0;                          // "time": seconds since 1970
    bool haveLiked = false;                   // "have_liked"
    bool canNotBeLiked = false;               // "canNotBeLiked": the like button is disabled
    std::shared_ptr<ZUNCommentModel> parent;  // "parent": the comment answered
    std::optional<std::string> tag;           // "tag": "article-pk0" / "article-pk1" or none
    Json extra;                               // "extra": target-specific data
    Json likeCountNumber;                     // "like_count": a number, or null

    ZUNCommentModel() = default;
    ZUNCommentModel(const ZUNCommentModel&) = default;
    ~ZUNCommentModel() override;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // A model of a JSON object; null when it is not an object or a property
    // does not fit.
    static std::shared_ptr<ZUNCommentModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // All or nothing: none when the value is not an array or one element does
    // not map.
    static std::optional<std::vector<std::shared_ptr<ZUNCommentModel>>> modelsFromJSONArray(const Json& array);
    // The model's JSON object (the parent nested, or null).
    Json JSONDictionary() const;

    // The text after the legacy-prefix adjustment.
    std::string content() const;
    // The same without a copy, good until the content changes.
    std::string_view contentView() const;
    void setContent(std::string content);
    const std::vector<std::string>& images() const { return images_; }
    void setImages(std::vector<std::string> images);
    bool contentAdjustedDueToBackwardCompatibility() const;

    // likeCountNumber as an integer (0 when it is null or not a number).
    std::int64_t likeCount() const;
    void setLikeCount(std::int64_t count);

    // An author, and a text or at least one picture.
    bool hasContent() const;

    // The same object, or both identifiers present and equal.
    bool isEqualToComment(const ZUNCommentModel& other) const;
    friend bool operator==(const ZUNCommentModel& a, const ZUNCommentModel& b) { return a.isEqualToComment(b); }

private:
    // Whether the stored text still carries a prefix the adjustment removes
    // (the JSON mapping sets text and pictures without running it).
    bool prefixPending() const;
    // The adjustment: removes a pending prefix and marks the model.
    void adjust();

    std::string content_;              // "content", as received or set
    std::vector<std::string> images_;  // "images"
    bool adjusted_ = false;            // "contentAdjustedDueToBackwardCompatibility"
};
