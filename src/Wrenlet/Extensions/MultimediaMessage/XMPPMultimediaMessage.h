#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURL.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMessageVersioning.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMultimediaMessageDelegate.h"
#include "Wrenlet/XMPP/XMPPIDTracker.h"
#include "Wrenlet/XMPP/XMPPModule.h"
#include "Wrenlet/XMPP/XMPPMulticastDelegate.h"

class NSURLSessionTask;
class UIImage;
class XMPPJID;

// What the chat server's upload-token answer says.
struct XMPPFPToken {
    std::string token;
    std::string product;  // the file service's project to upload under
    bool isDev = false;   // the development service (else production)
};

// Image messages. An image never travels over XMPP: the sender uploads it to
// the file service with a token from the chat server and sends its address
// in the image element; a receiver downloads a thumbnail of the size the app
// asks for through the file service's resize query.
//
// Sending: sendImage writes the image to a temporary file, makes the
// thumbnail (thumbnailSizer, resizeImage) and sends the message, which the
// synchronisation module stores at once as pending with its thumbnail. The
// module's send filter holds back an image message without remote address,
// asks the chat server for an upload token ("fp_token" in
// "urn:qwds:wrenlet", 10 s), uploads the file and sends the message again
// with the address; the acknowledgement then makes it sent. A missing token,
// a task that cannot be made, a cancelled or failed upload are reported to
// the stream's listeners as a failure to send the message (the
// synchronisation module marks it failed). A message never leaves with the
// "local" attribute.
//
// Receiving: an image message without thumbnail bytes starts a download of
// its thumbnail; the bytes are kept with the stanza and it is delivered again
// to the stream's listeners (the store then has it complete). Only addresses
// of the file service's hosts over HTTPS (or HTTP to loopback) are fetched; an
// answer outside 2xx, a refused address or a missing thumbnail sizer is a
// failure (xmppMultimediaMessageDidFailToReceiveMessage).
//
// Deleting a message while it waits for its token, uploads or downloads
// withdraws it: the token request is forgotten, the transfer cancelled, and
// nothing sends or delivers it again (so the store never gets it back).
// Disconnecting forgets token requests still waiting (their messages stay
// pending until the next activation marks them failed); running transfers go
// on.
//
// The module wires itself to every synchronisation module of its stream
// (present and registered later): it hears their removals and they hear its
// failures.
//
// Threads: stream events, token answers and removals on the module queue;
// image preparation on storeQueue ("multimediaStoreQueue"); uploads start and
// report on the main thread; downloads report on their session's queue. The
// task lists are guarded by one lock. sendImage and the sizer are safe from
// any thread.
class XMPPMultimediaMessage : public XMPPModule,
                              public XMPPMessageVersioningDelegate,
                              public QWDSFilePickerTaskDelegate {
public:
    static constexpr const char* kNamespace = "urn:qwds:wrenlet";
    static constexpr double kTokenTimeout = 10.0;
    static constexpr int kThumbnailQuality = 95;

    using ThumbnailSizer = std::function<CGSize(CGSize)>;

    static std::shared_ptr<XMPPMultimediaMessage> multimediaMessage();
    XMPPMultimediaMessage();
    ~XMPPMultimediaMessage() override;

    bool activate(const std::shared_ptr<XMPPStream>& stream) override;
    void deactivate() override;

    void addDelegate(const std::shared_ptr<XMPPMultimediaMessageDelegate>& delegate, dispatch_queue_t queue) {
        delegates_.addDelegate(delegate, std::move(queue));
    }
    void removeDelegate(const XMPPMultimediaMessageDelegate* delegate) { delegates_.removeDelegate(delegate); }

    ThumbnailSizer thumbnailSizer() const;
    void setThumbnailSizer(ThumbnailSizer sizer);

    // Sends an image message of type "chat" or "groupchat" to the recipient
    // with the compatibility text as body (the work runs on storeQueue).
    // False (nothing sent, logged) without an image, a stream or a thumbnail
    // sizer.
    bool sendImage(const std::shared_ptr<UIImage>& image, const std::string& messageType, const XMPPJID& to,
                   const std::string& compatibleText);

    // A new image of exactly size (pixels, scale 1): the image scaled to fill
    // it, centred and cropped evenly on the longer side. None for an empty
    // image or size.
    static std::shared_ptr<UIImage> resizeImage(const std::shared_ptr<const UIImage>& image, CGSize size);

    // The request for an upload token, with a fresh id.
    static XMPPElement::Ptr uploadTokenRequest();
    // The token of an answer IQ of type "result"; none for anything else
    // (an error, no "fp_token", no or an empty "token").
    static std::optional<XMPPFPToken> parseUploadTokenAnswer(const XMPPElement& iq);
    // The thumbnail address of a received image: the file service's resize
    // query at the sizer's size; none when the message has no remote address,
    // the address is not the file service's over HTTPS (or HTTP to loopback),
    // or the size is empty.
    static std::optional<NSURL> thumbnailURL(const XMPPElement& message, CGSize thumbnailSize);
    // Whether an image address may be fetched at all (the same rule).
    static bool isAllowedRemoteImageURL(const NSURL& url);

    dispatch_queue_t storeQueue();
    std::size_t uploadTaskCount() const;
    std::size_t downloadTaskCount() const;

    // Stream events (module queue).
    void xmppStreamDidReceiveMessage(XMPPStream&, XMPPElement::Ptr message) override;
    void xmppStreamDidReceiveIQ(XMPPStream&, XMPPElement::Ptr iq) override;
    void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) override;
    void xmppStreamDidRegisterModule(XMPPStream&, std::shared_ptr<XMPPModule> module) override;

    // Synchronisation module events (module queue).
    void xmppMessageVersioningDidRemoveMessage(XMPPMessageVersioning&, const std::string& messageID) override;

    // Upload tasks (main thread).
    void filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) override;
    void filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>& task) override;
    void filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>& task,
                                        const NSErrorPtr& error) override;
    void filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>& task, float progress) override;

private:
    class DownloadDelegate;
    friend class DownloadDelegate;
    // An own image message between its token request and its send with the
    // address; withdrawn when the message is deleted.
    struct OutgoingImage;

    // The stream's send filter (stream queue).
    XMPPElement::Ptr filterOutgoing(const std::weak_ptr<XMPPStream>& from, XMPPElement::Ptr element);
    void requestUploadToken(const std::shared_ptr<XMPPStream>& stream, XMPPElement::Ptr message);
    void handleFPToken(XMPPElement::Ptr answer, const std::weak_ptr<XMPPStream>& stream, XMPPElement::Ptr message,
                       const std::shared_ptr<OutgoingImage>& outgoing);
    // Takes the upload's record off the list; false when its message was
    // deleted meanwhile (or it had none).
    bool finishOutgoingImage(const QWDSFilePickerTask* task);
    void reportSendFailure(const std::shared_ptr<XMPPStream>& stream, const XMPPElement::Ptr& message,
                           const NSErrorPtr& error);
    void reportReceiveFailure(const XMPPElement::Ptr& message, const NSErrorPtr& error);
    void startThumbnailDownload(const std::shared_ptr<XMPPStream>& stream, const XMPPElement::Ptr& message);
    void downloadFinished(const std::shared_ptr<NSURLSessionTask>& task, const NSURL& location);
    void downloadProgress(const std::shared_ptr<NSURLSessionTask>& task, int64_t written, int64_t expected);
    void downloadCompleted(const std::shared_ptr<NSURLSessionTask>& task, const NSErrorPtr& error);
    bool removeUploadTask(const QWDSFilePickerTask* task);
    bool removeDownloadTask(const NSURLSessionTask* task);
    void connectVersioningModule(const std::shared_ptr<XMPPModule>& module);
    void disconnectVersioningModules();
    void cleanup();

    XMPPMulticastDelegate<XMPPMultimediaMessageDelegate> delegates_;
    XMPPIDTracker iqTracker_;  // module queue

    mutable std::mutex mutex_;  // guards what follows
    dispatch_queue_t storeQueue_;
    ThumbnailSizer thumbnailSizer_;
    std::vector<std::shared_ptr<QWDSFilePickerTask>> uploadTasks_;
    std::vector<std::shared_ptr<NSURLSessionTask>> downloadTasks_;
    std::vector<std::shared_ptr<OutgoingImage>> outgoingImages_;
    std::vector<std::weak_ptr<XMPPMessageVersioning>> versioningModules_;
    std::weak_ptr<XMPPStream> filteredStream_;  // the stream the send filter was added to
};
