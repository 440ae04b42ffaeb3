#pragma once
#include <memory>

#include "Platform/UIKit/UIImagePickerController.h"
#include "Sections/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"

class UIImage;

// The camera picker: the system picker with the camera source (its own
// controls and review), an optional confirm or processing screen after the
// shot (a ZUNAPCImageProcessorViewControllerProtocol, shown over the camera),
// and one ZUNAPCImageAsset reported to the delegate. It keeps itself alive
// while on screen. Dismiss options: 1, the caller dismisses after a photo; 2,
// after a cancel (otherwise the picker dismisses before it reports). Main
// thread.
class ZUNCameraImagePickerController : public ZUNBasePickerController, public UIImagePickerControllerDelegate {
public:
    static constexpr unsigned long kDismissOptionFinish = 1;
    static constexpr unsigned long kDismissOptionCancel = 2;

    static std::shared_ptr<ZUNCameraImagePickerController> create();
    ZUNCameraImagePickerController();

    const std::shared_ptr<UIImagePickerController>& picker() const { return picker_; }
    // 0 rear, 1 front.
    long defaultCameraDevice = 0;
    std::shared_ptr<UIViewController> customViewControllerAfterTakePicture;

    void presentInViewController(const std::shared_ptr<UIViewController>& controller) override;
    void presentInViewController(const std::shared_ptr<UIViewController>& controller, unsigned long dismissOptions);
    void cancel();

    void imagePickerControllerDidFinishPickingMediaWithInfo(const std::shared_ptr<UIImagePickerController>& picker,
                                                            const UIImagePickerControllerMediaInfo& info) override;
    void imagePickerControllerDidCancel(const std::shared_ptr<UIImagePickerController>& picker) override;

private:
    void report(const std::shared_ptr<UIImage>& image);

    std::shared_ptr<UIImagePickerController> picker_;
    unsigned long dismissOptions_ = 0;
    std::shared_ptr<ZUNCameraImagePickerController> keepAlive_;
};

// The app's cameras. The app's overlay, flash colours and retake-or-use screen
// are not built: the camera shows the system's controls and review.
class ZUNAssetsPickerControllerAdaptor {
public:
    static std::shared_ptr<ZUNCameraImagePickerController> cameraImagePickerController();
};
