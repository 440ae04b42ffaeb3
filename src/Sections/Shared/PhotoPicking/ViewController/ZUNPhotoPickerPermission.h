#pragma once
#include <cstdint>
#include <functional>

// The system's photo-library or camera status as a picking run reads it: the
// system's authorized 0, restricted and denied 1, not determined 2; any other
// system value is passed on unchanged.
enum ZUNPhotoPickerAuthorizationStatus : std::int64_t {
    ZUNPhotoPickerAuthorizationStatusAuthorized = 0,
    ZUNPhotoPickerAuthorizationStatusDenied = 1,
    ZUNPhotoPickerAuthorizationStatusNotDetermined = 2,
};

// Photo and camera access of a picking run. Any thread.
class ZUNPhotoPickerPermission {
public:
    // The photo library's status: below system 9 the assets library's, from 9
    // the Photos library's.
    static ZUNPhotoPickerAuthorizationStatus photoAuthorizationStatus();
    // The camera's status (video capture).
    static ZUNPhotoPickerAuthorizationStatus cameraAuthorizationStatus();
    // photoAuthorizationStatus is Authorized.
    static bool hasPermissionForPhoto();
    // Asks when not yet asked; the answer (access or not) on any queue.
    static void askPermissionWithCompletion(std::function<void(bool granted)> completion);
};
