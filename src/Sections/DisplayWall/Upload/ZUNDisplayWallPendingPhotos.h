#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

class UIImage;
class ZUNDisplayModel;
class ZUNDisplayWallUploadModel;

// A photo being sent to a wall, as the wall-photo lists hold it (the
// sending-photo record): "identifier" (the sending identifier), "desc",
// "wall_id", "wall_name", "wall_end_time" and the image beside it.
struct ZUNSendingPhotoRecord {
    std::string identifier;
    std::string desc;
    std::shared_ptr<UIImage> image;
    std::string wallId;
    std::string wallName;
    std::int64_t wallEndTime = 0;
};

// The pieces of a pending wall photo that every wall-photo list shares: the
// record of a stored upload, the stored upload of a new send, queuing a
// send, and the resend of a failed one. Main thread only.
class ZUNDisplayWallPendingPhotos {
public:
    static constexpr const char* kWallEndedText = "活动已结束，重发失败";

    ZUNDisplayWallPendingPhotos() = delete;

    // The record of a stored upload; none when its image data does not
    // decode (such a row cannot be sent again; it stays until dropped).
    static std::optional<ZUNSendingPhotoRecord> uploadsToSendingPhotoDic(const ZUNDisplayWallUploadModel& upload);
    // The stored form of a new send of the user: the image as JPEG at
    // quality 1.0; none when the image gives no JPEG data.
    static std::shared_ptr<ZUNDisplayWallUploadModel> uploadForRecord(const ZUNSendingPhotoRecord& record,
                                                                      const std::string& userId);
    // Queues a ZUNSendPhotoOperation of the record on the shared upload
    // manager (ignored while a send of the same identifier waits or runs).
    static void sendUnsendPhoto(const ZUNSendingPhotoRecord& record);
    // The resend button of a failed photo: refused with the error HUD
    // kWallEndedText when its wall has ended (answers false, nothing queued);
    // otherwise the upload manager queues a fresh copy of the known send.
    static bool resend(const ZUNDisplayModel& photo);
};
