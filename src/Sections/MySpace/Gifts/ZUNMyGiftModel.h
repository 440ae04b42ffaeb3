#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSURL.h"

// One game gift pack the user received: "_id" (passed to the detail page),
// "title", "timestamp" (not shown), "image" (the icon, through the URL
// transformer) and "act_key" (the redemption code). A missing key leaves its
// field empty. Plain values; no thread of its own.
class ZUNMyGiftModel : public ZUNBaseModel {
public:
    std::optional<std::string> identify;  // "_id"
    std::optional<std::string> title;     // "title"
    double timestamp = 0;                 // "timestamp"
    std::optional<NSURL> imageURL;        // "image"
    std::optional<std::string> key;       // "act_key"

    // The packs of a list answer's "gifts", in server order; elements that do
    // not map are left out; anything but an array gives none.
    static std::vector<std::shared_ptr<ZUNMyGiftModel>> modelsFromJSONArray(const Json& array);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
