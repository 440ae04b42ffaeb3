#include "Support/HTTP/HTTPRequestOperation.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Support/HTTP/HTTPResponseSerializer.h"
#include "Support/HTTP/HTTPSecurityPolicy.h"

struct HTTPRequestOperation::State {
    mutable std::mutex mutex;
    std::shared_ptr<NSURLResponse> response;
    NSData data;
    std::int64_t received = 0;
    NSErrorPtr error;
    Json responseObject;
    bool completed = false;
    bool cancelRequested = false;
    // Told when the connection is made, on cancel and on completion (for
    // waitUntilFinished).
    std::condition_variable changed;
    // Start and finish notifications come in pairs and in that order.
    std::mutex notificationMutex;
    bool startPosted = false;

    // Made when first asked for: a manager's operations get its serializer
    // and policy, so a default made with every operation is mostly waste.
    std::shared_ptr<HTTPResponseSerializer> serializer;
    std::shared_ptr<HTTPSecurityPolicy> policy;

    // With `mutex` held.
    const std::shared_ptr<HTTPResponseSerializer>& serializerLocked() {
        if (!serializer) serializer = HTTPResponseSerializer::serializer();
        return serializer;
    }
    const std::shared_ptr<HTTPSecurityPolicy>& policyLocked() {
        if (!policy) policy = HTTPSecurityPolicy::defaultPolicy();
        return policy;
    }
    // With `mutex` held: the connection's events go to the completion queue.
    bool loadsOnCompletionQueueLocked() const { return !loadingQueue && !outputPath; }
    bool loadStarted = false;  // the connection's start returned
    dispatch_queue_t loadingQueue;
    dispatch_queue_t completionQueue;
    dispatch_group_t completionGroup;
    ProgressBlock uploadProgress;
    ProgressBlock downloadProgress;
    CacheResponseBlock cacheResponse;

    std::optional<std::string> outputPath;
    std::string partialPath;
    std::FILE* partialFile = nullptr;

    std::shared_ptr<NSURLConnection> connection;
};

// Forwards the connection's events to the operation, which it keeps alive
// while the load runs.
class HTTPRequestOperation::Delegate : public NSURLConnectionDelegate {
public:
    explicit Delegate(std::shared_ptr<HTTPRequestOperation> operation) : operation_(std::move(operation)) {}

    void didReceiveResponse(const std::shared_ptr<NSURLConnection>&,
                            const std::shared_ptr<NSURLResponse>& response) override {
        operation_->didReceiveResponse(response);
    }
    void didReceiveData(const std::shared_ptr<NSURLConnection>&, const NSData& data) override {
        operation_->didReceiveData(data);
    }
    void didSendBodyData(const std::shared_ptr<NSURLConnection>&, int64_t bytesWritten, int64_t totalBytesWritten,
                         int64_t totalBytesExpectedToWrite) override {
        operation_->didSendBodyData(bytesWritten, totalBytesWritten, totalBytesExpectedToWrite);
    }
    std::shared_ptr<NSCachedURLResponse> willCacheResponse(
        const std::shared_ptr<NSURLConnection>& connection,
        const std::shared_ptr<NSCachedURLResponse>& cachedResponse) override {
        return operation_->willCacheResponse(connection, cachedResponse);
    }
    void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>&) override {
        operation_->didFinishLoading();
    }
    void didFailWithError(const std::shared_ptr<NSURLConnection>&, const NSErrorPtr& error) override {
        operation_->didFail(error);
    }

private:
    const std::shared_ptr<HTTPRequestOperation> operation_;
};

HTTPRequestOperation::HTTPRequestOperation(NSURLRequest request)
    : request_(std::move(request)), state_(std::make_unique<State>()) {}

HTTPRequestOperation::~HTTPRequestOperation() {
    if (state_->partialFile) {
        std::fclose(state_->partialFile);
        ::unlink(state_->partialPath.c_str());
    }
}

std::shared_ptr<NSHTTPURLResponse> HTTPRequestOperation::response() const {
    return std::dynamic_pointer_cast<NSHTTPURLResponse>(URLResponse());
}

std::shared_ptr<NSURLResponse> HTTPRequestOperation::URLResponse() const {
    std::lock_guard lock(state_->mutex);
    return state_->response;
}

NSData HTTPRequestOperation::responseData() const {
    std::lock_guard lock(state_->mutex);
    return state_->data;
}

std::optional<std::string> HTTPRequestOperation::responseString() const {
    std::string text = stringFromData(responseData());
    if (!isValidUTF8(text)) return std::nullopt;
    return text;
}

NSErrorPtr HTTPRequestOperation::error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

Json HTTPRequestOperation::responseObject() const {
    std::lock_guard lock(state_->mutex);
    return state_->responseObject;
}

std::shared_ptr<HTTPResponseSerializer> HTTPRequestOperation::responseSerializer() const {
    std::lock_guard lock(state_->mutex);
    return state_->serializerLocked();
}

void HTTPRequestOperation::setResponseSerializer(std::shared_ptr<HTTPResponseSerializer> serializer) {
    std::lock_guard lock(state_->mutex);
    state_->serializer = serializer ? std::move(serializer) : HTTPResponseSerializer::serializer();
}

std::shared_ptr<HTTPSecurityPolicy> HTTPRequestOperation::securityPolicy() const {
    std::lock_guard lock(state_->mutex);
    return state_->policyLocked();
}

void HTTPRequestOperation::setSecurityPolicy(std::shared_ptr<HTTPSecurityPolicy> policy) {
    std::lock_guard lock(state_->mutex);
    state_->policy = policy ? std::move(policy) : HTTPSecurityPolicy::defaultPolicy();
}

dispatch_queue_t HTTPRequestOperation::loadingQueue() const {
    std::lock_guard lock(state_->mutex);
    return state_->loadingQueue;
}

void HTTPRequestOperation::setLoadingQueue(dispatch_queue_t queue) {
    std::lock_guard lock(state_->mutex);
    state_->loadingQueue = std::move(queue);
}

dispatch_queue_t HTTPRequestOperation::completionQueue() const {
    std::lock_guard lock(state_->mutex);
    return state_->completionQueue;
}

void HTTPRequestOperation::setCompletionQueue(dispatch_queue_t queue) {
    std::lock_guard lock(state_->mutex);
    state_->completionQueue = std::move(queue);
}

dispatch_group_t HTTPRequestOperation::completionGroup() const {
    std::lock_guard lock(state_->mutex);
    return state_->completionGroup;
}

void HTTPRequestOperation::setCompletionGroup(dispatch_group_t group) {
    std::lock_guard lock(state_->mutex);
    state_->completionGroup = std::move(group);
}

void HTTPRequestOperation::setUploadProgressBlock(ProgressBlock block) {
    std::lock_guard lock(state_->mutex);
    state_->uploadProgress = std::move(block);
}

void HTTPRequestOperation::setDownloadProgressBlock(ProgressBlock block) {
    std::lock_guard lock(state_->mutex);
    state_->downloadProgress = std::move(block);
}

void HTTPRequestOperation::setCacheResponseBlock(CacheResponseBlock block) {
    std::lock_guard lock(state_->mutex);
    state_->cacheResponse = std::move(block);
}

std::optional<std::string> HTTPRequestOperation::outputFilePath() const {
    std::lock_guard lock(state_->mutex);
    return state_->outputPath;
}

void HTTPRequestOperation::setOutputFilePath(std::optional<std::string> path) {
    std::lock_guard lock(state_->mutex);
    state_->outputPath = std::move(path);
}

void HTTPRequestOperation::setCompletionBlockWithSuccess(Success success, Failure failure) {
    std::weak_ptr<HTTPRequestOperation> weak = self<HTTPRequestOperation>();
    // The blocks move on to the completion queue with the report: what they hold (screens, often) is let go
    // there, never on the loading thread that runs this block.
    setCompletionBlock([weak, success = std::move(success), failure = std::move(failure)]() mutable {
        // The operation is alive here: finish() holds it while this runs.
        auto operation = weak.lock();
        if (!operation) return;
        dispatch_queue_t queue;
        dispatch_group_t group;
        NSErrorPtr error;
        {
            std::lock_guard lock(operation->state_->mutex);
            if (!operation->state_->completed) {
                // Cancelled before it started: it never loaded.
                operation->state_->completed = true;
                operation->state_->error = PlatformURLErrors::error(NSURLErrorCancelled, operation->request_.URL());
            }
            queue = operation->state_->completionQueue ? operation->state_->completionQueue : dispatch_get_main_queue();
            group = operation->state_->completionGroup;
            error = operation->state_->error;
        }
        auto report = [operation, success = std::move(success), failure = std::move(failure), error] {
            if (error) {
                if (failure) failure(operation, error);
            } else if (success) {
                // The object is the operation's own, not a copy: complete() set
                // it once, before this was queued, and nothing changes it since.
                success(operation, operation->state_->responseObject);
            }
        };
        if (group) {
            dispatch_group_async(group, queue, std::move(report));
        } else {
            dispatch_async(queue, std::move(report));
        }
    });
}

void HTTPRequestOperation::main() {
    auto operation = self<HTTPRequestOperation>();
    std::shared_ptr<NSURLConnection> connection;
    NSErrorPtr fileError;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->completed) return;  // cancelled meanwhile
        if (state_->outputPath) {
            const std::filesystem::path target(*state_->outputPath);
            std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
            const int fd = ::mkstemp(pattern.data());
            state_->partialFile = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
            if (state_->partialFile) {
                state_->partialPath = pattern;
            } else {
                if (fd >= 0) ::close(fd);
                fileError = PlatformURLErrors::error(NSURLErrorCannotCreateFile, request_.URL());
            }
        }
        if (!fileError) {
            dispatch_queue_t queue = state_->loadingQueue;
            if (state_->loadsOnCompletionQueueLocked()) {
                queue = state_->completionQueue ? state_->completionQueue : dispatch_get_main_queue();
            } else if (!queue) {
                queue = dispatch_queue_create("HTTPRequestOperation loading", DISPATCH_QUEUE_SERIAL);
            }
            connection = NSURLConnection::initWithRequest(request_, std::make_shared<Delegate>(operation), false);
            connection->setDelegateDispatchQueue(std::move(queue));
            state_->connection = connection;
        }
    }
    state_->changed.notify_all();
    {
        std::lock_guard lock(state_->notificationMutex);
        if (isFinished()) return;  // cancelled meanwhile
        NSNotificationCenter::defaultCenter()->postNotificationName(HTTPRequestOperationDidStartNotification,
                                                                    operation);
        state_->startPosted = true;
    }
    if (fileError) {
        complete(nullptr, fileError);
        return;
    }
    {
        std::lock_guard lock(state_->mutex);
        if (state_->completed) return;  // cancelled meanwhile: the request never goes out
    }
    // A cancel from here on reaches the connection through state_->connection.
    connection->start();
    {
        std::lock_guard lock(state_->mutex);
        state_->loadStarted = true;
    }
    state_->changed.notify_all();
}

void HTTPRequestOperation::cancel() {
    NSOperation::cancel();
    {
        std::lock_guard lock(state_->mutex);
        state_->cancelRequested = true;
    }
    state_->changed.notify_all();
    if (!isExecuting()) return;  // not started: it finishes as cancelled when it is started
    std::shared_ptr<NSURLConnection> connection;
    {
        std::lock_guard lock(state_->mutex);
        connection = state_->connection;
    }
    if (connection) connection->cancel();
    complete(nullptr, PlatformURLErrors::error(NSURLErrorCancelled, request_.URL()));
}

void HTTPRequestOperation::waitUntilFinished() {
    std::shared_ptr<NSURLConnection> connection;
    {
        std::unique_lock lock(state_->mutex);
        // Only the thread running the completion queue delivers its calls
        // here (a block of that queue waiting for its own queue's work);
        // any other waiter leaves them to that queue.
        const dispatch_queue_t completion =
            state_->completionQueue ? state_->completionQueue : dispatch_get_main_queue();
        if (state_->loadsOnCompletionQueueLocked() && PlatformDispatchCallerRunsQueue(completion)) {
            // Until the load was started, so that its calls have somewhere
            // to wait (or until it never will be).
            state_->changed.wait(lock,
                                 [&] { return state_->completed || state_->loadStarted || state_->cancelRequested; });
            if (!state_->completed) connection = state_->connection;
        }
    }
    if (connection) {
        connection->deliverDelegateCallsHereUntil([this] {
            std::lock_guard lock(state_->mutex);
            return state_->completed;
        });
    }
    NSOperation::waitUntilFinished();
}

void HTTPRequestOperation::didReceiveResponse(const std::shared_ptr<NSURLResponse>& response) {
    std::lock_guard lock(state_->mutex);
    state_->response = response;
}

void HTTPRequestOperation::didReceiveData(const NSData& data) {
    ProgressBlock progress;
    std::int64_t total;
    std::int64_t expected;
    bool writeFailed = false;
    std::shared_ptr<NSURLConnection> connection;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->completed) return;
        if (state_->partialFile) {
            writeFailed = std::fwrite(data.data(), 1, data.size(), state_->partialFile) != data.size();
        } else {
            state_->data.insert(state_->data.end(), data.begin(), data.end());
        }
        state_->received += static_cast<std::int64_t>(data.size());
        total = state_->received;
        expected = state_->response ? state_->response->expectedContentLength() : -1;
        progress = state_->downloadProgress;
        if (writeFailed) connection = state_->connection;
    }
    if (writeFailed) {
        if (connection) connection->cancel();
        complete(nullptr, PlatformURLErrors::error(NSURLErrorCannotWriteToFile, request_.URL()));
        return;
    }
    if (progress) {
        const std::uint64_t bytes = data.size();
        dispatch_async(dispatch_get_main_queue(),
                       [progress, bytes, total, expected] { progress(bytes, total, expected); });
    }
}

void HTTPRequestOperation::didSendBodyData(std::int64_t bytes, std::int64_t total, std::int64_t expected) {
    ProgressBlock progress;
    {
        std::lock_guard lock(state_->mutex);
        progress = state_->uploadProgress;
    }
    if (!progress) return;
    dispatch_async(dispatch_get_main_queue(), [progress, bytes, total, expected] {
        progress(static_cast<std::uint64_t>(bytes), total, expected);
    });
}

std::shared_ptr<NSCachedURLResponse> HTTPRequestOperation::willCacheResponse(
    const std::shared_ptr<NSURLConnection>& connection, const std::shared_ptr<NSCachedURLResponse>& proposed) {
    CacheResponseBlock block;
    {
        std::lock_guard lock(state_->mutex);
        block = state_->cacheResponse;
    }
    return block ? block(connection, proposed) : proposed;
}

void HTTPRequestOperation::didFinishLoading() {
    std::shared_ptr<HTTPResponseSerializer> serializer;
    std::shared_ptr<NSURLResponse> response;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->completed) return;
        serializer = state_->serializerLocked();
        response = state_->response;
    }
    // The body is read in place: it was written only by the connection's
    // earlier events, delivered in order and never two at once, and nothing
    // writes it now.
    NSErrorPtr error;
    Json object = serializer->responseObjectForResponse(response, state_->data, &error);
    complete(std::move(object), std::move(error));
}

void HTTPRequestOperation::didFail(const NSErrorPtr& error) {
    complete(nullptr, error ? error : PlatformURLErrors::error(NSURLErrorUnknown, request_.URL()));
}

void HTTPRequestOperation::complete(Json responseObject, NSErrorPtr error) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->completed) return;
        state_->completed = true;
        state_->connection.reset();
        if (state_->partialFile) {
            const bool closed = std::fclose(state_->partialFile) == 0;
            state_->partialFile = nullptr;
            if (!error && !closed) error = PlatformURLErrors::error(NSURLErrorCannotCloseFile, request_.URL());
            std::error_code ec;
            if (!error) {
                std::filesystem::rename(state_->partialPath, *state_->outputPath, ec);
                if (ec) error = PlatformURLErrors::error(NSURLErrorCannotMoveFile, request_.URL());
            }
            if (error) std::filesystem::remove(state_->partialPath, ec);
        }
        state_->responseObject = std::move(responseObject);
        state_->error = std::move(error);
    }
    state_->changed.notify_all();
    {
        std::lock_guard lock(state_->notificationMutex);
        if (state_->startPosted) {
            NSNotificationCenter::defaultCenter()->postNotificationName(HTTPRequestOperationDidFinishNotification,
                                                                        self<HTTPRequestOperation>());
            state_->startPosted = false;
        }
    }
    finish();
}
