#include "Platform/CFNetwork/NSURLConnection.h"

#include <condition_variable>
#include <mutex>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/PlatformURLDelivery.h"
#include "Platform/CFNetwork/PlatformURLLoad.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSRunLoop.h"

namespace {
// Connections share one per-host limit, as the platform's did.
const char kConnectionGroup = 0;
constexpr int kConnectionsPerHost = 6;

PlatformURLLoadSettings connectionSettings() {
    PlatformURLLoadSettings settings;
    settings.cache = NSURLCache::sharedURLCache();
    settings.group = &kConnectionGroup;
    settings.maxConnectionsPerHost = kConnectionsPerHost;
    return settings;
}
}  // namespace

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

struct NSURLConnection::State {
    std::mutex mutex;
    std::shared_ptr<NSURLConnectionDelegate> delegate;  // held until the connection ends
    std::shared_ptr<NSOperationQueue> delegateQueue;
    dispatch_queue_t delegateDispatchQueue;
    std::shared_ptr<PlatformURLDelivery> delivery;
    std::shared_ptr<PlatformURLLoad> load;
    std::shared_ptr<NSURLConnection> running;  // the connection keeps itself while it runs
    bool started = false;
    bool ended = false;  // finished, failed or cancelled: nothing more is delivered
    PlatformReceivedData receivedData;

    // The delegate, unless the connection has ended.
    std::shared_ptr<NSURLConnectionDelegate> liveDelegate() {
        std::lock_guard<std::mutex> lock(mutex);
        return ended ? nullptr : delegate;
    }
    // Ends the connection and lets go of what it held.
    void end() {
        std::shared_ptr<NSURLConnectionDelegate> oldDelegate;
        std::shared_ptr<NSURLConnection> oldRunning;
        std::shared_ptr<PlatformURLLoad> oldLoad;
        std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        oldDelegate = std::move(delegate);
        oldRunning = std::move(running);
        oldLoad = std::move(load);
        receivedData.reset();
    }
};

class NSURLConnection::Client : public PlatformURLLoadClient {
public:
    explicit Client(std::shared_ptr<NSURLConnection> connection) : connection_(std::move(connection)) {}

    void loadDidReceiveResponse(const std::shared_ptr<NSURLResponse>& response) override {
        auto connection = connection_;
        post([connection, response] {
            if (auto delegate = connection->state_->liveDelegate()) delegate->didReceiveResponse(connection, response);
        });
    }

    void loadDidReceiveData(NSData data) override {
        auto& s = *connection_->state_;
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.ended) return;
        auto connection = connection_;
        s.receivedData.receive(std::move(data), *s.delivery, s.mutex, nullptr, [connection](const NSData& piece) {
            if (auto delegate = connection->state_->liveDelegate()) delegate->didReceiveData(connection, piece);
        });
    }

    void loadDidSendBodyData(int64_t, int64_t totalBytesSent, int64_t totalBytesExpectedToSend) override {
        // Each call reports the bytes written since the one before.
        auto connection = connection_;
        auto reported = reported_;
        post([connection, reported, totalBytesSent, totalBytesExpectedToSend] {
            const int64_t written = totalBytesSent - *reported;
            if (written <= 0) return;
            *reported = totalBytesSent;
            if (auto delegate = connection->state_->liveDelegate()) {
                delegate->didSendBodyData(connection, written, totalBytesSent, totalBytesExpectedToSend);
            }
        });
    }

    void loadDidWriteData(int64_t, int64_t, int64_t) override {}

    void loadWillCacheResponse(const std::shared_ptr<NSCachedURLResponse>& proposed,
                               std::function<void(std::shared_ptr<NSCachedURLResponse>)> decide) override {
        auto connection = connection_;
        post([connection, proposed, decide] {
            if (auto delegate = connection->state_->liveDelegate())
                decide(delegate->willCacheResponse(connection, proposed));
        });
    }

    // The connection's delegate has no say in redirects here: the proposal
    // (already judged by the load) is followed.
    void loadWillPerformRedirection(const std::shared_ptr<NSHTTPURLResponse>&, const NSURLRequest& proposed,
                                    std::function<void(std::optional<NSURLRequest>)> decide) override {
        decide(proposed);
    }

    void loadDidFinish(const NSErrorPtr& error, const std::string&) override {
        auto connection = connection_;
        post([connection, error] {
            auto delegate = connection->state_->liveDelegate();
            connection->state_->end();
            if (!delegate) return;
            if (error) {
                delegate->didFailWithError(connection, error);
            } else {
                delegate->connectionDidFinishLoading(connection);
            }
        });
    }

private:
    void post(std::function<void()> block) {
        std::shared_ptr<PlatformURLDelivery> delivery;
        {
            std::lock_guard<std::mutex> lock(connection_->state_->mutex);
            if (connection_->state_->ended) return;
            delivery = connection_->state_->delivery;
        }
        delivery->post(std::move(block));
    }

    std::shared_ptr<NSURLConnection> connection_;
    std::shared_ptr<int64_t> reported_ = std::make_shared<int64_t>(0);
};

NSURLConnection::NSURLConnection(PassKey<NSURLConnection>, NSURLRequest request,
                                 std::shared_ptr<NSURLConnectionDelegate> delegate)
    : originalRequest_(std::move(request)), state_(std::make_unique<State>()) {
    state_->delegate = std::move(delegate);
}

NSURLConnection::~NSURLConnection() = default;

std::shared_ptr<NSURLConnection> NSURLConnection::connectionWithRequest(
    const NSURLRequest& request, std::shared_ptr<NSURLConnectionDelegate> delegate) {
    return initWithRequest(request, std::move(delegate), true);
}

std::shared_ptr<NSURLConnection> NSURLConnection::initWithRequest(const NSURLRequest& request,
                                                                  std::shared_ptr<NSURLConnectionDelegate> delegate,
                                                                  bool startImmediately) {
    auto connection = std::make_shared<NSURLConnection>(PassKey<NSURLConnection>(), request, std::move(delegate));
    if (startImmediately) connection->start();
    return connection;
}

void NSURLConnection::setDelegateQueue(std::shared_ptr<NSOperationQueue> queue) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->started) return;
    state_->delegateQueue = std::move(queue);
    state_->delegateDispatchQueue = nullptr;
}

void NSURLConnection::setDelegateDispatchQueue(dispatch_queue_t queue) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->started) return;
    state_->delegateDispatchQueue = std::move(queue);
    state_->delegateQueue = nullptr;
}

void NSURLConnection::start() {
    auto self = this->self<NSURLConnection>();
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->started || state_->ended) return;
        state_->started = true;
        if (state_->delegateDispatchQueue) {
            state_->delivery = PlatformURLDelivery::onDispatchQueue(state_->delegateDispatchQueue);
        } else if (state_->delegateQueue) {
            state_->delivery = PlatformURLDelivery::onOperationQueue(state_->delegateQueue);
        } else {
            state_->delivery = PlatformURLDelivery::onRunLoop(NSRunLoop::currentRunLoop());
        }
        state_->running = self;
    }
    auto load = PlatformURLLoad::start(originalRequest_, connectionSettings(), std::make_shared<Client>(self));
    bool cancelNow = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->ended) {
            cancelNow = true;
        } else {
            state_->load = load;
        }
    }
    if (cancelNow) load->cancel();
}

void NSURLConnection::cancel() {
    std::shared_ptr<PlatformURLLoad> load;
    std::shared_ptr<PlatformURLDelivery> delivery;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->ended) return;
        load = state_->load;
        delivery = state_->delivery;
    }
    state_->end();
    if (load) load->cancel();
    if (delivery) delivery->finish([] {});  // drops what was not delivered yet
}

void NSURLConnection::deliverDelegateCallsHereUntil(const std::function<bool()>& done) {
    std::shared_ptr<PlatformURLDelivery> delivery;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->ended) return;
        delivery = state_->delivery;
    }
    if (!delivery) return;
    delivery->deliverHereUntil([this, &done] {
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            if (state_->ended) return true;
        }
        return done();
    });
}

NSURLRequest NSURLConnection::currentRequest() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->load ? state_->load->currentRequest() : originalRequest_;
}

namespace {
// Collects a connection's answer for sendAsynchronousRequest.
class Collector : public NSURLConnectionDelegate {
public:
    explicit Collector(NSURLConnection::CompletionHandler handler) : handler_(std::move(handler)) {}
    void didReceiveResponse(const std::shared_ptr<NSURLConnection>&,
                            const std::shared_ptr<NSURLResponse>& response) override {
        response_ = response;
    }
    void didReceiveData(const std::shared_ptr<NSURLConnection>&, const NSData& data) override {
        data_.insert(data_.end(), data.begin(), data.end());
    }
    void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>&) override {
        if (handler_) handler_(response_, std::move(data_), nullptr);
    }
    void didFailWithError(const std::shared_ptr<NSURLConnection>&, const NSErrorPtr& error) override {
        if (handler_) handler_(response_, std::nullopt, error);
    }

private:
    NSURLConnection::CompletionHandler handler_;
    std::shared_ptr<NSURLResponse> response_;
    NSData data_;
};

// Collects an answer on the loading threads for sendSynchronousRequest.
class WaitingClient : public PlatformURLLoadClient {
public:
    void loadDidReceiveResponse(const std::shared_ptr<NSURLResponse>& response) override {
        std::lock_guard<std::mutex> lock(mutex);
        this->response = response;
    }
    void loadDidReceiveData(NSData piece) override {
        std::lock_guard<std::mutex> lock(mutex);
        data.insert(data.end(), piece.begin(), piece.end());
    }
    void loadDidSendBodyData(int64_t, int64_t, int64_t) override {}
    void loadDidWriteData(int64_t, int64_t, int64_t) override {}
    void loadWillCacheResponse(const std::shared_ptr<NSCachedURLResponse>& proposed,
                               std::function<void(std::shared_ptr<NSCachedURLResponse>)> decide) override {
        decide(proposed);
    }
    void loadWillPerformRedirection(const std::shared_ptr<NSHTTPURLResponse>&, const NSURLRequest& proposed,
                                    std::function<void(std::optional<NSURLRequest>)> decide) override {
        decide(proposed);
    }
    void loadDidFinish(const NSErrorPtr& error, const std::string&) override {
        std::lock_guard<std::mutex> lock(mutex);
        this->error = error;
        done = true;
        finished.notify_all();
    }

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::shared_ptr<NSURLResponse> response;
    NSData data;
    NSErrorPtr error;
};
}  // namespace

void NSURLConnection::sendAsynchronousRequest(const NSURLRequest& request, std::shared_ptr<NSOperationQueue> queue,
                                              CompletionHandler handler) {
    auto connection = initWithRequest(request, std::make_shared<Collector>(std::move(handler)), false);
    if (!queue) {
        queue = std::make_shared<NSOperationQueue>();
        queue->setMaxConcurrentOperationCount(1);
    }
    connection->setDelegateQueue(std::move(queue));
    connection->start();
}

std::optional<NSData> NSURLConnection::sendSynchronousRequest(const NSURLRequest& request,
                                                              std::shared_ptr<NSURLResponse>* response,
                                                              NSErrorPtr* error) {
    auto client = std::make_shared<WaitingClient>();
    auto load = PlatformURLLoad::start(request, connectionSettings(), client);
    std::unique_lock<std::mutex> lock(client->mutex);
    client->finished.wait(lock, [&] { return client->done; });
    if (response) *response = client->response;
    if (client->error) {
        NSErrorAssign(error, client->error);
        return std::nullopt;
    }
    return std::move(client->data);
}
