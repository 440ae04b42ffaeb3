#pragma once

#include <memory>
#include <string>

class UIImage;
class ZUNImageCache;

// Keeps the image in the cache's memory and on its disk under key, the disk
// copy always encoded as JPEG (also for images with alpha). Used right after
// an upload, with the cache key of the uploaded picture's URL, so the picture
// shows without a download. A null image or an empty key stores nothing.
// Any thread (the disk write runs on the cache's queue).
void storeJPEGImage(ZUNImageCache& cache, const std::shared_ptr<UIImage>& image, const std::string& key);
