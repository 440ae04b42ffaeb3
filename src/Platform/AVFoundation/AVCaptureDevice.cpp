#include "Platform/AVFoundation/AVCaptureDevice.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/PlatformCamera.h"

AVAuthorizationStatus AVCaptureDevice::authorizationStatusForMediaType(const AVMediaType& mediaType) {
    if (mediaType != AVMediaTypeVideo) return AVAuthorizationStatus::Restricted;
    return static_cast<AVAuthorizationStatus>(PlatformCamera::access());
}

void AVCaptureDevice::requestAccessForMediaType(const AVMediaType& mediaType,
                                                std::function<void(bool granted)> handler) {
    const bool granted =
        mediaType == AVMediaTypeVideo && PlatformCamera::requestAccess() == PlatformCamera::Access::Authorized;
    if (!handler) return;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [handler = std::move(handler), granted] { handler(granted); });
}
