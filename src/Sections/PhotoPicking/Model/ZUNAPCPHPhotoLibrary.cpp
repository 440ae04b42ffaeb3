#include "Sections/PhotoPicking/Model/ZUNAPCPHPhotoLibrary.h"

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Sections/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"

namespace {
const PHFetchOptions kPHPhotoLibraryNewestImagesFirst{PHAssetMediaType::Image, false};
}

ZUNAPCPHPhotoLibrary::ZUNAPCPHPhotoLibrary() = default;

std::shared_ptr<ZUNAPCPHPhotoLibrary> ZUNAPCPHPhotoLibrary::create() {
    auto source = std::make_shared<ZUNAPCPHPhotoLibrary>();
    auto start = [weak = std::weak_ptr<ZUNAPCPHPhotoLibrary>(source)] {
        auto strong = weak.lock();
        if (!strong) return;
        PHPhotoLibrary::sharedPhotoLibrary()->registerChangeObserver(strong);
        strong->prepare();
    };
    if (hasAuthorized()) {
        start();
    } else {
        PHPhotoLibrary::requestAuthorization([start](PHAuthorizationStatus) {
            if (hasAuthorized()) start();
        });
    }
    return source;
}

ZUNAPCPHPhotoLibrary::~ZUNAPCPHPhotoLibrary() {
    // The library holds observers weakly; dead entries are pruned there.
}

bool ZUNAPCPHPhotoLibrary::hasAuthorized() {
    return PHPhotoLibrary::authorizationStatus() == PHAuthorizationStatus::Authorized;
}

bool ZUNAPCPHPhotoLibrary::isAvailable() const {
    std::lock_guard lock(mutex_);
    return available_;
}

void ZUNAPCPHPhotoLibrary::prepare() {
    auto cameraRoll = PHAsset::fetchAssetsWithOptions(kPHPhotoLibraryNewestImagesFirst);
    std::lock_guard lock(mutex_);
    cameraRoll_ = std::move(cameraRoll);
    available_ = true;
}

long ZUNAPCPHPhotoLibrary::defaultAssetsGroupIndex() const {
    std::lock_guard lock(mutex_);
    return cameraRoll_.count() > 0 ? 0 : NSNotFound;
}

std::shared_ptr<ZUNAPCAsset> ZUNAPCPHPhotoLibrary::getAssetAtGroupIndex(long groupIndex, long assetIndex) const {
    std::lock_guard lock(mutex_);
    if (groupIndex != 0 || cameraRoll_.count() == 0 || assetIndex < 0) return nullptr;
    auto asset = cameraRoll_.objectAtIndex(static_cast<std::size_t>(assetIndex));
    return asset ? std::make_shared<ZUNAPCPHLibraryAsset>(std::move(asset)) : nullptr;
}

void ZUNAPCPHPhotoLibrary::photoLibraryDidChange(const PHChange& changeInstance) {
    {
        std::lock_guard lock(mutex_);
        // The camera roll is watched even while it is empty, so the first photo
        // saved into an empty library is announced too. The new list is the
        // change's own answer, so changes applied in order never skip one.
        auto details = changeInstance.changeDetailsForFetchResult(cameraRoll_);
        if (!details) return;
        cameraRoll_ = std::move(details->fetchResultAfterChanges);
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNAPCPhotoLibraryChangedNotification,
                                                                self<NSObject>());
}
