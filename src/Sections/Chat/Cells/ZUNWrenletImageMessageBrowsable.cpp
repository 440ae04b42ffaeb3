#include "Sections/Chat/Cells/ZUNWrenletImageMessageBrowsable.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Chat/Model/WrenletImageMessage+ZUN.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Wrenlet/Messages/WrenletMessage.h"

std::shared_ptr<ZUNWrenletImageMessageBrowsable> ZUNWrenletImageMessageBrowsable::initWithWrenletImageMessage(
    std::shared_ptr<WrenletImageMessage> message) {
    if (!message) return nullptr;
    return std::make_shared<ZUNWrenletImageMessageBrowsable>(std::move(message));
}

ZUNWrenletImageMessageBrowsable::ZUNWrenletImageMessageBrowsable(std::shared_ptr<WrenletImageMessage> message)
    : message_(std::move(message)) {}

void ZUNWrenletImageMessageBrowsable::beginShowPhotoWithCompletion(ImageBlock completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!completion) return;
    if (!message_) {
        completion(nullptr);
        return;
    }
    if (auto cached = WrenletImageMessage_zun_image(*message_)) {
        completion(cached);
        return;
    }
    // The message must outlive its fetch: the callback holds it.
    auto message = message_;
    message->fetchImage(
        [message, completion = std::move(completion)](std::shared_ptr<UIImage> image, NSErrorPtr error) {
            if (error) image = nullptr;
            const auto url = image ? message->imageURL() : std::nullopt;
            if (!url) {
                dispatch_async(dispatch_get_main_queue(), [image, completion] { completion(image); });
                return;
            }
            // Kept for the next opening and the zoom back: memory and disk.
            dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [image, url, completion] {
                const auto manager = ZUNWebImageManager::sharedManager();
                manager->imageCache()->storeImage(image, manager->cacheKeyForURL(url));
                dispatch_async(dispatch_get_main_queue(), [image, completion] { completion(image); });
            });
        });
}

std::shared_ptr<UIImage> ZUNWrenletImageMessageBrowsable::initialImage() {
    return message_ ? WrenletImageMessage_zun_image(*message_) : nullptr;
}
