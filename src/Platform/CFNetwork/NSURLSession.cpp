/*
 * Runs URL loads as tasks of a session and reports their progress and outcome to a completion
 * handler or a delegate. A session makes suspended tasks; resume() registers the task with its
 * session, builds the request body and starts a platform load, whose client turns load events into
 * blocks posted on the task's delivery. Those blocks run on the session's operation or dispatch
 * queue and look up the session and delegate afresh. Completion is delivered once, after which the
 * task lets go of its session. An invalidated session refuses new tasks and tells its delegate
 * after the last counted task has ended.
 */
#include "Platform/CFNetwork/NSURLSession.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/PlatformURLDelivery.h"
#include "Platform/CFNetwork/PlatformURLLoad.h"
#include "Platform/Foundation/NSOperationQueue.h"

// ---------------------------------------------------------------------------
// Configuration and delegate defaults.

std::shared_ptr<NSURLSessionConfiguration> NSURLSessionConfiguration::defaultSessionConfiguration() {
    // Configurations made here point at the one shared cache, so sessions built from them see each
    // other's cached responses.
    auto configuration = std::make_shared<NSURLSessionConfiguration>();
    configuration->URLCache = NSURLCache::sharedURLCache();
    return configuration;
}

// Gives the configuration a cache object of its own instead of the shared one, sized 10 * 1024 *
// 1024 = 10,485,760 with 0 as the second capacity. Sessions made from the same configuration
// object still share that cache, because copying a configuration copies the pointer.
std::shared_ptr<NSURLSessionConfiguration> NSURLSessionConfiguration::ephemeralSessionConfiguration() {
    auto configuration = std::make_shared<NSURLSessionConfiguration>();
    configuration->URLCache = std::make_shared<NSURLCache>(10 * 1024 * 1024, 0);
    return configuration;
}

// The defaults below let a delegate override just what it needs. Notifications do nothing, while
// methods with a completion handler must call it, because the task's next step depends on the
// answer.
void NSURLSessionDelegate::didBecomeInvalidWithError(const std::shared_ptr<NSURLSession>&, const NSErrorPtr&) {}
void NSURLSessionDelegate::didSendBodyData(const std::shared_ptr<NSURLSession>&,
                                           const std::shared_ptr<NSURLSessionTask>&, int64_t, int64_t, int64_t) {}
void NSURLSessionDelegate::willPerformHTTPRedirection(
    const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionTask>&,
    const std::shared_ptr<NSHTTPURLResponse>&, const NSURLRequest& request,
    std::function<void(std::optional<NSURLRequest>)> completionHandler) {
    // Passing the proposed request on unchanged follows the redirect; an override can pass another
    // request or an empty optional.
    completionHandler(request);
}
void NSURLSessionDelegate::didCompleteWithError(const std::shared_ptr<NSURLSession>&,
                                                const std::shared_ptr<NSURLSessionTask>&, const NSErrorPtr&) {}
void NSURLSessionDelegate::needNewBodyStream(const std::shared_ptr<NSURLSession>&,
                                             const std::shared_ptr<NSURLSessionTask>& task,
                                             std::function<void(std::shared_ptr<NSInputStream>)> completionHandler) {
    // Falls back to the stream the task was created with, which may be null if the request had
    // none.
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

// ---------------------------------------------------------------------------
// Session state.

struct NSURLSession::State {
    // Guards the delegate, the running list and the invalidation flags. The configuration and both
    // queues are set in the constructor and not changed afterwards, so they are read without it.
    std::mutex mutex;
    std::shared_ptr<NSURLSessionConfiguration> configuration;
    std::shared_ptr<NSURLSessionDelegate> delegate;
    std::shared_ptr<NSOperationQueue> operationQueue;
    dispatch_queue_t dispatchQueue;
    // Set for the process-wide session; both invalidation methods return early when it is true.
    bool shared = false;
    bool invalidated = false;
    // Set under the mutex by whoever finds the running list empty after invalidation, so the final
    // delegate message is posted once even if the last tasks end on different threads.
    bool invalidationPosted = false;
    // Weak, because tasks hold their session strongly and a strong list would form a cycle.
    // Entries can expire, so code that tests for emptiness removes expired ones first.
    std::vector<std::weak_ptr<NSURLSessionTask>> running;

    // The operation queue wins if both are set. The constructor makes sure at least one is, so the
    // dispatch branch does not see a null queue. Takes no lock, which lets a task call it while
    // holding its own mutex.
    std::shared_ptr<PlatformURLDelivery> makeDelivery() const {
        return operationQueue ? PlatformURLDelivery::onOperationQueue(operationQueue)
                              : PlatformURLDelivery::onDispatchQueue(dispatchQueue);
    }
};

namespace {
// Calls a completion handler at most once.
template <typename Arg>
std::function<void(Arg)> once(std::function<void(Arg)> body) {
    // The flag sits behind a shared pointer because std::function copies its target and a
    // once_flag cannot be copied. Copies of one wrapped handler thus share one flag: if a delegate
    // calls two copies, the first value counts and the second is dropped.
    auto called = std::make_shared<std::once_flag>();
    return [called, body = std::move(body)](Arg value) { std::call_once(*called, [&] { body(std::move(value)); }); };
}

// Removes a downloaded file when the last holder lets go of it.
struct TemporaryFile {
    TemporaryFile() = default;
    // A copy would delete the file when it went out of scope while the other object still named
    // it, so holders share one instance through a shared_ptr.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    std::string path;
    ~TemporaryFile() {
        // The error_code overload keeps a failed removal from throwing out of the destructor, for
        // example when the receiver has already moved the file away. An empty path means there was
        // no download.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove(path, ec);
    }
};

// Shared by all sessions and atomic, so tasks created on different threads still get different
// identifiers. The first task gets 1.
std::atomic<unsigned long> gNextTaskIdentifier{1};
}  // namespace

// ---------------------------------------------------------------------------
// Task state.

struct NSURLSessionTask::State {
    std::mutex mutex;
    std::shared_ptr<NSURLSession> session;  // held until the completion has been delivered
    NSURLSessionTaskState state = NSURLSessionTaskStateSuspended;
    // Separates the first resume(), which sets up the load, from later ones, which unpause it.
    bool started = false;
    bool counted = false;    // among the session's running tasks
    bool cancelled = false;  // nothing but the completion is delivered
    bool finishing = false;  // the load's completion has been posted
    std::shared_ptr<PlatformURLLoad> load;
    // Created by the first resume(), or by cancel() for a task that was not resumed, since even
    // then a completion has to be posted.
    std::shared_ptr<PlatformURLDelivery> delivery;
    std::shared_ptr<NSURLResponse> response;
    NSErrorPtr error;
    std::string description;
    std::optional<NSURLRequest> currentRequest;

    // Body sources of upload tasks.
    std::optional<NSURL> uploadFile;
    std::optional<NSData> uploadData;
    // Marks an upload whose body stream is requested from the delegate at start instead of being
    // known at creation.
    bool streamed = false;

    NSURLSession::DataCompletionHandler dataHandler;
    NSURLSession::DownloadCompletionHandler downloadHandler;
    NSData received;  // for dataHandler

    // The last posted, not yet started data / progress blocks (to add to).
    PlatformReceivedData receivedData;
    // Sums up several reports in one callback: delta adds up, while total and expected take the
    // latest value. Reports of 100 and then 50 bytes out of 400 become delta 150, total 150,
    // expected 400.
    struct Progress {
        int64_t delta = 0, total = 0, expected = 0;
    };
    std::shared_ptr<Progress> pendingSend;
    // The number post() returned for the waiting block. Comparing it with the delivery's
    // postCount() shows whether anything was posted after that block.
    std::uint64_t pendingSendPost = 0;
    std::shared_ptr<Progress> pendingWrite;
    std::uint64_t pendingWritePost = 0;

    bool hasHandler() const { return dataHandler || downloadHandler; }
};

// What the load reports to the task.
class NSURLSessionTask::Client : public PlatformURLLoadClient {
public:
    // The strong reference keeps the task alive for as long as the load keeps its client, even if
    // the caller has dropped the task.
    explicit Client(std::shared_ptr<NSURLSessionTask> task) : task_(std::move(task)) {}

    void loadDidReceiveResponse(const std::shared_ptr<NSURLResponse>& response) override {
        auto& s = *task_->state_;
        std::shared_ptr<PlatformURLDelivery> delivery;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.response = response;
            task_->bytesExpectedToReceive_ = response->expectedContentLength();
            // The response is stored before this test, so handler tasks still pass it to their
            // completion. Downloads must leave here because the block below casts the task to a
            // data task.
            if (s.hasHandler() || task_->kind_ == Kind::Download || s.cancelled) return;
            delivery = s.delivery;
        }
        auto task = task_;
        delivery->post([task, response, delivery] {
            auto session = task->liveSession();
            auto delegate = session ? session->delegate() : nullptr;
            if (!delegate) return;
            // Taken before the delegate is asked and given back when it answers, so the delegate
            // may answer later and from another thread. An override that does not call its handler
            // leaves the hold in place.
            const auto token = delivery->hold();
            auto handler = once<NSURLSessionResponseDisposition>(
                [task, delivery, token](NSURLSessionResponseDisposition disposition) {
                    // Cancelling comes before the release, so by the time the hold ends the task
                    // is already marked cancelled and its cancellation completion has been handed
                    // to the delivery.
                    if (disposition == NSURLSessionResponseCancel) task->cancel();
                    delivery->release(token);
                });
            delegate->didReceiveResponse(session, std::static_pointer_cast<NSURLSessionDataTask>(task), response,
                                         handler);
        });
    }

    void loadDidReceiveData(NSData data) override {
        auto& s = *task_->state_;
        // Counted before the cancel check and outside the lock, so bytes arriving after a cancel
        // still show in the counter although they are not delivered.
        task_->bytesReceived_ += static_cast<int64_t>(data.size());
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.cancelled) return;
        // With a completion handler the body is collected here and handed over in one piece at the
        // end; the delegate gets no didReceiveData for such a task.
        if (s.dataHandler) {
            s.received.insert(s.received.end(), data.begin(), data.end());
            return;
        }
        auto task = task_;
        // Called with the mutex held, and the mutex is passed along as well. The predicate
        // therefore reads the flag directly, since isCancelled() would lock the same mutex again.
        s.receivedData.receive(
            std::move(data), *s.delivery, s.mutex, [task] { return !task->state_->cancelled; },
            [task](const NSData& piece) {
                auto session = task->liveSession();
                if (auto delegate = session ? session->delegate() : nullptr) {
                    delegate->didReceiveData(session, std::static_pointer_cast<NSURLSessionDataTask>(task), piece);
                }
            });
    }

    void loadDidSendBodyData(int64_t bytesSent, int64_t totalBytesSent, int64_t totalBytesExpectedToSend) override {
        // The load reports running totals, so the counters are overwritten instead of added to.
        // The references passed on select the send slot, which is kept apart from the write slot
        // used for downloads.
        task_->bytesSent_ = totalBytesSent;
        task_->bytesExpectedToSend_ = totalBytesExpectedToSend;
        postProgress(task_->state_->pendingSend, task_->state_->pendingSendPost, bytesSent, totalBytesSent,
                     totalBytesExpectedToSend, false);
    }

    void loadDidWriteData(int64_t bytesWritten, int64_t totalBytesWritten, int64_t totalBytesExpectedToWrite) override {
        task_->bytesReceived_ = totalBytesWritten;
        postProgress(task_->state_->pendingWrite, task_->state_->pendingWritePost, bytesWritten, totalBytesWritten,
                     totalBytesExpectedToWrite, true);
    }

    void loadWillCacheResponse(const std::shared_ptr<NSCachedURLResponse>& proposed,
                               std::function<void(std::shared_ptr<NSCachedURLResponse>)> decide) override {
        auto& s = *task_->state_;
        std::shared_ptr<PlatformURLDelivery> delivery;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.cancelled) return;
            // Tasks with a completion handler leave delivery null and so accept the proposed
            // response below without asking the delegate.
            if (!s.hasHandler()) delivery = s.delivery;
        }
        auto session = task_->liveSession();
        if (!delivery || !session || !session->delegate()) {
            decide(proposed);
            return;
        }
        auto task = task_;
        // The load's callback is wrapped so that a delegate answering twice cannot decide twice.
        auto decideOnce = once<std::shared_ptr<NSCachedURLResponse>>(std::move(decide));
        delivery->post([task, proposed, decideOnce] {
            auto session = task->liveSession();
            auto delegate = session ? session->delegate() : nullptr;
            if (!delegate || task->isCancelled()) return;
            delegate->willCacheResponse(session, std::static_pointer_cast<NSURLSessionDataTask>(task), proposed,
                                        decideOnce);
        });
    }

    void loadWillPerformRedirection(const std::shared_ptr<NSHTTPURLResponse>& response, const NSURLRequest& proposed,
                                    std::function<void(std::optional<NSURLRequest>)> decide) override {
        // Unlike the response and caching callbacks, this one does not test hasHandler(): a task
        // with a completion handler still asks the delegate about redirects.
        auto& s = *task_->state_;
        std::shared_ptr<PlatformURLDelivery> delivery;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.cancelled) return;
            delivery = s.delivery;
        }
        auto session = task_->liveSession();
        if (!delivery || !session || !session->delegate()) {
            decide(proposed);
            return;
        }
        auto task = task_;
        auto decideOnce = once<std::optional<NSURLRequest>>(std::move(decide));
        delivery->post([task, response, proposed, decideOnce] {
            if (task->isCancelled()) return;
            auto session = task->liveSession();
            auto delegate = session ? session->delegate() : nullptr;
            // The delegate can disappear between posting and running, for instance when the
            // session's invalidation is delivered. The load is waiting for an answer, so the
            // redirect is followed as proposed.
            if (!delegate) {
                decideOnce(proposed);
                return;
            }
            delegate->willPerformHTTPRedirection(session, task, response, proposed, decideOnce);
        });
    }

    void loadDidFinish(const NSErrorPtr& error, const std::string& downloadedFile) override {
        task_->finish(error, downloadedFile, false);
    }

private:
    // Merges a report into the block that is still waiting, or posts a new one. This keeps a slow
    // delegate queue from piling up one block per network write.
    void postProgress(std::shared_ptr<State::Progress>& pending, std::uint64_t& pendingPost, int64_t delta,
                      int64_t total, int64_t expected, bool download) {
        auto& s = *task_->state_;
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.cancelled) return;
        // A download handler replaces write progress, whereas send progress goes to the delegate
        // even when the task has a data handler.
        if (download && s.downloadHandler) return;
        // Merging is allowed only while the waiting block is the last one posted. Otherwise newer
        // byte counts would be reported ahead of blocks posted in between, and the order of
        // callbacks would no longer match the order of events.
        if (pending && s.delivery->postCount() == pendingPost) {
            pending->delta += delta;
            pending->total = total;
            pending->expected = expected;
            return;
        }
        auto box = std::make_shared<State::Progress>(State::Progress{delta, total, expected});
        pending = box;
        auto task = task_;
        // Points into the task's State, which stays valid because the block also captures the
        // task.
        auto* slot = &pending;
        // Posted with the task mutex held so that slot and post number change together. The block
        // locks the same mutex, so post() must not run it inline.
        pendingPost = s.delivery->post([task, box, slot, download] {
            State::Progress progress;
            {
                std::lock_guard<std::mutex> lock(task->state_->mutex);
                // From here on a new report needs a new block, as this one is about to read its
                // numbers. The comparison leaves the slot alone if it already holds a newer box.
                if (*slot == box) slot->reset();
                if (task->state_->cancelled) return;
                progress = *box;
            }
            auto session = task->liveSession();
            auto delegate = session ? session->delegate() : nullptr;
            if (!delegate) return;
            if (download) {
                delegate->didWriteData(session, std::static_pointer_cast<NSURLSessionDownloadTask>(task),
                                       progress.delta, progress.total, progress.expected);
            } else {
                delegate->didSendBodyData(session, task, progress.delta, progress.total, progress.expected);
            }
        });
    }

    std::shared_ptr<NSURLSessionTask> task_;
};

NSURLSessionTask::NSURLSessionTask(Kind kind, std::shared_ptr<NSURLSession> session, NSURLRequest request)
    : kind_(kind),
      identifier_(gNextTaskIdentifier.fetch_add(1)),
      originalRequest_(std::move(request)),
      state_(std::make_unique<State>()) {
    // Even a task that is not resumed keeps its session alive, until it is cancelled or destroyed.
    state_->session = std::move(session);
}

NSURLSessionTask::~NSURLSessionTask() = default;

NSURLRequest NSURLSessionTask::currentRequest() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The load knows the request it is working on. Before it starts, and once cancel() or
    // completion has dropped it, the answer comes from the task's stored values.
    if (state_->load) return state_->load->currentRequest();
    return state_->currentRequest ? *state_->currentRequest : originalRequest_;
}

std::shared_ptr<NSURLResponse> NSURLSessionTask::response() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->response;
}

NSURLSessionTaskState NSURLSessionTask::state() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->state;
}

NSErrorPtr NSURLSessionTask::error() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->error;
}

std::string NSURLSessionTask::taskDescription() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->description;
}

void NSURLSessionTask::setTaskDescription(std::string description) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->description = std::move(description);
}

bool NSURLSessionTask::isCancelled() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->cancelled;
}

std::shared_ptr<NSURLSession> NSURLSessionTask::liveSession() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->session;
}

// Acts only on a suspended task, so calling it on a running, cancelling or completed one changes
// nothing. The state changes under the lock, but calls to the load, session and finish() are made
// after releasing it, as finish() locks the same mutex.
void NSURLSessionTask::resume() {
    auto self = this->self<NSURLSessionTask>();
    std::shared_ptr<NSURLSession> session;
    std::shared_ptr<PlatformURLLoad> load;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->state != NSURLSessionTaskStateSuspended || state_->cancelled) return;
        state_->state = NSURLSessionTaskStateRunning;
        if (state_->started) {
            load = state_->load;
        } else {
            state_->started = true;
            session = state_->session;
            if (!state_->delivery) state_->delivery = session->state_->makeDelivery();
        }
    }
    if (load) {
        load->setPaused(false);
        return;
    }
    // Registration can be refused. The task then completes with a cancelled error, and because
    // counted stays false, its completion does not report an end to a session that did not count
    // it.
    if (!session->taskStarted(self)) {
        // The session was invalidated before this task started.
        finish(PlatformURLErrors::error(NSURLErrorCancelled, originalRequest_.URL(), "the session is invalid"), {},
               true);
        return;
    }

    // The body is put into a copy, so originalRequest() keeps returning what the caller passed in.
    NSURLRequest request = originalRequest_;
    bool streamed = false;
    bool missingFile = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->counted = true;
        if (state_->uploadFile) {
            const std::string path = state_->uploadFile->path();
            std::error_code ec;
            // Checked at the first resume() and not at creation, so a file written in between is
            // found. A URL that is not a file URL counts as missing, and the error_code keeps a
            // failed lookup from throwing.
            missingFile = !state_->uploadFile->isFileURL() || !std::filesystem::is_regular_file(path, ec);
            if (!missingFile) request.setHTTPBodyStream(NSInputStream::inputStreamWithFileAtPath(path));
        } else if (state_->uploadData) {
            request.setHTTPBody(*state_->uploadData);
        }
        streamed = state_->streamed;
    }
    if (missingFile) {
        // uploadTaskWithRequest:fromFile: with no readable file there.
        finish(PlatformURLErrors::error(NSURLErrorFileDoesNotExist, originalRequest_.URL()), {}, false);
        return;
    }
    if (!streamed) {
        startLoad(std::move(request));
        return;
    }
    // The body of a streamed upload comes from the delegate.
    std::shared_ptr<PlatformURLDelivery> delivery;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        delivery = state_->delivery;
    }
    // Asked on the delivery like other delegate callbacks. The load starts when the stream
    // arrives, and once() prevents a second answer from starting a second load for the same task.
    delivery->post([self, request, session]() mutable {
        auto delegate = session->delegate();
        auto handler =
            once<std::shared_ptr<NSInputStream>>([self, request](std::shared_ptr<NSInputStream> stream) mutable {
                request.setHTTPBodyStream(std::move(stream));
                self->startLoad(std::move(request));
            });
        if (delegate) {
            delegate->needNewBodyStream(session, self, handler);
        } else {
            // Without a delegate the request's own stream is used, which matches the default
            // needNewBodyStream.
            handler(request.HTTPBodyStream());
        }
    });
}

void NSURLSessionTask::startLoad(NSURLRequest request) {
    auto self = this->self<NSURLSessionTask>();
    std::shared_ptr<NSURLSession> session;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // For a streamed upload the body may arrive long after resume(), so the task may have been
        // cancelled or completed by now; a completed task has no session left.
        if (state_->cancelled) return;
        session = state_->session;
    }
    if (!session) return;
    // A reference is enough: the local session pointer keeps the configuration alive, and it does
    // not change after construction.
    const auto& configuration = *session->state_->configuration;
    PlatformURLLoadSettings settings;
    settings.protocolClasses = configuration.protocolClasses;
    settings.cache = configuration.URLCache;
    settings.cachePolicy = configuration.requestCachePolicy;
    settings.timeout = configuration.timeoutIntervalForRequest;
    settings.additionalHeaders = configuration.HTTPAdditionalHeaders;
    // A raw pointer that does not keep the session alive; the task's own reference does that until
    // completion.
    settings.group = session.get();
    settings.maxConnectionsPerHost = configuration.HTTPMaximumConnectionsPerHost;
    settings.toFile = kind_ == Kind::Download;
    if (kind_ != Kind::Download) {
        // Expected to send: what the body announces.
        if (request.HTTPBody()) {
            // A 2,048-byte body gives 2048. A stream reports its length if it knows one, otherwise
            // the total is marked unknown. A request with no body leaves the counter untouched.
            bytesExpectedToSend_ = static_cast<int64_t>(request.HTTPBody()->size());
        } else if (request.HTTPBodyStream()) {
            auto length = request.HTTPBodyStream()->length();
            bytesExpectedToSend_ = length ? static_cast<int64_t>(*length) : NSURLSessionTransferSizeUnknown;
        }
    }
    // Started without the mutex, because client callbacks lock it and may arrive before start()
    // returns. That opens a gap in which cancel() or suspend() find no load to act on, so both are
    // checked again below.
    auto load = PlatformURLLoad::start(request, std::move(settings), std::make_shared<Client>(self));
    bool cancelNow = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->cancelled) {
            cancelNow = true;
        } else {
            state_->load = load;
            // suspend() ran before the load was stored and could only change the state, so the
            // pause is applied here.
            if (state_->state == NSURLSessionTaskStateSuspended) load->setPaused(true);
        }
    }
    if (cancelNow) load->cancel();
}

// Has an effect only while running. If the load is not stored yet, the recorded state is enough
// for startLoad() to pause it.
void NSURLSessionTask::suspend() {
    std::shared_ptr<PlatformURLLoad> load;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->state != NSURLSessionTaskStateRunning) return;
        state_->state = NSURLSessionTaskStateSuspended;
        load = state_->load;
    }
    if (load) load->setPaused(true);
}

// Sets the cancelled flag first, which makes the client drop further events, then stops the load
// and posts the completion. A second cancel, or one after completion, returns at once.
void NSURLSessionTask::cancel() {
    std::shared_ptr<PlatformURLLoad> load;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->state == NSURLSessionTaskStateCompleted || state_->cancelled) return;
        state_->cancelled = true;
        state_->state = NSURLSessionTaskStateCanceling;
        // Taken out under the lock and cancelled after it, since the load may call back into the
        // client, which needs the mutex. A completion the load reports in response is ignored by
        // finish() because cancelled is already set.
        load = std::move(state_->load);
        if (!state_->delivery && state_->session) state_->delivery = state_->session->state_->makeDelivery();
    }
    if (load) load->cancel();
    finish(PlatformURLErrors::error(NSURLErrorCancelled, originalRequest_.URL()), {}, true);
}

// Posts the task's completion (once): the load's outcome in order after what
// was posted before, or, for a cancel, in place of everything not yet delivered.
void NSURLSessionTask::finish(const NSErrorPtr& error, const std::string& downloadedFile, bool cancelling) {
    auto self = this->self<NSURLSessionTask>();
    // Owns the file from the start, so the early returns below delete it too. When a block is
    // posted, the block shares ownership and the file lasts until the block is destroyed.
    auto file = std::make_shared<TemporaryFile>();
    file->path = downloadedFile;
    std::shared_ptr<PlatformURLDelivery> delivery;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->state == NSURLSessionTaskStateCompleted) return;
        // An ordinary outcome loses to a cancel or to an outcome already posted. A cancel may
        // still overtake a posted outcome, as long as that has not been delivered.
        if (!cancelling && (state_->cancelled || state_->finishing)) return;
        state_->finishing = true;
        delivery = state_->delivery;
    }
    if (!delivery) return;
    auto block = [self, error, file] { self->deliverCompletion(error, file->path); };
    if (cancelling) {
        delivery->finish(std::move(block));
    } else {
        delivery->post(std::move(block));
    }
}

void NSURLSessionTask::deliverCompletion(const NSErrorPtr& error, const std::string& downloadedFile) {
    auto self = this->self<NSURLSessionTask>();
    std::shared_ptr<NSURLSession> session;
    std::shared_ptr<NSURLResponse> response;
    NSURLSession::DataCompletionHandler dataHandler;
    NSURLSession::DownloadCompletionHandler downloadHandler;
    NSData received;
    bool counted = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // The deciding check if two completions were posted: the first to run sets Completed and
        // the other does nothing.
        if (state_->state == NSURLSessionTaskStateCompleted) return;
        state_->state = NSURLSessionTaskStateCompleted;
        state_->error = error;
        // Handlers, session and data are moved out so they can be used without the lock, which
        // lets a handler call back into the task. It also releases whatever the handlers captured
        // once this call ends, and makes liveSession() return null for blocks that run later.
        session = std::move(state_->session);
        response = state_->response;
        dataHandler = std::move(state_->dataHandler);
        downloadHandler = std::move(state_->downloadHandler);
        received.swap(state_->received);
        counted = state_->counted;
        state_->load.reset();
        state_->receivedData.reset();
        state_->pendingSend.reset();
        state_->pendingWrite.reset();
    }
    auto delegate = session ? session->delegate() : nullptr;
    // Success is reported here with the file's location, failure further down. A delegate gets
    // this callback first and didCompleteWithError after it.
    if (kind_ == Kind::Download && !error && !downloadedFile.empty()) {
        const NSURL location = NSURL::fileURLWithPath(downloadedFile);
        if (downloadHandler) {
            downloadHandler(location, response, nullptr);
        } else if (delegate) {
            delegate->didFinishDownloadingToURL(session, std::static_pointer_cast<NSURLSessionDownloadTask>(self),
                                                location);
        }
        // The caller of this block removes the file afterwards.
    }
    // An error discards any partial body and passes an empty optional. A successful load without a
    // body passes empty data instead, so the two can be told apart. Tasks with a handler do not
    // get didCompleteWithError.
    if (dataHandler) {
        if (error) {
            dataHandler(std::nullopt, response, error);
        } else {
            dataHandler(std::move(received), response, nullptr);
        }
    } else if (downloadHandler) {
        if (error) downloadHandler(std::nullopt, response, error);
    } else if (delegate) {
        delegate->didCompleteWithError(session, self, error);
    }
    // Comes last because it may post the session's invalidation message, which has to follow this
    // task's own completion.
    if (session && counted) session->taskEnded(self);
}

// ---------------------------------------------------------------------------
// Session.

NSURLSession::NSURLSession(std::shared_ptr<NSURLSessionConfiguration> configuration,
                           std::shared_ptr<NSURLSessionDelegate> delegate,
                           std::shared_ptr<NSOperationQueue> operationQueue, dispatch_queue_t dispatchQueue)
    : state_(std::make_unique<State>()) {
    // Works on a copy, so later changes to the caller's configuration do not reach this session.
    // Null selects the default configuration.
    state_->configuration = configuration ? std::make_shared<NSURLSessionConfiguration>(*configuration)
                                          : NSURLSessionConfiguration::defaultSessionConfiguration();
    state_->delegate = std::move(delegate);
    state_->dispatchQueue = std::move(dispatchQueue);
    state_->operationQueue = std::move(operationQueue);
    // With no queue given, the session makes its own and limits it to one operation at a time, so
    // delegate callbacks do not overlap.
    if (!state_->operationQueue && !state_->dispatchQueue) {
        state_->operationQueue = std::make_shared<NSOperationQueue>();
        state_->operationQueue->setMaxConcurrentOperationCount(1);
        state_->operationQueue->setName("NSURLSession delegate queue");
    }
}

NSURLSession::~NSURLSession() = default;

std::shared_ptr<NSURLSession> NSURLSession::sharedSession() {
    static std::once_flag once;
    static std::shared_ptr<NSURLSession>* shared = nullptr;
    std::call_once(once, [] {
        // Allocated and not deleted, so the session stays usable while other static objects are
        // destroyed at exit. The flag is set inside call_once, before any caller can get the
        // pointer.
        shared = new std::shared_ptr<NSURLSession>(std::make_shared<NSURLSession>(
            NSURLSessionConfiguration::defaultSessionConfiguration(), nullptr, nullptr, nullptr));
        (*shared)->state_->shared = true;
    });
    return *shared;
}

std::shared_ptr<NSURLSession> NSURLSession::sessionWithConfiguration(
    const std::shared_ptr<NSURLSessionConfiguration>& configuration) {
    return std::make_shared<NSURLSession>(configuration, nullptr, nullptr, nullptr);
}

std::shared_ptr<NSURLSession> NSURLSession::sessionWithConfiguration(
    const std::shared_ptr<NSURLSessionConfiguration>& configuration, std::shared_ptr<NSURLSessionDelegate> delegate,
    std::shared_ptr<NSOperationQueue> delegateQueue) {
    return std::make_shared<NSURLSession>(configuration, std::move(delegate), std::move(delegateQueue), nullptr);
}

std::shared_ptr<NSURLSession> NSURLSession::sessionWithConfiguration(
    const std::shared_ptr<NSURLSessionConfiguration>& configuration, std::shared_ptr<NSURLSessionDelegate> delegate,
    dispatch_queue_t delegateQueue) {
    return std::make_shared<NSURLSession>(configuration, std::move(delegate), nullptr, std::move(delegateQueue));
}

std::shared_ptr<NSURLSessionConfiguration> NSURLSession::configuration() const {
    // Returns a copy, so editing the result does not affect the session.
    return std::make_shared<NSURLSessionConfiguration>(*state_->configuration);
}

// Null if none was given, and null again once the invalidation message has taken the delegate out,
// so callers must check it.
std::shared_ptr<NSURLSessionDelegate> NSURLSession::delegate() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->delegate;
}

std::shared_ptr<NSOperationQueue> NSURLSession::delegateQueue() const {
    // Null for a session created with a dispatch queue.
    return state_->operationQueue;
}

template <typename Task>
std::shared_ptr<Task> NSURLSession::makeTask(const NSURLRequest& request) {
    // The task receives a strong reference to the session. This also works after invalidation; the
    // refusal comes when the task is resumed.
    return std::make_shared<Task>(self<NSURLSession>(), request);
}

std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithRequest(const NSURLRequest& request) {
    return makeTask<NSURLSessionDataTask>(request);
}

std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithRequest(const NSURLRequest& request,
                                                                        DataCompletionHandler completionHandler) {
    auto task = makeTask<NSURLSessionDataTask>(request);
    // Written without the lock because the task has not been returned yet and no other thread can
    // know it.
    task->state_->dataHandler = std::move(completionHandler);
    return task;
}

std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithURL(const NSURL& url) {
    return dataTaskWithRequest(NSURLRequest(url));
}

std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithURL(const NSURL& url,
                                                                    DataCompletionHandler completionHandler) {
    return dataTaskWithRequest(NSURLRequest(url), std::move(completionHandler));
}

std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithRequest(const NSURLRequest& request,
                                                                            const NSURL& fromFile) {
    auto task = makeTask<NSURLSessionUploadTask>(request);
    // Just the URL is kept; the file is looked up and opened at the first resume().
    task->state_->uploadFile = fromFile;
    return task;
}

std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithRequest(const NSURLRequest& request,
                                                                            const NSURL& fromFile,
                                                                            DataCompletionHandler completionHandler) {
    auto task = uploadTaskWithRequest(request, fromFile);
    task->state_->dataHandler = std::move(completionHandler);
    return task;
}

std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithRequest(const NSURLRequest& request,
                                                                            const NSData& fromData) {
    auto task = makeTask<NSURLSessionUploadTask>(request);
    // Stored apart from the request, and replaces any body the request has when the task is
    // resumed.
    task->state_->uploadData = fromData;
    return task;
}

std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithRequest(const NSURLRequest& request,
                                                                            const NSData& fromData,
                                                                            DataCompletionHandler completionHandler) {
    auto task = uploadTaskWithRequest(request, fromData);
    task->state_->dataHandler = std::move(completionHandler);
    return task;
}

std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithStreamedRequest(const NSURLRequest& request) {
    auto task = makeTask<NSURLSessionUploadTask>(request);
    task->state_->streamed = true;
    return task;
}

std::shared_ptr<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithRequest(const NSURLRequest& request) {
    return makeTask<NSURLSessionDownloadTask>(request);
}

std::shared_ptr<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithRequest(
    const NSURLRequest& request, DownloadCompletionHandler completionHandler) {
    auto task = makeTask<NSURLSessionDownloadTask>(request);
    task->state_->downloadHandler = std::move(completionHandler);
    return task;
}

std::shared_ptr<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithURL(const NSURL& url) {
    return downloadTaskWithRequest(NSURLRequest(url));
}

// Testing the flag and adding the task under one lock means a task is either counted before
// invalidation or refused after it. It cannot slip in once the list has been found empty.
bool NSURLSession::taskStarted(const std::shared_ptr<NSURLSessionTask>& task) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->invalidated) return false;
    state_->running.push_back(task);
    return true;
}

// Removes the task along with expired entries. If two tasks run when the session is invalidated,
// the first end leaves one entry and posts nothing, and the second leaves none and posts the final
// message.
void NSURLSession::taskEnded(const std::shared_ptr<NSURLSessionTask>& task) {
    bool invalidateNow = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        std::erase_if(state_->running, [&](const std::weak_ptr<NSURLSessionTask>& weak) {
            auto strong = weak.lock();
            return !strong || strong == task;
        });
        invalidateNow = state_->invalidated && state_->running.empty() && !state_->invalidationPosted;
        if (invalidateNow) state_->invalidationPosted = true;
    }
    // Called after the lock is released; invalidationPosted already ensures that no other thread
    // gets here too.
    if (invalidateNow) postInvalidation();
}

void NSURLSession::postInvalidation() {
    auto self = this->self<NSURLSession>();
    state_->makeDelivery()->post([self] {
        std::shared_ptr<NSURLSessionDelegate> delegate;
        {
            std::lock_guard<std::mutex> lock(self->state_->mutex);
            // Moving the delegate out drops the session's reference to it, which breaks the cycle
            // when the delegate also owns the session. The captured self keeps the session alive
            // until the block has run.
            delegate = std::move(self->state_->delegate);
        }
        if (delegate) delegate->didBecomeInvalidWithError(self, nullptr);
    });
}

// Lets running tasks go on and blocks new ones. If nothing is running the final message is posted
// right away, otherwise taskEnded() posts it. Repeated calls and calls on the shared session do
// nothing.
void NSURLSession::finishTasksAndInvalidate() {
    bool invalidateNow = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->shared || state_->invalidated) return;
        state_->invalidated = true;
        // Expired tasks will not call taskEnded(), so leaving them in the list could hold back the
        // final message.
        std::erase_if(state_->running, [](const std::weak_ptr<NSURLSessionTask>& weak) { return weak.expired(); });
        invalidateNow = state_->running.empty();
        if (invalidateNow) state_->invalidationPosted = true;
    }
    if (invalidateNow) postInvalidation();
}

// Also works after finishTasksAndInvalidate(), in which case it cancels what is still running.
// Tasks that were not resumed are not in the list, and are refused if resumed later.
void NSURLSession::invalidateAndCancel() {
    std::vector<std::shared_ptr<NSURLSessionTask>> tasks;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->shared) return;
        for (const auto& weak : state_->running)
            if (auto task = weak.lock()) tasks.push_back(std::move(task));
    }
    // Invalidating before cancelling keeps new tasks from starting in between, and the end of the
    // last cancelled task then triggers the final message. Both calls happen outside the lock,
    // since finishTasksAndInvalidate() takes it itself.
    finishTasksAndInvalidate();
    for (const auto& task : tasks) task->cancel();
}
