#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/CFNetwork/PlatformURLLoader.h"
#include "Platform/Foundation/Dispatch.h"

// Internal to the URL loading system: what one load reports to the task or
// connection that owns it. Calls come one at a time and in order, from the
// network thread, a URL protocol's thread or a worker thread; they only hand
// the news on (to the owner's delivery) and return.
class PlatformURLLoadClient {
public:
    virtual ~PlatformURLLoadClient() = default;
    virtual void loadDidReceiveResponse(const std::shared_ptr<NSURLResponse>& response) = 0;
    // Loads to memory.
    virtual void loadDidReceiveData(NSData data) = 0;
    virtual void loadDidSendBodyData(std::int64_t bytesSent, std::int64_t totalBytesSent,
                                     std::int64_t totalBytesExpectedToSend) = 0;
    // Loads to a file.
    virtual void loadDidWriteData(std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                                  std::int64_t totalBytesExpectedToWrite) = 0;
    // Before an answer goes into the URL cache: call decide (once, from any
    // thread) with what to store, or null. The load finishes after that.
    virtual void loadWillCacheResponse(const std::shared_ptr<NSCachedURLResponse>& proposed,
                                       std::function<void(std::shared_ptr<NSCachedURLResponse>)> decide) = 0;
    // Before a redirect is followed: call decide (once, from any thread)
    // with the request to send next (the proposal, changed or not), or none
    // to end the load with the redirect's own answer. The proposal is what
    // the platform sends (PlatformURLRedirect::nextRequest).
    virtual void loadWillPerformRedirection(const std::shared_ptr<NSHTTPURLResponse>& response,
                                            const NSURLRequest& proposed,
                                            std::function<void(std::optional<NSURLRequest>)> decide) = 0;
    // The last call. On success of a load to a file, the file's path (the
    // owner removes it when done with it).
    virtual void loadDidFinish(const NSErrorPtr& error, const std::string& downloadedFile) = 0;
};

struct PlatformURLLoadSettings {
    // Asked before the registered protocol classes.
    std::vector<NSURLProtocolClass> protocolClasses;
    // None: nothing is looked up or stored.
    std::shared_ptr<NSURLCache> cache;
    // For requests whose own policy is NSURLRequestUseProtocolCachePolicy.
    NSURLRequestCachePolicy cachePolicy = NSURLRequestUseProtocolCachePolicy;
    // The idle time-out; the request's own timeoutInterval applies when shorter.
    double timeout = 60;
    NSHTTPHeaderFields additionalHeaders;
    const void* group = nullptr;
    int maxConnectionsPerHost = 0;
    // The body goes to a temporary file instead of loadDidReceiveData.
    bool toFile = false;
};

// One load of one request, from the first URL protocol that takes it, the
// built-in file protocol, the URL cache, or the network (in that order of
// asking). See docs/platform-url-loading.md.
class PlatformURLLoad : public PlatformURLTransferOwner,
                        public NSURLProtocolClient,
                        public std::enable_shared_from_this<PlatformURLLoad> {
public:
    static std::shared_ptr<PlatformURLLoad> start(const NSURLRequest& request, PlatformURLLoadSettings settings,
                                                  std::shared_ptr<PlatformURLLoadClient> client);
    ~PlatformURLLoad() override;

    // Stops the load; the client hears nothing more from it.
    void cancel();
    // Network loads only.
    void setPaused(bool paused);
    // The request as loaded (canonical form, added header fields).
    NSURLRequest currentRequest() const;

    // PlatformURLTransferOwner.
    void transferDidReceiveResponse(const std::shared_ptr<NSHTTPURLResponse>& response) override;
    bool transferDidReceiveData(const std::uint8_t* bytes, std::size_t length) override;
    void transferDidSendBodyData(std::int64_t bytesSent, std::int64_t totalBytesSent,
                                 std::int64_t totalBytesExpectedToSend) override;
    void transferDidFinish(const NSErrorPtr& error) override;
    void transferDidRedirect(const std::shared_ptr<NSHTTPURLResponse>& response, NSData body,
                             bool bodyComplete) override;

    // NSURLProtocolClient.
    void didReceiveResponse(const std::shared_ptr<NSURLProtocol>& protocol,
                            const std::shared_ptr<NSURLResponse>& response, NSURLCacheStoragePolicy policy) override;
    void didLoadData(const std::shared_ptr<NSURLProtocol>& protocol, const NSData& data) override;
    void didFinishLoading(const std::shared_ptr<NSURLProtocol>& protocol) override;
    void didFailWithError(const std::shared_ptr<NSURLProtocol>& protocol, const NSErrorPtr& error) override;

    // The User-Agent sent when a request names none:
    // "<executable>/<bundle version> CFNetwork/758.3.15 Darwin/15.4.0".
    static std::string defaultUserAgent();

    PlatformURLLoad(NSURLRequest request, PlatformURLLoadSettings settings,
                    std::shared_ptr<PlatformURLLoadClient> client);

private:
    enum class Source { None, Protocol, Cache, Network };

    void begin();
    // The failing URL is the original request's unless given.
    void failSoon(long code, const std::string& debug = {}, const std::optional<NSURL>& failingURL = std::nullopt);
    void serveFromCache(std::shared_ptr<NSCachedURLResponse> cached);
    // From the reachability check on: the first request, and every hop.
    void goToNetwork(NSURLRequest request);
    void startNetwork(NSURLRequest request);
    // The next hop of a redirect, as chosen (none: the redirect is the answer).
    void followRedirect(const NSURL& from, std::optional<NSURLRequest> chosen,
                        const std::shared_ptr<NSHTTPURLResponse>& response, const NSData& body, bool bodyComplete);
    void answerWithRedirect(const std::shared_ptr<NSHTTPURLResponse>& response, const NSData& body, bool bodyComplete);
    void stopSource();

    // The common path of every source.
    void receiveResponse(const std::shared_ptr<NSURLResponse>& response, NSURLCacheStoragePolicy policy);
    bool receiveData(const std::uint8_t* bytes, std::size_t length);
    void complete(const NSErrorPtr& error);
    std::shared_ptr<PlatformURLLoadClient> liveClient();
    void closeFile(bool remove);

    const NSURLRequest originalRequest_;
    const PlatformURLLoadSettings settings_;

    mutable std::mutex mutex_;  // guards the fields below
    std::shared_ptr<PlatformURLLoadClient> client_;
    NSURLRequest currentRequest_;
    Source source_ = Source::None;
    std::shared_ptr<NSURLProtocol> protocol_;
    dispatch_queue_t protocolQueue_;
    PlatformURLLoader::TransferID transfer_ = 0;
    std::atomic<bool> cancelled_{false};
    int hops_ = 0;  // redirects followed (one at a time: no two hops overlap)

    // Event state (one producer at a time; eventMutex_ keeps a misbehaving
    // protocol's concurrent calls in line).
    std::recursive_mutex eventMutex_;
    bool done_ = false;
    bool gotResponse_ = false;
    std::shared_ptr<NSURLResponse> response_;
    NSURLCacheStoragePolicy storagePolicy_ = NSURLCacheStorageNotAllowed;
    bool caching_ = false;
    NSData cacheBody_;
    std::uint64_t cacheLimit_ = 0;
    std::FILE* file_ = nullptr;
    std::string filePath_;
    std::int64_t written_ = 0;
};
