#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMessageVersioning.h"
#include "Wrenlet/Messages/WrenletChatStoreClient.h"
#include "Wrenlet/XMPP/XMPPMulticastDelegate.h"
#include "Wrenlet/XMPP/XMPPStream.h"

class UIImage;
class WrenletAccount;
class WrenletMessage;
class WrenletMessageManager;
class WrenletMessageViewer;
class XMPPMultimediaMessage;

// The message manager's listeners; every call optional, on the main queue.
class WrenletMessageManagerDelegate {
public:
    virtual ~WrenletMessageManagerDelegate() = default;
    // A received message is complete in the store (an image: with its thumbnail).
    virtual void messageManagerDidReceiveMessage(WrenletMessageManager&, const std::shared_ptr<WrenletMessage>&) {}
    // The server acknowledged an own message.
    virtual void messageManagerDidSendMessage(WrenletMessageManager&, const std::shared_ptr<WrenletMessage>&) {}
};

class WrenletQuickSendMessageHelper;

// Everything done to single messages: sending text, retrying, deleting,
// marking read, opening a conversation's live list, and the quick send that
// works while the library is disconnected. Sends report nothing to the
// caller: the stored message shows pending (0), then sent (1) or failed (2).
//
// Threads: main thread only; delegates and quick-send completions are called
// asynchronously on the main queue.
class WrenletMessageManager : public NSObject, public XMPPMessageVersioningDelegate {
public:
    using Completion = std::function<void(NSErrorPtr)>;
    using ThumbnailSizer = std::function<CGSize(CGSize)>;

    static std::shared_ptr<WrenletMessageManager> managerWithClient(std::weak_ptr<WrenletChatStoreClient> client);
    ~WrenletMessageManager() override;

    double sendMessageTimeout() const { return sendMessageTimeout_; }
    void setSendMessageTimeout(double seconds);
    const ThumbnailSizer& thumbnailSizer() const { return thumbnailSizer_; }
    void setThumbnailSizer(ThumbnailSizer sizer);

    // "groupchat" for a room of the group-chat service, else "chat".
    std::string getMessageTypeByAccount(const std::shared_ptr<WrenletAccount>& account) const;
    // False (nothing sent, logged) without a stream or an address.
    bool sendMessage(const std::string& text, const std::shared_ptr<WrenletAccount>& account);
    // A text written while the message cannot leave (the chat is not
    // connected, or no account is logged in yet), from the own account `from`:
    // stored as that account's outgoing message that was not sent (failed,
    // with its resend control), nothing sent; retryMessage with the id it
    // returns sends it once connected. Empty (nothing stored, logged) without
    // the store, an address or an own address.
    std::string keepMessage(const std::string& text, const std::shared_ptr<WrenletAccount>& account,
                            const std::shared_ptr<WrenletAccount>& from);
    // Hands the image to the image module, which stores it pending with its
    // thumbnail, uploads it and sends it. False (nothing sent, logged) without
    // the module, an address or a thumbnail sizer.
    bool sendImage(const std::shared_ptr<UIImage>& image, const std::shared_ptr<WrenletAccount>& account,
                   const std::string& compatibleContent = {});
    // Sends now when connected, else after the next authentication (asking
    // the reconnect helper to reconnect); completion gets null once every
    // queued message was written, or the "连接服务器失败" error (code 2).
    void quickSendMessage(const std::string& text, const std::shared_ptr<WrenletAccount>& account,
                          Completion completion);
    // The live list of the conversation with account, of the logged-in
    // account, or of userAccount when one is given (the account about to log
    // in: what it has stored shows before its login).
    std::shared_ptr<WrenletMessageViewer> createMessageViewer(const std::shared_ptr<WrenletAccount>& account,
                                                              std::uint64_t capacity,
                                                              std::shared_ptr<WrenletAccount> userAccount = nullptr);
    void retryMessage(const std::string& messageID);
    void deleteMessage(const std::string& messageID);
    void markMessageRead(const std::string& messageID);

    void addDelegate(const std::shared_ptr<WrenletMessageManagerDelegate>& delegate);
    void removeDelegate(const WrenletMessageManagerDelegate* delegate);

    const std::shared_ptr<WrenletQuickSendMessageHelper>& quickSendMessageHelper() const { return quickSendHelper_; }
    void setQuickSendMessageHelper(std::shared_ptr<WrenletQuickSendMessageHelper> helper) {
        quickSendHelper_ = std::move(helper);
    }
    std::shared_ptr<WrenletChatStoreClient> client() const { return client_.lock(); }

    void xmppMessageVersioningDidStoreStanza(XMPPMessageVersioning&, XMPPElement::Ptr stanza) override;

    explicit WrenletMessageManager(std::weak_ptr<WrenletChatStoreClient> client) : client_(std::move(client)) {}

private:
    std::weak_ptr<WrenletChatStoreClient> client_;
    std::weak_ptr<XMPPMessageVersioning> module_;
    std::weak_ptr<XMPPMultimediaMessage> multimediaModule_;
    double sendMessageTimeout_ = 10.0;
    ThumbnailSizer thumbnailSizer_;
    XMPPMulticastDelegate<WrenletMessageManagerDelegate> multicastDelegate_;
    std::shared_ptr<WrenletQuickSendMessageHelper> quickSendHelper_;
};

// One quick send (and those that join it before it finishes): builds the
// messages, sends them once the stream is authenticated and calls every
// completion together. Listens to the stream on the main queue. In the
// background it closes the connection again once its messages were written
// and acknowledged (or their send time-out passed), and completes then.
class WrenletQuickSendMessageHelper : public NSObject, public XMPPStreamDelegate {
public:
    static std::shared_ptr<WrenletQuickSendMessageHelper> initWithManager(
        const std::shared_ptr<WrenletMessageManager>& manager);
    ~WrenletQuickSendMessageHelper() override;

    void sendMessage(const std::string& text, const std::shared_ptr<WrenletAccount>& account,
                     WrenletMessageManager::Completion completion);
    void process();
    void finish(NSErrorPtr error);

    bool isProcessing() const { return isProcessing_; }
    std::size_t pendingCount() const { return pendingMessageQueue_.size(); }
    std::size_t sendingCount() const { return sendingMessageQueue_.size(); }

    void xmppStreamDidAuthenticate(XMPPStream&) override;
    void xmppStreamDidSendElement(XMPPStream&, XMPPElement::Ptr element) override;
    // A message of its own that the stream could not write (it was closing)
    // waits for the next connection, which it asks for.
    void xmppStreamDidFailToSendElement(XMPPStream&, XMPPElement::Ptr element, NSErrorPtr error) override;
    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr error) override;
    // The server acknowledged an own message (the manager hears it).
    void messageAcknowledged(const std::string& messageID);

    WrenletQuickSendMessageHelper(PassKey<WrenletQuickSendMessageHelper>,
                                  const std::shared_ptr<WrenletMessageManager>& manager);

private:
    std::shared_ptr<WrenletChatStoreClient> client() const;
    // The own message handed to the stream with the element's id.
    std::vector<XMPPElement::Ptr>::iterator findSending(const XMPPElement& element);
    bool allWritten() const;
    static bool inBackground();
    void disconnectInBackground();

    bool isProcessing_ = false;
    std::weak_ptr<WrenletMessageManager> manager_;
    std::weak_ptr<XMPPStream> stream_;
    std::vector<XMPPElement::Ptr> pendingMessageQueue_;
    std::vector<XMPPElement::Ptr> sendingMessageQueue_;  // handed to the stream, not reported yet
    std::set<std::string> unacknowledgedMessageIDs_;     // written, not acknowledged yet
    std::uint64_t acknowledgementWait_ = 0;              // counts the waits for them in the background
    std::vector<WrenletMessageManager::Completion> completionQueue_;
};
