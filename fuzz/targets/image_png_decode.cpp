// PNG files from outside: header reading and pixel decoding stay within the
// bytes and the pixel cap.
#include <cstddef>
#include <cstdint>

#include "Platform/ImageIO/PlatformImageCodec.h"
#include "Platform/UIKit/UIImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NSData bytes(data, data + size);
    if (auto image = UIImage::imageWithData(bytes)) image->pixelData();
    if (auto decoded = PlatformImageCodec::decode(bytes)) PlatformImageCodec::encodePNG(decoded.get());
    return 0;
}
