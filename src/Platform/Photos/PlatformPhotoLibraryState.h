#pragma once
#include <memory>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Photos/PHFetchResult.h"

class PHAsset;
class PHAssetCollection;

// One album the user made and its assets, in the order they were added.
struct PlatformPhotoLibraryAlbum {
    std::shared_ptr<PHAssetCollection> collection;
    std::vector<std::shared_ptr<PHAsset>> assets;
};

// The photo library at one moment: what fetches read and what a PHChange
// compares. Every change makes a new state; states are never altered once
// published, so they are shared between threads without locks.
struct PlatformPhotoLibraryState {
    std::vector<std::shared_ptr<PHAsset>> assets;   // saving order
    std::vector<PlatformPhotoLibraryAlbum> albums;  // the user's albums, in the order they were made
    NSDate time;                                    // when the state was made

    // How long an asset counts as recently added.
    static constexpr double kRecentlyAddedSeconds = 30 * 24 * 3600.0;

    // The assets a collection holds in this state, seen at the moment `at`
    // (what "recently added" is measured from), in its own order; none for
    // a collection this state does not know.
    std::vector<std::shared_ptr<PHAsset>> assetsInCollection(const PHAssetCollection& collection, NSDate at) const;
    // The assets of the library (no collection) or of a collection that match
    // the options, sorted as they ask.
    std::vector<std::shared_ptr<PHAsset>> matching(const PHAssetCollection* collection, const PHFetchOptions& options,
                                                   NSDate at) const;
    // The album (or smart album) under the identifier; none when absent.
    std::shared_ptr<PHAssetCollection> collectionWithIdentifier(const std::string& localIdentifier) const;
};

// The smart albums, in the order fetches list them (made once per process).
const std::vector<std::shared_ptr<PHAssetCollection>>& PlatformPhotoLibrarySmartAlbums();
