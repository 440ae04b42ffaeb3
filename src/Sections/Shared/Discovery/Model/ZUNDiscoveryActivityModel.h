#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

// The origin sent when the discovery page's activity block opens an activity.
inline constexpr const char* ZUNDiscoveryActivityVisitedFromDiscovery = "discovery";

// One activity of the activity list (and of its entry cell), read leniently
// like the section models (ZUNDiscoverySectionModels.h). Times are the
// server's whole seconds since 1970: a JSON number or a numeric text, read as
// the device's integerValue; a negative value or another kind is 0.
class ZUNDiscoveryActivityModel : public ZUNBaseModel {
public:
    std::optional<std::string> banner;      // "banner_url"
    std::optional<std::string> icon;        // "icon_url"
    std::optional<std::string> title;       // "title"
    std::optional<std::string> identifier;  // "_id"
    std::optional<std::string> type;        // "type" ("forum_list": a game circle, no date range)
    Json entry;                             // "entry": an object, else null
    std::uint64_t viewCount = 0;            // "view_count"
    std::uint64_t beginTime = 0;            // "begin_time"
    std::uint64_t endTime = 0;              // "end_time"
    std::uint64_t nowTime = 0;              // "nowTime": the server's time when the list was served

    // Reports that the user opened the activity: POST "/activities/<id>/view"
    // with {"from": origin}. A "view_count" number in the answer goes to the
    // view-count store (which keeps the larger count and announces a raise);
    // an answer without one, and a failure, change nothing (no retry, no
    // message). Main thread; fire and forget.
    static void activity(const std::string& activityId, const std::string& visitedFrom);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
