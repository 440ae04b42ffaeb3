#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPostProcessNavigationController.h"

std::shared_ptr<ZUNPhotoPickerPostProcessNavigationController>
ZUNPhotoPickerPostProcessNavigationController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& root) {
    auto navigation = std::make_shared<ZUNPhotoPickerPostProcessNavigationController>(
        PassKey<ZUNPhotoPickerPostProcessNavigationController>());
    if (root) navigation->pushViewController(root, false);
    return navigation;
}

void ZUNPhotoPickerPostProcessNavigationController::setImage(std::shared_ptr<UIImage> image, FinishBlock finishBlock,
                                                             CancelBlock cancelBlock) {
    const auto children = childViewControllers();
    if (children.empty()) return;
    if (auto processor = std::dynamic_pointer_cast<ZUNAPCImageProcessorViewControllerProtocol>(children.front()))
        processor->setImage(std::move(image), std::move(finishBlock), std::move(cancelBlock));
}
