#pragma once

#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/NSURL.h"

// One photo of a user's album: its id ("_id"), image address ("url") and
// description ("desc").
class ZUNPrivateAlbumModel : public ZUNBaseModel {
public:
    std::optional<std::string> identifier;
    std::optional<NSURL> url;
    std::optional<std::string> desc;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
