#pragma once
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"

class UIButton;
class UIColor;
class UIImage;

// The camera picker: the system picker with the camera source, an optional
// confirm or processing screen after the shot (a
// ZUNAPCImageProcessorViewControllerProtocol, shown over the camera without
// animation; retake dismisses it back to the live camera), and one
// ZUNAPCImageAsset reported to the delegate. It keeps itself alive from its
// presentation to its one report (finish or cancel; a second one in the same
// presentation is ignored), so callers keep no reference. Dismiss options:
// 1, the caller dismisses after a photo; 2, after a cancel (otherwise the
// picker dismisses, animated, and reports in the completion). Main thread.
//
// Customisation: the system camera controls and review are used until the
// first customising setter (the buttons, flash images and colours, the
// screen after a shot). That turns customisation on for good: the default
// overlay (ZUNDefaultCameraOverlayView) with titled default buttons, the
// default confirm screen, flash texts in yellow (on, auto) and white (off);
// the setter then stores its value. The overlay's buttons act on the picker
// only while it lives.
//
// Flash modes are numbered twice: the system's (on 1, off -1, auto 0) and
// the overlay's (on 0, off 1, auto 2). The overlay shows the system picker's
// mode, hides the flash controls for a camera without a flash, and closes its
// chooser when the camera is switched.
//
// Without a camera the system picker cannot take the camera source: the
// picker then presents nothing and reports a cancel on the next turn.
class ZUNCameraImagePickerController : public ZUNBasePickerController, public UIImagePickerControllerDelegate {
public:
    static constexpr unsigned long kDismissOptionFinish = 1;
    static constexpr unsigned long kDismissOptionCancel = 2;

    static std::shared_ptr<ZUNCameraImagePickerController> create();
    explicit ZUNCameraImagePickerController(PassKey<ZUNCameraImagePickerController>);

    const std::shared_ptr<UIImagePickerController>& picker() const { return picker_; }
    // 0 rear, 1 front.
    long defaultCameraDevice = 0;

    bool hasCustom() const { return hasCustom_; }
    const std::shared_ptr<UIViewController>& customViewControllerAfterTakePicture() const {
        return customViewControllerAfterTakePicture_;
    }
    const std::shared_ptr<UIView>& cameraOverlayView() const { return cameraOverlayView_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<UIButton>& takePictureButton() const { return takePictureButton_; }
    const std::shared_ptr<UIButton>& switchCameraDeviceButton() const { return switchCameraDeviceButton_; }
    const std::shared_ptr<UIButton>& flashButton() const { return flashButton_; }
    const std::shared_ptr<UIImage>& flashOnImage() const { return flashOnImage_; }
    const std::shared_ptr<UIImage>& flashOffImage() const { return flashOffImage_; }
    const std::shared_ptr<UIImage>& flashAutoImage() const { return flashAutoImage_; }
    const std::shared_ptr<UIColor>& flashOnTextColor() const { return flashOnTextColor_; }
    const std::shared_ptr<UIColor>& flashOffTextColor() const { return flashOffTextColor_; }
    const std::shared_ptr<UIColor>& flashAutoTextColor() const { return flashAutoTextColor_; }
    // Built anew at every presentation.
    const std::shared_ptr<UIButton>& flashOnTextButton() const { return flashOnTextButton_; }
    const std::shared_ptr<UIButton>& flashOffTextButton() const { return flashOffTextButton_; }
    const std::shared_ptr<UIButton>& flashAutoTextButton() const { return flashAutoTextButton_; }

    // The customising setters: each turns customisation on first. None is a
    // value too (none after a shot: the shot goes straight to the delegate).
    // The first flash image set also fills the other two while they are empty.
    void setCustomViewControllerAfterTakePicture(std::shared_ptr<UIViewController> controller);
    void setCancelButton(std::shared_ptr<UIButton> button);
    void setTakePictureButton(std::shared_ptr<UIButton> button);
    void setSwitchCameraDeviceButton(std::shared_ptr<UIButton> button);
    void setFlashOnImage(std::shared_ptr<UIImage> image);
    void setFlashOffImage(std::shared_ptr<UIImage> image);
    void setFlashAutoImage(std::shared_ptr<UIImage> image);
    void setFlashOnTextColor(std::shared_ptr<UIColor> color);
    void setFlashOffTextColor(std::shared_ptr<UIColor> color);
    void setFlashAutoTextColor(std::shared_ptr<UIColor> color);
    // Plain setters (no customisation of their own).
    void setCameraOverlayView(std::shared_ptr<UIView> view) { cameraOverlayView_ = std::move(view); }
    void setFlashButton(std::shared_ptr<UIButton> button) { flashButton_ = std::move(button); }

    void presentInViewController(const std::shared_ptr<UIViewController>& controller) override;
    void presentInViewController(const std::shared_ptr<UIViewController>& controller, unsigned long dismissOptions);

    // The overlay's buttons.
    void cancel();
    void switchCameraDevice();
    void clickFlashButton();
    void clickChangeFlashButton(const std::shared_ptr<UIButton>& button);

    void imagePickerControllerDidFinishPickingMediaWithInfo(const std::shared_ptr<UIImagePickerController>& picker,
                                                            const UIImagePickerControllerMediaInfo& info) override;
    void imagePickerControllerDidCancel(const std::shared_ptr<UIImagePickerController>& picker) override;

private:
    void setupDefaultCustom();
    void prepareCustomForPicker();
    void updateFlashState();
    void finishWithImage(const std::shared_ptr<UIImage>& image);
    // Claims the one report of the presentation: false when it was made.
    bool claimReport();

    std::shared_ptr<UIImagePickerController> picker_;
    unsigned long dismissOptions_ = 0;
    bool hasCustom_ = false;
    bool reported_ = false;
    std::shared_ptr<ZUNCameraImagePickerController> keepAlive_;
    std::shared_ptr<UIViewController> customViewControllerAfterTakePicture_;
    std::shared_ptr<UIView> cameraOverlayView_;
    std::shared_ptr<UIButton> cancelButton_;
    std::shared_ptr<UIButton> takePictureButton_;
    std::shared_ptr<UIButton> switchCameraDeviceButton_;
    std::shared_ptr<UIButton> flashButton_;
    std::shared_ptr<UIImage> flashOnImage_;
    std::shared_ptr<UIImage> flashOffImage_;
    std::shared_ptr<UIImage> flashAutoImage_;
    std::shared_ptr<UIColor> flashOnTextColor_;
    std::shared_ptr<UIColor> flashOffTextColor_;
    std::shared_ptr<UIColor> flashAutoTextColor_;
    std::shared_ptr<UIButton> flashOnTextButton_;
    std::shared_ptr<UIButton> flashOffTextButton_;
    std::shared_ptr<UIButton> flashAutoTextButton_;
};
