#include "Sections/Shared/Media/Model/ZUNImageCache+JPEGStoreImage.h"

#include "Platform/Foundation/NSData.h"
#include "Support/ImageCache/ZUNImageCache.h"

void storeJPEGImage(ZUNImageCache& cache, const std::shared_ptr<UIImage>& image, const std::string& key) {
    if (!image || key.empty()) return;
    // Re-encoding with bytes that do not start with the PNG signature makes the
    // cache write JPEG whatever the image's alpha.
    cache.storeImage(image, true, dataFromString("should not use png"), key, true);
}
