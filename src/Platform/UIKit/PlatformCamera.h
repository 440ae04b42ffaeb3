#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class UIImage;

enum class UIImagePickerControllerCameraDevice : long { Rear = 0, Front = 1 };
enum class UIImagePickerControllerCameraFlashMode : long { Off = -1, Auto = 0, On = 1 };

// The device's cameras as the app sees them: which exist, which have a flash,
// the user's privacy choice for them, and what each will photograph next.
// Tests and the app host stand in for the world in front of the lens: they
// hand each camera the pictures it takes next (an image with its
// orientation, as the camera would deliver it). A camera with nothing handed
// to it photographs a plain grey frame (rear 1280 × 960, front 640 × 480,
// orientation Right: a phone held upright). By default both cameras exist,
// the rear one with a flash. Thread-safe.
//
// The privacy choice is the one AVCaptureDevice reports for video; the
// camera picker honours it (without access it shows no picture and takes
// none).
class PlatformCamera {
public:
    // The same values as AVAuthorizationStatus.
    enum class Access : long { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

    PlatformCamera() = delete;

    static bool isAvailable(UIImagePickerControllerCameraDevice device);
    static void setAvailable(UIImagePickerControllerCameraDevice device, bool available);
    static bool hasFlash(UIImagePickerControllerCameraDevice device);
    static void setHasFlash(UIImagePickerControllerCameraDevice device, bool hasFlash);

    // The next picture this camera takes; several wait in order.
    static void supplyShot(UIImagePickerControllerCameraDevice device, std::shared_ptr<UIImage> image);
    static std::size_t suppliedShotCount(UIImagePickerControllerCameraDevice device);
    // Takes a picture: the first supplied one, else the grey frame. Recorded
    // with the flash mode it was taken in (the flash fires when it is On and
    // the camera has one; Auto finds the scene lit and does not fire).
    static std::shared_ptr<UIImage> takeShot(UIImagePickerControllerCameraDevice device,
                                             UIImagePickerControllerCameraFlashMode flashMode);
    struct Shot {
        UIImagePickerControllerCameraDevice device;
        std::shared_ptr<UIImage> image;
        bool flashFired;
    };
    // Every picture taken so far, in order.
    static std::vector<Shot> shotsTaken();

    // The user's privacy choice for the camera.
    static Access access();
    // The user's settings choice, effective at once.
    static void setAccess(Access access);
    // What the user answers when asked (default: Denied).
    static void setAnswer(Access answer);
    // Asks the user when the choice is not determined: the answer becomes the
    // choice. Answers the choice, asked or not.
    static Access requestAccess();
};
