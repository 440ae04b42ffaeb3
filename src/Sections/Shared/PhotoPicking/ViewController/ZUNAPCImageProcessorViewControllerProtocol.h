#pragma once
#include <functional>
#include <memory>

class UIImage;

// A post-processing screen of a picked photo (the avatar cutter, the shape
// cut screen, the camera's confirm screens). It keeps the image and the
// blocks, never dismisses itself and never touches the photo library: its
// presenter does what follows Done (finishBlock with the result) or Cancel
// inside the blocks. Main thread.
class ZUNAPCImageProcessorViewControllerProtocol {
public:
    using FinishBlock = std::function<void(const std::shared_ptr<UIImage>& image)>;
    using CancelBlock = std::function<void()>;

    virtual ~ZUNAPCImageProcessorViewControllerProtocol() = default;
    virtual void setImage(std::shared_ptr<UIImage> image, FinishBlock finishBlock, CancelBlock cancelBlock) = 0;
};
