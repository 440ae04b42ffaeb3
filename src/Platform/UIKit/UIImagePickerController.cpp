#include "Platform/UIKit/UIImagePickerController.h"

#include <stdexcept>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace {

// The camera screen's texts, in the device's language.
struct PickerTexts {
    const char* cancel;
    const char* shutter;
    const char* retake;
    const char* use;
    const char* flash;
    const char* switchCamera;
    const char* noAccess;
};

const PickerTexts& pickerTexts() {
    static const PickerTexts english{"Cancel",
                                     "Take Picture",
                                     "Retake",
                                     "Use Photo",
                                     "Flash",
                                     "Switch Camera",
                                     "This app does not have access to your camera."};
    static const PickerTexts chinese{
        "取消", "拍照", "重拍", "使用照片", "闪光灯", "切换相机", "此应用程序没有权限访问您的相机。"};
    return PlatformDevice::speaksChinese() ? chinese : english;
}

std::shared_ptr<UIButton> pickerButton(const char* title) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(std::string(title), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    return button;
}

constexpr CGFloat kPickerBarHeight = 96;
constexpr CGFloat kPickerTopBarHeight = 40;

}  // namespace

struct UIImagePickerController::Screen {
    std::shared_ptr<UIImageView> cameraView;  // the live view, the shot under review
    std::shared_ptr<UILabel> noAccessLabel;
    std::shared_ptr<UIView> topBar;
    std::shared_ptr<UIButton> flashButton;
    std::shared_ptr<UIButton> switchButton;
    std::shared_ptr<UIView> bottomBar;
    std::shared_ptr<UIButton> cancelButton;
    std::shared_ptr<UIButton> shutterButton;
    std::shared_ptr<UIButton> retakeButton;
    std::shared_ptr<UIButton> useButton;
};

void UIImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(
    const std::shared_ptr<UIImagePickerController>& picker, const UIImagePickerControllerMediaInfo&) {
    if (picker) picker->dismissViewControllerAnimated(true, nullptr);
}

void UIImagePickerControllerDelegate::imagePickerControllerDidCancel(
    const std::shared_ptr<UIImagePickerController>& picker) {
    if (picker) picker->dismissViewControllerAnimated(true, nullptr);
}

UIImagePickerController::UIImagePickerController() = default;
UIImagePickerController::~UIImagePickerController() = default;

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType) {
    if (sourceType != UIImagePickerControllerSourceType::Camera) return true;
    return PlatformCamera::isAvailable(UIImagePickerControllerCameraDevice::Rear) ||
           PlatformCamera::isAvailable(UIImagePickerControllerCameraDevice::Front);
}

std::vector<std::string> UIImagePickerController::availableMediaTypesForSourceType(
    UIImagePickerControllerSourceType sourceType) {
    if (!isSourceTypeAvailable(sourceType)) return {};
    return {kUTTypeImage, kUTTypeMovie};
}

bool UIImagePickerController::isCameraDeviceAvailable(UIImagePickerControllerCameraDevice cameraDevice) {
    return PlatformCamera::isAvailable(cameraDevice);
}

bool UIImagePickerController::isFlashAvailableForCameraDevice(UIImagePickerControllerCameraDevice cameraDevice) {
    return PlatformCamera::hasFlash(cameraDevice);
}

void UIImagePickerController::setSourceType(UIImagePickerControllerSourceType sourceType) {
    if (!isSourceTypeAvailable(sourceType))
        throw std::invalid_argument("Source type " + std::to_string(static_cast<long>(sourceType)) + " not available");
    sourceType_ = sourceType;
    if (sourceType_ == UIImagePickerControllerSourceType::Camera && !PlatformCamera::isAvailable(cameraDevice_)) {
        cameraDevice_ = UIImagePickerControllerCameraDevice::Front;
    }
    if (isViewLoaded()) updateCameraScreen();
}

void UIImagePickerController::setDelegate(const std::shared_ptr<UIImagePickerControllerDelegate>& delegate) {
    pickerDelegate_ = delegate;
    UINavigationController::setDelegate(delegate);
}

void UIImagePickerController::setCameraDevice(UIImagePickerControllerCameraDevice cameraDevice) {
    if (!PlatformCamera::isAvailable(cameraDevice)) return;
    cameraDevice_ = cameraDevice;
    if (isViewLoaded()) updateCameraScreen();
}

void UIImagePickerController::setShowsCameraControls(bool shows) {
    showsCameraControls_ = shows;
    if (isViewLoaded()) updateCameraScreen();
}

void UIImagePickerController::setCameraOverlayView(std::shared_ptr<UIView> overlayView) {
    if (overlayView_ && overlayView_ != overlayView) overlayView_->removeFromSuperview();
    overlayView_ = std::move(overlayView);
    if (isViewLoaded()) updateCameraScreen();
}

void UIImagePickerController::setCameraViewTransform(CGAffineTransform transform) {
    cameraViewTransform_ = transform;
    if (screen_) screen_->cameraView->setTransform(transform);
}

std::shared_ptr<UIImagePickerController> UIImagePickerController::strongSelf() {
    return self<UIImagePickerController>();
}

void UIImagePickerController::viewDidLoad() {
    UINavigationController::viewDidLoad();
    setNavigationBarHidden(true, false);
    buildCameraScreen();
}

void UIImagePickerController::buildCameraScreen() {
    screen_ = std::make_unique<Screen>();
    auto& s = *screen_;
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    s.cameraView = std::make_shared<UIImageView>();
    s.cameraView->setContentMode(UIViewContentModeScaleAspectFit);
    s.cameraView->setBackgroundColor(UIColor::blackColor());
    s.cameraView->setTransform(cameraViewTransform_);
    root->addSubview(s.cameraView);
    s.noAccessLabel = std::make_shared<UILabel>();
    s.noAccessLabel->setText(std::string(pickerTexts().noAccess));
    s.noAccessLabel->setTextColor(UIColor::whiteColor());
    s.noAccessLabel->setNumberOfLines(0);
    s.noAccessLabel->setTextAlignment(NSTextAlignmentCenter);
    root->addSubview(s.noAccessLabel);

    std::weak_ptr<UIImagePickerController> weak = strongSelf();
    auto act = [&](const std::shared_ptr<UIButton>& button, void (UIImagePickerController::*method)()) {
        button->addTarget(
            strongSelf(),
            [weak, method](const std::shared_ptr<UIControl>&) {
                if (auto picker = weak.lock()) (picker.get()->*method)();
            },
            UIControlEventTouchUpInside);
    };
    const auto& texts = pickerTexts();
    s.topBar = std::make_shared<UIView>();
    s.flashButton = pickerButton(texts.flash);
    act(s.flashButton, &UIImagePickerController::cycleFlashMode);
    s.switchButton = pickerButton(texts.switchCamera);
    act(s.switchButton, &UIImagePickerController::switchCamera);
    s.topBar->addSubview(s.flashButton);
    s.topBar->addSubview(s.switchButton);
    s.bottomBar = std::make_shared<UIView>();
    s.bottomBar->setBackgroundColor(UIColor::blackColor());
    s.cancelButton = pickerButton(texts.cancel);
    act(s.cancelButton, &UIImagePickerController::cancel);
    s.shutterButton = pickerButton(texts.shutter);
    act(s.shutterButton, &UIImagePickerController::takePicture);
    s.retakeButton = pickerButton(texts.retake);
    act(s.retakeButton, &UIImagePickerController::retake);
    s.useButton = pickerButton(texts.use);
    act(s.useButton, &UIImagePickerController::usePhoto);
    for (const auto& button : {s.cancelButton, s.shutterButton, s.retakeButton, s.useButton})
        s.bottomBar->addSubview(button);
    root->addSubview(s.topBar);
    root->addSubview(s.bottomBar);
    updateCameraScreen();
}

void UIImagePickerController::viewDidLayoutSubviews() {
    UINavigationController::viewDidLayoutSubviews();
    if (!screen_) return;
    auto& s = *screen_;
    const CGRect bounds = view()->bounds();
    const CGFloat width = bounds.size.width, height = bounds.size.height;
    // The live view keeps its own frame; its transform (the app's) moves it.
    s.cameraView->setTransform(CGAffineTransformIdentity);
    s.cameraView->setFrame(bounds);
    s.cameraView->setTransform(cameraViewTransform_);
    s.noAccessLabel->setFrame(CGRectMake(20, height / 2 - 40, width - 40, 80));
    s.topBar->setFrame(CGRectMake(0, 0, width, kPickerTopBarHeight));
    s.flashButton->setFrame(CGRectMake(8, 0, 100, kPickerTopBarHeight));
    s.switchButton->setFrame(CGRectMake(width - 128, 0, 120, kPickerTopBarHeight));
    s.bottomBar->setFrame(CGRectMake(0, height - kPickerBarHeight, width, kPickerBarHeight));
    s.cancelButton->setFrame(CGRectMake(8, 0, 88, kPickerBarHeight));
    s.shutterButton->setFrame(CGRectMake(width / 2 - 48, 0, 96, kPickerBarHeight));
    s.retakeButton->setFrame(CGRectMake(8, 0, 88, kPickerBarHeight));
    s.useButton->setFrame(CGRectMake(width - 104, 0, 96, kPickerBarHeight));
}

void UIImagePickerController::updateCameraScreen() {
    if (!screen_) return;
    auto& s = *screen_;
    const bool camera = sourceType_ == UIImagePickerControllerSourceType::Camera;
    const bool reviewing = state_ == PlatformCameraState::Reviewing;
    const bool controls = camera && showsCameraControls_;
    s.cameraView->setImage(reviewing ? reviewed_ : nullptr);
    s.cameraView->setHidden(!camera);
    s.noAccessLabel->setHidden(state_ != PlatformCameraState::NoAccess);
    s.topBar->setHidden(!controls || reviewing);
    s.flashButton->setHidden(!PlatformCamera::hasFlash(cameraDevice_));
    s.switchButton->setHidden(!(PlatformCamera::isAvailable(UIImagePickerControllerCameraDevice::Rear) &&
                                PlatformCamera::isAvailable(UIImagePickerControllerCameraDevice::Front)));
    // Cancelling is always possible (the library sources show only that).
    s.bottomBar->setHidden(camera && !showsCameraControls_);
    s.cancelButton->setHidden(reviewing);
    s.shutterButton->setHidden(!controls || reviewing);
    s.shutterButton->setEnabled(state_ == PlatformCameraState::Live);
    s.retakeButton->setHidden(!reviewing);
    s.useButton->setHidden(!reviewing);
    if (overlayView_ && camera) {
        view()->addSubview(overlayView_);  // on top of everything, also the system controls
    } else if (overlayView_) {
        overlayView_->removeFromSuperview();
    }
}

void UIImagePickerController::viewDidAppear(bool animated) {
    UINavigationController::viewDidAppear(animated);
    onScreen_ = true;
    if (sourceType_ != UIImagePickerControllerSourceType::Camera || state_ != PlatformCameraState::Off) return;
    if (PlatformCamera::access() == PlatformCamera::Access::NotDetermined) {
        // The question is on screen; the user's answer comes on a later turn.
        state_ = PlatformCameraState::WaitingForAccess;
        updateCameraScreen();
        std::weak_ptr<UIImagePickerController> weak = strongSelf();
        dispatch_async(dispatch_get_main_queue(), [weak] {
            auto picker = weak.lock();
            if (!picker || picker->state_ != PlatformCameraState::WaitingForAccess) return;
            const bool granted = PlatformCamera::requestAccess() == PlatformCamera::Access::Authorized;
            picker->state_ = granted ? PlatformCameraState::Live : PlatformCameraState::NoAccess;
            picker->updateCameraScreen();
        });
        return;
    }
    state_ = PlatformCamera::access() == PlatformCamera::Access::Authorized ? PlatformCameraState::Live
                                                                            : PlatformCameraState::NoAccess;
    updateCameraScreen();
}

void UIImagePickerController::viewWillDisappear(bool animated) {
    UINavigationController::viewWillDisappear(animated);
    onScreen_ = false;
    // The camera stops while something covers it or the picker goes away; a
    // shot under way is lost, one under review waits.
    if (state_ != PlatformCameraState::Reviewing) state_ = PlatformCameraState::Off;
    updateCameraScreen();
}

void UIImagePickerController::takePicture() {
    if (sourceType_ != UIImagePickerControllerSourceType::Camera || state_ != PlatformCameraState::Live) return;
    state_ = PlatformCameraState::Capturing;
    updateCameraScreen();
    auto image = PlatformCamera::takeShot(cameraDevice_, flashMode_);
    std::weak_ptr<UIImagePickerController> weak = strongSelf();
    dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &UIImagePickerController::shotTaken, image));
}

void UIImagePickerController::shotTaken(std::shared_ptr<UIImage> image) {
    if (state_ != PlatformCameraState::Capturing) return;
    if (showsCameraControls_) {
        state_ = PlatformCameraState::Reviewing;
        reviewed_ = std::move(image);
        updateCameraScreen();
        return;
    }
    state_ = PlatformCameraState::Live;
    updateCameraScreen();
    report(std::move(image));
}

void UIImagePickerController::usePhoto() {
    if (state_ != PlatformCameraState::Reviewing) return;
    auto image = std::move(reviewed_);
    reviewed_ = nullptr;
    state_ = PlatformCameraState::Live;
    updateCameraScreen();
    report(std::move(image));
}

void UIImagePickerController::retake() {
    if (state_ != PlatformCameraState::Reviewing) return;
    reviewed_ = nullptr;
    state_ = PlatformCameraState::Live;
    updateCameraScreen();
}

void UIImagePickerController::cycleFlashMode() {
    using Mode = UIImagePickerControllerCameraFlashMode;
    flashMode_ = flashMode_ == Mode::Auto ? Mode::On : flashMode_ == Mode::On ? Mode::Off : Mode::Auto;
}

void UIImagePickerController::switchCamera() {
    setCameraDevice(cameraDevice_ == UIImagePickerControllerCameraDevice::Rear
                        ? UIImagePickerControllerCameraDevice::Front
                        : UIImagePickerControllerCameraDevice::Rear);
}

void UIImagePickerController::cancel() {
    // Nothing reaches the delegate once the picker is on its way out.
    if (!onScreen_) return;
    reviewed_ = nullptr;
    auto picker = strongSelf();
    if (auto delegate = pickerDelegate_.lock()) {
        delegate->imagePickerControllerDidCancel(picker);
    } else {
        dismissViewControllerAnimated(true, nullptr);
    }
}

void UIImagePickerController::report(std::shared_ptr<UIImage> image) {
    UIImagePickerControllerMediaInfo info;
    info.mediaType = kUTTypeImage;
    info.originalImage = std::move(image);
    auto picker = strongSelf();
    if (auto delegate = pickerDelegate_.lock()) {
        delegate->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    } else {
        dismissViewControllerAnimated(true, nullptr);
    }
}
