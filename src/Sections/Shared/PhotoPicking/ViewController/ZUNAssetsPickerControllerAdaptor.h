#pragma once
#include <memory>
#include <string>

class UIButton;
class ZUNCameraImagePickerController;

// Every camera of the app is made here, in the app's look: the bundle's
// pictures for the shutter ("cameraTakePicture"), close ("cameraClose"),
// front/rear ("cameraSwitchDevice") and flash ("cameraFlashOn" for on and
// auto, "cameraFlashOff"); the flash texts in 0xFECB00 (on, auto) and white
// (off); the app's confirm screen
// (ZUNAPCAdaptorDefaultAfterTakePictureViewController). So its cameras always
// show the app's overlay, never the system controls. The caller then sets the
// camera device, may replace the confirm step, sets the delegate and
// presents. Main thread.
class ZUNAssetsPickerControllerAdaptor {
public:
    static std::shared_ptr<ZUNCameraImagePickerController> cameraImagePickerController();
    // A custom button with the background pictures "camera<name>" (normal)
    // and "camera<name>Highlighted" (highlighted), which does not darken its
    // picture when highlighted.
    static std::shared_ptr<UIButton> cameraButton(const std::string& name);
};
