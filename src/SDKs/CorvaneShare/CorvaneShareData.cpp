/*
 * Turns the caller's content record into the message the dispatcher sends, copying only the fields
 * its kind uses, and decodes an image object's bytes on request.
 */
#include "SDKs/CorvaneShare/CorvaneShareData.h"

#include "Platform/UIKit/UIImage.h"

// Nothing is cached: each call decodes the bytes again, so keep the result if it is needed twice.
std::shared_ptr<UIImage> CorvaneImageObject::image() const {
    if (!imageData || imageData->empty()) return nullptr;
    return UIImage::imageWithData(*imageData);
}

std::shared_ptr<CorvaneShareData> CorvaneShareData::messageFromContent(const CorvaneShareContent& content) {
    auto data = message();
    data->dataType = content.dataType;
    switch (content.dataType) {
        case CorvaneShareDataTypeText:
            data->text = content.text;
            data->bText = true;
            return data;
        case CorvaneShareDataTypeImage: {
            data->text = content.text;
            auto image = CorvaneImageObject::object();
            image->imageData = content.imageData;
            image->thumbnailData = content.thumbnailData;
            // The field has the base type; the dispatcher casts it back according to dataType, so
            // the two must agree.
            data->mediaObject = image;
            return data;
        }
        case CorvaneShareDataTypeWebpage: {
            auto page = CorvaneWebpageObject::object();
            page->title = content.title;
            page->desc = content.desc;
            page->thumbnailData = content.thumbnailData;
            page->webpageUrl = content.webpageUrl;
            data->mediaObject = page;
            return data;
        }
        default:
            return nullptr;
    }
}
