#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

class UIImage;
class ZUNAPCAsset;

// Posted on the default center, with the source as object, when the photo
// library has changed; on the thread on which the change arrived (observers
// move to the main queue themselves). The user info tells what may be gone:
// absent or non-empty means assets held so far may no longer exist, empty
// means they all still do.
inline constexpr const char* ZUNAPCPhotoLibraryChangedNotification = "ZUNAPCPhotoLibraryChangedNotification";
// Posted on the default center, with the source as object, when the album
// list is complete (with every album's poster); again after each change that
// rebuilt it. On the thread on which the last poster arrived.
inline constexpr const char* ZUNAPCPhotoLibraryGroupsAvailableNotification =
    "ZUNAPCPhotoLibraryGroupsAvailableNotification";

// A view of the device's photo library: albums ("groups") and their photos.
// Album indexes count from 0 in the source's list; asset indexes from 0 (the
// newest photo) inside one album. Bad indexes give none, 0 or no call.
class ZUNAPCPhotoLibraryDataSourceProtocol {
public:
    static constexpr long NSNotFound = std::numeric_limits<long>::max();
    using AssetBlock = std::function<void(const std::shared_ptr<ZUNAPCAsset>& asset)>;

    virtual ~ZUNAPCPhotoLibraryDataSourceProtocol() = default;
    // The album list is ready.
    virtual bool isAvailable() const = 0;
    virtual long numberOfGroups() const = 0;
    virtual std::optional<std::string> nameForGroupAtIndex(long groupIndex) const = 0;
    // None for a bad index or while the poster is still loading.
    virtual std::shared_ptr<UIImage> posterImageForGroupAtIndex(long groupIndex) const = 0;
    // Photos of the album (0 for a bad index).
    virtual long numberOfAssetsForGroupAtIndex(long groupIndex) const = 0;
    // The album to open first (the camera roll), or NSNotFound.
    virtual long defaultAssetsGroupIndex() const = 0;
    // Synchronous: the block gets each photo of the album newest first, then
    // once none to mark the end, all before the call returns.
    virtual void enumerateAssetsForGroupAtIndex(long groupIndex, const AssetBlock& block) const = 0;
    // The photo at the index of the album (0: the newest), or none out of range.
    virtual std::shared_ptr<ZUNAPCAsset> getAssetAtGroupIndex(long groupIndex, long assetIndex) const = 0;
};
