#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class ZUNShareWebPageModel;
class ZUNUserInfoModel;

// One expert area (an "expert help"): a question-and-answer page that one
// expert runs for one game. Built from GET "/expert-help/<id>" and from each
// element of "help_list" of the area lists.
//
// JSON keys in the comments; a missing key or JSON null leaves a field empty.
// A value of another kind than its field (a number for a text, an array for a
// number) fails the whole record (modelFromJSON answers none): callers show
// nothing for it. A record is a value; viewCount is the one field written
// later (the list screens add the views counted on the device).
class ZUNExpertHelpModel : public ZUNBaseModel {
public:
    std::optional<std::string> gameId;         // "game_id"
    std::optional<std::string> bannerURL;      // "banner"
    std::optional<std::string> listBannerURL;  // "list_banner"
    std::optional<std::string> topic;          // "topic"
    std::optional<std::string> expertDesc;     // "expert_desc"
    std::shared_ptr<ZUNUserInfoModel> expert;  // "expert" (none when absent or not an object)
    std::optional<std::string> expertDetail;   // "expert_detail"
    // "expert_attributes", exactly as sent: the header shows the elements that
    // are two-element arrays of texts [label, value] and skips the others.
    Json attributes;
    std::optional<std::string> introductionId;        // "expert_introduction_article_id"
    std::optional<std::string> title;                 // "title"
    std::optional<std::string> tabTitle;              // "tab_title"
    std::optional<std::string> expertTag;             // "expert_tag"
    std::shared_ptr<ZUNShareWebPageModel> shareData;  // "share_data" (none: the page offers no sharing)
    std::uint64_t viewCount = 0;                      // "view_count"
    std::optional<std::string> gameName;              // "game_name"
    std::optional<std::string> identifier;            // "_id", the help id
    std::int64_t gameExpertHelpCount = 0;             // "game_expert_help_count"

    static std::shared_ptr<ZUNExpertHelpModel> modelFromJSON(const Json& dictionary);
    Json JSONDictionary() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
