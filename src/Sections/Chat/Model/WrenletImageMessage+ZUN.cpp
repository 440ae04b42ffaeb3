#include "Sections/Chat/Model/WrenletImageMessage+ZUN.h"

#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Wrenlet/Messages/WrenletMessage.h"

const std::string& WrenletImageMessage_imageType() {
    static const std::string type = "image";
    return type;
}

const std::string& WrenletImageMessage_compatibleText() {
    static const std::string text = "{\"type\" : \"image\", \"text\" : \"[图片]\"}";
    return text;
}

bool WrenletImageMessage_zun_isValid(const WrenletMessage* message) {
    const auto* image = dynamic_cast<const WrenletImageMessage*>(message);
    if (!image) return false;
    const CGSize size = image->imageSize();
    return !(size.width == 0 && size.height == 0);
}

bool WrenletImageMessage_zun_isValid(const std::shared_ptr<WrenletMessage>& message) {
    return WrenletImageMessage_zun_isValid(message.get());
}

std::shared_ptr<UIImage> WrenletImageMessage_imageAsThumbnail(const WrenletImageMessage& message) {
    return message.thumbnail();
}

std::shared_ptr<UIImage> WrenletImageMessage_zun_image(const WrenletImageMessage& message) {
    const auto url = message.imageURL();
    if (!url) return nullptr;
    const auto manager = ZUNWebImageManager::sharedManager();
    return manager->imageCache()->imageFromMemoryCacheForKey(manager->cacheKeyForURL(url));
}
