#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSObject.h"

class UIImage;

enum class PHAssetMediaType : long { Unknown = 0, Image = 1, Video = 2, Audio = 3 };

// One item of the photo library. Immutable once made; the picture itself is
// reached through PHImageManager. Any thread.
class PHAsset : public NSObject {
public:
    // saveOrder: the library's saving sequence, which orders photos taken at
    // the very same time (later saved counts as newer).
    PHAsset(std::string localIdentifier, PHAssetMediaType mediaType, NSDate creationDate,
            std::shared_ptr<UIImage> image, unsigned long saveOrder = 0);
    ~PHAsset() override;

    const std::string& localIdentifier() const { return localIdentifier_; }
    PHAssetMediaType mediaType() const { return mediaType_; }
    NSDate creationDate() const { return creationDate_; }
    // The picture's size in pixels (0 without a picture).
    unsigned long pixelWidth() const { return pixelWidth_; }
    unsigned long pixelHeight() const { return pixelHeight_; }
    unsigned long platformSaveOrder() const { return saveOrder_; }

    // The stored picture, for PHImageManager.
    const std::shared_ptr<UIImage>& platformImage() const { return image_; }

private:
    std::string localIdentifier_;
    PHAssetMediaType mediaType_;
    NSDate creationDate_;
    std::shared_ptr<UIImage> image_;
    unsigned long pixelWidth_ = 0;
    unsigned long pixelHeight_ = 0;
    unsigned long saveOrder_ = 0;
};

// Creation-date order (ascending or descending); equal dates by saving order.
void PHAssetSortByCreationDate(std::vector<std::shared_ptr<PHAsset>>& assets, bool ascending);

// What a fetch asks for: the predicate "mediaType == %d" when mediaType is
// set, and one sort descriptor on "creationDate" when creationDateAscending is
// set (otherwise the library's own order, oldest saved first).
struct PHFetchOptions {
    std::optional<PHAssetMediaType> mediaType;
    std::optional<bool> creationDateAscending;
};

// The answer of one fetch: a snapshot that later library changes leave alone
// (PHChange tells what a fetch would answer now).
class PHFetchResult {
public:
    PHFetchResult() = default;
    PHFetchResult(PHFetchOptions options, std::vector<std::shared_ptr<PHAsset>> objects)
        : options_(std::move(options)), objects_(std::move(objects)) {}

    std::size_t count() const { return objects_.size(); }
    // None out of range.
    std::shared_ptr<PHAsset> objectAtIndex(std::size_t index) const;
    std::shared_ptr<PHAsset> firstObject() const { return objectAtIndex(0); }
    const std::vector<std::shared_ptr<PHAsset>>& objects() const { return objects_; }
    const PHFetchOptions& options() const { return options_; }

private:
    PHFetchOptions options_;
    std::vector<std::shared_ptr<PHAsset>> objects_;
};

// The assets of the whole library (the camera roll) that match the options.
// Without authorisation (PHAuthorizationStatus::Authorized) the answer is
// empty, as on the device.
PHFetchResult PHAssetFetchAssetsWithOptions(const PHFetchOptions& options);
