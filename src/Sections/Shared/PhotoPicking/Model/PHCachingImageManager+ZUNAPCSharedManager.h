#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Photos/PHImageManager.h"

class PHCachingImageManager;

// How thumbnails and album posters are asked everywhere in photo picking: one
// process-wide caching manager, 300 × 300 aspect fit, asynchronous with one
// high-quality answer (the poster counting relies on one answer a request).
// Any thread.
std::shared_ptr<PHCachingImageManager> zunapc_sharedManager();
const PHImageRequestOptions& zunapc_thumbnailAsyncOptions();
inline constexpr PHImageContentMode zunapc_thumbnailContentMode = PHImageContentMode::AspectFit;
inline constexpr CGSize zunapc_thumbnailTargetSize = {300, 300};
