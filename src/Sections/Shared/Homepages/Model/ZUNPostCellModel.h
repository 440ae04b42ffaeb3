#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSRange.h"

class ZUNCommentModel;

// One item of a user's timeline (the posts tab of a homepage): something the
// user did in the app, with the user's own comment, the comment it replies
// to, and the thing it belongs to. Items come as the objects of a "timeline"
// array: the first page inside the homepage record, further pages from the
// timeline endpoint.
//
// Reading is lenient: texts only from JSON strings, "time" only from a number
// (its fraction kept), "target" only from an object and "objects" only from an
// array; anything else reads as missing. A "comment" that is no object, or an
// object that does not map to a comment, gives no comment; the item itself
// still maps. A "comment" that is present but not an object fails the item
// (its "image_portrait" is read through it); list readers leave such items
// out (modelsFromJSONArrayLeavingOutFailures). Written back, an item without a
// comment puts its "image_portrait" into an otherwise empty "comment" object,
// which reads back as an empty comment.
class ZUNPostCellModel : public ZUNBaseModel {
public:
    std::optional<std::string> identifier;     // "id"
    std::optional<std::string> title;          // "title"
    std::optional<std::string> type;           // "type": the item's kind
    std::optional<std::string> gameName;       // "game_name"
    double timestamp = 0;                      // "time": server seconds
    std::optional<std::string> prefix;         // "prefix": shown as "[%@]" before the title
    std::shared_ptr<ZUNCommentModel> comment;  // "comment": the user's own comment
    Json idAndTypes;                           // "objects": records the item stands for
    bool imagesPortrait = false;               // "comment.image_portrait"

    ZUNPostCellModel() = default;
    ZUNPostCellModel(const ZUNPostCellModel&) = default;
    ~ZUNPostCellModel() override;

    // "target": the thing the item points to (keys "entry", "icon", "type",
    // "title", "image_count"); null unless the JSON held an object. Only the
    // JSON mapping fills it.
    const Json& target() const { return target_; }

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // Property name to JSON key path.
    static const std::vector<std::pair<std::string, std::string>>& JSONKeyPathsByPropertyKey();
    // The "comment" reader: a comment model of an object that maps, else none.
    static JSONTransformer<std::shared_ptr<ZUNCommentModel>> commentJSONTransformer();

    static std::shared_ptr<ZUNPostCellModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // Every element that maps, in order; empty unless the value is an array.
    static std::vector<std::shared_ptr<ZUNPostCellModel>> modelsFromJSONArrayLeavingOutFailures(const Json& array);

    // The value of the time-line picture of the card:
    // 0 reply (a "comment" whose comment has a parent), 1 expert question,
    // 2 display-wall photo or line-up, 3 comment, 4 forum thread, 5 other.
    NSInteger timelineIconType() const;
    // Whether one of the records under "objects" has this "_id" (a text, or a
    // number compared as its JSON text).
    bool holdsRecordWithIdentifier(std::string_view recordId) const;

private:
    Json target_;
};
