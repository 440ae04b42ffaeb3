#pragma once
#include <functional>
#include <string>

#include "Platform/AVFoundation/AVMediaFormat.h"
#include "Platform/Foundation/NSObject.h"

using AVMediaType = std::string;

enum class AVAuthorizationStatus : long { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// The capture devices' privacy side: whether the user lets the app use the
// camera. The choice is PlatformCamera's (the one the camera picker honours);
// tests set it there (PlatformCamera::setAccess, setAnswer). Only video is
// answered here; the microphone's choice is the audio session's record
// permission, and any other media type answers Restricted (no such device
// may be used). Any thread.
class AVCaptureDevice : public NSObject {
public:
    static AVAuthorizationStatus authorizationStatusForMediaType(const AVMediaType& mediaType);
    // Not determined: the user is asked (the simulated answer becomes the
    // choice). The handler runs afterwards on a background queue with whether
    // access is granted, asked or not.
    static void requestAccessForMediaType(const AVMediaType& mediaType, std::function<void(bool granted)> handler);
};
