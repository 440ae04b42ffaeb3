#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "Platform/UIKit/UINavigationController.h"

class UIButton;
class UIImage;
class UIImagePickerController;
class UILabel;
class UIView;

enum class UIImagePickerControllerSourceType : long { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class UIImagePickerControllerCameraCaptureMode : long { Photo = 0, Video = 1 };

// Media type names (uniform type identifiers).
inline constexpr const char* kUTTypeImage = "public.image";
inline constexpr const char* kUTTypeMovie = "public.movie";

// What a finished pick hands the delegate (the device's info dictionary,
// one member per key).
struct UIImagePickerControllerMediaInfo {
    std::string mediaType;                   // UIImagePickerControllerMediaType: kUTTypeImage
    std::shared_ptr<UIImage> originalImage;  // UIImagePickerControllerOriginalImage, as the camera took it
    std::shared_ptr<UIImage> editedImage;    // UIImagePickerControllerEditedImage: none (the app asks for no editing)
};

// Hears the result of a picker. The defaults do what the device does for a
// delegate that lacks the method: the picker dismisses itself (animated).
// A picker's delegate is also its navigation delegate.
class UIImagePickerControllerDelegate : public UINavigationControllerDelegate {
public:
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(
        const std::shared_ptr<UIImagePickerController>& picker, const UIImagePickerControllerMediaInfo& info);
    virtual void imagePickerControllerDidCancel(const std::shared_ptr<UIImagePickerController>& picker);
};

// The system's image picker, with the camera source: a full-screen camera
// presented over the app. Main thread.
//
// The camera screen shows the live view (cameraViewTransform applied), the
// app's overlay above it (cameraOverlayView, also when the system controls
// are shown), and with showsCameraControls the system's controls: "Cancel",
// the shutter ("Take Picture"), and after a shot a review with "Retake" and
// "Use Photo" (in Chinese, as the device shows them, when the device's first
// language is Chinese: "取消", "拍照", "重拍", "使用照片").
//
// Access: when the camera screen first appears, a choice not yet determined
// is put to the user (PlatformCamera::requestAccess); without access the
// screen shows the privacy notice instead of the live view, the shutter takes
// nothing and only cancelling reports.
//
// A shot (the shutter, or takePicture with the app's own controls) is taken
// from PlatformCamera by the current camera device and flash mode and
// completes on the next turn of the main queue; meanwhile further shots are
// ignored. Without the system controls it goes straight to the delegate;
// with them it waits in the review until "Use Photo" ("Retake" goes back to
// the live view). Each report runs once per shot or cancel, on the main
// thread; the picker does not dismiss itself when the delegate implements the
// method.
//
// Only the camera source is built: with the library sources the picker
// shows an empty screen from which only cancelling reports.
class UIImagePickerController : public UINavigationController {
public:
    UIImagePickerController();
    ~UIImagePickerController() override;

    // The camera: while one of the device's cameras exists. The library
    // sources: always.
    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType);
    static std::vector<std::string> availableMediaTypesForSourceType(UIImagePickerControllerSourceType sourceType);
    static bool isCameraDeviceAvailable(UIImagePickerControllerCameraDevice cameraDevice);
    static bool isFlashAvailableForCameraDevice(UIImagePickerControllerCameraDevice cameraDevice);

    UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
    // An unavailable source type is refused as on the device: throws
    // std::invalid_argument (ask isSourceTypeAvailable first).
    void setSourceType(UIImagePickerControllerSourceType sourceType);
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> mediaTypes) { mediaTypes_ = std::move(mediaTypes); }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allowsEditing) { allowsEditing_ = allowsEditing; }

    std::shared_ptr<UIImagePickerControllerDelegate> delegate() const { return pickerDelegate_.lock(); }
    void setDelegate(const std::shared_ptr<UIImagePickerControllerDelegate>& delegate);

    // Camera settings (the camera source only).
    UIImagePickerControllerCameraDevice cameraDevice() const { return cameraDevice_; }
    // Switching to a camera the device lacks changes nothing.
    void setCameraDevice(UIImagePickerControllerCameraDevice cameraDevice);
    UIImagePickerControllerCameraFlashMode cameraFlashMode() const { return flashMode_; }
    void setCameraFlashMode(UIImagePickerControllerCameraFlashMode mode) { flashMode_ = mode; }
    UIImagePickerControllerCameraCaptureMode cameraCaptureMode() const { return captureMode_; }
    void setCameraCaptureMode(UIImagePickerControllerCameraCaptureMode mode) { captureMode_ = mode; }
    bool showsCameraControls() const { return showsCameraControls_; }
    void setShowsCameraControls(bool shows);
    std::shared_ptr<UIView> cameraOverlayView() const { return overlayView_; }
    void setCameraOverlayView(std::shared_ptr<UIView> overlayView);
    CGAffineTransform cameraViewTransform() const { return cameraViewTransform_; }
    void setCameraViewTransform(CGAffineTransform transform);

    // Takes a picture as the shutter does; ignored while one is being taken,
    // while a shot waits in the review, without camera access, and while the
    // camera is not on screen.
    void takePicture();

    // What the screen shows now.
    enum class PlatformCameraState { Off, WaitingForAccess, Live, Capturing, Reviewing, NoAccess };
    PlatformCameraState platformCameraState() const { return state_; }
    // The picture waiting in the review (none otherwise).
    const std::shared_ptr<UIImage>& platformReviewedImage() const { return reviewed_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void buildCameraScreen();
    void updateCameraScreen();
    void shotTaken(std::shared_ptr<UIImage> image);
    void usePhoto();
    void retake();
    void cancel();
    void cycleFlashMode();
    void switchCamera();
    void report(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIImagePickerController> strongSelf();

    UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_{kUTTypeImage};
    bool allowsEditing_ = false;
    std::weak_ptr<UIImagePickerControllerDelegate> pickerDelegate_;
    UIImagePickerControllerCameraDevice cameraDevice_ = UIImagePickerControllerCameraDevice::Rear;
    UIImagePickerControllerCameraFlashMode flashMode_ = UIImagePickerControllerCameraFlashMode::Auto;
    UIImagePickerControllerCameraCaptureMode captureMode_ = UIImagePickerControllerCameraCaptureMode::Photo;
    bool showsCameraControls_ = true;
    CGAffineTransform cameraViewTransform_ = CGAffineTransformIdentity;
    std::shared_ptr<UIView> overlayView_;
    PlatformCameraState state_ = PlatformCameraState::Off;
    std::shared_ptr<UIImage> reviewed_;
    bool onScreen_ = false;

    struct Screen;
    std::unique_ptr<Screen> screen_;
};
