#include "Sections/Shared/PhotoPicking/ViewController/ZUNCameraImagePickerController.h"

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/PhotoPicking/View/ZUNDefaultCameraOverlayView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorViewControllerProtocol.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNDefaultAfterTakePictureViewController.h"

namespace {

std::shared_ptr<UIButton> cameraTitledButton(const char* title, std::shared_ptr<UIFont> font) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(std::string(title), UIControlStateNormal);
    if (font) button->titleLabel()->setFont(std::move(font));
    return button;
}

// The overlay's mode for the system's (none for an unknown value).
std::optional<unsigned long> overlayFlashMode(UIImagePickerControllerCameraFlashMode mode) {
    switch (mode) {
        case UIImagePickerControllerCameraFlashMode::On:
            return ZUNDefaultCameraOverlayView::kFlashModeOn;
        case UIImagePickerControllerCameraFlashMode::Off:
            return ZUNDefaultCameraOverlayView::kFlashModeOff;
        case UIImagePickerControllerCameraFlashMode::Auto:
            return ZUNDefaultCameraOverlayView::kFlashModeAuto;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<ZUNCameraImagePickerController> ZUNCameraImagePickerController::create() {
    auto camera = std::make_shared<ZUNCameraImagePickerController>(PassKey<ZUNCameraImagePickerController>());
    camera->picker_->setDelegate(std::static_pointer_cast<UIImagePickerControllerDelegate>(camera));
    return camera;
}

ZUNCameraImagePickerController::ZUNCameraImagePickerController(PassKey<ZUNCameraImagePickerController>)
    : picker_(std::make_shared<UIImagePickerController>()) {
    if (UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera))
        picker_->setSourceType(UIImagePickerControllerSourceType::Camera);
}

void ZUNCameraImagePickerController::setupDefaultCustom() {
    if (hasCustom_) return;
    hasCustom_ = true;
    customViewControllerAfterTakePicture_ = std::make_shared<ZUNDefaultAfterTakePictureViewController>();
    cameraOverlayView_ = ZUNDefaultCameraOverlayView::create();
    takePictureButton_ = cameraTitledButton("拍照", UIFont::systemFontOfSize(24));
    cancelButton_ = cameraTitledButton("取消", nullptr);
    switchCameraDeviceButton_ = cameraTitledButton("前后", UIFont::systemFontOfSize(12));
    flashButton_ = cameraTitledButton("闪光", UIFont::systemFontOfSize(12));
    flashOnTextColor_ = UIColor::colorWithRed(0.99, 0.8, 0, 1);
    flashOffTextColor_ = UIColor::whiteColor();
    flashAutoTextColor_ = flashOnTextColor_;
}

void ZUNCameraImagePickerController::setCustomViewControllerAfterTakePicture(
    std::shared_ptr<UIViewController> controller) {
    setupDefaultCustom();
    customViewControllerAfterTakePicture_ = std::move(controller);
}

void ZUNCameraImagePickerController::setCancelButton(std::shared_ptr<UIButton> button) {
    setupDefaultCustom();
    cancelButton_ = std::move(button);
}

void ZUNCameraImagePickerController::setTakePictureButton(std::shared_ptr<UIButton> button) {
    setupDefaultCustom();
    takePictureButton_ = std::move(button);
}

void ZUNCameraImagePickerController::setSwitchCameraDeviceButton(std::shared_ptr<UIButton> button) {
    setupDefaultCustom();
    switchCameraDeviceButton_ = std::move(button);
}

void ZUNCameraImagePickerController::setFlashOnImage(std::shared_ptr<UIImage> image) {
    setupDefaultCustom();
    flashOnImage_ = image;
    if (!flashOffImage_) flashOffImage_ = image;
    if (!flashAutoImage_) flashAutoImage_ = image;
}

void ZUNCameraImagePickerController::setFlashOffImage(std::shared_ptr<UIImage> image) {
    setupDefaultCustom();
    flashOffImage_ = image;
    if (!flashOnImage_) flashOnImage_ = image;
    if (!flashAutoImage_) flashAutoImage_ = image;
}

void ZUNCameraImagePickerController::setFlashAutoImage(std::shared_ptr<UIImage> image) {
    setupDefaultCustom();
    flashAutoImage_ = image;
    if (!flashOnImage_) flashOnImage_ = image;
    if (!flashOffImage_) flashOffImage_ = image;
}

void ZUNCameraImagePickerController::setFlashOnTextColor(std::shared_ptr<UIColor> color) {
    setupDefaultCustom();
    flashOnTextColor_ = std::move(color);
}

void ZUNCameraImagePickerController::setFlashOffTextColor(std::shared_ptr<UIColor> color) {
    setupDefaultCustom();
    flashOffTextColor_ = std::move(color);
}

void ZUNCameraImagePickerController::setFlashAutoTextColor(std::shared_ptr<UIColor> color) {
    setupDefaultCustom();
    flashAutoTextColor_ = std::move(color);
}

void ZUNCameraImagePickerController::presentInViewController(const std::shared_ptr<UIViewController>& controller) {
    presentInViewController(controller, 0);
}

void ZUNCameraImagePickerController::presentInViewController(const std::shared_ptr<UIViewController>& controller,
                                                             unsigned long dismissOptions) {
    ZUN_ASSERT_MAIN_THREAD();
    dismissOptions_ = dismissOptions;
    reported_ = false;
    keepAlive_ = std::static_pointer_cast<ZUNCameraImagePickerController>(shared_from_this());
    if (picker_->sourceType() != UIImagePickerControllerSourceType::Camera) {
        if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) {
            // No camera to show: the run ends as a cancel.
            std::weak_ptr<ZUNCameraImagePickerController> weak = keepAlive_;
            dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &ZUNCameraImagePickerController::cancel));
            return;
        }
        picker_->setSourceType(UIImagePickerControllerSourceType::Camera);
    }
    prepareCustomForPicker();
    if (controller) controller->presentViewController(picker_, true, nullptr);
}

void ZUNCameraImagePickerController::prepareCustomForPicker() {
    picker_->setCameraDevice(defaultCameraDevice == 1 ? UIImagePickerControllerCameraDevice::Front
                                                      : UIImagePickerControllerCameraDevice::Rear);
    if (!hasCustom_) return;
    picker_->setShowsCameraControls(false);
    picker_->setCameraOverlayView(cameraOverlayView_);
    auto overlay = std::dynamic_pointer_cast<ZUNDefaultCameraOverlayView>(cameraOverlayView_);
    if (!overlay) return;
    // One point to the right, as the device's preview needs; down below the
    // top bar.
    picker_->setCameraViewTransform(CGAffineTransformMakeTranslation(1, overlay->requireCameraViewOffset()));

    std::weak_ptr<ZUNCameraImagePickerController> weak =
        std::static_pointer_cast<ZUNCameraImagePickerController>(shared_from_this());
    auto act = [&weak](void (ZUNCameraImagePickerController::*action)()) {
        return [weak, action](const std::shared_ptr<UIControl>&) {
            if (auto strong = weak.lock()) ((*strong).*action)();
        };
    };
    if (takePictureButton_) {
        std::weak_ptr<UIImagePickerController> system = picker_;
        takePictureButton_->addTarget(picker_, bindWeak(system, &UIImagePickerController::takePicture),
                                      UIControlEventTouchUpInside);
        overlay->addTakePictureButton(takePictureButton_);
    }
    if (cancelButton_) {
        cancelButton_->addTarget(nullptr, act(&ZUNCameraImagePickerController::cancel), UIControlEventTouchUpInside);
        overlay->addCancelButton(cancelButton_);
    }
    if (switchCameraDeviceButton_) {
        switchCameraDeviceButton_->addTarget(nullptr, act(&ZUNCameraImagePickerController::switchCameraDevice),
                                             UIControlEventTouchUpInside);
        overlay->addSwitchCameraDeviceButton(switchCameraDeviceButton_);
    }
    if (flashAutoImage_) {
        flashButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        flashButton_->setBackgroundImage(flashAutoImage_, UIControlStateNormal);
    }
    if (flashButton_) {
        flashButton_->addTarget(nullptr, act(&ZUNCameraImagePickerController::clickFlashButton),
                                UIControlEventTouchUpInside);
        overlay->addFlashButton(flashButton_);
    }
    auto textButton = [&](const char* title, const std::shared_ptr<UIColor>& color, unsigned long mode) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(std::string(title), UIControlStateNormal);
        button->setTitleColor(color, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        button->addTarget(
            nullptr,
            [weak](const std::shared_ptr<UIControl>& sender) {
                auto strong = weak.lock();
                if (strong) strong->clickChangeFlashButton(std::dynamic_pointer_cast<UIButton>(sender));
            },
            UIControlEventTouchUpInside);
        overlay->addFlashTextButton(button, mode);
        return button;
    };
    flashOnTextButton_ = textButton("打开", flashOnTextColor_, ZUNDefaultCameraOverlayView::kFlashModeOn);
    flashOffTextButton_ = textButton("关闭", flashOffTextColor_, ZUNDefaultCameraOverlayView::kFlashModeOff);
    flashAutoTextButton_ = textButton("自动", flashAutoTextColor_, ZUNDefaultCameraOverlayView::kFlashModeAuto);
    updateFlashState();
}

void ZUNCameraImagePickerController::updateFlashState() {
    auto overlay = std::dynamic_pointer_cast<ZUNDefaultCameraOverlayView>(cameraOverlayView_);
    if (!overlay) return;
    if (overlay->flashChosenViewHasExpanded()) overlay->shrinkFlashChosenView();
    if (UIImagePickerController::isFlashAvailableForCameraDevice(picker_->cameraDevice())) {
        overlay->setFlashHidden(false);
        if (auto mode = overlayFlashMode(picker_->cameraFlashMode())) overlay->setCurrentFlashMode(*mode);
    } else {
        overlay->setFlashHidden(true);
    }
}

void ZUNCameraImagePickerController::clickFlashButton() {
    auto overlay = std::dynamic_pointer_cast<ZUNDefaultCameraOverlayView>(cameraOverlayView_);
    if (!overlay) return;
    if (overlay->flashChosenViewHasExpanded()) {
        overlay->shrinkFlashChosenView();
    } else {
        overlay->expandFlashChosenView();
    }
}

void ZUNCameraImagePickerController::clickChangeFlashButton(const std::shared_ptr<UIButton>& button) {
    auto overlay = std::dynamic_pointer_cast<ZUNDefaultCameraOverlayView>(cameraOverlayView_);
    if (!overlay) return;
    if (!overlay->flashChosenViewHasExpanded()) {
        overlay->expandFlashChosenView();
        return;
    }
    struct Choice {
        UIImagePickerControllerCameraFlashMode system;
        unsigned long overlay;
        std::shared_ptr<UIImage> image;
    };
    std::optional<Choice> choice;
    if (button && button == flashOnTextButton_) {
        choice = Choice{UIImagePickerControllerCameraFlashMode::On, ZUNDefaultCameraOverlayView::kFlashModeOn,
                        flashOnImage_};
    } else if (button && button == flashOffTextButton_) {
        choice = Choice{UIImagePickerControllerCameraFlashMode::Off, ZUNDefaultCameraOverlayView::kFlashModeOff,
                        flashOffImage_};
    } else if (button && button == flashAutoTextButton_) {
        choice = Choice{UIImagePickerControllerCameraFlashMode::Auto, ZUNDefaultCameraOverlayView::kFlashModeAuto,
                        flashAutoImage_};
    }
    if (!choice) return;
    picker_->setCameraFlashMode(choice->system);
    overlay->shrinkFlashChosenView();
    overlay->setCurrentFlashMode(choice->overlay);
    if (flashButton_) flashButton_->setBackgroundImage(choice->image, UIControlStateNormal);
}

void ZUNCameraImagePickerController::switchCameraDevice() {
    switch (picker_->cameraDevice()) {
        case UIImagePickerControllerCameraDevice::Rear:
            picker_->setCameraDevice(UIImagePickerControllerCameraDevice::Front);
            break;
        case UIImagePickerControllerCameraDevice::Front:
            picker_->setCameraDevice(UIImagePickerControllerCameraDevice::Rear);
            break;
    }
    updateFlashState();
}

void ZUNCameraImagePickerController::imagePickerControllerDidFinishPickingMediaWithInfo(
    const std::shared_ptr<UIImagePickerController>&, const UIImagePickerControllerMediaInfo& info) {
    auto processor =
        std::dynamic_pointer_cast<ZUNAPCImageProcessorViewControllerProtocol>(customViewControllerAfterTakePicture_);
    if (!processor) {
        finishWithImage(info.originalImage);
        return;
    }
    std::weak_ptr<ZUNCameraImagePickerController> weak =
        std::static_pointer_cast<ZUNCameraImagePickerController>(shared_from_this());
    processor->setImage(
        info.originalImage,
        [weak](const std::shared_ptr<UIImage>& image) {
            auto strong = weak.lock();
            if (!strong) return;
            if (strong->dismissOptions_ & kDismissOptionFinish) {
                // The processing screen stays for the caller to dismiss.
                strong->finishWithImage(image);
                return;
            }
            strong->picker_->dismissViewControllerAnimated(
                false, bindWeak(weak, &ZUNCameraImagePickerController::finishWithImage, image));
        },
        [weak] {
            // Retake: back to the live camera; nothing is reported.
            if (auto strong = weak.lock()) strong->picker_->dismissViewControllerAnimated(false, nullptr);
        });
    picker_->presentViewController(customViewControllerAfterTakePicture_, false, nullptr);
}

bool ZUNCameraImagePickerController::claimReport() {
    if (reported_) return false;
    reported_ = true;
    return true;
}

void ZUNCameraImagePickerController::finishWithImage(const std::shared_ptr<UIImage>& image) {
    if (!claimReport()) return;
    auto self = keepAlive_ ? keepAlive_ : std::static_pointer_cast<ZUNCameraImagePickerController>(shared_from_this());
    std::vector<std::shared_ptr<ZUNAPCAsset>> assets;
    if (image) assets.push_back(std::make_shared<ZUNAPCImageAsset>(image));
    auto tell = [self, assets] {
        if (auto client = self->delegate.lock()) client->pickerControllerDidFinishWithAssets(*self, assets);
        self->keepAlive_.reset();
    };
    auto presenter = picker_->presentingViewController();
    if ((dismissOptions_ & kDismissOptionFinish) || !presenter) {
        tell();
        return;
    }
    presenter->dismissViewControllerAnimated(true, tell);
}

void ZUNCameraImagePickerController::cancel() {
    if (!claimReport()) return;
    auto self = keepAlive_ ? keepAlive_ : std::static_pointer_cast<ZUNCameraImagePickerController>(shared_from_this());
    auto tell = [self] {
        auto client = self->delegate.lock();
        if (client && client->respondsToPickerControllerDidCancel()) client->pickerControllerDidCancel(*self);
        self->keepAlive_.reset();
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
