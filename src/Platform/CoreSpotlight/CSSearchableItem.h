#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

// Content types (uniform type identifiers) of attribute sets.
inline constexpr const char* kUTTypeItem = "public.item";
inline constexpr const char* kUTTypeVideo = "public.video";
inline constexpr const char* kUTTypeImage = "public.image";

// The activity type of a tapped search result of the app's own index, and
// the user-info key holding the item's unique identifier.
inline constexpr const char* CSSearchableItemActionType = "com.apple.corespotlightitem";
inline constexpr const char* CSSearchableItemActivityIdentifier = "kCSSearchableItemActivityIdentifier";

// What search shows of an item or activity. Plain data.
class CSSearchableItemAttributeSet : public NSObject {
public:
    explicit CSSearchableItemAttributeSet(std::string contentType = kUTTypeItem)
        : contentType(std::move(contentType)) {}

    std::string contentType;
    std::optional<std::string> title;
    std::optional<std::string> displayName;
    std::optional<std::string> contentDescription;
    std::vector<std::string> keywords;
    std::optional<NSData> thumbnailData;
    std::optional<std::string> thumbnailURL;
    std::optional<std::string> relatedUniqueIdentifier;
    std::optional<std::string> url;  // the content's URL
    std::optional<std::string> producer;
    std::optional<double> duration;  // seconds
    std::optional<long> playCount;

    // {"contentType", "title", …; thumbnailData as base64}, absent parts left out.
    Json jsonValue() const;
    // Null unless value is an object with a text "contentType"; parts of the
    // wrong type are left out.
    static std::shared_ptr<CSSearchableItemAttributeSet> fromJson(const Json& value);
};

// One entry of the app's search index: its identifier (unique in the app's
// index; a new item with a known identifier replaces the old), its domain
// (for deleting by domain) and what search shows.
class CSSearchableItem : public NSObject {
public:
    CSSearchableItem(std::string uniqueIdentifier, std::optional<std::string> domainIdentifier,
                     std::shared_ptr<CSSearchableItemAttributeSet> attributeSet)
        : uniqueIdentifier(std::move(uniqueIdentifier)),
          domainIdentifier(std::move(domainIdentifier)),
          attributeSet(attributeSet ? std::move(attributeSet) : std::make_shared<CSSearchableItemAttributeSet>()) {}

    std::string uniqueIdentifier;
    std::optional<std::string> domainIdentifier;
    std::shared_ptr<CSSearchableItemAttributeSet> attributeSet;
    // Seconds since 1970 after which the system drops the item; none: the
    // system's default (a month).
    std::optional<double> expirationDate;
};
