#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Photos/PHFetchResult.h"

class UIImage;
class PHAssetCollection;

enum class PHAssetMediaType : long { Unknown = 0, Image = 1, Video = 2, Audio = 3 };

// Kinds within a media type, as a bit set (only the screenshot is told apart
// here).
enum class PHAssetMediaSubtype : unsigned long {
    None = 0,
    PhotoPanorama = 1 << 0,
    PhotoHDR = 1 << 1,
    PhotoScreenshot = 1 << 2
};

// One item of the photo library. Immutable once made; the picture itself is
// reached through PHImageManager. Any thread.
class PHAsset : public NSObject {
public:
    // saveOrder: the library's saving sequence, which orders photos taken at
    // the very same time (later saved counts as newer). addedDate: when the
    // library got it (the "Recently Added" album); the creation date unless
    // given.
    PHAsset(std::string localIdentifier, PHAssetMediaType mediaType, NSDate creationDate,
            std::shared_ptr<UIImage> image, unsigned long saveOrder = 0,
            PHAssetMediaSubtype mediaSubtypes = PHAssetMediaSubtype::None,
            std::optional<NSDate> addedDate = std::nullopt);
    ~PHAsset() override;

    // The assets of the whole library that match the options. Without
    // authorisation (PHAuthorizationStatus::Authorized) the answer is empty,
    // as on the device.
    static PHFetchResult<PHAsset> fetchAssetsWithOptions(const PHFetchOptions& options);
    // The assets of one collection that match the options, in the
    // collection's order unless sorted (a smart album: the library's saving
    // order; an album: the order its photos were added). Empty without
    // authorisation or for a null collection.
    static PHFetchResult<PHAsset> fetchAssetsInAssetCollection(const std::shared_ptr<PHAssetCollection>& collection,
                                                               const PHFetchOptions& options);

    const std::string& localIdentifier() const { return localIdentifier_; }
    PHAssetMediaType mediaType() const { return mediaType_; }
    PHAssetMediaSubtype mediaSubtypes() const { return mediaSubtypes_; }
    NSDate creationDate() const { return creationDate_; }
    // The picture's size in pixels (0 without a picture).
    unsigned long pixelWidth() const { return pixelWidth_; }
    unsigned long pixelHeight() const { return pixelHeight_; }
    unsigned long platformSaveOrder() const { return saveOrder_; }
    NSDate platformAddedDate() const { return addedDate_; }

    // The stored picture, for PHImageManager.
    const std::shared_ptr<UIImage>& platformImage() const { return image_; }
    // The library's thumbnail of the picture at this pixel size, stored with
    // the asset: make runs once, on first need (concurrent callers wait for
    // it), and every later call answers the same image. For PHImageManager,
    // small sizes only.
    std::shared_ptr<UIImage> platformStoredThumbnail(CGSize pixelSize,
                                                     const std::function<std::shared_ptr<UIImage>()>& make) const;

private:
    std::string localIdentifier_;
    PHAssetMediaType mediaType_;
    NSDate creationDate_;
    std::shared_ptr<UIImage> image_;
    unsigned long pixelWidth_ = 0;
    unsigned long pixelHeight_ = 0;
    unsigned long saveOrder_ = 0;
    PHAssetMediaSubtype mediaSubtypes_ = PHAssetMediaSubtype::None;
    NSDate addedDate_;
    struct StoredThumbnails;
    std::shared_ptr<StoredThumbnails> thumbnails_;
};

// Whether the bit set holds the subtype.
inline bool PHAssetMediaSubtypeContains(PHAssetMediaSubtype set, PHAssetMediaSubtype subtype) {
    return (static_cast<unsigned long>(set) & static_cast<unsigned long>(subtype)) != 0;
}

// Creation-date order (ascending or descending); equal dates by saving order.
void PHAssetSortByCreationDate(std::vector<std::shared_ptr<PHAsset>>& assets, bool ascending);
