#pragma once
#include <memory>
#include <string>

class UIImage;
class WrenletImageMessage;
class WrenletMessage;

// The body every image message carries for clients that cannot show images:
// the fixed text {"type" : "image", "text" : "[图片]"}.
const std::string& WrenletImageMessage_compatibleText();
// An image message whose image size is known (not zero by zero).
bool WrenletImageMessage_zun_isValid(const std::shared_ptr<WrenletMessage>& message);
bool WrenletImageMessage_zun_isValid(const WrenletMessage* message);
// The chat library's thumbnail of the message.
std::shared_ptr<UIImage> WrenletImageMessage_imageAsThumbnail(const WrenletImageMessage& message);
// The full image when the image loader's memory cache holds it; never loads.
std::shared_ptr<UIImage> WrenletImageMessage_zun_image(const WrenletImageMessage& message);
