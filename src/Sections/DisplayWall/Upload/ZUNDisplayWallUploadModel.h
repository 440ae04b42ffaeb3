#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/NSData.h"

// One stored wall-photo send (a row of "ZUNDisplayWallUploads"): the photo
// as JPEG data and what is needed to send it again. A row is found by
// (sendId, userId, wallId). wallName and wallEndTime read "" and 0 for rows
// written before those columns existed (SQL NULL counts as absent).
class ZUNDisplayWallUploadModel : public ZUNBaseModel {
public:
    std::optional<std::string> wallId;
    std::optional<std::string> wallName;
    std::int64_t wallEndTime = 0;  // server seconds; 0: none
    std::optional<std::string> userId;
    std::optional<std::string> sendId;  // the sending identifier
    std::optional<std::string> picDescription;
    std::optional<NSData> imageData;  // JPEG
};
