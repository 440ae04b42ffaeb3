#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Photos/PHFetchResult.h"

enum class PHAssetCollectionType : long { Album = 1, SmartAlbum = 2, Moment = 3 };

enum class PHAssetCollectionSubtype : long {
    AlbumRegular = 2,
    SmartAlbumGeneric = 200,
    SmartAlbumPanoramas = 201,
    SmartAlbumVideos = 202,
    SmartAlbumFavorites = 203,
    SmartAlbumTimelapses = 204,
    SmartAlbumAllHidden = 205,
    SmartAlbumRecentlyAdded = 206,
    SmartAlbumBursts = 207,
    SmartAlbumSlomoVideos = 208,
    SmartAlbumUserLibrary = 209,
    SmartAlbumSelfPortraits = 210,
    SmartAlbumScreenshots = 211,
    Any = 0x7fffffffffffffff,
};

// One album of the photo library: a smart album, which gathers the library's
// assets by a rule, or an album the user made, which lists its assets.
// Immutable: renaming an album gives a new object under the same local
// identifier (PHChange::changeDetailsForObject tells). Any thread.
//
// The smart albums and what they gather here: the camera roll (UserLibrary:
// every asset), Recently Added (assets the library got in the last 30 days),
// Videos, Screenshots; Panoramas, Favorites, Time-lapse, Hidden, Bursts,
// Slo-mo and Selfies exist but stay empty (nothing marks an asset as such).
// Titles follow the device's first preferred language (Simplified Chinese
// for "zh…", else English), as the device localises them.
class PHAssetCollection : public NSObject {
public:
    PHAssetCollection(std::string localIdentifier, PHAssetCollectionType type, PHAssetCollectionSubtype subtype,
                      std::string title);
    ~PHAssetCollection() override;

    // Smart albums in their fixed order, then the user's albums in the order
    // they were made, of the type and subtype (Any: every subtype). Empty
    // without authorisation. Moments are not kept here: none are fetched.
    static PHFetchResult<PHAssetCollection> fetchAssetCollectionsWithType(PHAssetCollectionType type,
                                                                          PHAssetCollectionSubtype subtype);

    const std::string& localIdentifier() const { return localIdentifier_; }
    PHAssetCollectionType assetCollectionType() const { return type_; }
    PHAssetCollectionSubtype assetCollectionSubtype() const { return subtype_; }
    // A smart album's title in the device's language; an album's own title.
    std::string localizedTitle() const;

private:
    std::string localIdentifier_;
    PHAssetCollectionType type_;
    PHAssetCollectionSubtype subtype_;
    std::string title_;
};
