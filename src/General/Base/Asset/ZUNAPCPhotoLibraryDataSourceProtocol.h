#pragma once
#include <cstdint>
#include <limits>
#include <memory>

class ZUNAPCAsset;

// Posted on the default center, with the source as object, when the photo
// library has changed; on the thread on which the change arrived (observers
// move to the main queue themselves).
inline constexpr const char* ZUNAPCPhotoLibraryChangedNotification = "ZUNAPCPhotoLibraryChangedNotification";

// A view of the device's photo library: albums ("groups") and their photos.
class ZUNAPCPhotoLibraryDataSourceProtocol {
public:
    static constexpr long NSNotFound = std::numeric_limits<long>::max();

    virtual ~ZUNAPCPhotoLibraryDataSourceProtocol() = default;
    // The album to open first (the camera roll), or NSNotFound.
    virtual long defaultAssetsGroupIndex() const = 0;
    // The photo at the index of the album (0: the newest), or none out of range.
    virtual std::shared_ptr<ZUNAPCAsset> getAssetAtGroupIndex(long groupIndex, long assetIndex) const = 0;
};
