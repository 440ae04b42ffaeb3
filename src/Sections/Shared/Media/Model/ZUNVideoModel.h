#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Sections/Shared/Media/Model/ZUNDiscoveryModel.h"

// A video of the discovery page's video block. Reads the same server keys as
// ZUNVideoItem under other names; the play count is an unsigned integer
// (0 when absent; text is read as the platform reads integers from text).
class ZUNVideoModel : public ZUNDiscoveryModel {
public:
    std::optional<std::string> identitfier;  // "_id"
    std::optional<std::string> name;         // "title"
    Json duration;                           // "duration", whole seconds
    std::optional<std::string> thumbURL;     // "cover"
    std::optional<std::string> label;        // "label": "new", "hot", "recommend" or other
    Json likeCount;                          // "like_count"
    std::uint64_t playCount = 0;             // "play_count"

    // Whether the cell shows a row under the title: a play count above 0,
    // else the label "hot" or "new" (exact text).
    bool hasExtraInfo() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
