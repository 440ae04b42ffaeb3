#pragma once

#include <memory>

class UIImage;

// The form in which a picked photo is uploaded: turned upright (its EXIF
// orientation applied), fitted inside 1280 × 1280 pixels at scale 1 (never
// enlarged), and passed once through JPEG at quality 0.75. Made once per
// image and kept with it (asking a prepared image answers itself); none for
// an image of zero width or height, and then nothing is kept. Any thread.
std::shared_ptr<UIImage> zun_suitableImageToBeUploaded(const std::shared_ptr<UIImage>& image);
