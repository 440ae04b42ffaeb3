#include "Platform/CFNetwork/PlatformURLLoad.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/PlatformFileURLProtocol.h"
#include "Platform/CFNetwork/PlatformURLCachePolicy.h"
#include "Platform/CFNetwork/PlatformURLRedirect.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformReachability.h"

namespace {
std::string urlLoadLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::optional<std::int64_t> declaredLength(const NSURLRequest& request) {
    auto text = request.valueForHTTPHeaderField("Content-Length");
    if (!text) return std::nullopt;
    return PlatformNumberText::integerFromText(*text, false);
}

// RFC 6761: names under "invalid" never resolve; they are answered here
// without asking a name server.
bool isReservedInvalidHost(const std::string& host) {
    std::string name = urlLoadLower(host);
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name == "invalid" || (name.size() > 8 && name.compare(name.size() - 8, 8, ".invalid") == 0);
}
}  // namespace

std::string PlatformURLLoad::defaultUserAgent() {
    // Lives for the whole process: the network thread may still start a load
    // while the process exits.
    static const std::string* agent = new std::string([] {
        const auto bundle = NSBundle::mainBundle();
        std::string name = bundle->objectForInfoDictionaryKey("CFBundleExecutable").is_string()
                               ? bundle->objectForInfoDictionaryKey("CFBundleExecutable").get<std::string>()
                               : std::string("App");
        std::string version = bundle->objectForInfoDictionaryKey("CFBundleVersion").is_string()
                                  ? bundle->objectForInfoDictionaryKey("CFBundleVersion").get<std::string>()
                                  : std::string("1");
        return name + "/" + version + " CFNetwork/758.3.15 Darwin/15.4.0";
    }());
    return *agent;
}

PlatformURLLoad::PlatformURLLoad(NSURLRequest request, PlatformURLLoadSettings settings,
                                 std::shared_ptr<PlatformURLLoadClient> client)
    : originalRequest_(std::move(request)),
      settings_(std::move(settings)),
      client_(std::move(client)),
      currentRequest_(originalRequest_) {}

PlatformURLLoad::~PlatformURLLoad() {
    closeFile(true);
}

std::shared_ptr<PlatformURLLoad> PlatformURLLoad::start(const NSURLRequest& request, PlatformURLLoadSettings settings,
                                                        std::shared_ptr<PlatformURLLoadClient> client) {
    auto load = std::make_shared<PlatformURLLoad>(request, std::move(settings), std::move(client));
    load->begin();
    return load;
}

NSURLRequest PlatformURLLoad::currentRequest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return currentRequest_;
}

void PlatformURLLoad::begin() {
    NSURLRequest request = originalRequest_;
    if (!request.URL()) {
        failSoon(NSURLErrorUnsupportedURL, "no URL");
        return;
    }
    for (const auto& [name, value] : settings_.additionalHeaders.fields()) {
        if (!request.valueForHTTPHeaderField(name)) request.setValue(value, name);
    }

    // URL protocols: the session's, then the registered ones (last first),
    // then the built-in file protocol.
    static const NSURLProtocolClass fileProtocol = NSURLProtocolClass::of<PlatformFileURLProtocol>();
    const std::vector<NSURLProtocolClass> registered = NSURLProtocol::registeredClasses();
    const auto tryProtocol = [&](const NSURLProtocolClass& protocolClass) {
        if (!protocolClass.canInitWithRequest || !protocolClass.canInitWithRequest(request)) return false;
        NSURLRequest canonical =
            protocolClass.canonicalRequestForRequest ? protocolClass.canonicalRequestForRequest(request) : request;
        std::shared_ptr<NSCachedURLResponse> cached;
        if (settings_.cache && upper(canonical.HTTPMethod()) == "GET") {
            cached = settings_.cache->cachedResponseForRequest(originalRequest_);
        }
        auto protocol = protocolClass.make(canonical, cached, shared_from_this());
        if (!protocol) return false;
        auto queue = dispatch_queue_create("NSURLProtocol", DISPATCH_QUEUE_SERIAL);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            currentRequest_ = canonical;
            source_ = Source::Protocol;
            protocol_ = protocol;
            protocolQueue_ = queue;
        }
        dispatch_async(queue, [protocol] { protocol->startLoading(); });
        return true;
    };
    for (const auto& protocolClass : settings_.protocolClasses) {
        if (tryProtocol(protocolClass)) return;
    }
    for (const auto& protocolClass : registered) {
        if (tryProtocol(protocolClass)) return;
    }
    if (tryProtocol(fileProtocol)) return;

    {
        std::lock_guard<std::mutex> lock(mutex_);
        currentRequest_ = request;
    }
    const std::string scheme = urlLoadLower(request.URL()->scheme().value_or(""));
    if (scheme != "http" && scheme != "https") {
        failSoon(NSURLErrorUnsupportedURL);
        return;
    }

    // The URL cache (GET only).
    NSURLRequestCachePolicy policy = originalRequest_.cachePolicy();
    if (policy == NSURLRequestUseProtocolCachePolicy) policy = settings_.cachePolicy;
    if (settings_.cache && upper(request.HTTPMethod()) == "GET" && policy != NSURLRequestReloadIgnoringLocalCacheData) {
        if (auto cached = settings_.cache->cachedResponseForRequest(originalRequest_)) {
            if (policy != NSURLRequestUseProtocolCachePolicy ||
                PlatformURLCachePolicy::isFresh(*cached, PlatformClock::wallTime())) {
                serveFromCache(std::move(cached));
                return;
            }
        }
        if (policy == NSURLRequestReturnCacheDataDontLoad) {
            failSoon(NSURLErrorResourceUnavailable, "not in the cache");
            return;
        }
    }

    goToNetwork(std::move(request));
}

void PlatformURLLoad::goToNetwork(NSURLRequest request) {
    const std::optional<NSURL> url = request.URL();
    if (PlatformReachability::status() == PlatformReachabilityStatusNotReachable) {
        failSoon(NSURLErrorNotConnectedToInternet, {}, url);
        return;
    }
    if (!url->host() || isReservedInvalidHost(*url->host())) {
        failSoon(url->host() ? NSURLErrorCannotFindHost : NSURLErrorBadURL, {}, url);
        return;
    }
    startNetwork(std::move(request));
}

void PlatformURLLoad::startNetwork(NSURLRequest request) {
    PlatformURLTransferSpec spec;
    const std::string method = upper(request.HTTPMethod());
    if (method != "GET" && method != "HEAD") {
        if (request.HTTPBodyStream()) {
            spec.body = request.HTTPBodyStream();
            spec.bodyLength = declaredLength(request);
            if (!spec.bodyLength) {
                if (auto length = spec.body->length()) spec.bodyLength = static_cast<std::int64_t>(*length);
            }
        } else if (request.HTTPBody()) {
            spec.body = NSInputStream::inputStreamWithData(*request.HTTPBody());
            spec.bodyLength = static_cast<std::int64_t>(request.HTTPBody()->size());
        }
        if (spec.body && !spec.body->open()) {
            failSoon(NSURLErrorRequestBodyStreamExhausted, "the body stream cannot be opened");
            return;
        }
    }
    if (!request.valueForHTTPHeaderField("User-Agent")) request.setValue(defaultUserAgent(), "User-Agent");
    const double requestTimeout = originalRequest_.timeoutInterval();
    spec.idleTimeout = settings_.timeout > 0 ? settings_.timeout : 60;
    if (requestTimeout > 0) spec.idleTimeout = std::min(spec.idleTimeout, requestTimeout);
    spec.group = settings_.group;
    spec.maxPerHost = settings_.maxConnectionsPerHost;
    std::lock_guard<std::mutex> lock(mutex_);
    currentRequest_ = request;
    spec.request = std::move(request);
    if (cancelled_) return;
    source_ = Source::Network;
    transfer_ = PlatformURLLoader::shared().add(std::move(spec), shared_from_this());
}

void PlatformURLLoad::failSoon(long code, const std::string& debug, const std::optional<NSURL>& failingURL) {
    auto self = shared_from_this();
    auto error = PlatformURLErrors::error(code, failingURL ? failingURL : originalRequest_.URL(), debug);
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [self, error] { self->complete(error); });
}

void PlatformURLLoad::serveFromCache(std::shared_ptr<NSCachedURLResponse> cached) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        source_ = Source::Cache;
    }
    auto self = shared_from_this();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [self, cached] {
        self->receiveResponse(cached->response(), NSURLCacheStorageNotAllowed);
        if (!cached->data().empty() && !self->receiveData(cached->data().data(), cached->data().size())) {
            self->complete(PlatformURLErrors::error(NSURLErrorCannotWriteToFile, self->originalRequest_.URL()));
            return;
        }
        self->complete(nullptr);
    });
}

void PlatformURLLoad::cancel() {
    if (cancelled_.exchange(true)) return;
    stopSource();
    std::shared_ptr<PlatformURLLoadClient> client;
    std::lock_guard<std::mutex> lock(mutex_);
    client = std::move(client_);
}

void PlatformURLLoad::stopSource() {
    std::shared_ptr<NSURLProtocol> protocol;
    dispatch_queue_t queue;
    PlatformURLLoader::TransferID transfer = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        protocol = std::move(protocol_);
        queue = protocolQueue_;
        transfer = transfer_;
        transfer_ = 0;
    }
    if (protocol && queue) dispatch_async(queue, [protocol] { protocol->stopLoading(); });
    if (transfer) PlatformURLLoader::shared().cancel(transfer);
}

void PlatformURLLoad::setPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (transfer_) PlatformURLLoader::shared().setPaused(transfer_, paused);
}

std::shared_ptr<PlatformURLLoadClient> PlatformURLLoad::liveClient() {
    if (cancelled_) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    return client_;
}

// ----- the common path -----

void PlatformURLLoad::receiveResponse(const std::shared_ptr<NSURLResponse>& response, NSURLCacheStoragePolicy policy) {
    std::lock_guard<std::recursive_mutex> events(eventMutex_);
    if (done_ || gotResponse_ || !response) return;
    gotResponse_ = true;
    response_ = response;
    storagePolicy_ = policy;
    const auto& cache = settings_.cache;
    caching_ = cache && policy != NSURLCacheStorageNotAllowed && !settings_.toFile &&
               PlatformURLCachePolicy::isStorable(originalRequest_, *response);
    if (caching_) {
        const std::uint64_t memory = cache->memoryCapacity() / 20;
        const std::uint64_t disk = policy == NSURLCacheStorageAllowed ? cache->diskCapacity() / 20 : 0;
        cacheLimit_ = std::max(memory, disk);
        if (response->expectedContentLength() > static_cast<std::int64_t>(cacheLimit_)) caching_ = false;
    }
    if (settings_.toFile) {
        std::error_code ec;
        const std::string folder = NSTemporaryDirectory();
        std::filesystem::create_directories(folder, ec);
        std::string pattern = folder + "CFNetworkDownload_XXXXXX.tmp";
        const int fd = ::mkstemps(pattern.data(), 4);
        if (fd >= 0) file_ = ::fdopen(fd, "wb");
        if (!file_) {
            if (fd >= 0) ::close(fd);
            done_ = true;
            stopSource();
            if (auto client = liveClient()) {
                client->loadDidFinish(PlatformURLErrors::error(NSURLErrorCannotCreateFile, originalRequest_.URL()), {});
            }
            return;
        }
        filePath_ = pattern;
    }
    if (auto client = liveClient()) client->loadDidReceiveResponse(response);
}

bool PlatformURLLoad::receiveData(const std::uint8_t* bytes, std::size_t length) {
    std::lock_guard<std::recursive_mutex> events(eventMutex_);
    if (done_) return true;
    if (length == 0) return true;
    if (caching_) {
        if (cacheBody_.size() + length > cacheLimit_) {
            caching_ = false;
            NSData().swap(cacheBody_);
        } else {
            cacheBody_.insert(cacheBody_.end(), bytes, bytes + length);
        }
    }
    if (settings_.toFile) {
        if (!file_ || std::fwrite(bytes, 1, length, file_) != length) return false;
        written_ += static_cast<std::int64_t>(length);
        const std::int64_t expected = response_ ? response_->expectedContentLength() : -1;
        if (auto client = liveClient()) client->loadDidWriteData(static_cast<std::int64_t>(length), written_, expected);
        return true;
    }
    if (auto client = liveClient()) client->loadDidReceiveData(NSData(bytes, bytes + length));
    return true;
}

void PlatformURLLoad::complete(const NSErrorPtr& error) {
    std::unique_lock<std::recursive_mutex> events(eventMutex_);
    if (done_) return;
    done_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        protocol_.reset();
        transfer_ = 0;
    }
    auto client = liveClient();
    if (error || !client) {
        closeFile(true);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            client_.reset();
        }
        if (client) client->loadDidFinish(error, {});
        return;
    }
    if (settings_.toFile) {
        bool closed = file_ && std::fclose(file_) == 0;
        file_ = nullptr;
        if (!closed) {
            closeFile(true);
            client->loadDidFinish(PlatformURLErrors::error(NSURLErrorCannotWriteToFile, originalRequest_.URL()), {});
        } else {
            const std::string path = std::move(filePath_);
            filePath_.clear();
            client->loadDidFinish(nullptr, path);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        client_.reset();
        return;
    }
    if (caching_) {
        auto proposed = std::make_shared<NSCachedURLResponse>(response_, std::move(cacheBody_), storagePolicy_);
        caching_ = false;
        auto self = shared_from_this();
        events.unlock();
        client->loadWillCacheResponse(proposed, [self](std::shared_ptr<NSCachedURLResponse> decided) {
            if (decided && self->settings_.cache)
                self->settings_.cache->storeCachedResponse(decided, self->originalRequest_);
            if (auto live = self->liveClient()) live->loadDidFinish(nullptr, {});
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->client_.reset();
        });
        return;
    }
    client->loadDidFinish(nullptr, {});
    std::lock_guard<std::mutex> lock(mutex_);
    client_.reset();
}

void PlatformURLLoad::closeFile(bool remove) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (remove && !filePath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(filePath_, ec);
        filePath_.clear();
    }
}

// ----- sources -----

void PlatformURLLoad::transferDidReceiveResponse(const std::shared_ptr<NSHTTPURLResponse>& response) {
    receiveResponse(response, NSURLCacheStorageAllowed);
}

bool PlatformURLLoad::transferDidReceiveData(const std::uint8_t* bytes, std::size_t length) {
    return receiveData(bytes, length);
}

void PlatformURLLoad::transferDidSendBodyData(std::int64_t bytesSent, std::int64_t totalBytesSent,
                                              std::int64_t totalBytesExpectedToSend) {
    std::lock_guard<std::recursive_mutex> events(eventMutex_);
    if (done_) return;
    if (auto client = liveClient()) client->loadDidSendBodyData(bytesSent, totalBytesSent, totalBytesExpectedToSend);
}

void PlatformURLLoad::transferDidFinish(const NSErrorPtr& error) {
    complete(error);
}

// On the network thread, as the transfer's last call. Each hop is judged
// here before anything is sent; see PlatformURLRedirect.
void PlatformURLLoad::transferDidRedirect(const std::shared_ptr<NSHTTPURLResponse>& response, NSData body,
                                          bool bodyComplete) {
    NSURLRequest sent;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        transfer_ = 0;
        sent = currentRequest_;
    }
    // The Location is resolved against the URL that was asked (RFC 3986).
    const std::optional<std::string> location = response->valueForHTTPHeaderField("Location");
    const std::optional<NSURL> target =
        location && sent.URL() ? NSURL::URLWithString(*location, sent.URL()) : std::nullopt;
    if (!target) {
        // A Location that names nothing usable: the redirect is the answer.
        answerWithRedirect(response, body, bodyComplete);
        return;
    }
    if (++hops_ > PlatformURLRedirect::kMaxHops) {
        complete(PlatformURLErrors::error(NSURLErrorHTTPTooManyRedirects, originalRequest_.URL()));
        return;
    }
    const NSURL from = *sent.URL();
    if (const long refusal = PlatformURLRedirect::refusal(from, *target)) {
        complete(PlatformURLErrors::error(refusal, target));
        return;
    }
    NSURLRequest proposed =
        PlatformURLRedirect::nextRequest(sent, response->statusCode(), *target, settings_.additionalHeaders);
    auto client = liveClient();
    if (!client) return;
    auto self = shared_from_this();
    client->loadWillPerformRedirection(
        response, proposed,
        [self, from, response, body = std::move(body), bodyComplete](std::optional<NSURLRequest> chosen) {
            self->followRedirect(from, std::move(chosen), response, body, bodyComplete);
        });
}

void PlatformURLLoad::followRedirect(const NSURL& from, std::optional<NSURLRequest> chosen,
                                     const std::shared_ptr<NSHTTPURLResponse>& response, const NSData& body,
                                     bool bodyComplete) {
    if (cancelled_) return;
    if (!chosen) {
        answerWithRedirect(response, body, bodyComplete);
        return;
    }
    // The delegate's choice is judged like the server's.
    if (!chosen->URL()) {
        complete(PlatformURLErrors::error(NSURLErrorBadURL, std::nullopt));
        return;
    }
    if (const long refusal = PlatformURLRedirect::refusal(from, *chosen->URL())) {
        complete(PlatformURLErrors::error(refusal, chosen->URL()));
        return;
    }
    goToNetwork(std::move(*chosen));
}

void PlatformURLLoad::answerWithRedirect(const std::shared_ptr<NSHTTPURLResponse>& response, const NSData& body,
                                         bool bodyComplete) {
    if (!bodyComplete) {
        // Only its first part was read: an answer made of it would be cut.
        complete(PlatformURLErrors::error(NSURLErrorDataLengthExceedsMaximum, response->URL(),
                                          "the redirect's body is too large to keep"));
        return;
    }
    receiveResponse(response, NSURLCacheStorageAllowed);
    if (!body.empty() && !receiveData(body.data(), body.size())) {
        complete(PlatformURLErrors::error(NSURLErrorCannotWriteToFile, originalRequest_.URL()));
        return;
    }
    complete(nullptr);
}

void PlatformURLLoad::didReceiveResponse(const std::shared_ptr<NSURLProtocol>&,
                                         const std::shared_ptr<NSURLResponse>& response,
                                         NSURLCacheStoragePolicy policy) {
    receiveResponse(response, policy);
}

void PlatformURLLoad::didLoadData(const std::shared_ptr<NSURLProtocol>&, const NSData& data) {
    if (!receiveData(data.data(), data.size())) {
        stopSource();
        complete(PlatformURLErrors::error(NSURLErrorCannotWriteToFile, originalRequest_.URL()));
    }
}

void PlatformURLLoad::didFinishLoading(const std::shared_ptr<NSURLProtocol>&) {
    complete(nullptr);
}

void PlatformURLLoad::didFailWithError(const std::shared_ptr<NSURLProtocol>&, const NSErrorPtr& error) {
    complete(error ? error : PlatformURLErrors::error(NSURLErrorUnknown, originalRequest_.URL()));
}
