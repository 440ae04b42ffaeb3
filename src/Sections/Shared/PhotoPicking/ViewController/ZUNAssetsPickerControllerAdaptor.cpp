#include "Sections/Shared/PhotoPicking/ViewController/ZUNAssetsPickerControllerAdaptor.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAdaptorDefaultAfterTakePictureViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNCameraImagePickerController.h"

std::shared_ptr<UIButton> ZUNAssetsPickerControllerAdaptor::cameraButton(const std::string& name) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setBackgroundImage(UIImage::imageNamed("camera" + name), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("camera" + name + "Highlighted"), UIControlStateHighlighted);
    button->setAdjustsImageWhenHighlighted(false);
    return button;
}

std::shared_ptr<ZUNCameraImagePickerController> ZUNAssetsPickerControllerAdaptor::cameraImagePickerController() {
    auto camera = ZUNCameraImagePickerController::create();
    camera->setTakePictureButton(cameraButton("TakePicture"));
    camera->setCancelButton(cameraButton("Close"));
    auto switchButton = UIButton::buttonWithType(UIButtonTypeCustom);
    switchButton->setBackgroundImage(UIImage::imageNamed("cameraSwitchDevice"), UIControlStateNormal);
    camera->setSwitchCameraDeviceButton(switchButton);
    camera->setFlashOnTextColor(colorWithHex(0xFECB00));
    camera->setFlashAutoTextColor(colorWithHex(0xFECB00));
    camera->setFlashOffTextColor(UIColor::whiteColor());
    camera->setFlashOnImage(UIImage::imageNamed("cameraFlashOn"));
    camera->setFlashAutoImage(UIImage::imageNamed("cameraFlashOn"));
    camera->setFlashOffImage(UIImage::imageNamed("cameraFlashOff"));
    camera->setCustomViewControllerAfterTakePicture(
        std::make_shared<ZUNAPCAdaptorDefaultAfterTakePictureViewController>());
    return camera;
}
