#pragma once

#include <memory>

#include "General/Base/Upload/UIImageView+ZUNImageUploader.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"

class UIImageView;
class ZUNImageUploader;

// zun_setImageUploader behind the default placeholder of the type and size
// class: the placeholder shows centred on the type's background colour until
// the uploader's image arrives. The view's own content mode and background
// colour are saved at the first placeholder (a second call in between keeps
// them) and put back by the first image delivered; an image that arrived
// after the call returned fades in over 0.3 s. Main thread only.
void zun_setImageUploader(const std::shared_ptr<UIImageView>& view, const std::shared_ptr<ZUNImageUploader>& uploader,
                          ZUNDefaultPlaceholderType placeholderType, ZUNDefaultPlaceholderSize placeholderSize,
                          ZUNImageUploaderDeliveryBlock completion);
