#pragma once
#include <functional>

// Photo and camera access of a picking run. Any thread.
class ZUNPhotoPickerPermission {
public:
    static bool hasPermissionForPhoto();
    // Asks when not yet asked; the answer (access or not) on any queue.
    static void askPermissionWithCompletion(std::function<void(bool granted)> completion);
    // 0 allowed, 1 denied or restricted, 2 not asked yet.
    static long cameraAuthorizationStatus();
};
