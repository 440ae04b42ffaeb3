#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSRange.h"
#include "Platform/Foundation/NSURL.h"

// One element of a discovery answer's "banners". Fields of another kind count
// as missing (as for every discovery item): texts only as JSON strings,
// "entry" only as an object; "cover_url" becomes a URL (none when the text is
// no URL) and is written back as the URL's absolute text.
class ZUNDiscoveryBannerItemModel : public ZUNBaseModel {
public:
    std::optional<NSURL> imageURL;          // "cover_url"
    std::optional<std::string> title;       // "title"
    std::optional<std::string> target;      // "target"
    std::optional<std::string> targetType;  // "target_type"
    Json entry;                             // "entry": what a tap opens; an object, else null

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// The banner items of one discovery answer, for the page's banner pager.
// Filled by hand from the answer and ready from its creation (also without
// "banners"); replaced as a whole by the next answer. Elements of "banners"
// that are not objects are left out. Main thread.
class ZUNDiscoveryBannerModel : public ZUNBaseModel {
public:
    ZUNDiscoveryBannerModel() = default;
    // initWithData: the discovery answer's JSON object.
    explicit ZUNDiscoveryBannerModel(const Json& data);

    std::vector<std::shared_ptr<ZUNDiscoveryBannerItemModel>> items;
    bool ready = false;
    bool isReady() const { return ready; }

    NSInteger number() const { return static_cast<NSInteger>(items.size()); }
    // The item's field; none (null) for an index outside 0 … number − 1.
    std::optional<std::string> titleForIndex(NSInteger index) const;
    std::optional<NSURL> imageURLForIndex(NSInteger index) const;
    std::optional<std::string> targetForIndex(NSInteger index) const;
    std::optional<std::string> targetTypeForIndex(NSInteger index) const;
    Json entryForIndex(NSInteger index) const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    const ZUNDiscoveryBannerItemModel* itemAt(NSInteger index) const;
};
