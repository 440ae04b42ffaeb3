#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIImage;

// A picked photo. The base asset holds only a thumbnail; its full image is
// none. ZUNAPCImageAsset holds an image in memory. Photo-library assets come
// with the photo picker.
class ZUNAPCAsset : public NSObject {
public:
    using ThumbnailCompletion = std::function<void(const std::shared_ptr<UIImage>& thumbnail)>;

    explicit ZUNAPCAsset(std::shared_ptr<UIImage> thumbnail = nullptr);
    ~ZUNAPCAsset() override;

    // The asset's large image, synchronously; none when it cannot be read.
    virtual std::shared_ptr<UIImage> fullResolutionImage() const;
    // The thumbnail, to completion (at once for the base asset); nothing for
    // no completion.
    virtual void fetchThumbnailWithCompletion(const ThumbnailCompletion& completion) const;

    // The small image, synchronously; none when it cannot be made.
    virtual std::shared_ptr<UIImage> thumbnail() const { return thumbnail_; }
    // The full image's size in pixels; the zero size when none is known.
    virtual CGSize pixelSize() const { return CGSizeZero; }
    // An image of the asset that fits the pixel size, synchronously; none
    // when it cannot be made.
    virtual std::shared_ptr<UIImage> imageWithPreferredPixelSize(CGSize size) const;
    // 1 for a photo, 0 for anything else (the base asset: 0).
    virtual unsigned long type() const { return 0; }
    // The asset's size in bytes (the base asset: 0).
    virtual long fileSize() const { return 0; }
    // Whether both stand for the same photo (the base asset: the same object).
    // Pickers find a picked photo by this, never by pointer.
    virtual bool isEqualToAsset(const ZUNAPCAsset& other) const { return this == &other; }
    // Equal assets have equal hashes.
    virtual std::size_t assetHash() const;

private:
    std::shared_ptr<UIImage> thumbnail_;
};

// An asset made from an image in memory: its full image is that image, and
// so is its thumbnail unless one is given.
class ZUNAPCImageAsset : public ZUNAPCAsset {
public:
    explicit ZUNAPCImageAsset(std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> thumbnail = nullptr);
    ~ZUNAPCImageAsset() override;
    std::shared_ptr<UIImage> fullResolutionImage() const override;
    // The image's size times its scale.
    CGSize pixelSize() const override;
    // The image itself, whatever the size asked.
    std::shared_ptr<UIImage> imageWithPreferredPixelSize(CGSize size) const override;
    // A photo (1) unless set otherwise.
    unsigned long type() const override { return type_; }
    void setType(unsigned long type) { type_ = type; }
    // Width × height × 4 of pixelSize, whole bytes.
    long fileSize() const override;
    // The very same image object (two equal pictures are two photos).
    bool isEqualToAsset(const ZUNAPCAsset& other) const override;
    std::size_t assetHash() const override;

private:
    std::shared_ptr<UIImage> image_;
    unsigned long type_ = 1;
};

// Whether the list holds an asset equal to the asset (isEqualToAsset); its
// index, or none.
std::optional<std::size_t> ZUNAPCAssetIndexInList(const std::vector<std::shared_ptr<ZUNAPCAsset>>& list,
                                                  const std::shared_ptr<ZUNAPCAsset>& asset);
