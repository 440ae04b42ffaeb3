#include "Wrenlet/Extensions/MultimediaMessage/XMPPMultimediaMessage.h"

#include <algorithm>
#include <cmath>

#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformURLPolicy.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Wrenlet/Extensions/MultimediaMessage/NSObject+XMPPUserInfo.h"
#include "Wrenlet/Storage/XMPPMessageImage.h"
#include "Wrenlet/XMPP/XMPPJID.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPMessageCarbons.h"

namespace {

constexpr const char* kMultimediaUserInfoStream = "stream";
constexpr const char* kMultimediaUserInfoMessage = "message";
constexpr const char* kMultimediaImageErrorDomain = "WrenletImageMessageErrorDomain";

bool multimediaAttributeIsTrue(const std::string& value) {
    return value == "true" || value == "1";
}

XMPPElement::Ptr multimediaUserInfoMessage(NSObject& object) {
    return xmppUserInfo(object)->valueForKey<XMPPElement::Ptr>(kMultimediaUserInfoMessage).value_or(nullptr);
}

std::shared_ptr<XMPPStream> multimediaUserInfoStream(NSObject& object) {
    const auto weak = xmppUserInfo(object)->valueForKey<std::weak_ptr<XMPPStream>>(kMultimediaUserInfoStream);
    return weak ? weak->lock() : nullptr;
}

void multimediaSetUserInfo(NSObject& object, const std::weak_ptr<XMPPStream>& stream, const XMPPElement::Ptr& message) {
    auto info = std::make_shared<XMPPUserInfo>();
    // The stream is held weakly: a transfer never keeps a stream alive.
    info->setObject(kMultimediaUserInfoStream, stream);
    info->setObject(kMultimediaUserInfoMessage, message);
    setXmppUserInfo(object, std::move(info));
}

}  // namespace

struct XMPPMultimediaMessage::OutgoingImage {
    std::string messageID;
    std::string tokenRequestID;                  // while the token is awaited
    const QWDSFilePickerTask* upload = nullptr;  // once uploading
};

// Relays a download session's calls to the module, which it does not keep alive.
class XMPPMultimediaMessage::DownloadDelegate : public NSURLSessionDelegate {
public:
    explicit DownloadDelegate(std::weak_ptr<XMPPMultimediaMessage> module) : module_(std::move(module)) {}
    void didFinishDownloadingToURL(const std::shared_ptr<NSURLSession>&,
                                   const std::shared_ptr<NSURLSessionDownloadTask>& task,
                                   const NSURL& location) override {
        if (auto module = module_.lock()) module->downloadFinished(task, location);
    }
    void didWriteData(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionDownloadTask>& task,
                      int64_t, int64_t totalWritten, int64_t totalExpected) override {
        if (auto module = module_.lock()) module->downloadProgress(task, totalWritten, totalExpected);
    }
    void didCompleteWithError(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionTask>& task,
                              const NSErrorPtr& error) override {
        if (auto module = module_.lock()) module->downloadCompleted(task, error);
    }

private:
    std::weak_ptr<XMPPMultimediaMessage> module_;
};

std::shared_ptr<XMPPMultimediaMessage> XMPPMultimediaMessage::multimediaMessage() {
    return std::make_shared<XMPPMultimediaMessage>();
}

XMPPMultimediaMessage::XMPPMultimediaMessage() : XMPPModule("XMPPMultimediaMessage"), iqTracker_(moduleQueue()) {}

XMPPMultimediaMessage::~XMPPMultimediaMessage() = default;

bool XMPPMultimediaMessage::activate(const std::shared_ptr<XMPPStream>& stream) {
    if (!XMPPModule::activate(stream)) return false;
    if (filteredStream_.lock() != stream) {
        filteredStream_ = stream;
        std::weak_ptr<XMPPMultimediaMessage> weak = self<XMPPMultimediaMessage>();
        std::weak_ptr<XMPPStream> weakStream = stream;
        stream->addSendFilter([weak, weakStream](XMPPElement::Ptr element) -> XMPPElement::Ptr {
            auto module = weak.lock();
            return module ? module->filterOutgoing(weakStream, std::move(element)) : element;
        });
    }
    for (const auto& module : stream->modules()) connectVersioningModule(module);
    return true;
}

void XMPPMultimediaMessage::deactivate() {
    disconnectVersioningModules();
    onModuleQueue([this] { cleanup(); });
    XMPPModule::deactivate();
}

void XMPPMultimediaMessage::connectVersioningModule(const std::shared_ptr<XMPPModule>& module) {
    auto versioning = std::dynamic_pointer_cast<XMPPMessageVersioning>(module);
    if (!versioning) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& known : versioningModules_) {
            if (known.lock() == versioning) return;
        }
        versioningModules_.push_back(versioning);
    }
    // Each hears the other on its own queue.
    versioning->addDelegate(std::static_pointer_cast<XMPPMessageVersioningDelegate>(self<XMPPMultimediaMessage>()),
                            moduleQueue());
    delegates_.addDelegate(std::static_pointer_cast<XMPPMultimediaMessageDelegate>(versioning),
                           versioning->moduleQueue());
}

void XMPPMultimediaMessage::disconnectVersioningModules() {
    std::vector<std::weak_ptr<XMPPMessageVersioning>> modules;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        modules.swap(versioningModules_);
    }
    for (const auto& weak : modules) {
        if (auto versioning = weak.lock()) {
            versioning->removeDelegate(this);
            delegates_.removeDelegate(versioning.get());
        }
    }
}

void XMPPMultimediaMessage::xmppStreamDidRegisterModule(XMPPStream&, std::shared_ptr<XMPPModule> module) {
    connectVersioningModule(module);
}

XMPPMultimediaMessage::ThumbnailSizer XMPPMultimediaMessage::thumbnailSizer() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return thumbnailSizer_;
}

void XMPPMultimediaMessage::setThumbnailSizer(ThumbnailSizer sizer) {
    std::lock_guard<std::mutex> lock(mutex_);
    thumbnailSizer_ = std::move(sizer);
}

dispatch_queue_t XMPPMultimediaMessage::storeQueue() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!storeQueue_) storeQueue_ = dispatch_queue_create("multimediaStoreQueue", DISPATCH_QUEUE_SERIAL);
    return storeQueue_;
}

std::size_t XMPPMultimediaMessage::uploadTaskCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return uploadTasks_.size();
}

std::size_t XMPPMultimediaMessage::downloadTaskCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return downloadTasks_.size();
}

// ---- sending

bool XMPPMultimediaMessage::sendImage(const std::shared_ptr<UIImage>& image, const std::string& messageType,
                                      const XMPPJID& to, const std::string& compatibleText) {
    auto stream = xmppStream();
    const auto sizer = thumbnailSizer();
    if (!image || !stream || !sizer) {
        XMPPLog(XMPPLogFlagError, std::string("XMPPMultimediaMessage: image not sent (") +
                                      (!image    ? "no image"
                                       : !stream ? "not active on a stream"
                                                 : "no thumbnail sizer") +
                                      ")");
        return false;
    }
    auto message = XMPPElement::elementWithName("message", "jabber:client");
    message->addAttribute("type", messageType);
    message->addAttribute("to", to.full());
    message->addChild(XMPPElement::elementWithName("body", "", compatibleText));
    std::weak_ptr<XMPPStream> weakStream = stream;
    dispatch_async(storeQueue(), [image, message, sizer, weakStream] {
        if (!XMPPMessageSetLocalImage(*message, image)) {
            XMPPLog(XMPPLogFlagError, "XMPPMultimediaMessage: image not sent (it could not be encoded or written)");
            return;
        }
        const CGSize thumbnailSize = sizer(image->size());
        if (auto thumbnail = resizeImage(image, thumbnailSize)) XMPPMessageSetThumbnail(message, thumbnail);
        if (auto s = weakStream.lock()) s->sendElement(message);
    });
    return true;
}

std::shared_ptr<UIImage> XMPPMultimediaMessage::resizeImage(const std::shared_ptr<const UIImage>& image, CGSize size) {
    if (!image || !(size.width > 0) || !(size.height > 0) || !std::isfinite(size.width) ||
        !std::isfinite(size.height)) {
        return nullptr;
    }
    const CGSize from = image->size();
    if (!(from.width > 0) || !(from.height > 0)) return nullptr;
    const CGFloat scale = std::max(size.width / from.width, size.height / from.height);
    const CGSize drawn{from.width * scale, from.height * scale};
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    image->drawInRect(CGRect{{(size.width - drawn.width) / 2, (size.height - drawn.height) / 2}, drawn});
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result;
}

XMPPElement::Ptr XMPPMultimediaMessage::uploadTokenRequest() {
    auto iq = XMPPElement::elementWithName("iq");
    iq->addAttribute("type", "get");
    iq->addAttribute("id", XMPPStream::generateUUID());
    iq->addChild(XMPPElement::elementWithName("fp_token", kNamespace));
    return iq;
}

std::optional<XMPPFPToken> XMPPMultimediaMessage::parseUploadTokenAnswer(const XMPPElement& iq) {
    if (iq.localName() != "iq" || iq.type() != "result") return std::nullopt;
    const auto fpToken = iq.elementForName("fp_token", kNamespace);
    const auto token = fpToken ? fpToken->elementForName("token") : nullptr;
    if (!token) return std::nullopt;
    XMPPFPToken answer;
    answer.token = token->stringValue();
    answer.product = token->attributeStringValue("product");
    answer.isDev = multimediaAttributeIsTrue(token->attributeStringValue("is_dev"));
    if (answer.token.empty()) return std::nullopt;
    return answer;
}

XMPPElement::Ptr XMPPMultimediaMessage::filterOutgoing(const std::weak_ptr<XMPPStream>& from,
                                                       XMPPElement::Ptr element) {
    if (!element || element->localName() != "message") return element;
    const auto image = element->elementForName("image", kNamespace);
    if (!image) return element;
    auto stream = xmppStream();
    if (!stream || stream != from.lock()) return element;
    if (!XMPPMessageRemoteURL(*element)) {
        // Uploaded first, sent again with its address.
        std::weak_ptr<XMPPMultimediaMessage> weak = self<XMPPMultimediaMessage>();
        dispatch_async(moduleQueue(), bindWeak(weak, &XMPPMultimediaMessage::requestUploadToken, stream, element));
        return nullptr;
    }
    // The name of a file on this device never leaves it.
    if (image->hasAttribute("local")) {
        auto copy = element->copy();
        XMPPMessageStripLocalImage(*copy);
        return copy;
    }
    return element;
}

void XMPPMultimediaMessage::requestUploadToken(const std::shared_ptr<XMPPStream>& stream, XMPPElement::Ptr message) {
    const auto request = uploadTokenRequest();
    auto outgoing = std::make_shared<OutgoingImage>();
    outgoing->messageID = message->elementID();
    outgoing->tokenRequestID = request->elementID();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outgoingImages_.push_back(outgoing);
    }
    std::weak_ptr<XMPPMultimediaMessage> weak = self<XMPPMultimediaMessage>();
    std::weak_ptr<XMPPStream> weakStream = stream;
    iqTracker_.addElement(
        *request,
        [weak, weakStream, message, outgoing](XMPPElement::Ptr answer) {
            if (auto module = weak.lock()) module->handleFPToken(std::move(answer), weakStream, message, outgoing);
        },
        kTokenTimeout);
    stream->sendElement(request);
}

void XMPPMultimediaMessage::handleFPToken(XMPPElement::Ptr answer, const std::weak_ptr<XMPPStream>& weakStream,
                                          XMPPElement::Ptr message, const std::shared_ptr<OutgoingImage>& outgoing) {
    // Runs on the module queue, as removals do: a message deleted before its
    // answer was withdrawn then, and stays withdrawn to the end of this call.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = std::find(outgoingImages_.begin(), outgoingImages_.end(), outgoing);
        if (it == outgoingImages_.end()) return;
        outgoing->tokenRequestID.clear();
        outgoingImages_.erase(it);
    }
    auto stream = weakStream.lock();
    if (!stream) return;
    const auto token = answer ? parseUploadTokenAnswer(*answer) : std::nullopt;
    if (!token) {
        XMPPLog(XMPPLogFlagError, answer ? "XMPPMultimediaMessage: the upload token request was refused"
                                         : "XMPPMultimediaMessage: the upload token request timed out");
        reportSendFailure(stream, message, nullptr);
        return;
    }
    const auto local = XMPPMessageLocalURL(*message);
    const auto delegate = std::static_pointer_cast<QWDSFilePickerTaskDelegate>(self<XMPPMultimediaMessage>());
    auto task = local ? QWDSFilePickerTask::initWithFileAtPath(local->path(), token->token, delegate) : nullptr;
    if (!task) {
        XMPPLog(XMPPLogFlagError, "create filepicker task failed, may be original local file not exists: " +
                                      (local ? local->absoluteString() : std::string("(none)")) + "!");
        reportSendFailure(stream, message, nullptr);
        return;
    }
    auto config = std::make_shared<QWDSFilePickerConfig>();
    config->setProjectName(token->product);
    config->setEnvironmentType(token->isDev ? 0 : 1);
    task->config = config;
    multimediaSetUserInfo(*task, stream, message);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outgoing->upload = task.get();
        outgoingImages_.push_back(outgoing);
        uploadTasks_.push_back(task);
    }
    dispatch_async(dispatch_get_main_queue(), [task] { task->start(); });
}

void XMPPMultimediaMessage::reportSendFailure(const std::shared_ptr<XMPPStream>& stream,
                                              const XMPPElement::Ptr& message, const NSErrorPtr& error) {
    if (!stream) return;
    std::weak_ptr<XMPPStream> weak = stream;
    stream->multicastDelegate().invoke([weak, message, error](XMPPStreamDelegate& delegate) {
        if (auto s = weak.lock()) delegate.xmppStreamDidFailToSendElement(*s, message, error);
    });
}

bool XMPPMultimediaMessage::removeUploadTask(const QWDSFilePickerTask* task) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find_if(uploadTasks_.begin(), uploadTasks_.end(),
                                 [task](const auto& candidate) { return candidate.get() == task; });
    if (it == uploadTasks_.end()) return false;
    uploadTasks_.erase(it);
    return true;
}

bool XMPPMultimediaMessage::finishOutgoingImage(const QWDSFilePickerTask* task) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find_if(outgoingImages_.begin(), outgoingImages_.end(),
                                 [task](const auto& outgoing) { return outgoing->upload == task; });
    if (it == outgoingImages_.end()) return false;
    outgoingImages_.erase(it);
    return true;
}

void XMPPMultimediaMessage::filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>& task,
                                                            float progress) {
    const auto message = multimediaUserInfoMessage(*task);
    if (!message) return;
    std::weak_ptr<XMPPMultimediaMessage> weak = self<XMPPMultimediaMessage>();
    delegates_.invoke([weak, message, progress](XMPPMultimediaMessageDelegate& delegate) {
        if (auto module = weak.lock()) delegate.xmppMultimediaMessageDidUploadMessage(*module, message, progress);
    });
}

void XMPPMultimediaMessage::filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) {
    removeUploadTask(task.get());
    const bool wanted = finishOutgoingImage(task.get());
    const auto message = multimediaUserInfoMessage(*task);
    const auto stream = multimediaUserInfoStream(*task);
    if (!message || !stream) return;
    if (!wanted) {
        // Deleted while it uploaded: sending it would store it again.
        XMPPLog(XMPPLogFlagInfo, "XMPPMultimediaMessage: an image message deleted during its upload is not sent");
        return;
    }
    if (!task->fileUrl || task->fileUrl->empty()) {
        XMPPLog(XMPPLogFlagError, "filePicker error: the service named no file");
        reportSendFailure(stream, message, nullptr);
        return;
    }
    XMPPMessageSetRemoteImage(*message, *task->fileUrl, XMPPMessageImageSize(*message));
    XMPPMessageRemoveLocalImage(*message);
    stream->sendElement(message);
}

void XMPPMultimediaMessage::filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>& task) {
    removeUploadTask(task.get());
    finishOutgoingImage(task.get());
    XMPPLog(XMPPLogFlagError, "filePicker upload cancel!");
    reportSendFailure(multimediaUserInfoStream(*task), multimediaUserInfoMessage(*task), nullptr);
}

void XMPPMultimediaMessage::filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>& task,
                                                           const NSErrorPtr& error) {
    removeUploadTask(task.get());
    finishOutgoingImage(task.get());
    XMPPLog(XMPPLogFlagError, "filePicker error: " + std::to_string(error ? error->code() : 0) + ", " +
                                  (error ? error->localizedDescription() : std::string()));
    reportSendFailure(multimediaUserInfoStream(*task), multimediaUserInfoMessage(*task), error);
}

// ---- receiving

bool XMPPMultimediaMessage::isAllowedRemoteImageURL(const NSURL& url) {
    return PlatformIsHTTPSOrLoopbackURL(url.absoluteString()) &&
           QWDSFilePickerUtils::netlocIsFilePicker(fp_netloc(url));
}

std::optional<NSURL> XMPPMultimediaMessage::thumbnailURL(const XMPPElement& message, CGSize thumbnailSize) {
    const auto remote = XMPPMessageRemoteURL(message);
    if (!remote || !isAllowedRemoteImageURL(*remote)) return std::nullopt;
    const double width = std::trunc(thumbnailSize.width);
    const double height = std::trunc(thumbnailSize.height);
    if (!(width >= 1) || !(height >= 1) || width > 100000 || height > 100000) return std::nullopt;
    return filePickerURLWithImageViewMode(*remote, 0, static_cast<int>(width), static_cast<int>(height),
                                          kThumbnailQuality);
}

void XMPPMultimediaMessage::xmppStreamDidReceiveMessage(XMPPStream& stream, XMPPElement::Ptr message) {
    const std::string type = message->type();
    if (type == "error" || type == "ack") return;
    if (!XMPPMessageIsMediaImage(*message) || XMPPMessageThumbnailData(message)) return;
    startThumbnailDownload(stream.shared_from_this(), message);
}

void XMPPMultimediaMessage::startThumbnailDownload(const std::shared_ptr<XMPPStream>& stream,
                                                   const XMPPElement::Ptr& message) {
    const auto sizer = thumbnailSizer();
    const auto url = sizer ? thumbnailURL(*message, sizer(XMPPMessageImageSize(*message))) : std::nullopt;
    if (!url) {
        XMPPLog(XMPPLogFlagError, sizer ? "download media error: the image's address is not the file service's"
                                        : "download media error: no thumbnail sizer");
        reportReceiveFailure(message, NSError::errorWithDomain(kMultimediaImageErrorDomain,
                                                               sizer ? NSURLErrorUnsupportedURL : NSURLErrorCancelled));
        return;
    }
    auto delegate = std::make_shared<DownloadDelegate>(self<XMPPMultimediaMessage>());
    auto session = NSURLSession::sessionWithConfiguration(NSURLSessionConfiguration::defaultSessionConfiguration(),
                                                          delegate, std::shared_ptr<NSOperationQueue>());
    auto task = session->downloadTaskWithRequest(NSURLRequest(*url));
    multimediaSetUserInfo(*task, stream, message);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        downloadTasks_.push_back(task);
    }
    task->resume();
    // The session lets its one task finish, then lets go of its delegate.
    session->finishTasksAndInvalidate();
}

void XMPPMultimediaMessage::reportReceiveFailure(const XMPPElement::Ptr& message, const NSErrorPtr& error) {
    std::weak_ptr<XMPPMultimediaMessage> weak = self<XMPPMultimediaMessage>();
    delegates_.invoke([weak, message, error](XMPPMultimediaMessageDelegate& delegate) {
        if (auto module = weak.lock()) delegate.xmppMultimediaMessageDidFailToReceiveMessage(*module, message, error);
    });
}

bool XMPPMultimediaMessage::removeDownloadTask(const NSURLSessionTask* task) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find_if(downloadTasks_.begin(), downloadTasks_.end(),
                                 [task](const auto& candidate) { return candidate.get() == task; });
    if (it == downloadTasks_.end()) return false;
    downloadTasks_.erase(it);
    return true;
}

void XMPPMultimediaMessage::downloadProgress(const std::shared_ptr<NSURLSessionTask>& task, int64_t written,
                                             int64_t expected) {
    const auto message = multimediaUserInfoMessage(*task);
    if (!message || expected <= 0) return;
    const float progress = static_cast<float>(static_cast<double>(written) / static_cast<double>(expected));
    std::weak_ptr<XMPPMultimediaMessage> weak = self<XMPPMultimediaMessage>();
    delegates_.invoke([weak, message, progress](XMPPMultimediaMessageDelegate& delegate) {
        if (auto module = weak.lock()) delegate.xmppMultimediaMessageDidDownloadMessage(*module, message, progress);
    });
}

void XMPPMultimediaMessage::downloadFinished(const std::shared_ptr<NSURLSessionTask>& task, const NSURL& location) {
    const auto message = multimediaUserInfoMessage(*task);
    const auto stream = multimediaUserInfoStream(*task);
    if (!removeDownloadTask(task.get()) || !message) return;
    // An error page is no thumbnail.
    const auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(task->response());
    const int status = http ? http->statusCode() : 0;
    const auto data = NSFileManager::defaultManager()->contentsAtPath(location.path());
    if (status < 200 || status >= 300 || !data || data->empty()) {
        XMPPLog(XMPPLogFlagError, "download media error: " + std::to_string(status) + ", the thumbnail answer was " +
                                      (data && !data->empty() ? "an error" : "empty"));
        reportReceiveFailure(message, NSError::errorWithDomain(kMultimediaImageErrorDomain, status));
        return;
    }
    XMPPMessageSetThumbnailData(message, *data);
    if (!stream) return;
    std::weak_ptr<XMPPStream> weak = stream;
    stream->multicastDelegate().invoke([weak, message](XMPPStreamDelegate& delegate) {
        if (auto s = weak.lock()) delegate.xmppStreamDidReceiveMessage(*s, message);
    });
}

void XMPPMultimediaMessage::downloadCompleted(const std::shared_ptr<NSURLSessionTask>& task, const NSErrorPtr& error) {
    // Finished downloads were taken off the list already.
    if (!removeDownloadTask(task.get()) && !error) return;
    if (!error) {
        // Completed without a file: nothing arrived to keep.
        reportReceiveFailure(multimediaUserInfoMessage(*task),
                             NSError::errorWithDomain(kMultimediaImageErrorDomain, NSURLErrorZeroByteResource));
        return;
    }
    XMPPLog(XMPPLogFlagError,
            "download media error: " + std::to_string(error->code()) + ", " + error->localizedDescription());
    if (const auto message = multimediaUserInfoMessage(*task)) reportReceiveFailure(message, error);
}

// ---- removal, disconnection

void XMPPMultimediaMessage::xmppMessageVersioningDidRemoveMessage(XMPPMessageVersioning&,
                                                                  const std::string& messageID) {
    if (messageID.empty()) return;
    std::vector<std::string> tokenRequests;
    std::shared_ptr<QWDSFilePickerTask> upload;
    std::shared_ptr<NSURLSessionTask> download;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Withdrawn: a token answer or a finished upload no longer sends it.
        // A retry deletes the row before it sends again, so this notice comes
        // ahead of the new send and never withdraws it.
        for (auto it = outgoingImages_.begin(); it != outgoingImages_.end();) {
            if ((*it)->messageID != messageID) {
                ++it;
                continue;
            }
            if (!(*it)->tokenRequestID.empty()) tokenRequests.push_back((*it)->tokenRequestID);
            it = outgoingImages_.erase(it);
        }
        for (const auto& task : uploadTasks_) {
            const auto message = multimediaUserInfoMessage(*task);
            if (message && XMPPMessageCarbons::messageID(*message) == messageID) {
                upload = task;
                break;
            }
        }
        if (!upload) {
            const auto it = std::find_if(downloadTasks_.begin(), downloadTasks_.end(), [&](const auto& task) {
                const auto message = multimediaUserInfoMessage(*task);
                return message && XMPPMessageCarbons::messageID(*message) == messageID;
            });
            if (it != downloadTasks_.end()) {
                // Off the list: a download finishing now delivers nothing.
                download = *it;
                downloadTasks_.erase(it);
            }
        }
    }
    for (const auto& requestID : tokenRequests) iqTracker_.removeID(requestID);
    // An upload's connection lives on the main run loop.
    if (upload) dispatch_async(dispatch_get_main_queue(), [upload] { upload->cancel(); });
    if (download) download->cancel();
}

void XMPPMultimediaMessage::xmppStreamDidReceiveIQ(XMPPStream& stream, XMPPElement::Ptr iq) {
    const std::string type = iq->type();
    if (type != "result" && type != "error") return;
    // An error answer reaches the handler, which counts it as no token.
    iqTracker_.invokeForElement(iq, stream.myJID());
}

void XMPPMultimediaMessage::xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr) {
    cleanup();
}

void XMPPMultimediaMessage::cleanup() {
    iqTracker_.removeAllIDs();
    std::lock_guard<std::mutex> lock(mutex_);
    outgoingImages_.erase(std::remove_if(outgoingImages_.begin(), outgoingImages_.end(),
                                         [](const auto& outgoing) { return !outgoing->tokenRequestID.empty(); }),
                          outgoingImages_.end());
}
