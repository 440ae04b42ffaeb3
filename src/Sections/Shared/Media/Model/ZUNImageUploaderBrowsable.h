#pragma once

#include <memory>

#include "Sections/Shared/Media/Model/ZUNPhotoBrowsable.h"

class UIImage;
class ZUNImageUploader;

// An image uploader (a picked photo, an image in memory, a local copy or an
// uploaded image) as a photo-browser item, without overlay:
// - an image in memory: at once;
// - a picked asset: its thumbnail (at once from the asset's cache, or when the
//   library has made it), then the full image once the uploader has loaded
//   it (null when it cannot be read); a thumbnail that comes after the full
//   image is dropped, so the page never falls back to the small picture;
// - a local file: the image once the uploader has read it;
// - an uploaded image: its download through the shared image manager;
// - nothing: null at once.
// Loading the full image keeps it in the uploader, so later requests answer
// at once. Completions run on the main thread. Main thread only.
class ZUNImageUploaderBrowsable : public ZUNPhotoBrowsable {
public:
    explicit ZUNImageUploaderBrowsable(std::shared_ptr<ZUNImageUploader> imageUploader)
        : imageUploader(std::move(imageUploader)) {}
    static std::shared_ptr<ZUNImageUploaderBrowsable> initWithImageUploader(
        std::shared_ptr<ZUNImageUploader> imageUploader) {
        return std::make_shared<ZUNImageUploaderBrowsable>(std::move(imageUploader));
    }
    std::shared_ptr<ZUNImageUploader> imageUploader;

    void beginShowPhotoWithCompletion(ImageBlock completion) override;
    // The uploader's image, else its asset's thumbnail, else the memory copy
    // of its uploaded image; a local file is not read for it.
    std::shared_ptr<UIImage> initialImage() override;
};
