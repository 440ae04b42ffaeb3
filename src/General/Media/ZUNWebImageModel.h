#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class UIImage;

// A server image: its URL text (JSON "url"; the full picture despite the
// name), its description ("desc") and, for images built from a local or
// picked picture, the image itself (not mapped; preferred over the URL).
class ZUNWebImageModel : public ZUNBaseModel {
public:
    std::optional<std::string> icon;
    std::optional<std::string> desc;
    std::shared_ptr<UIImage> image;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // Image records from outside (an entry's "images"): one model per element
    // that is an object whose "url" and "desc" are text or absent; other
    // elements are left out. Anything but an array gives none.
    static std::vector<std::shared_ptr<ZUNWebImageModel>> modelsFromImageRecords(const Json& records);
};
