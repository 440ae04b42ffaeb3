#pragma once
#include <functional>
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class PHAsset;
class UIImage;

enum class PHImageContentMode : long { AspectFit = 0, AspectFill = 1 };

struct PHImageRequestOptions {
    bool synchronous = false;
};

// Pictures of library assets. The answer is the stored picture fitted into
// the target size (aspect fit: inside it; aspect fill: covering it), never
// enlarged, at scale 1; none for an asset without a picture. A synchronous
// request has called its handler when it returns; an asynchronous one calls
// it later on the main queue.
class PHImageManager : public NSObject {
public:
    using ResultHandler = std::function<void(std::shared_ptr<UIImage> result)>;

    static std::shared_ptr<PHImageManager> defaultManager();

    void requestImageForAsset(const std::shared_ptr<PHAsset>& asset, CGSize targetSize, PHImageContentMode contentMode,
                              const PHImageRequestOptions& options, ResultHandler resultHandler);
};
