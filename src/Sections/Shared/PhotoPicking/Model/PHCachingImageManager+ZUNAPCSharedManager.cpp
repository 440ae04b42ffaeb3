#include "Sections/Shared/PhotoPicking/Model/PHCachingImageManager+ZUNAPCSharedManager.h"

#include "Platform/Photos/PHCachingImageManager.h"

std::shared_ptr<PHCachingImageManager> zunapc_sharedManager() {
    static const auto manager = std::make_shared<PHCachingImageManager>();
    return manager;
}

const PHImageRequestOptions& zunapc_thumbnailAsyncOptions() {
    static const PHImageRequestOptions options{false, PHImageRequestOptionsDeliveryMode::HighQualityFormat,
                                               PHImageRequestOptionsResizeMode::Fast};
    return options;
}
