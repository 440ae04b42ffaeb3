// JPEG files from outside (downloads, caches): header, EXIF orientation and
// pixel decoding must refuse what they cannot read without reading past the
// bytes or allocating beyond the pixel cap.
#include <cstddef>
#include <cstdint>

#include "Platform/ImageIO/PlatformImageCodec.h"
#include "Platform/UIKit/UIImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NSData bytes(data, data + size);
    PlatformImageCodec::jpegOrientation(bytes);
    if (auto image = UIImage::imageWithData(bytes)) {
        image->size();
        image->pixelData();
    }
    PlatformImageCodec::decode(bytes);
    return 0;
}
