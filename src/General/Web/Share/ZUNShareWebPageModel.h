#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Web/Share/ZUNShareBaseModel.h"

class ZUNWrenletMessageEntryData;

// Channel keys of "allowed_platforms" and the channel types the share sheet
// reports for them.
inline constexpr const char* ZUNShareChannelFriend = "friend";  // type 0, the app's own friends
inline constexpr const char* ZUNShareFromUserHomepage = "user-homepage";

// The share payload the whole system passes around (servers under
// "share_data", pages through the bridge, the app's own text share). Keys are
// the property names except allowedPlatforms, read from "allowed_platforms"
// only. Values are kept as given; see ZUNShareBaseModel.
class ZUNShareWebPageModel : public ZUNShareBaseModel {
public:
    Json url;
    Json allowedPlatforms;
    Json entry;
    Json style;
    Json from;
    Json callback;
    Json brief;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // A payload from its JSON object; none when the value does not map (the
    // caller then offers no sharing).
    static std::shared_ptr<ZUNShareWebPageModel> modelWithDictionary(const Json& dictionary);
    // The JSON object: all ten keys, absent values as null.
    Json JSONDictionary() const;

    std::optional<std::string> urlText() const { return validText(url); }
    std::optional<std::string> fromText() const { return validText(from); }
    std::optional<std::string> callbackText() const { return validText(callback); }
    std::optional<std::string> briefText() const { return validText(brief); }
    std::optional<std::string> styleText() const { return validText(style); }

    // The share sheet's channels for this payload: the listed keys when
    // "allowed_platforms" is an array with at least one element (non-text
    // elements left out), else none (the sheet's default set).
    std::optional<std::vector<std::string>> sheetChannels() const;
    // Whether the app's own friends target is offered: with the default set,
    // or when the list holds "friend".
    bool offersFriendTarget() const;

    // The entry payload a chat card carries: title, content, icon, style and
    // entry carried over; url, platforms, from, callback and brief dropped.
    std::shared_ptr<ZUNWrenletMessageEntryData> transferToWrenletMessageEntryDataModel() const;
};
