#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"
#include "Wrenlet/XMPP/XMPPElement.h"

class NSURLSessionDataTask;
class UIImage;
class WrenletAccount;

// A chat message as the app sees it: a snapshot of one stored record, taken
// when the object is built and never updated afterwards (the live lists
// build a new object when the record changes). Not thread-safe: used on the
// thread that got it (the live lists and managers deliver on the main thread).
class WrenletMessage : public NSObject {
public:
    // The object of the class the record's type selects: 1 text, 2 image,
    // 10 group action, anything else the base class (after a console line).
    // Records are plain values, so this may be called from any thread.
    static std::shared_ptr<WrenletMessage> messageWithCoreDataObject(
        const std::optional<XMPPMessageVersioningMessageRecord>& record);
    // The same for a record the caller hands over (moved in, not copied).
    static std::shared_ptr<WrenletMessage> messageWithRecord(XMPPMessageVersioningMessageRecord record);
    // Store status 0 and 1 stay; every other value is 2 (failed).
    static std::uint64_t translateMessageStatus(unsigned status);

    explicit WrenletMessage(XMPPMessageVersioningMessageRecord record);
    ~WrenletMessage() override;

    // Fills every field from the record; a subclass lets its parent fill
    // the parent's fields first.
    virtual void updateData();
    // Same id, accounts, direction, time, unread mark and status; a missing
    // value on either side makes them unequal.
    virtual bool isEqualToMessage(const WrenletMessage* other) const;
    bool isEqualToMessage(const std::shared_ptr<const WrenletMessage>& other) const {
        return isEqualToMessage(other.get());
    }

    const std::optional<std::string>& messageID() const { return messageID_; }
    const std::shared_ptr<WrenletAccount>& userAccount() const { return userAccount_; }
    const std::shared_ptr<WrenletAccount>& chatAccount() const { return chatAccount_; }
    const std::shared_ptr<WrenletAccount>& fromAccount() const { return fromAccount_; }
    bool outgoing() const { return outgoing_; }
    std::uint64_t status() const { return status_; }
    const std::optional<NSDate>& timestamp() const { return timestamp_; }
    bool unread() const { return unread_; }
    const XMPPMessageVersioningMessageRecord& coreDataObject() const { return record_; }
    void setCoreDataObject(XMPPMessageVersioningMessageRecord record) { record_ = std::move(record); }
    // The object's own copy of the stored stanza (none when it cannot be
    // read), read from the record when first asked: lists make objects for
    // every message shown and mostly need the record's columns alone. An
    // image message reads it at once (its download runs on another queue).
    const XMPPElement::Ptr& stanza() const;
    void setStanza(XMPPElement::Ptr stanza) {
        stanza_ = std::move(stanza);
        stanzaRead_ = true;
    }

protected:
    XMPPMessageVersioningMessageRecord record_;

private:
    mutable XMPPElement::Ptr stanza_;
    mutable bool stanzaRead_ = false;

protected:
    std::optional<std::string> messageID_;
    std::shared_ptr<WrenletAccount> userAccount_;
    std::shared_ptr<WrenletAccount> chatAccount_;
    std::shared_ptr<WrenletAccount> fromAccount_;
    bool outgoing_ = false;
    std::uint64_t status_ = 0;
    std::optional<NSDate> timestamp_;
    bool unread_ = false;
};

// A text message: content is the body as sent (the screens put JSON there).
class WrenletTextMessage : public WrenletMessage {
public:
    using WrenletMessage::WrenletMessage;
    void updateData() override;
    bool isEqualToMessage(const WrenletMessage* other) const override;
    using WrenletMessage::isEqualToMessage;

    const std::optional<std::string>& content() const { return content_; }

protected:
    std::optional<std::string> content_;
};

// An image message: the body is the compatibility text, the image element
// gives size and address, the record keeps the thumbnail.
//
// Where the full image comes from: the sender's own local copy (only for the
// user's own, not forwarded messages: a received stanza never names a file
// of ours), else the uploaded address, and that only when it is HTTPS (or
// plain HTTP to the loopback host, for tests) on one of the file service's
// hosts. Anything else has no imageURL and loads nothing.
class WrenletImageMessage : public WrenletTextMessage {
public:
    using ImageCallback = std::function<void(std::shared_ptr<UIImage> image, NSErrorPtr error)>;

    using WrenletTextMessage::WrenletTextMessage;
    ~WrenletImageMessage() override;
    void updateData() override;
    bool isEqualToMessage(const WrenletMessage* other) const override;
    using WrenletMessage::isEqualToMessage;

    // The stanza as a message (the same object as stanza()).
    const XMPPElement::Ptr& message() const { return stanza(); }
    const std::optional<NSData>& thumbnailData() const { return thumbnailData_; }
    void setThumbnailData(std::optional<NSData> data) { thumbnailData_ = std::move(data); }
    // Decoded anew on every call; none without bytes.
    std::shared_ptr<UIImage> thumbnail() const;
    CGSize imageSize() const;
    std::optional<NSURL> imageURL() const;
    std::shared_ptr<UIImage> cachedImage() const;
    void setCachedImage(std::shared_ptr<UIImage> image);
    // The downloads of fetchImage still running.
    std::vector<std::shared_ptr<NSURLSessionDataTask>> fetchTasks() const;

    // The full image: the cached one, else read whole on the calling thread
    // (never the main thread for a remote address) and cached when it decodes.
    std::shared_ptr<UIImage> image();
    // Calls back at once with the cached image; else downloads it (plain GET)
    // and calls back on the URL session's queue. An HTTP status outside 2xx
    // is a failure. The object must stay alive until the callback ran.
    void fetchImage(ImageCallback callback);

    // Whether an address may be loaded as a chat image.
    static bool isAllowedRemoteImageURL(const NSURL& url);

private:
    std::optional<NSData> thumbnailData_;
    // The download's completion runs on the session's queue.
    mutable std::mutex imageMutex_;
    std::shared_ptr<UIImage> cachedImage_;
    std::vector<std::shared_ptr<NSURLSessionDataTask>> fetchTasks_;
};
