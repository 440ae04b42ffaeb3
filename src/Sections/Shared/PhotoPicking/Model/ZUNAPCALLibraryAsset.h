#pragma once
#include <memory>

#include "General/Base/Asset/ZUNAPCAsset.h"

class ALAsset;

// A photo of the assets library. Its pictures are read from the library on
// each call, synchronously (call fullResolutionImage off the main thread for
// large photos); nothing is cached. Two assets with the same asset URL are
// equal.
class ZUNAPCALLibraryAsset : public ZUNAPCAsset {
public:
    explicit ZUNAPCALLibraryAsset(std::shared_ptr<ALAsset> asset);
    ~ZUNAPCALLibraryAsset() override;

    const std::shared_ptr<ALAsset>& asset() const { return asset_; }
    // The library's square thumbnail, scale 1.
    std::shared_ptr<UIImage> thumbnail() const override;
    // The thumbnail, before this returns.
    void fetchThumbnailWithCompletion(const ThumbnailCompletion& completion) const override;
    // The full-screen picture (not the full-size one), scale 1.
    std::shared_ptr<UIImage> fullResolutionImage() const override;
    // The stored picture's dimensions times its scale.
    CGSize pixelSize() const override;
    // The largest size of the picture's shape inside the asked box (a smaller
    // picture is enlarged), scale 1; none for an empty box or without a picture.
    std::shared_ptr<UIImage> imageWithPreferredPixelSize(CGSize size) const override;
    unsigned long type() const override;
    // The stored file's bytes.
    long fileSize() const override;
    // Same asset URL.
    bool isEqualToAsset(const ZUNAPCAsset& other) const override;
    std::size_t assetHash() const override;

private:
    std::shared_ptr<ALAsset> asset_;
};
