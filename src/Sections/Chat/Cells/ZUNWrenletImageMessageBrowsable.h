#pragma once
#include <memory>

#include "Sections/Shared/Media/Model/ZUNPhotoBrowsable.h"

class WrenletImageMessage;

// An image message as a photo-browser item: the full image from the image
// cache's memory at once, else fetched by the message and then kept in the
// image cache (memory and disk) under its URL's key, so that the next
// opening finds it. The completion always runs on the main thread, with no
// image when the fetch failed.
class ZUNWrenletImageMessageBrowsable : public ZUNPhotoBrowsable {
public:
    // Null for a null message.
    static std::shared_ptr<ZUNWrenletImageMessageBrowsable> initWithWrenletImageMessage(
        std::shared_ptr<WrenletImageMessage> message);
    explicit ZUNWrenletImageMessageBrowsable(std::shared_ptr<WrenletImageMessage> message);

    const std::shared_ptr<WrenletImageMessage>& message() const { return message_; }

    void beginShowPhotoWithCompletion(ImageBlock completion) override;
    std::shared_ptr<UIImage> initialImage() override;

private:
    std::shared_ptr<WrenletImageMessage> message_;
};
