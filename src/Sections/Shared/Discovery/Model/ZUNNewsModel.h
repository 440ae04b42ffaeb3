#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Sections/Shared/Media/Model/ZUNDiscoveryModel.h"

// One article of a feed (the "articles" of the discovery page, article lists,
// zone tabs, bookmarks, information posts). Every list maps its array with
// ZUNNewsModel as the requested class; each object's "style" then chooses the
// class that is made (classForParsingModelFromStyle), so a list is a mixed
// array of the kinds declared in ZUNNewsModelKinds.h.
//
// Reading the server's objects: a missing key leaves a field at its initial
// value (none, 0, false). A value of the wrong kind counts as missing instead
// of failing the article (one odd field would otherwise drop the whole page):
// texts must be JSON strings, the share payload an object, lists arrays;
// "view_count" keeps a JSON number (negative numbers and every other kind,
// numeric texts included, give 0); "publish_time" is turned into its display
// text at once and the number is not kept. `visitedState` is never read from
// the server's objects.
//
// Models are made on the main thread (the publish-time text comes from the
// shared date manager) and owned by the list that shows them.
class ZUNNewsModel : public ZUNDiscoveryModel {
public:
    std::optional<std::string> publishTimestamp;  // "publish_time", as display text ("刚刚", "昨天", …)
    std::optional<std::string> title;             // "title"
    std::optional<std::string> desc;              // "abstract"
    std::optional<std::string> type;              // "type"
    std::optional<std::string> style;             // "style": the model class and the article view
    std::optional<std::string> defaultAction;     // "fallback"
    std::optional<std::string> label;             // "label": "hot", "new", "recommend" show a badge
    std::optional<std::string> shareURL;          // "share_url"
    Json shareData;                               // "shareData" (an object, else null)
    std::optional<std::string> identifier;        // "identifier", or the kind's key path
    std::uint64_t viewCount = 0;                  // "view_count"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // The class made for a style: the style table (containerOfParsingModelClass);
    // none, an empty or an unlisted style gives ZUNTextNewsModel.
    static const JSONModelClass& classForParsingModelFromStyle(const std::optional<std::string>& style);
    // The class made for one JSON object: its "style" when that is a text.
    static const JSONModelClass& classForParsingJSONDictionary(const Json& dictionary);
    // The 17 styles and the class name each makes, built afresh on each call.
    static std::map<std::string, std::string> containerOfParsingModelClass();

    // "publish_time": a number (or a text read as the device's integerValue) is a
    // server time in seconds, turned into the date manager's text without the
    // time of day; null and other kinds give no text.
    static JSONTransformer<std::optional<std::string>> publishTimestampJSONTransformer();
    // "view_count": a JSON number as it is (fraction dropped, negative 0,
    // saturating); anything else 0.
    static JSONTransformer<std::uint64_t> viewCountJSONTransformer();

    // Same class and equal identifiers; a missing identifier on either side is
    // never equal.
    bool isEqualToNews(const ZUNNewsModel& other) const;
};
