#pragma once

#include <functional>
#include <memory>

class UIImage;
class UIImageView;
class ZUNImageUploader;

// Called with each image delivered into the view and whether it arrived after
// the call had returned.
using ZUNImageUploaderDeliveryBlock = std::function<void(const std::shared_ptr<UIImage>& image, bool late)>;

// Shows an uploader's image wherever it is: in memory (at once), from its
// asset (thumbnail, then the full image), from its local copy, or from the
// file service (loaded in the resized form that fits the view). A new call
// on the view, or its reuse, cancels every delivery of the previous call, the
// full-size image of an asset included, so a late image never lands in a
// view that shows something else. Main thread only.
void zun_setImageUploader(const std::shared_ptr<UIImageView>& view, const std::shared_ptr<ZUNImageUploader>& uploader,
                          ZUNImageUploaderDeliveryBlock completion);
// Cancels the view's pending deliveries.
void zun_cancelImageUploaderDelivery(UIImageView& view);
