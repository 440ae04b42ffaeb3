#pragma once
// The records of display walls (photo activities): an activity as its page
// loads it, a photo on a wall, a finished activity with its hot photos.
//
// Mapping follows the base model: each field reads the key named beside it
// (dotted paths reach into nested objects); a missing key leaves the field
// empty, 0 or false; a value of another kind fails the record (null when
// mapped without an error report). Fields marked "not read" are filled by the
// app only. Times are server seconds. Built and read on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class NSAttributedString;
class UIImage;
class ZUNShareWebPageModel;
class ZUNUserInfoModel;

// Wall state of a photo (activityStatus) and of an activity (status).
enum ZUNDisplayWallState : std::uint64_t {
    ZUNDisplayWallStateRunning = 0,
    ZUNDisplayWallStateNoEndTime = 1,  // photos only: the wall has no end time
    ZUNDisplayWallStateEnded = 2,
};

// Send state of a wall photo (status).
enum ZUNDisplayPhotoSendState : std::uint64_t {
    ZUNDisplayPhotoSendStateSent = 0,
    ZUNDisplayPhotoSendStateSending = 1,
    ZUNDisplayPhotoSendStateFailed = 2,
};

// The row sizes of one wall photo, kept on the photo so the list answers
// row heights without laying out cells. Made only by the list; no JSON.
class ZUNDWTableCellFrameModel : public ZUNBaseModel {
public:
    std::uint64_t displayMode = 0;  // 0 the description collapsed, 1 expanded
    double textViewHeight = 0;      // the collapsed description
    double cellHeight = 0;          // the row while collapsed
    double fullTextViewHeight = 0;  // the whole description
    double fullCellHeight = 0;      // the row while expanded
    double imageHeight = 0;         // the photo

    // The row's height in its present mode.
    double rowHeight() const { return displayMode == 1 ? fullCellHeight : cellHeight; }

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// One photo on a wall: an element of "hot_images" / "new_images" of an
// activity, of "images" of a wall's further pages and of the user's uploads;
// or a photo of this app still being sent (built from a local record).
class ZUNDisplayModel : public ZUNBaseModel {
public:
    Json identifier;                                            // "_id" (absent while pending)
    bool liked = false;                                         // "have_liked" (a JSON boolean or number)
    bool canNotBeLiked = false;                                 // not read: a like or unlike is under way
    std::int64_t likeCount = 0;                                 // "like_count"
    std::int64_t commentCount = 0;                              // "comment_count"
    std::int64_t time = 0;                                      // "time"
    std::optional<std::string> timeString;                      // not read: made by addTimeInfos
    std::optional<std::string> picturePath;                     // "url"
    std::optional<std::string> pictureDescription;              // "desc"
    std::optional<std::string> belongActivity;                  // "wall_id"
    std::shared_ptr<ZUNUserInfoModel> user;                     // "user"
    std::shared_ptr<ZUNDWTableCellFrameModel> cellFrame;        // not read: the row sizes the list computed
    std::shared_ptr<UIImage> image;                             // not read: the local picture of a pending photo
    std::shared_ptr<ZUNShareWebPageModel> shareData;            // "share_data"
    std::uint64_t status = ZUNDisplayPhotoSendStateSent;        // not read: send state
    std::optional<std::string> sendingIdentifier;               // "sendingIdentifier"
    std::optional<std::string> wallIdentifier;                  // "wall_id"
    std::optional<std::string> wallName;                        // "wall.name" (a flat "wall_name" is not read)
    std::int64_t wallEndTime = 0;                               // "wall.end_time" (a flat "wall_end_time" is not read)
    std::uint64_t activityStatus = ZUNDisplayWallStateRunning;  // not read: made by addTimeInfos
    std::shared_ptr<NSAttributedString> attributedDescription;  // not read: the description as lists show it

    // timeString: the relative date of `time` with detailed time stamps.
    // activityStatus: no end time (absent or 0) 1; otherwise the whole
    // seconds from now to the end, truncated: 1 or more running (0), else
    // ended (2), so a wall ending in half a second counts as ended.
    void addTimeInfos();

    static std::shared_ptr<ZUNDisplayModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // None when any element does not map (or the value is not an array).
    static std::optional<std::vector<std::shared_ptr<ZUNDisplayModel>>> modelsFromJSONArray(const Json& array);
    Json JSONDictionary() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// One activity: the whole answer of GET "/shortcut/walls/<id>".
class ZUNActivityModel : public ZUNBaseModel {
public:
    Json identifier;                                             // "_id"
    std::optional<std::string> title;                            // "name"
    std::optional<std::string> subTitle;                         // "desc": the wording after the countdown
    std::int64_t beginTime = 0;                                  // "begin_time" (kept, not shown)
    std::int64_t endTime = 0;                                    // "end_time" (absent: the activity counts as ended)
    std::optional<std::string> timeLeft;                         // "remain_desc" (kept, not shown)
    std::optional<std::string> posterPath;                       // "icon"
    std::vector<std::shared_ptr<ZUNDisplayModel>> hotImages;     // "hot_images"
    std::vector<std::shared_ptr<ZUNDisplayModel>> latestImages;  // "new_images"
    std::optional<std::string> ruleUrl;                          // "rule_url"
    std::optional<std::string> gameId;                           // "game_id"
    std::shared_ptr<ZUNShareWebPageModel> shareData;             // "share_data"
    std::uint64_t status = ZUNDisplayWallStateRunning;           // not read: set by the wall list after each load

    static std::shared_ptr<ZUNActivityModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    Json JSONDictionary() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// One hot photo of a finished activity.
class ZUNPastImageModel : public ZUNBaseModel {
public:
    Json identifier;                   // not read, also when the server sends "_id"
    std::optional<std::string> image;  // "url"

    static std::shared_ptr<ZUNPastImageModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    Json JSONDictionary() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// One finished activity: an element of "wall_list" of GET "/walls/games/<id>/".
class ZUNPastActivityModel : public ZUNBaseModel {
public:
    Json identifier;                   // "_id"
    std::optional<std::string> title;  // "name"
    Json participantsCount;            // "user_count", a text or a number as sent ("%@人参与")
    std::vector<std::shared_ptr<ZUNPastImageModel>> hotImages;  // "hot_images"

    static std::shared_ptr<ZUNPastActivityModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // None when any element does not map (or the value is not an array).
    static std::optional<std::vector<std::shared_ptr<ZUNPastActivityModel>>> modelsFromJSONArray(const Json& array);
    Json JSONDictionary() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
