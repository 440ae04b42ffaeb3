#pragma once
#include <memory>

#include "General/Base/Asset/ZUNAPCAsset.h"

class PHAsset;

// A photo of the device's photo library. The thumbnail (300 × 300, aspect
// fit) and the full image are asked of the library each time, synchronously:
// call fullResolutionImage off the main thread for large photos.
class ZUNAPCPHLibraryAsset : public ZUNAPCAsset {
public:
    explicit ZUNAPCPHLibraryAsset(std::shared_ptr<PHAsset> asset);
    ~ZUNAPCPHLibraryAsset() override;

    const std::shared_ptr<PHAsset>& asset() const { return asset_; }
    std::shared_ptr<UIImage> thumbnail() const override;
    std::shared_ptr<UIImage> fullResolutionImage() const override;
    // The library's pixel size of the photo.
    CGSize pixelSize() const override;
    // Asked of the library fitted into the size (never enlarged).
    std::shared_ptr<UIImage> imageWithPreferredPixelSize(CGSize size) const override;
    void fetchThumbnailWithCompletion(const ThumbnailCompletion& completion) const override;

private:
    std::shared_ptr<PHAsset> asset_;
};
