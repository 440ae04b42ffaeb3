#include "Wrenlet/Messages/WrenletMessage.h"

#include <algorithm>
#include <array>

#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/UIKit/UIImage.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Extensions/MultimediaMessage/XMPPMultimediaMessage.h"
#include "Wrenlet/Messages/WrenletGroupAction.h"
#include "Wrenlet/Storage/XMPPMessageImage.h"
#include "Wrenlet/XMPP/XMPPLogging.h"

namespace {

constexpr const char* kWrenletMessageImageErrorDomain = "WrenletImageMessageErrorDomain";

bool wrenletMessageAccountsEqual(const std::shared_ptr<WrenletAccount>& a, const std::shared_ptr<WrenletAccount>& b) {
    return a && b && a->isEqualToAccount(b);
}

// The account of a stored address. A conversation's messages name the same
// two or three addresses over and over, and reading one prepares each part
// of it by its profile: each thread keeps the last few it read. Every
// message still gets an account object of its own.
std::shared_ptr<WrenletAccount> wrenletMessageAccount(const std::string& address) {
    struct Read {
        std::string address;
        std::optional<XMPPJID> jid;
    };
    thread_local std::array<std::optional<Read>, 4> recent;
    thread_local std::size_t next = 0;
    for (const auto& read : recent) {
        if (read && read->address == address) return WrenletAccount::accountWithXMPPJID(read->jid);
    }
    auto& slot = recent[next];
    next = (next + 1) % recent.size();
    slot = Read{address, XMPPJID::jidWithString(address)};
    return WrenletAccount::accountWithXMPPJID(slot->jid);
}

// An HTTP answer outside 2xx is a failure, whatever its body.
NSErrorPtr wrenletMessageStatusError(const std::shared_ptr<NSURLResponse>& response) {
    const auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
    if (!http || (http->statusCode() >= 200 && http->statusCode() < 300)) return nullptr;
    return NSError::errorWithDomain(kWrenletMessageImageErrorDomain, http->statusCode());
}

}  // namespace

std::shared_ptr<WrenletMessage> WrenletMessage::messageWithCoreDataObject(
    const std::optional<XMPPMessageVersioningMessageRecord>& record) {
    return record ? messageWithRecord(*record) : nullptr;
}

std::shared_ptr<WrenletMessage> WrenletMessage::messageWithRecord(XMPPMessageVersioningMessageRecord record) {
    std::shared_ptr<WrenletMessage> message;
    switch (record.type) {
        case XMPPMessageTypeText:
            message = std::make_shared<WrenletTextMessage>(std::move(record));
            break;
        case XMPPMessageTypeImage:
            message = std::make_shared<WrenletImageMessage>(std::move(record));
            break;
        case XMPPMessageTypeGroupAction:
            message = std::make_shared<WrenletGroupAction>(std::move(record));
            break;
        default:
            XMPPLog(XMPPLogFlagInfo, "Undefined Message Type: " + std::to_string(record.type));
            message = std::make_shared<WrenletMessage>(std::move(record));
            break;
    }
    message->updateData();
    return message;
}

std::uint64_t WrenletMessage::translateMessageStatus(unsigned status) {
    return status <= XMPPMessageStatusDone ? status : XMPPMessageStatusFailed;
}

WrenletMessage::WrenletMessage(XMPPMessageVersioningMessageRecord record) : record_(std::move(record)) {}

WrenletMessage::~WrenletMessage() = default;

const XMPPElement::Ptr& WrenletMessage::stanza() const {
    if (!stanzaRead_) {
        stanza_ = record_.stanza();
        stanzaRead_ = true;
    }
    return stanza_;
}

void WrenletMessage::updateData() {
    stanza_.reset();
    stanzaRead_ = false;
    messageID_ = record_.elementID;
    userAccount_ = wrenletMessageAccount(record_.userJID);
    chatAccount_ = wrenletMessageAccount(record_.chatJID);
    outgoing_ = record_.outgoing;
    timestamp_ = record_.timestamp;
    unread_ = record_.unread;
    status_ = translateMessageStatus(record_.status);
    if (outgoing_) {
        fromAccount_ = userAccount_;
    } else if (record_.conversationType == XMPPConversationTypeChat) {
        fromAccount_ = chatAccount_;
    } else {
        // A group member: the nickname (the sender's resource) on the user's domain.
        const auto& stanza = this->stanza();
        const auto from = stanza ? XMPPJID::jidWithString(stanza->attributeStringValue("from")) : std::nullopt;
        fromAccount_ = WrenletAccount::accountWithUser(from ? from->resource() : std::string(),
                                                       userAccount_ ? userAccount_->domain() : std::string());
    }
}

bool WrenletMessage::isEqualToMessage(const WrenletMessage* other) const {
    if (!other) return false;
    return messageID_ && other->messageID_ && *messageID_ == *other->messageID_ &&
           wrenletMessageAccountsEqual(userAccount_, other->userAccount_) &&
           wrenletMessageAccountsEqual(chatAccount_, other->chatAccount_) && outgoing_ == other->outgoing_ &&
           timestamp_ && other->timestamp_ && *timestamp_ == *other->timestamp_ && unread_ == other->unread_ &&
           status_ == other->status_;
}

void WrenletTextMessage::updateData() {
    WrenletMessage::updateData();
    content_ = record_.body;
}

bool WrenletTextMessage::isEqualToMessage(const WrenletMessage* other) const {
    const auto* text = dynamic_cast<const WrenletTextMessage*>(other);
    return text && WrenletMessage::isEqualToMessage(other) && content_ && text->content_ &&
           *content_ == *text->content_;
}

WrenletImageMessage::~WrenletImageMessage() = default;

void WrenletImageMessage::updateData() {
    WrenletTextMessage::updateData();
    stanza();  // read at once: a download may ask for its address on another queue
    thumbnailData_ = record_.thumbnailData;
}

bool WrenletImageMessage::isEqualToMessage(const WrenletMessage* other) const {
    const auto* image = dynamic_cast<const WrenletImageMessage*>(other);
    if (!image || !WrenletTextMessage::isEqualToMessage(other)) return false;
    const auto url = imageURL();
    const auto otherURL = image->imageURL();
    const CGSize size = imageSize();
    const CGSize otherSize = image->imageSize();
    return thumbnailData_ && image->thumbnailData_ && *thumbnailData_ == *image->thumbnailData_ &&
           size.width == otherSize.width && size.height == otherSize.height && url && otherURL && *url == *otherURL;
}

std::shared_ptr<UIImage> WrenletImageMessage::thumbnail() const {
    if (!thumbnailData_ || thumbnailData_->empty()) return nullptr;
    return UIImage::imageWithData(*thumbnailData_);
}

CGSize WrenletImageMessage::imageSize() const {
    const auto& stanza = this->stanza();
    return stanza ? XMPPMessageImageSize(*stanza) : CGSize{0, 0};
}

bool WrenletImageMessage::isAllowedRemoteImageURL(const NSURL& url) {
    return XMPPMultimediaMessage::isAllowedRemoteImageURL(url);
}

std::optional<NSURL> WrenletImageMessage::imageURL() const {
    const auto& stanza = this->stanza();
    if (!stanza) return std::nullopt;
    // Only the user's own copy on this device may name a local file.
    if (record_.outgoing && !record_.forwarded) {
        if (auto local = XMPPMessageLocalURL(*stanza)) return local;
    }
    auto remote = XMPPMessageRemoteURL(*stanza);
    if (remote && isAllowedRemoteImageURL(*remote)) return remote;
    return std::nullopt;
}

std::shared_ptr<UIImage> WrenletImageMessage::cachedImage() const {
    std::lock_guard<std::mutex> lock(imageMutex_);
    return cachedImage_;
}

void WrenletImageMessage::setCachedImage(std::shared_ptr<UIImage> image) {
    std::lock_guard<std::mutex> lock(imageMutex_);
    cachedImage_ = std::move(image);
}

std::vector<std::shared_ptr<NSURLSessionDataTask>> WrenletImageMessage::fetchTasks() const {
    std::lock_guard<std::mutex> lock(imageMutex_);
    return fetchTasks_;
}

std::shared_ptr<UIImage> WrenletImageMessage::image() {
    if (auto cached = cachedImage()) return cached;
    const auto url = imageURL();
    if (!url) return nullptr;
    std::optional<NSData> data;
    if (url->isFileURL()) {
        data = NSFileManager::defaultManager()->contentsAtPath(url->path());
    } else {
        std::shared_ptr<NSURLResponse> response;
        data = NSURLConnection::sendSynchronousRequest(NSURLRequest(*url), &response);
        if (wrenletMessageStatusError(response)) data.reset();
    }
    if (!data) return nullptr;
    auto image = UIImage::imageWithData(*data);
    if (image) setCachedImage(image);
    return image;
}

void WrenletImageMessage::fetchImage(ImageCallback callback) {
    if (auto cached = cachedImage()) {
        if (callback) callback(cached, nullptr);
        return;
    }
    const auto url = imageURL();
    if (!url) {
        if (callback) {
            callback(nullptr, NSError::errorWithDomain(kWrenletMessageImageErrorDomain, NSURLErrorUnsupportedURL));
        }
        return;
    }
    auto self = this->self<WrenletImageMessage>();
    auto holder = std::make_shared<std::shared_ptr<NSURLSessionDataTask>>();
    auto task = NSURLSession::sharedSession()->dataTaskWithURL(
        *url, [self, holder, callback](std::optional<NSData> data, std::shared_ptr<NSURLResponse> response,
                                       NSErrorPtr error) {
            if (!error) error = wrenletMessageStatusError(response);
            std::shared_ptr<UIImage> image;
            if (!error && data) image = UIImage::imageWithData(*data);
            self->setCachedImage(error ? nullptr : image);
            if (callback) callback(self->cachedImage(), error);
            std::lock_guard<std::mutex> lock(self->imageMutex_);
            std::erase(self->fetchTasks_, *holder);
        });
    *holder = task;
    {
        std::lock_guard<std::mutex> lock(imageMutex_);
        fetchTasks_.push_back(task);
    }
    task->resume();
}
