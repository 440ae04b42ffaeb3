#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "General/Base/Asset/ZUNAPCPhotoLibraryDataSourceProtocol.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHAssetCollection.h"
#include "Platform/Photos/PHPhotoLibrary.h"

// One album of the Photos source: the collection, its photos newest first,
// and its poster (none until its request has answered).
struct ZUNAPCPHPhotoLibraryGroup {
    std::shared_ptr<PHAssetCollection> collection;
    PHFetchResult<PHAsset> assetFetchResult;
    std::shared_ptr<UIImage> posterImage;
};

// The photo library through the Photos framework: the smart albums, then the
// user's albums, each listed when it holds at least one photo (images only,
// newest first). Made on any thread; with access it watches the library and
// lists the albums at once (on the calling thread), without it asks for
// access and starts when the user grants it (a refusal leaves it empty and
// silent). It becomes available when every album's poster has answered
// (on the main queue) and then posts ZUNAPCPhotoLibraryGroupsAvailableNotification.
//
// A change that touches an album it lists (its photos, its title, the album
// deleted) or that brings the first photo to an album it watches while empty
// rebuilds the list at once, posts ZUNAPCPhotoLibraryChangedNotification (no
// user info: held assets may be gone) on the library's change queue, and
// posts groups-available again once the new posters are in; `available`
// stays true. Queries are safe from any thread.
class ZUNAPCPHPhotoLibrary : public NSObject,
                             public ZUNAPCPhotoLibraryDataSourceProtocol,
                             public PHPhotoLibraryChangeObserver {
public:
    // Use create(): watching needs the object to be shared.
    explicit ZUNAPCPHPhotoLibrary(PassKey<ZUNAPCPHPhotoLibrary>);
    static std::shared_ptr<ZUNAPCPHPhotoLibrary> create();
    ~ZUNAPCPHPhotoLibrary() override;

    // Answers whether the Photos library's status is the authorised one.
    static bool hasAuthorized();

    bool isAvailable() const override;
    long numberOfGroups() const override;
    std::optional<std::string> nameForGroupAtIndex(long groupIndex) const override;
    std::shared_ptr<UIImage> posterImageForGroupAtIndex(long groupIndex) const override;
    long numberOfAssetsForGroupAtIndex(long groupIndex) const override;
    // The camera roll; else the album with the most photos (the earlier on a
    // tie); else NSNotFound.
    long defaultAssetsGroupIndex() const override;
    void enumerateAssetsForGroupAtIndex(long groupIndex, const AssetBlock& block) const override;
    std::shared_ptr<ZUNAPCAsset> getAssetAtGroupIndex(long groupIndex, long assetIndex) const override;
    void photoLibraryDidChange(const PHChange& changeInstance) override;

    // The albums as listed now (a copy).
    std::vector<ZUNAPCPHPhotoLibraryGroup> groups() const;

private:
    // Lists the albums on the calling thread, then asks for their posters.
    void prepare();
    void posterArrived(unsigned long preparation, std::size_t index, std::shared_ptr<UIImage> poster);
    bool validIndex(long groupIndex) const;

    mutable std::mutex mutex_;
    bool available_ = false;
    std::vector<ZUNAPCPHPhotoLibraryGroup> groups_;
    // Every album's photo fetch, the empty ones too, so a first photo is seen.
    std::vector<ZUNAPCPHPhotoLibraryGroup> watched_;
    unsigned long preparation_ = 0;
    std::size_t postersAnswered_ = 0;
};
