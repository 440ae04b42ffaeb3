#pragma once
#include <memory>
#include <mutex>

#include "General/Base/Asset/ZUNAPCPhotoLibraryDataSourceProtocol.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHPhotoLibrary.h"

// The photo library through the Photos framework, as one album: the camera
// roll's photos (images only), newest first, listed when it holds at least
// one photo (and watched also while it is empty). Made on any thread; with access it watches the library at once,
// without it asks for access and starts watching when the user grants it.
// A change that alters the listed photos refetches them and posts
// ZUNAPCPhotoLibraryChangedNotification (no user info) on the library's
// change queue. Queries are safe from any thread.
class ZUNAPCPHPhotoLibrary : public NSObject,
                             public ZUNAPCPhotoLibraryDataSourceProtocol,
                             public PHPhotoLibraryChangeObserver {
public:
    // Use create(): watching needs the object to be shared.
    ZUNAPCPHPhotoLibrary();
    static std::shared_ptr<ZUNAPCPHPhotoLibrary> create();
    ~ZUNAPCPHPhotoLibrary() override;

    // Answers whether the Photos library's status is the authorised one.
    static bool hasAuthorized();
    bool isAvailable() const;

    long defaultAssetsGroupIndex() const override;
    std::shared_ptr<ZUNAPCAsset> getAssetAtGroupIndex(long groupIndex, long assetIndex) const override;
    void photoLibraryDidChange(const PHChange& changeInstance) override;

private:
    void prepare();

    mutable std::mutex mutex_;
    bool available_ = false;
    PHFetchResult<PHAsset> cameraRoll_;
};
