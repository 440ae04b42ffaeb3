#include "Sections/Shared/Media/Model/ZUNImageUploaderBrowsable.h"

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Media/Model/ZUNWebImageModelBrowsable.h"

void ZUNImageUploaderBrowsable::beginShowPhotoWithCompletion(ImageBlock completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!completion) return;
    auto uploader = imageUploader;
    if (!uploader) {
        completion(nullptr);
        return;
    }
    if (auto image = uploader->image()) {
        completion(image);
        return;
    }
    if (auto asset = uploader->asset()) {
        // Set on the main thread once the full image went out.
        auto fullDelivered = std::make_shared<bool>(false);
        asset->fetchThumbnailWithCompletion([completion, fullDelivered](const std::shared_ptr<UIImage>& thumbnail) {
            ZUNRunBlockOnMainThread([completion, fullDelivered, thumbnail] {
                if (!*fullDelivered) completion(thumbnail);
            });
        });
        uploader->fetchLocalImageWithCompletion([completion, fullDelivered, uploader] {
            *fullDelivered = true;
            completion(uploader->image());
        });
        return;
    }
    if (uploader->localURL()) {
        uploader->fetchLocalImageWithCompletion([completion, uploader] { completion(uploader->image()); });
        return;
    }
    if (auto remote = uploader->filePickerURL()) {
        zun_downloadBrowsableImage(remote, std::move(completion));
        return;
    }
    completion(nullptr);
}

std::shared_ptr<UIImage> ZUNImageUploaderBrowsable::initialImage() {
    if (!imageUploader) return nullptr;
    if (auto image = imageUploader->image()) return image;
    if (auto asset = imageUploader->asset()) {
        if (auto thumbnail = asset->thumbnail()) return thumbnail;
    }
    return zun_memoryCachedBrowsableImage(imageUploader->filePickerURL());
}
