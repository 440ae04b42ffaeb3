#pragma once
#include <memory>

#include "SDKs/CorvaneShare/CorvaneShareData.h"

// A platform's media message (title, description, thumbnail and one media
// object) for an image or web-page share: an image share gives the image
// object and the thumbnail, a web page the page object with the title, the
// description and the thumbnail. For the platforms whose SDKs shape their
// messages alike (WeChat, the messenger).
template <typename Message, typename ImageObject, typename WebpageObject>
std::shared_ptr<Message> CorvaneShareMediaMessage(const CorvaneShareData& data) {
    auto message = Message::message();
    if (data.dataType == CorvaneShareDataTypeImage) {
        auto image = ImageObject::object();
        if (const auto source = std::dynamic_pointer_cast<CorvaneImageObject>(data.mediaObject)) {
            image->imageData = source->imageData;
            message->thumbData = source->thumbnailData;
        }
        message->mediaObject = image;
    } else {
        auto page = WebpageObject::object();
        if (const auto source = std::dynamic_pointer_cast<CorvaneWebpageObject>(data.mediaObject)) {
            message->title = source->title;
            message->description = source->desc;
            message->thumbData = source->thumbnailData;
            page->webpageUrl = source->webpageUrl;
        }
        message->mediaObject = page;
    }
    return message;
}
