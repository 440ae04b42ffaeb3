#include "Platform/Photos/PlatformPhotoLibraryState.h"

#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHAssetCollection.h"

std::vector<std::shared_ptr<PHAsset>> PlatformPhotoLibraryState::assetsInCollection(const PHAssetCollection& collection,
                                                                                    NSDate at) const {
    std::vector<std::shared_ptr<PHAsset>> held;
    if (collection.assetCollectionType() != PHAssetCollectionType::SmartAlbum) {
        for (const auto& album : albums)
            if (album.collection->localIdentifier() == collection.localIdentifier()) return album.assets;
        return held;
    }
    for (const auto& asset : assets) {
        bool gathered = false;
        switch (collection.assetCollectionSubtype()) {
            case PHAssetCollectionSubtype::SmartAlbumUserLibrary:
                gathered = true;
                break;
            case PHAssetCollectionSubtype::SmartAlbumRecentlyAdded:
                gathered = at.timeIntervalSinceDate(asset->platformAddedDate()) < kRecentlyAddedSeconds;
                break;
            case PHAssetCollectionSubtype::SmartAlbumVideos:
                gathered = asset->mediaType() == PHAssetMediaType::Video;
                break;
            case PHAssetCollectionSubtype::SmartAlbumScreenshots:
                gathered = PHAssetMediaSubtypeContains(asset->mediaSubtypes(), PHAssetMediaSubtype::PhotoScreenshot);
                break;
            default:
                break;  // nothing marks an asset as a favourite, hidden, a panorama, …
        }
        if (gathered) held.push_back(asset);
    }
    return held;
}

std::vector<std::shared_ptr<PHAsset>> PlatformPhotoLibraryState::matching(const PHAssetCollection* collection,
                                                                          const PHFetchOptions& options,
                                                                          NSDate at) const {
    std::vector<std::shared_ptr<PHAsset>> found;
    for (auto& asset : collection ? assetsInCollection(*collection, at) : assets)
        if (!options.mediaType || asset->mediaType() == *options.mediaType) found.push_back(std::move(asset));
    if (options.creationDateAscending) PHAssetSortByCreationDate(found, *options.creationDateAscending);
    return found;
}

std::shared_ptr<PHAssetCollection> PlatformPhotoLibraryState::collectionWithIdentifier(
    const std::string& localIdentifier) const {
    for (const auto& album : albums)
        if (album.collection->localIdentifier() == localIdentifier) return album.collection;
    for (const auto& album : PlatformPhotoLibrarySmartAlbums())
        if (album->localIdentifier() == localIdentifier) return album;
    return nullptr;
}
