#include "Platform/Photos/PHAssetChangeRequest.h"

#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHPhotoLibrary.h"

namespace {
thread_local PlatformPhotoLibraryChangeSet* assetChangeRequestCurrentSet = nullptr;
}

PlatformPhotoLibraryChangeSet* PlatformPhotoLibraryCurrentChangeSet() {
    return assetChangeRequestCurrentSet;
}

void PlatformPhotoLibrarySetCurrentChangeSet(PlatformPhotoLibraryChangeSet* changes) {
    assetChangeRequestCurrentSet = changes;
}

PHAssetChangeRequest::PHAssetChangeRequest(std::shared_ptr<UIImage> image, std::string localIdentifier,
                                           unsigned long saveOrder)
    : image_(std::move(image)),
      placeholder_(std::make_shared<PHObjectPlaceholder>(std::move(localIdentifier))),
      saveOrder_(saveOrder) {}

std::shared_ptr<PHAssetChangeRequest> PHAssetChangeRequest::creationRequestForAssetFromImage(
    std::shared_ptr<UIImage> image) {
    auto* changes = PlatformPhotoLibraryCurrentChangeSet();
    if (!changes || !image) return nullptr;
    unsigned long order = 0;
    auto identifier = PHPhotoLibrary::sharedPhotoLibrary()->platformReserveAssetIdentifier(&order);
    auto request = std::make_shared<PHAssetChangeRequest>(std::move(image), std::move(identifier), order);
    changes->creations.push_back(request);
    return request;
}
