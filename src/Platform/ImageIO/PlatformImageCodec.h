#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/NSData.h"

// The still-image codecs of the platform: PNG (libpng), JPEG (libjpeg-turbo)
// and the first frame of a GIF (giflib, through CGImageSource). Every decoder
// refuses images with more than kMaximumDecodedPixels pixels before it
// allocates them: the bytes come from outside (network, files).
namespace PlatformImageCodec {

inline constexpr double kMaximumDecodedPixels = 64.0 * 1024 * 1024;

enum class Format { None, PNG, JPEG, GIF };

// The format named by the bytes' signature (nothing else is checked).
Format formatOfData(const NSData& data);

// Decodes PNG, JPEG or GIF (first frame) to RGBA. Null when the bytes do not
// decode, or the image is larger than the cap.
CGImageRef decode(const NSData& data);

// The EXIF orientation (1…8) of JPEG bytes; 1 when there is none, when the
// value is out of range or the bytes are not JPEG.
int jpegOrientation(const NSData& data);

// JPEG at quality 0…1 (clamped; libjpeg's scale 0…100), 4:2:0, baseline.
// Transparent pixels are composited over black (alpha is dropped). An
// orientation other than 1 is written as an EXIF block. Nothing for a null
// image.
std::optional<NSData> encodeJPEG(const CGImage* image, double quality, int exifOrientation = 1);
// PNG, RGBA (RGB for images without alpha). Nothing for a null image.
std::optional<NSData> encodePNG(const CGImage* image);

}  // namespace PlatformImageCodec
