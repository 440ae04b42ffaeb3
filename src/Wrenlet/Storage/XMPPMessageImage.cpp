/*
 * Reads and writes the image element of a chat stanza, ties thumbnail bytes to stanza objects and
 * turns images into encoded data. The getters find the element through XMPPMessageImageElement,
 * which also looks inside a message carbon, while the setters work on a direct child of the
 * message and create it when missing. A local image is a file in the temporary directory plus its
 * name in the "local" attribute, so the two are set and removed together. Thumbnails live outside
 * the XML in one process-wide table, and its mutex must be held for every access.
 */
#include "Wrenlet/Storage/XMPPMessageImage.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/UIKit/UIImage.h"
#include "Wrenlet/XMPP/XMPPStream.h"

namespace {

// Thumbnail bytes associated with stanza objects, keyed by address and kept
// only while the object lives.
struct XMPPMessageImageThumbnailEntry {
    // Weak, so the table does not keep a stanza alive. It also tells a live stanza from a dead one
    // whose address was used again.
    std::weak_ptr<XMPPElement> owner;
    NSData data;
};
std::mutex& xmppMessageImageThumbnailMutex() {
    static std::mutex mutex;
    return mutex;
}
std::unordered_map<const XMPPElement*, XMPPMessageImageThumbnailEntry>& xmppMessageImageThumbnails() {
    static std::unordered_map<const XMPPElement*, XMPPMessageImageThumbnailEntry> table;
    return table;
}
// The caller must hold the mutex. Only a set call prunes, so the bytes of a destroyed stanza stay
// in memory until the next one.
void xmppMessageImagePruneThumbnails() {
    auto& table = xmppMessageImageThumbnails();
    for (auto it = table.begin(); it != table.end();) {
        it = it->second.owner.expired() ? table.erase(it) : std::next(it);
    }
}

// The whole text must be one unsigned decimal number: "640" gives 640, while "", "640px", "-5", "
// 640" and a value too large for unsigned all give 0.
unsigned xmppMessageImageDimension(const XMPPElement& element, std::string_view name) {
    const std::string text = element.attributeStringValue(name);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::string xmppMessageImageTruncated(double value) {
    // Written as !(value > 0) so that NaN is caught too, since every comparison with NaN is false.
    // Fractions are cut, not rounded: 639.9 becomes "639" and 0.5 becomes "0".
    if (!(value > 0) || !std::isfinite(value)) return "0";
    return std::to_string(static_cast<unsigned long long>(std::trunc(value)));
}

}  // namespace

std::optional<NSData> XMPPMessageThumbnailData(const XMPPElement::Ptr& message) {
    if (!message) return std::nullopt;
    std::lock_guard<std::mutex> lock(xmppMessageImageThumbnailMutex());
    auto& table = xmppMessageImageThumbnails();
    const auto it = table.find(message.get());
    // A matching address is not enough: a new stanza may sit where a destroyed one was. The
    // owner's weak pointer has then expired, so the old bytes are not handed to the new stanza.
    if (it == table.end() || it->second.owner.lock() != message) return std::nullopt;
    return it->second.data;
}

void XMPPMessageSetThumbnailData(const XMPPElement::Ptr& message, std::optional<NSData> data) {
    if (!message) return;
    std::lock_guard<std::mutex> lock(xmppMessageImageThumbnailMutex());
    auto& table = xmppMessageImageThumbnails();
    // Pruning comes before the insert and under the same lock, so dead entries do not pile up as
    // new thumbnails arrive.
    xmppMessageImagePruneThumbnails();
    if (data) {
        table[message.get()] = XMPPMessageImageThumbnailEntry{message, std::move(*data)};
    } else {
        table.erase(message.get());
    }
}

std::shared_ptr<UIImage> XMPPMessageThumbnail(const XMPPElement::Ptr& message) {
    // The bytes are copied out under the lock and decoded after it is released, so a slow decode
    // does not hold up other threads.
    const auto data = XMPPMessageThumbnailData(message);
    if (!data || data->empty()) return nullptr;
    return UIImage::imageWithData(*data);
}

void XMPPMessageSetThumbnail(const XMPPElement::Ptr& message, const std::shared_ptr<UIImage>& image) {
    if (!image) {
        XMPPMessageSetThumbnailData(message, std::nullopt);
        return;
    }
    // When the image cannot be encoded, the entry holds empty bytes, which XMPPMessageThumbnail
    // answers as no thumbnail.
    XMPPMessageSetThumbnailData(message, XMPPMessageDataFromImage(image));
}

XMPPElement::Ptr XMPPMessageImageElement(const XMPPElement& message) {
    // One pass over the children: the message's own image element wins, else
    // that of the first sent carbon's forwarded message, else the received one's.
    const XMPPElement* carbons[2] = {nullptr, nullptr};
    for (const auto& child : message.children()) {
        const XMPPElement* element = child.element.get();
        if (!element) continue;
        const std::string_view name = element->localName();
        if (name == "image") {
            if (element->xmlns() == XMPPMessageImageNamespace) return child.element;
        } else if (name == "sent" || name == "received") {
            const XMPPElement*& carbon = carbons[name == "sent" ? 0 : 1];
            // Only the first carbon of each direction with the right namespace counts; later ones
            // are ignored.
            if (!carbon && element->xmlns() == "urn:xmpp:carbons:2") carbon = element;
        }
    }
    for (const XMPPElement* carbon : carbons) {
        if (!carbon) continue;
        const auto forwarded = carbon->elementForName("forwarded", "urn:xmpp:forward:0");
        const auto inner = forwarded ? forwarded->elementForName("message") : nullptr;
        // The first carbon that holds a forwarded message decides, even when that message has no
        // image. The received carbon is tried only when the sent one is absent or forwards no
        // message.
        if (inner) return inner->elementForName("image", XMPPMessageImageNamespace);
    }
    return nullptr;
}

bool XMPPMessageIsMediaImage(const XMPPElement& message) {
    return XMPPMessageImageElement(message) != nullptr;
}

std::optional<NSURL> XMPPMessageLocalURL(const XMPPElement& message) {
    const auto image = XMPPMessageImageElement(message);
    const auto local = image ? image->attribute("local") : std::nullopt;
    if (!local || local->empty()) return std::nullopt;
    // Our own copies are single names in the temporary directory; anything
    // with a separator or a parent step would reach elsewhere.
    if (local->find('/') != std::string::npos || local->find('\\') != std::string::npos || *local == "." ||
        *local == "..") {
        return std::nullopt;
    }
    // The name is appended as it is, so the join relies on the directory string ending in a
    // separator. The file itself is not checked for existence.
    return NSURL::fileURLWithPath(NSTemporaryDirectory() + *local);
}

std::optional<NSURL> XMPPMessageRemoteURL(const XMPPElement& message) {
    const auto image = XMPPMessageImageElement(message);
    if (!image) return std::nullopt;
    const std::string text = image->stringValue();
    if (text.empty()) return std::nullopt;
    return NSURL::URLWithString(text);
}

CGSize XMPPMessageImageSize(const XMPPElement& message) {
    const auto image = XMPPMessageImageElement(message);
    if (!image) return CGSize{0, 0};
    return CGSize{static_cast<CGFloat>(xmppMessageImageDimension(*image, "width")),
                  static_cast<CGFloat>(xmppMessageImageDimension(*image, "height"))};
}

namespace {
// Looks at direct children only. On a carbon it would add an element to the outer message and
// leave the forwarded one alone, and the getters would then prefer the outer one.
XMPPElement::Ptr xmppMessageImageEnsureElement(XMPPElement& message) {
    if (auto image = message.elementForName("image", XMPPMessageImageNamespace)) return image;
    auto image = XMPPElement::elementWithName("image", XMPPMessageImageNamespace);
    message.addChild(image);
    return image;
}
}  // namespace

bool XMPPMessageSetLocalImage(XMPPElement& message, const std::shared_ptr<const UIImage>& image) {
    if (!image) return false;
    const NSData data = XMPPMessageDataFromImage(image);
    if (data.empty()) return false;
    // A new name each time lets the new file be written while the previous copy still exists, so a
    // failed write loses nothing.
    const std::string name = "XMPPImage_" + XMPPStream::generateUUID();
    if (!NSFileManager::defaultManager()->createFileAtPath(NSTemporaryDirectory() + name, data)) return false;
    // Must come before "local" is set below: it finds the old file through that attribute, and run
    // later it would delete the file just written.
    XMPPMessageRemoveLocalImage(message);
    const auto element = xmppMessageImageEnsureElement(message);
    const CGSize size = image->size();
    element->addAttribute("width", xmppMessageImageTruncated(size.width));
    element->addAttribute("height", xmppMessageImageTruncated(size.height));
    element->addAttribute("local", name);
    return true;
}

// Leaves "local" as it is, so a message can carry both the sender's copy and the remote address.
void XMPPMessageSetRemoteImage(XMPPElement& message, const std::string& url, CGSize size) {
    const auto element = xmppMessageImageEnsureElement(message);
    element->addAttribute("width", xmppMessageImageTruncated(size.width));
    element->addAttribute("height", xmppMessageImageTruncated(size.height));
    const auto parsed = NSURL::URLWithString(url);
    // Text that does not parse as a URL is stored unchanged.
    element->setStringValue(parsed ? parsed->absoluteString() : url);
}

void XMPPMessageRemoveLocalImage(XMPPElement& message) {
    // Resolved before the strip, which removes the attribute it is read from. A name that
    // XMPPMessageLocalURL refuses deletes no file but is still stripped.
    const auto url = XMPPMessageLocalURL(message);
    if (url) NSFileManager::defaultManager()->removeItemAtPath(url->path());
    XMPPMessageStripLocalImage(message);
}

bool XMPPMessageStripLocalImage(XMPPElement& message) {
    bool stripped = false;
    // Every image element of the stanza, the carbon's forwarded one included.
    std::vector<XMPPElement*> pending{&message};
    while (!pending.empty()) {
        // An explicit stack instead of recursion, so a deeply nested stanza does not use up the
        // call stack. The raw pointers stay valid because only attributes are removed and the
        // child lists do not change.
        XMPPElement* element = pending.back();
        pending.pop_back();
        for (const auto& entry : element->children()) {
            XMPPElement* child = entry.element.get();
            if (!child) continue;
            if (child->localName() == "image" && child->xmlns() == XMPPMessageImageNamespace &&
                child->hasAttribute("local")) {
                child->removeAttribute("local");
                stripped = true;
            }
            pending.push_back(child);
        }
    }
    return stripped;
}

NSData XMPPMessageDataFromImage(const std::shared_ptr<const UIImage>& image) {
    if (!image) return {};
    // An encoder that returns empty data counts as failed, so JPEG still gets its turn.
    if (auto png = UIImagePNGRepresentation(image); png && !png->empty()) return *png;
    if (auto jpeg = UIImageJPEGRepresentation(image, 1.0); jpeg && !jpeg->empty()) return *jpeg;
    return {};
}

bool xmpp_isPNG(const NSData& data) {
    // The size test comes first and keeps the four index reads in range.
    return data.size() > 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
}

bool xmpp_isJPEG(const NSData& data) {
    // The start-of-image marker FF D8 followed by an APP0 marker FF E0, as a JFIF file begins.
    return data.size() > 4 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF && data[3] == 0xE0;
}

std::optional<std::string> xmpp_imageType(const NSData& data) {
    if (xmpp_isPNG(data)) return "image/png";
    if (xmpp_isJPEG(data)) return "image/jpeg";
    return std::nullopt;
}
