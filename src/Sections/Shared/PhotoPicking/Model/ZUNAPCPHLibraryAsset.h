#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "General/Base/Asset/ZUNAPCAsset.h"

class PHAsset;

// A photo of the device's photo library. Thumbnails (300 × 300, aspect fit)
// are kept process-wide by the photo's local identifier, shared by the
// synchronous and the asynchronous path; the full image is asked of the
// library each time, synchronously: call fullResolutionImage off the main
// thread for large photos. Two assets on the same photo are equal.
class ZUNAPCPHLibraryAsset : public ZUNAPCAsset {
public:
    explicit ZUNAPCPHLibraryAsset(std::shared_ptr<PHAsset> asset);
    ~ZUNAPCPHLibraryAsset() override;

    const std::shared_ptr<PHAsset>& asset() const { return asset_; }
    // From the cache, else asked synchronously (a non-null answer is kept).
    std::shared_ptr<UIImage> thumbnail() const override;
    std::shared_ptr<UIImage> fullResolutionImage() const override;
    // The library's pixel size of the photo.
    CGSize pixelSize() const override;
    // Asked of the library fitted into the size (never enlarged).
    std::shared_ptr<UIImage> imageWithPreferredPixelSize(CGSize size) const override;
    // A cached thumbnail before this returns; otherwise asked of the shared
    // caching manager and delivered later on the main queue (none when the
    // request failed, which is not cached). Once per call.
    void fetchThumbnailWithCompletion(const ThumbnailCompletion& completion) const override;
    unsigned long type() const override;
    // pixelWidth × pixelHeight × 4.
    long fileSize() const override;
    // Same local identifier.
    bool isEqualToAsset(const ZUNAPCAsset& other) const override;
    std::size_t assetHash() const override;

    // The process-wide thumbnail cache (any thread).
    static std::shared_ptr<UIImage> cachedThumbnail(const std::string& localIdentifier);
    static void cacheThumbnail(const std::string& localIdentifier, std::shared_ptr<UIImage> thumbnail);

private:
    // The cache's thumbnail of this photo once this asset has seen it: a grid
    // that configures the asset's cell again need not look it up by
    // identifier.
    std::shared_ptr<UIImage> knownThumbnail() const;
    void rememberThumbnail(const std::shared_ptr<UIImage>& thumbnail) const;

    std::shared_ptr<PHAsset> asset_;
    mutable std::atomic<std::shared_ptr<UIImage>> thumbnail_;
};
