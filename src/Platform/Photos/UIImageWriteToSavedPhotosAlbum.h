#pragma once
#include <functional>
#include <memory>

#include "Platform/Foundation/NSError.h"

class UIImage;

// The assets library's error domain and the codes saving answers with.
inline constexpr const char* ALAssetsLibraryErrorDomain = "ALAssetsLibraryErrorDomain";
inline constexpr long ALAssetsLibraryWriteFailedError = -3302;
inline constexpr long ALAssetsLibraryAccessUserDeniedError = -3311;

// UIKit's saving of a picture to the saved-photos album (the camera roll),
// kept beside the photo library it writes to. The picture becomes a new image
// asset through the library's change requests, so observers hear of it like
// any change. A status not yet determined asks the user first. The
// completion (the device's completion target and selector,
// image:didFinishSavingWithError:contextInfo:) runs afterwards on the main
// thread with the image and no error, or with
// ALAssetsLibraryAccessUserDeniedError without access, or
// ALAssetsLibraryWriteFailedError for a null image (nothing is saved then).
// Any thread.
using UIImageSavedCompletion = std::function<void(std::shared_ptr<UIImage> image, NSErrorPtr error)>;
void UIImageWriteToSavedPhotosAlbum(std::shared_ptr<UIImage> image, UIImageSavedCompletion completion);
