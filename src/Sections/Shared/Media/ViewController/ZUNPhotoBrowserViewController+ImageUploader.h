#pragma once

#include <memory>
#include <vector>

class ZUNImageUploader;
class ZUNPhotoBrowserViewController;

// A photo browser over image uploaders (picked photos, local copies, uploaded
// images), each wrapped in order in a ZUNImageUploaderBrowsable, starting at
// startIndex. Such a browser offers no saving on a long press. Main thread only.
std::shared_ptr<ZUNPhotoBrowserViewController> imageUploaderPhotoBrowserViewControllerForImageUploaders(
    const std::vector<std::shared_ptr<ZUNImageUploader>>& imageUploaders, long startIndex);
