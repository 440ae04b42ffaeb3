#include "Platform/CFNetwork/PlatformURLDelivery.h"

#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSRunLoop.h"

std::shared_ptr<PlatformURLDelivery> PlatformURLDelivery::onOperationQueue(std::shared_ptr<NSOperationQueue> queue) {
    return std::shared_ptr<PlatformURLDelivery>(new PlatformURLDelivery(
        [queue](std::function<void()> block) { queue->addOperationWithBlock(std::move(block)); }));
}

std::shared_ptr<PlatformURLDelivery> PlatformURLDelivery::onDispatchQueue(dispatch_queue_t queue) {
    return std::shared_ptr<PlatformURLDelivery>(
        new PlatformURLDelivery([queue](std::function<void()> block) { dispatch_async(queue, std::move(block)); }));
}

std::shared_ptr<PlatformURLDelivery> PlatformURLDelivery::onRunLoop(std::shared_ptr<NSRunLoop> runLoop) {
    return std::shared_ptr<PlatformURLDelivery>(
        new PlatformURLDelivery([runLoop](std::function<void()> block) { runLoop->performBlock(std::move(block)); }));
}

namespace {
// The outermost Gathering of this thread, if any.
thread_local std::vector<std::shared_ptr<PlatformURLDelivery>>* tGathering = nullptr;
}  // namespace

PlatformURLDelivery::Gathering::Gathering() : outermost_(tGathering == nullptr) {
    if (outermost_) tGathering = &gathered_;
}

PlatformURLDelivery::Gathering::~Gathering() {
    if (!outermost_) return;
    tGathering = nullptr;
    for (auto& delivery : gathered_) delivery->handOver();
}

PlatformURLDelivery::PlatformURLDelivery(std::function<void(std::function<void()>)> schedule)
    : schedule_(std::move(schedule)) {}

std::uint64_t PlatformURLDelivery::post(std::function<void()> block) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) return posts_;
    pending_.push_back(std::move(block));
    ++posts_;
    kickLocked();
    if (waiters_ > 0) changed_.notify_all();
    return posts_;
}

std::uint64_t PlatformURLDelivery::postCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_;
}

void PlatformURLDelivery::finish(std::function<void()> lastBlock) {
    std::deque<std::function<void()>> dropped;  // released outside the lock
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) return;
    finished_ = true;
    dropped.swap(pending_);
    held_ = false;
    pending_.push_back(std::move(lastBlock));
    ++posts_;
    kickLocked();
    if (waiters_ > 0) changed_.notify_all();
}

bool PlatformURLDelivery::isFinished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

std::uint64_t PlatformURLDelivery::hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
    return ++holdToken_;
}

void PlatformURLDelivery::release(std::uint64_t token) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!held_ || token != holdToken_) return;
    held_ = false;
    kickLocked();
    if (waiters_ > 0) changed_.notify_all();
}

void PlatformURLDelivery::kickLocked() {
    if (scheduled_ || running_ || held_ || pending_.empty()) return;
    scheduled_ = true;
    if (tGathering) {
        tGathering->push_back(shared_from_this());
        return;
    }
    handOver();
}

void PlatformURLDelivery::handOver() {
    auto self = shared_from_this();
    schedule_([self] { self->drain(); });
}

void PlatformURLDelivery::drain() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        scheduled_ = false;
        // A waiting thread is running the blocks: it runs these too, or
        // hands what it leaves to a new turn.
        if (running_) return;
        running_ = true;
    }
    for (;;) {
        std::function<void()> block;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (held_ || pending_.empty()) {
                running_ = false;
                if (waiters_ > 0) changed_.notify_all();
                return;
            }
            block = std::move(pending_.front());
            pending_.pop_front();
        }
        block();
    }
}

void PlatformURLDelivery::deliverHereUntil(const std::function<bool()>& done) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiters_;
    for (;;) {
        lock.unlock();
        const bool over = done();
        lock.lock();
        if (over || (finished_ && pending_.empty() && !running_)) break;
        if (running_ || held_ || pending_.empty()) {
            changed_.wait(lock);
            continue;
        }
        running_ = true;
        std::function<void()> block = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        block();
        block = nullptr;  // what it captured goes before the lock is taken
        lock.lock();
        running_ = false;
        if (waiters_ > 1) changed_.notify_all();
    }
    --waiters_;
    kickLocked();  // what is left goes to the target
}

void PlatformReceivedData::receive(NSData data, PlatformURLDelivery& delivery, std::mutex& mutex,
                                   std::function<bool()> stillWanted,
                                   std::function<void(const NSData& piece)> deliver) {
    if (pending_ && delivery.postCount() == pendingPost_) {
        pending_->insert(pending_->end(), data.begin(), data.end());
        return;
    }
    auto box = std::make_shared<NSData>(std::move(data));
    pending_ = box;
    pendingPost_ =
        delivery.post([this, &mutex, box, stillWanted = std::move(stillWanted), deliver = std::move(deliver)] {
            NSData piece;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (pending_ == box) pending_.reset();
                if (stillWanted && !stillWanted()) return;
                piece.swap(*box);
            }
            deliver(piece);
        });
}
