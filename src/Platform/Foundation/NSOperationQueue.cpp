#include "Platform/Foundation/NSOperationQueue.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformOperationStart.h"
#include "Platform/Foundation/PlatformScheduling.h"

namespace {
// PlatformOperationStartHere: whether this thread asked to start the next
// operation it adds itself, and that operation while addOperation runs.
thread_local bool tStartHereAsked = false;
thread_local const NSOperation* tStartHereOperation = nullptr;
}  // namespace

PlatformOperationStartHere::PlatformOperationStartHere() : outer_(tStartHereAsked) {
    tStartHereAsked = true;
}

PlatformOperationStartHere::~PlatformOperationStartHere() {
    tStartHereAsked = outer_;
}

bool PlatformOperationStartHere::take() {
    return std::exchange(tStartHereAsked, false);
}

struct NSOperation::State {
    mutable std::mutex mutex;
    std::condition_variable completed;
    bool started = false;
    bool cancelled = false;
    bool executing = false;
    bool finished = false;
    bool done = false;  // finished, completion block run, dependents told
    bool enqueued = false;
    std::vector<std::shared_ptr<NSOperation>> dependencies;
    std::vector<std::weak_ptr<NSOperation>> dependents;
    std::function<void()> completionBlock;
    std::string name;
    std::weak_ptr<NSOperationQueue> queue;
    std::shared_ptr<NSOperationQueue> runningQueue;  // kept alive while an asynchronous operation runs
};

NSOperation::NSOperation() : state_(std::make_unique<State>()) {}

NSOperation::~NSOperation() = default;

void NSOperation::start() {
    run(nullptr, true);
}

void NSOperation::run(const std::shared_ptr<NSOperationQueue>& queue, bool byHand) {
    bool cancelled;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->started || state_->finished) {
            if (byHand) throw std::logic_error("NSOperation: the operation was already started");
            return;
        }
        cancelled = state_->cancelled;
    }
    if (byHand && !cancelled && !isReady()) {
        throw std::logic_error("NSOperation: the operation's dependencies have not finished");
    }
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->started || state_->finished) {
            if (byHand) throw std::logic_error("NSOperation: the operation was already started");
            return;
        }
        state_->started = true;
        cancelled = state_->cancelled;
        state_->executing = !cancelled;
        state_->runningQueue = queue;  // an asynchronous operation keeps its queue until it finishes
    }
    if (cancelled) {
        finish();
        return;
    }
    struct FinishUnlessAsynchronous {
        NSOperation& operation;
        ~FinishUnlessAsynchronous() {
            if (!operation.isAsynchronous()) operation.finish();
        }
    } finishGuard{*this};
    main();
}

void NSOperation::main() {}

void NSOperation::cancel() {
    std::shared_ptr<NSOperationQueue> queue;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->finished || state_->cancelled) return;
        state_->cancelled = true;
        queue = state_->queue.lock();
    }
    // A cancelled operation is ready at once.
    if (queue) queue->startReadyOperations();
}

bool NSOperation::isCancelled() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->cancelled;
}

bool NSOperation::isExecuting() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->executing;
}

bool NSOperation::isFinished() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->finished;
}

bool NSOperation::isReady() const {
    std::vector<std::shared_ptr<NSOperation>> dependencies;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->cancelled) return true;
        dependencies = state_->dependencies;
    }
    return std::all_of(dependencies.begin(), dependencies.end(),
                       [](const std::shared_ptr<NSOperation>& d) { return d->isFinished(); });
}

void NSOperation::addDependency(const std::shared_ptr<NSOperation>& operation) {
    if (!operation || operation.get() == this) return;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        auto& deps = state_->dependencies;
        if (std::find(deps.begin(), deps.end(), operation) != deps.end()) return;
        deps.push_back(operation);
    }
    std::lock_guard<std::mutex> lock(operation->state_->mutex);
    operation->state_->dependents.push_back(std::static_pointer_cast<NSOperation>(weak_from_this().lock()));
}

void NSOperation::removeDependency(const std::shared_ptr<NSOperation>& operation) {
    if (!operation) return;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        auto& deps = state_->dependencies;
        deps.erase(std::remove(deps.begin(), deps.end(), operation), deps.end());
    }
    {
        std::lock_guard<std::mutex> lock(operation->state_->mutex);
        auto& dependents = operation->state_->dependents;
        dependents.erase(std::remove_if(dependents.begin(), dependents.end(),
                                        [this](const std::weak_ptr<NSOperation>& d) {
                                            auto strong = d.lock();
                                            return !strong || strong.get() == this;
                                        }),
                         dependents.end());
    }
    dependencyFinished();  // may be ready now
}

std::vector<std::shared_ptr<NSOperation>> NSOperation::dependencies() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->dependencies;
}

std::function<void()> NSOperation::completionBlock() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->completionBlock;
}

void NSOperation::setCompletionBlock(std::function<void()> block) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->completionBlock = std::move(block);
}

std::string NSOperation::name() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->name;
}

void NSOperation::setName(std::string name) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->name = std::move(name);
}

void NSOperation::waitUntilFinished() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->completed.wait(lock, [this] { return state_->done; });
}

void NSOperation::finish() {
    auto keepAlive = weak_from_this().lock();  // the queue may hold the last reference
    std::function<void()> completion;
    std::vector<std::weak_ptr<NSOperation>> dependents;
    std::shared_ptr<NSOperationQueue> queue;
    std::shared_ptr<NSOperationQueue> runningQueue;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->finished) return;
        state_->started = true;
        state_->executing = false;
        state_->finished = true;
        completion = std::move(state_->completionBlock);
        state_->completionBlock = nullptr;
        dependents = state_->dependents;
        queue = state_->queue.lock();
        runningQueue = std::move(state_->runningQueue);
    }
    if (completion) completion();
    completion = nullptr;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->done = true;
        state_->completed.notify_all();
    }
    for (auto& weak : dependents) {
        if (auto dependent = weak.lock()) dependent->dependencyFinished();
    }
    if (queue) queue->operationFinished(this);
}

bool NSOperation::enqueue(const std::shared_ptr<NSOperationQueue>& queue) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->enqueued || state_->started || state_->finished) return false;
    state_->enqueued = true;
    state_->queue = queue;
    return true;
}

void NSOperation::dependencyFinished() {
    std::shared_ptr<NSOperationQueue> queue;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        queue = state_->queue.lock();
    }
    if (queue) queue->startReadyOperations();
}

NSBlockOperation::NSBlockOperation(std::function<void()> block) : block_(std::move(block)) {}

std::shared_ptr<NSBlockOperation> NSBlockOperation::blockOperationWithBlock(std::function<void()> block) {
    return std::make_shared<NSBlockOperation>(std::move(block));
}

void NSBlockOperation::main() {
    if (block_) block_();
}

struct NSOperationQueue::State {
    mutable std::mutex mutex;
    std::condition_variable allFinished;
    std::vector<std::shared_ptr<NSOperation>> operations;  // added, not finished, in order
    std::set<const NSOperation*> started;                  // started by this queue, not finished
    long maxConcurrent = NSOperationQueueDefaultMaxConcurrentOperationCount;
    bool suspended = false;
    bool isMain = false;
    std::string name;
};

NSOperationQueue::NSOperationQueue() : state_(std::make_unique<State>()) {}

NSOperationQueue::~NSOperationQueue() = default;

std::shared_ptr<NSOperationQueue> NSOperationQueue::mainQueue() {
    static auto* queue = [] {
        auto* created = new std::shared_ptr<NSOperationQueue>(std::make_shared<NSOperationQueue>());
        (*created)->state_->isMain = true;
        (*created)->state_->maxConcurrent = 1;
        (*created)->state_->name = "NSOperationQueue Main Queue";
        return created;
    }();
    return *queue;
}

void NSOperationQueue::addOperation(const std::shared_ptr<NSOperation>& operation) {
    if (!operation) return;
    const bool startHere = PlatformOperationStartHere::take();
    if (!operation->enqueue(self<NSOperationQueue>())) {
        throw std::invalid_argument("NSOperationQueue: the operation is already in a queue, executing or finished");
    }
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->operations.push_back(operation);
    }
    if (startHere) tStartHereOperation = operation.get();
    startReadyOperations();
}

void NSOperationQueue::addOperationWithBlock(std::function<void()> block) {
    addOperation(NSBlockOperation::blockOperationWithBlock(std::move(block)));
}

long NSOperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->maxConcurrent;
}

void NSOperationQueue::setMaxConcurrentOperationCount(long count) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->isMain) return;  // the main queue runs one operation at a time
        state_->maxConcurrent = count < 0 ? NSOperationQueueDefaultMaxConcurrentOperationCount : count;
    }
    startReadyOperations();
}

bool NSOperationQueue::isSuspended() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->suspended;
}

void NSOperationQueue::setSuspended(bool suspended) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->suspended = suspended;
    }
    if (!suspended) startReadyOperations();
}

std::string NSOperationQueue::name() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->name;
}

void NSOperationQueue::setName(std::string name) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->name = std::move(name);
}

size_t NSOperationQueue::operationCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->operations.size();
}

std::vector<std::shared_ptr<NSOperation>> NSOperationQueue::operations() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->operations;
}

void NSOperationQueue::cancelAllOperations() {
    for (auto& operation : operations()) operation->cancel();
}

void NSOperationQueue::waitUntilAllOperationsAreFinished() {
    for (;;) {
        std::vector<std::shared_ptr<NSOperation>> waiting;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            if (state_->isMain && NSThread::isMainThread() && !state_->operations.empty()) {
                PlatformScheduling::fatal(
                    "waitUntilAllOperationsAreFinished on the main operation queue from the main thread: "
                    "its operations need the main thread (a deadlock on the device)");
            }
            if (state_->operations.empty()) return;
            waiting = state_->operations;
        }
        for (const auto& operation : waiting) operation->waitUntilFinished();
        // A finished operation leaves the list just after its waiters are
        // woken; operations added meanwhile are waited for next time round.
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->allFinished.wait(lock, [&] {
            return std::none_of(state_->operations.begin(), state_->operations.end(),
                                [&](const std::shared_ptr<NSOperation>& operation) {
                                    return std::find(waiting.begin(), waiting.end(), operation) != waiting.end();
                                });
        });
    }
}

void NSOperationQueue::startReadyOperations() {
    // Only the call made by addOperation itself may start its operation here.
    const NSOperation* here = std::exchange(tStartHereOperation, nullptr);
    std::vector<std::shared_ptr<NSOperation>> toStart;
    bool isMain;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->suspended) return;
        isMain = state_->isMain;
        for (const auto& operation : state_->operations) {
            if (state_->maxConcurrent >= 0 && static_cast<long>(state_->started.size()) >= state_->maxConcurrent) break;
            if (state_->started.count(operation.get()) || !operation->isReady()) continue;
            state_->started.insert(operation.get());
            toStart.push_back(operation);
        }
    }
    if (toStart.empty()) return;
    auto self = this->self<NSOperationQueue>();
    auto queue = isMain ? dispatch_get_main_queue() : dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0);
    std::shared_ptr<NSOperation> startHere;
    for (auto& operation : toStart) {
        if (!isMain && here && operation.get() == here) {
            startHere = std::move(operation);
            continue;
        }
        dispatch_async(queue, [self, operation] { operation->run(self, false); });
    }
    if (startHere) startHere->run(self, false);
}

void NSOperationQueue::operationFinished(const NSOperation* operation) {
    std::shared_ptr<NSOperation> removed;  // released outside the lock
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->started.erase(operation);
        auto& operations = state_->operations;
        auto it = std::find_if(operations.begin(), operations.end(),
                               [operation](const std::shared_ptr<NSOperation>& o) { return o.get() == operation; });
        if (it != operations.end()) {
            removed = std::move(*it);
            operations.erase(it);
        }
        state_->allFinished.notify_all();
    }
    startReadyOperations();
}
