#pragma once

#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

// The video record of the video endpoints (detail, lists of a game), also
// built by hand by screens that only want to play a video (play URL, cover
// and orientation are all the player wrapper reads).
//
// Number fields are kept as the server sent them (null when absent: the
// record has no value converters, so a number stays a number and anything
// else stays what it was); text fields must be texts (a record whose text
// field holds another kind does not map).
class ZUNVideoItem : public ZUNBaseModel {
public:
    std::optional<std::string> videoId;      // "_id"
    std::optional<std::string> coverURL;     // "cover"
    std::optional<std::string> videoURL;     // "play_url"
    Json duration;                           // "duration", whole seconds
    Json publishDate;                        // "time", seconds since 1970 (server time)
    std::optional<std::string> name;         // "title"
    std::optional<std::string> desc;         // "desc"
    std::optional<std::string> type;         // "type"
    std::optional<std::string> typeIconURL;  // "type_icon"
    Json watchedCount;                       // "play_count"
    Json likeCount;                          // "like_count"
    Json widthPresent;                       // "width_present"
    Json heightPresent;                      // "height_present"
    std::optional<std::string> orientation;  // "orientation"
    std::optional<std::string> source;       // "source"

    // Exactly "landscape" (letter case counts): the player turns the video a
    // quarter turn in full screen.
    bool isLandscape() const { return orientation && *orientation == "landscape"; }

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
