#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Sections/Shared/Media/Model/ZUNDiscoveryModel.h"

// The content records of a zone role: its entrances, banners and columns.
// Plain data. Texts are read only as JSON strings (anything else counts as
// missing).

// One entrance on the arc of a zone's game header.
class ZUNSAHeaderEntranceItemModel : public ZUNBaseModel {
public:
    std::optional<std::string> identifier;  // "type": the kind; "encounter" needs a login before it opens
    std::optional<std::string> name;        // "name": the title under the button
    std::optional<std::string> iconURL;     // "icon": the button's picture
    Json entry;                             // "entry": what the entrance opens (an object, else null)

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// One banner of a zone's banner section; "target", "action" and "entry" as in
// ZUNDiscoveryModel.
class ZUNSABannerItemModel : public ZUNDiscoveryModel {
public:
    std::optional<std::string> identifier;  // "_id": compared when lists change
    std::optional<std::string> iconURL;     // "cover_url": the banner picture
    std::optional<std::string> type;        // "target_type"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// One column button of a zone; its target is read from "_id" like its
// identifier.
class ZUNSAColumnItemModel : public ZUNDiscoveryModel {
public:
    std::optional<std::string> identifier;  // "_id": compared when lists change
    std::optional<std::string> iconURL;     // "icon": the button picture
    std::optional<std::string> title;       // "title": the label under the button
    std::optional<std::string> type;        // "type"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// The containers a role record makes from its "entrances", "banners" and
// "columns" arrays: the items in server order. When any element of the array
// cannot be mapped (it is not an object) the container holds no items. Filled
// by hand: their own JSON form is never read.
class ZUNSAHeaderEntranceModel : public ZUNBaseModel {
public:
    std::vector<std::shared_ptr<ZUNSAHeaderEntranceItemModel>> entranceItems;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

class ZUNSABannerModel : public ZUNBaseModel {
public:
    std::vector<std::shared_ptr<ZUNSABannerItemModel>> bannerItems;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

class ZUNSAColumnModel : public ZUNBaseModel {
public:
    std::vector<std::shared_ptr<ZUNSAColumnItemModel>> columnItems;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
