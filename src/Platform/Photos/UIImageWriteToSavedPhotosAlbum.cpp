#include "Platform/Photos/UIImageWriteToSavedPhotosAlbum.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Photos/PHAssetChangeRequest.h"
#include "Platform/Photos/PHPhotoLibrary.h"

void UIImageWriteToSavedPhotosAlbum(std::shared_ptr<UIImage> image, UIImageSavedCompletion completion) {
    auto finish = [completion = std::move(completion), image](NSErrorPtr error) {
        if (!completion) return;
        dispatch_async(dispatch_get_main_queue(), [completion, image, error] { completion(image, error); });
    };
    if (!image) {
        finish(NSError::errorWithDomain(ALAssetsLibraryErrorDomain, ALAssetsLibraryWriteFailedError));
        return;
    }
    PHPhotoLibrary::sharedPhotoLibrary()->performChanges(
        [image] { PHAssetChangeRequest::creationRequestForAssetFromImage(image); },
        [finish](bool success, NSErrorPtr) {
            finish(success
                       ? nullptr
                       : NSError::errorWithDomain(ALAssetsLibraryErrorDomain, ALAssetsLibraryAccessUserDeniedError));
        });
}
