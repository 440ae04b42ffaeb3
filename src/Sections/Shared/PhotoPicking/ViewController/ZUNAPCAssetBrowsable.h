#pragma once
#include <memory>

#include "Platform/Foundation/NSObject.h"
#include "Sections/Shared/Media/Model/ZUNPhotoBrowsable.h"

class UIImage;
class ZUNAPCAsset;

// The photo browser's item for one library asset: the asset's thumbnail at
// once, then a display image of at most maximumPixelSize pixels, made off the
// main thread (the asset's full-size requests are synchronous).
//
// Threads: beginShowPhotoWithCompletion on the main thread; the thumbnail is
// handed on in the thread of the asset's thumbnail callback (at once for the
// app's assets), the display image on the main queue. The item keeps itself
// and the completion until the display image has been delivered.
class ZUNAPCAssetBrowsable : public NSObject, public ZUNPhotoBrowsable {
public:
    // 1280 × 1024.
    static constexpr long kDefaultMaximumPixelSize = 1310720;

    static std::shared_ptr<ZUNAPCAssetBrowsable> initWithAsset(std::shared_ptr<ZUNAPCAsset> asset);
    explicit ZUNAPCAssetBrowsable(std::shared_ptr<ZUNAPCAsset> asset);
    ~ZUNAPCAssetBrowsable() override;

    const std::shared_ptr<ZUNAPCAsset>& asset() const { return asset_; }
    // The largest number of pixels (width × height) of the display image.
    long maximumPixelSize = kDefaultMaximumPixelSize;

    // The thumbnail (when there is one), then the display image (which may be
    // null). Nothing for no completion.
    void beginShowPhotoWithCompletion(ImageBlock completion) override;
    // The display image, synchronously in the calling thread: the full image
    // when it has no more than maximumPixelSize pixels or its size is not
    // known, else the largest image of its shape within the limit (whole
    // pixels, fractions dropped). Slow for large photos: call it off the main
    // thread.
    std::shared_ptr<UIImage> imageForDisplay() const;

private:
    std::shared_ptr<ZUNAPCAsset> asset_;
};
