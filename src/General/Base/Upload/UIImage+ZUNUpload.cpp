#include "General/Base/Upload/UIImage+ZUNUpload.h"

#include <mutex>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "Platform/UIKit/UIImage.h"

namespace {

const char kUploadPreparedImageKey = 0;
const char kUploadPreparationSlotKey = 0;

// One preparation at a time per image; other images prepare in parallel.
struct UploadPreparationSlot {
    std::mutex mutex;
};

std::shared_ptr<UploadPreparationSlot> uploadPreparationSlot(UIImage& image) {
    static std::mutex slotsMutex;
    std::lock_guard lock(slotsMutex);
    if (auto* slot = image.associatedValue<std::shared_ptr<UploadPreparationSlot>>(&kUploadPreparationSlotKey)) {
        return *slot;
    }
    auto slot = std::make_shared<UploadPreparationSlot>();
    image.setAssociatedObject(&kUploadPreparationSlotKey, slot);
    return slot;
}

// The image redrawn upright (drawing applies its orientation) to fit inside
// 1280 × 1280 pixels at scale 1, keeping its aspect ratio, never enlarged.
std::shared_ptr<UIImage> uploadResizedForUpload(const UIImage& image) {
    return resizedAspectImageClampedWithMaximumSize(image, CGSize{1280, 1280}, 1.0);
}

std::shared_ptr<UIImage> uploadKnownPreparedImage(UIImage& image) {
    if (auto* prepared = image.associatedValue<std::shared_ptr<UIImage>>(&kUploadPreparedImageKey)) return *prepared;
    // A prepared image names itself without holding itself.
    if (auto* self = image.associatedValue<std::weak_ptr<UIImage>>(&kUploadPreparedImageKey)) return self->lock();
    return nullptr;
}

}  // namespace

std::shared_ptr<UIImage> zun_suitableImageToBeUploaded(const std::shared_ptr<UIImage>& image) {
    if (!image) return nullptr;
    if (auto known = uploadKnownPreparedImage(*image)) return known;
    const CGSize size = image->size();
    if (size.width <= 0 || size.height <= 0) return nullptr;
    const auto slot = uploadPreparationSlot(*image);
    std::lock_guard lock(slot->mutex);
    if (auto known = uploadKnownPreparedImage(*image)) return known;
    const auto resized = uploadResizedForUpload(*image);
    if (!resized) return nullptr;
    const auto jpeg = UIImageJPEGRepresentation(resized, 0.75);
    if (!jpeg) return nullptr;
    auto prepared = UIImage::imageWithData(*jpeg, 1.0);
    if (!prepared) return nullptr;
    prepared->setAssociatedObject(&kUploadPreparedImageKey, std::weak_ptr<UIImage>(prepared));
    image->setAssociatedObject(&kUploadPreparedImageKey, prepared);
    return prepared;
}
