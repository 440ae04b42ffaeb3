#include "Sections/DisplayWall/Upload/ZUNDisplayWallPendingPhotos.h"

#include "General/Base/UploadManager/ZUNUploadManager.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadModel.h"
#include "Sections/DisplayWall/Upload/ZUNSendPhotoOperation.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Support/HUD/ZUNProgressHUD.h"

std::optional<ZUNSendingPhotoRecord> ZUNDisplayWallPendingPhotos::uploadsToSendingPhotoDic(
    const ZUNDisplayWallUploadModel& upload) {
    if (!upload.imageData || !upload.sendId) return std::nullopt;
    auto image = UIImage::imageWithData(*upload.imageData);
    if (!image) return std::nullopt;
    ZUNSendingPhotoRecord record;
    record.identifier = *upload.sendId;
    record.desc = upload.picDescription.value_or("");
    record.image = std::move(image);
    record.wallId = upload.wallId.value_or("");
    record.wallName = upload.wallName.value_or("");
    record.wallEndTime = upload.wallEndTime;
    return record;
}

std::shared_ptr<ZUNDisplayWallUploadModel> ZUNDisplayWallPendingPhotos::uploadForRecord(
    const ZUNSendingPhotoRecord& record, const std::string& userId) {
    auto data = record.image ? UIImageJPEGRepresentation(record.image, 1.0) : std::nullopt;
    if (!data) return nullptr;
    auto upload = std::make_shared<ZUNDisplayWallUploadModel>();
    upload->userId = userId;
    upload->wallId = record.wallId;
    upload->wallName = record.wallName;
    upload->wallEndTime = record.wallEndTime;
    upload->sendId = record.identifier;
    upload->picDescription = record.desc;
    upload->imageData = std::move(data);
    return upload;
}

void ZUNDisplayWallPendingPhotos::sendUnsendPhoto(const ZUNSendingPhotoRecord& record) {
    ZUN_ASSERT_MAIN_THREAD();
    auto operation = std::make_shared<ZUNSendPhotoOperation>();
    if (record.image) operation->imageArray = {record.image};
    operation->wallId = record.wallId;
    operation->desc = record.desc;
    operation->setIdentifier(record.identifier);
    ZUNUploadManager::manager()->sendOperation(operation);
}

bool ZUNDisplayWallPendingPhotos::resend(const ZUNDisplayModel& photo) {
    ZUN_ASSERT_MAIN_THREAD();
    if (photo.activityStatus == ZUNDisplayWallStateEnded) {
        ZUNProgressHUD::showErrorWithStatus(std::string(kWallEndedText));
        return false;
    }
    if (!photo.sendingIdentifier) return false;
    ZUNUploadManager::manager()->resendOperationWithIdentifier(*photo.sendingIdentifier);
    return true;
}
