#include "Sections/PhotoPicking/ViewController/ZUNCameraImagePickerController.h"

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "Sections/PhotoPicking/ViewController/ZUNAPCImageProcessorViewControllerProtocol.h"

std::shared_ptr<ZUNCameraImagePickerController> ZUNCameraImagePickerController::create() {
    auto camera = std::make_shared<ZUNCameraImagePickerController>();
    camera->picker_->setDelegate(std::static_pointer_cast<UIImagePickerControllerDelegate>(camera));
    return camera;
}

ZUNCameraImagePickerController::ZUNCameraImagePickerController()
    : picker_(std::make_shared<UIImagePickerController>()) {
    picker_->setSourceType(UIImagePickerControllerSourceType::Camera);
}

void ZUNCameraImagePickerController::presentInViewController(const std::shared_ptr<UIViewController>& controller) {
    presentInViewController(controller, 0);
}

void ZUNCameraImagePickerController::presentInViewController(const std::shared_ptr<UIViewController>& controller,
                                                             unsigned long dismissOptions) {
    ZUN_ASSERT_MAIN_THREAD();
    dismissOptions_ = dismissOptions;
    keepAlive_ = std::static_pointer_cast<ZUNCameraImagePickerController>(shared_from_this());
    picker_->setCameraDevice(defaultCameraDevice == 1 ? UIImagePickerControllerCameraDevice::Front
                                                      : UIImagePickerControllerCameraDevice::Rear);
    if (controller) controller->presentViewController(picker_, true, nullptr);
}

void ZUNCameraImagePickerController::imagePickerControllerDidFinishPickingMediaWithInfo(
    const std::shared_ptr<UIImagePickerController>&, const UIImagePickerControllerMediaInfo& info) {
    auto processor =
        std::dynamic_pointer_cast<ZUNAPCImageProcessorViewControllerProtocol>(customViewControllerAfterTakePicture);
    if (!processor) {
        report(info.originalImage);
        return;
    }
    std::weak_ptr<ZUNCameraImagePickerController> weak =
        std::static_pointer_cast<ZUNCameraImagePickerController>(shared_from_this());
    processor->setImage(
        info.originalImage,
        [weak](const std::shared_ptr<UIImage>& image) {
            if (auto strong = weak.lock()) strong->report(image);
        },
        [weak] {
            // Back to the camera for another shot.
            auto strong = weak.lock();
            if (strong) strong->picker_->dismissViewControllerAnimated(true, nullptr);
        });
    picker_->presentViewController(customViewControllerAfterTakePicture, true, nullptr);
}

void ZUNCameraImagePickerController::report(const std::shared_ptr<UIImage>& image) {
    auto self = keepAlive_ ? keepAlive_ : std::static_pointer_cast<ZUNCameraImagePickerController>(shared_from_this());
    keepAlive_.reset();
    std::vector<std::shared_ptr<ZUNAPCAsset>> assets;
    if (image) assets.push_back(std::make_shared<ZUNAPCImageAsset>(image));
    auto tell = [self, assets] {
        if (auto client = self->delegate.lock()) client->pickerControllerDidFinishWithAssets(*self, assets);
    };
    auto presenter = picker_->presentingViewController();
    if ((dismissOptions_ & kDismissOptionFinish) || !presenter) {
        tell();
        return;
    }
    presenter->dismissViewControllerAnimated(true, tell);
}

void ZUNCameraImagePickerController::cancel() {
    auto self = keepAlive_ ? keepAlive_ : std::static_pointer_cast<ZUNCameraImagePickerController>(shared_from_this());
    keepAlive_.reset();
    auto tell = [self] {
        auto client = self->delegate.lock();
        if (client && client->respondsToPickerControllerDidCancel()) client->pickerControllerDidCancel(*self);
    };
    auto presenter = picker_->presentingViewController();
    if ((dismissOptions_ & kDismissOptionCancel) || !presenter) {
        tell();
        return;
    }
    presenter->dismissViewControllerAnimated(true, tell);
}

void ZUNCameraImagePickerController::imagePickerControllerDidCancel(const std::shared_ptr<UIImagePickerController>&) {
    cancel();
}

std::shared_ptr<ZUNCameraImagePickerController> ZUNAssetsPickerControllerAdaptor::cameraImagePickerController() {
    return ZUNCameraImagePickerController::create();
}
