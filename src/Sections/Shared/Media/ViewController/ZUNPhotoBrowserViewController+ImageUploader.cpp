#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController+ImageUploader.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Media/Model/ZUNImageUploaderBrowsable.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"

std::shared_ptr<ZUNPhotoBrowserViewController> imageUploaderPhotoBrowserViewControllerForImageUploaders(
    const std::vector<std::shared_ptr<ZUNImageUploader>>& imageUploaders, long startIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNPhotoBrowserViewController::Photos photos;
    photos.reserve(imageUploaders.size());
    for (const auto& uploader : imageUploaders)
        photos.push_back(ZUNImageUploaderBrowsable::initWithImageUploader(uploader));
    auto browser = ZUNPhotoBrowserViewController::initWithPhotos(std::move(photos), startIndex);
    browser->setSaveImageWhenLongPress(false);
    return browser;
}
