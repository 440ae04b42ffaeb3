// Temporary bodies so the interface builds; replaced by the loader.
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/CFNetwork/PlatformTLS.h"

NSErrorPtr PlatformURLErrors::error(long code, const std::optional<NSURL>&, const std::string&) {
    return NSError::errorWithDomain(NSURLErrorDomain, code);
}
std::string PlatformURLErrors::localizedDescription(long, const std::string&) { return {}; }
long PlatformURLErrors::codeForCurlResult(int, long) { return NSURLErrorUnknown; }

struct NSURLCache::State {};
NSCachedURLResponse::NSCachedURLResponse(std::shared_ptr<NSURLResponse> response, NSData data, Json userInfo,
                                         NSURLCacheStoragePolicy storagePolicy)
    : response_(std::move(response)), data_(std::move(data)), userInfo_(std::make_unique<Json>(std::move(userInfo))),
      storagePolicy_(storagePolicy), responseTime_(0) {}
NSCachedURLResponse::~NSCachedURLResponse() = default;
const Json& NSCachedURLResponse::userInfo() const { return *userInfo_; }
NSData NSCachedURLResponse::archivedData() const { return {}; }
std::shared_ptr<NSCachedURLResponse> NSCachedURLResponse::cachedResponseWithArchivedData(const NSData&) { return nullptr; }
NSURLCache::NSURLCache(std::uint64_t, std::uint64_t, std::optional<std::string>) : state_(std::make_unique<State>()) {}
NSURLCache::~NSURLCache() = default;
std::shared_ptr<NSURLCache> NSURLCache::sharedURLCache() { return nullptr; }
void NSURLCache::setSharedURLCache(std::shared_ptr<NSURLCache>) {}
std::shared_ptr<NSCachedURLResponse> NSURLCache::cachedResponseForRequest(const NSURLRequest&) { return nullptr; }
void NSURLCache::storeCachedResponse(const std::shared_ptr<NSCachedURLResponse>&, const NSURLRequest&) {}
void NSURLCache::removeCachedResponseForRequest(const NSURLRequest&) {}
void NSURLCache::removeAllCachedResponses() {}
std::uint64_t NSURLCache::memoryCapacity() const { return 0; }
void NSURLCache::setMemoryCapacity(std::uint64_t) {}
std::uint64_t NSURLCache::diskCapacity() const { return 0; }
void NSURLCache::setDiskCapacity(std::uint64_t) {}
std::uint64_t NSURLCache::currentMemoryUsage() const { return 0; }
std::uint64_t NSURLCache::currentDiskUsage() const { return 0; }
const std::string& NSURLCache::diskPath() const { static std::string p; return p; }

NSURLProtocol::NSURLProtocol(NSURLRequest request, std::shared_ptr<NSCachedURLResponse> cachedResponse,
                             std::shared_ptr<NSURLProtocolClient> client)
    : request_(std::move(request)), cachedResponse_(std::move(cachedResponse)), client_(std::move(client)) {}
NSURLProtocol::~NSURLProtocol() = default;
bool NSURLProtocol::registerClass(const NSURLProtocolClass&) { return false; }
void NSURLProtocol::unregisterClass(const NSURLProtocolClass&) {}
std::vector<NSURLProtocolClass> NSURLProtocol::registeredClasses() { return {}; }

bool PlatformTLS::addTrustAnchorFile(const std::string&) { return false; }
void PlatformTLS::removeAllTrustAnchors() {}
std::vector<std::string> PlatformTLS::trustAnchorFiles() { return {}; }

std::shared_ptr<NSURLSessionConfiguration> NSURLSessionConfiguration::defaultSessionConfiguration() {
    return std::make_shared<NSURLSessionConfiguration>();
}
std::shared_ptr<NSURLSessionConfiguration> NSURLSessionConfiguration::ephemeralSessionConfiguration() {
    return std::make_shared<NSURLSessionConfiguration>();
}
void NSURLSessionDelegate::didBecomeInvalidWithError(const std::shared_ptr<NSURLSession>&, const NSErrorPtr&) {}
void NSURLSessionDelegate::didSendBodyData(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionTask>&,
                                           int64_t, int64_t, int64_t) {}
void NSURLSessionDelegate::didCompleteWithError(const std::shared_ptr<NSURLSession>&,
                                                const std::shared_ptr<NSURLSessionTask>&, const NSErrorPtr&) {}
void NSURLSessionDelegate::needNewBodyStream(const std::shared_ptr<NSURLSession>&,
                                             const std::shared_ptr<NSURLSessionTask>& task,
                                             std::function<void(std::shared_ptr<NSInputStream>)> completionHandler) {
    completionHandler(task->originalRequest().HTTPBodyStream());
}
void NSURLSessionDelegate::didReceiveResponse(const std::shared_ptr<NSURLSession>&,
                                              const std::shared_ptr<NSURLSessionDataTask>&,
                                              const std::shared_ptr<NSURLResponse>&,
                                              std::function<void(NSURLSessionResponseDisposition)> completionHandler) {
    completionHandler(NSURLSessionResponseAllow);
}
void NSURLSessionDelegate::didReceiveData(const std::shared_ptr<NSURLSession>&,
                                          const std::shared_ptr<NSURLSessionDataTask>&, const NSData&) {}
void NSURLSessionDelegate::willCacheResponse(
    const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionDataTask>&,
    const std::shared_ptr<NSCachedURLResponse>& proposedResponse,
    std::function<void(std::shared_ptr<NSCachedURLResponse>)> completionHandler) {
    completionHandler(proposedResponse);
}
void NSURLSessionDelegate::didFinishDownloadingToURL(const std::shared_ptr<NSURLSession>&,
                                                     const std::shared_ptr<NSURLSessionDownloadTask>&, const NSURL&) {}
void NSURLSessionDelegate::didWriteData(const std::shared_ptr<NSURLSession>&,
                                        const std::shared_ptr<NSURLSessionDownloadTask>&, int64_t, int64_t, int64_t) {}

struct NSURLSessionTask::State {};
NSURLSessionTask::NSURLSessionTask(Kind kind, std::shared_ptr<NSURLSession>, NSURLRequest request)
    : kind_(kind), identifier_(0), originalRequest_(std::move(request)), state_(std::make_unique<State>()) {}
NSURLSessionTask::~NSURLSessionTask() = default;
NSURLRequest NSURLSessionTask::currentRequest() const { return originalRequest_; }
std::shared_ptr<NSURLResponse> NSURLSessionTask::response() const { return nullptr; }
NSURLSessionTaskState NSURLSessionTask::state() const { return NSURLSessionTaskStateSuspended; }
NSErrorPtr NSURLSessionTask::error() const { return nullptr; }
std::string NSURLSessionTask::taskDescription() const { return {}; }
void NSURLSessionTask::setTaskDescription(std::string) {}
void NSURLSessionTask::resume() {}
void NSURLSessionTask::suspend() {}
void NSURLSessionTask::cancel() {}

struct NSURLSession::State {};
NSURLSession::NSURLSession(std::shared_ptr<NSURLSessionConfiguration>, std::shared_ptr<NSURLSessionDelegate>,
                           std::shared_ptr<NSOperationQueue>, dispatch_queue_t)
    : state_(std::make_unique<State>()) {}
NSURLSession::~NSURLSession() = default;
std::shared_ptr<NSURLSession> NSURLSession::sharedSession() { return nullptr; }
std::shared_ptr<NSURLSession> NSURLSession::sessionWithConfiguration(const std::shared_ptr<NSURLSessionConfiguration>&) {
    return nullptr;
}
std::shared_ptr<NSURLSession> NSURLSession::sessionWithConfiguration(const std::shared_ptr<NSURLSessionConfiguration>&,
                                                                     std::shared_ptr<NSURLSessionDelegate>,
                                                                     std::shared_ptr<NSOperationQueue>) {
    return nullptr;
}
std::shared_ptr<NSURLSession> NSURLSession::sessionWithConfiguration(const std::shared_ptr<NSURLSessionConfiguration>&,
                                                                     std::shared_ptr<NSURLSessionDelegate>,
                                                                     dispatch_queue_t) {
    return nullptr;
}
std::shared_ptr<NSURLSessionConfiguration> NSURLSession::configuration() const { return nullptr; }
std::shared_ptr<NSURLSessionDelegate> NSURLSession::delegate() const { return nullptr; }
std::shared_ptr<NSOperationQueue> NSURLSession::delegateQueue() const { return nullptr; }
std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithRequest(const NSURLRequest&) { return nullptr; }
std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithRequest(const NSURLRequest&, DataCompletionHandler) {
    return nullptr;
}
std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithURL(const NSURL&) { return nullptr; }
std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithURL(const NSURL&, DataCompletionHandler) { return nullptr; }
std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithRequest(const NSURLRequest&, const NSURL&) {
    return nullptr;
}
std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithRequest(const NSURLRequest&, const NSURL&,
                                                                            DataCompletionHandler) {
    return nullptr;
}
std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithRequest(const NSURLRequest&, const NSData&) {
    return nullptr;
}
std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithRequest(const NSURLRequest&, const NSData&,
                                                                            DataCompletionHandler) {
    return nullptr;
}
std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithStreamedRequest(const NSURLRequest&) { return nullptr; }
std::shared_ptr<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithRequest(const NSURLRequest&) { return nullptr; }
std::shared_ptr<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithRequest(const NSURLRequest&,
                                                                                DownloadCompletionHandler) {
    return nullptr;
}
std::shared_ptr<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithURL(const NSURL&) { return nullptr; }
void NSURLSession::finishTasksAndInvalidate() {}
void NSURLSession::invalidateAndCancel() {}

void NSURLConnectionDelegate::didReceiveResponse(const std::shared_ptr<NSURLConnection>&,
                                                 const std::shared_ptr<NSURLResponse>&) {}
void NSURLConnectionDelegate::didReceiveData(const std::shared_ptr<NSURLConnection>&, const NSData&) {}
void NSURLConnectionDelegate::didSendBodyData(const std::shared_ptr<NSURLConnection>&, int64_t, int64_t, int64_t) {}
std::shared_ptr<NSCachedURLResponse> NSURLConnectionDelegate::willCacheResponse(
    const std::shared_ptr<NSURLConnection>&, const std::shared_ptr<NSCachedURLResponse>& cachedResponse) {
    return cachedResponse;
}
void NSURLConnectionDelegate::connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>&) {}
void NSURLConnectionDelegate::didFailWithError(const std::shared_ptr<NSURLConnection>&, const NSErrorPtr&) {}

struct NSURLConnection::State {};
NSURLConnection::NSURLConnection(NSURLRequest request, std::shared_ptr<NSURLConnectionDelegate>)
    : originalRequest_(std::move(request)), state_(std::make_unique<State>()) {}
NSURLConnection::~NSURLConnection() = default;
std::shared_ptr<NSURLConnection> NSURLConnection::connectionWithRequest(const NSURLRequest&,
                                                                        std::shared_ptr<NSURLConnectionDelegate>) {
    return nullptr;
}
std::shared_ptr<NSURLConnection> NSURLConnection::initWithRequest(const NSURLRequest&,
                                                                  std::shared_ptr<NSURLConnectionDelegate>, bool) {
    return nullptr;
}
void NSURLConnection::sendAsynchronousRequest(const NSURLRequest&, std::shared_ptr<NSOperationQueue>, CompletionHandler) {}
std::optional<NSData> NSURLConnection::sendSynchronousRequest(const NSURLRequest&, std::shared_ptr<NSURLResponse>*,
                                                              NSErrorPtr*) {
    return std::nullopt;
}
void NSURLConnection::setDelegateQueue(std::shared_ptr<NSOperationQueue>) {}
void NSURLConnection::start() {}
void NSURLConnection::cancel() {}
NSURLRequest NSURLConnection::currentRequest() const { return originalRequest_; }
