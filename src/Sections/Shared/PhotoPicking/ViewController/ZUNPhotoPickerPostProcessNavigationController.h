#pragma once
#include <memory>

#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/PassKey.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorViewControllerProtocol.h"

// Carries a post-processing screen as its root, so its title and bar buttons
// show, and passes setImage on to that root (dropped when the root is no
// post-processor). Main thread.
class ZUNPhotoPickerPostProcessNavigationController : public ZUNUINavigationController,
                                                      public ZUNAPCImageProcessorViewControllerProtocol {
public:
    static std::shared_ptr<ZUNPhotoPickerPostProcessNavigationController> initWithRootViewController(
        const std::shared_ptr<UIViewController>& root);
    explicit ZUNPhotoPickerPostProcessNavigationController(PassKey<ZUNPhotoPickerPostProcessNavigationController>) {}
    void setImage(std::shared_ptr<UIImage> image, FinishBlock finishBlock, CancelBlock cancelBlock) override;
};
