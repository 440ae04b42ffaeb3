#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformOperationStart.h"
#include "PlatformTest.h"

namespace {

class NSOperationQueueTest : public PlatformTest {
protected:
    std::shared_ptr<NSOperationQueue> queue_ = std::make_shared<NSOperationQueue>();
    std::mutex mutex_;
    std::vector<std::string> log_;
    void record(const std::string& entry) {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.push_back(entry);
    }
};

// Finishes when the test says so, like a network request.
class AsynchronousOperation : public NSOperation {
public:
    bool isAsynchronous() const override { return true; }
    void main() override { started = true; }
    void complete() { finish(); }
    std::atomic<bool> started{false};
};

// Suites named "...Threads" also run under ThreadSanitizer (scripts/build tsan).
using NSOperationQueueThreads = NSOperationQueueTest;

TEST_F(NSOperationQueueThreads, ConcurrencyOneRunsOperationsOneAtATimeInOrder) {
    queue_->setMaxConcurrentOperationCount(1);
    std::atomic<int> inFlight{0};
    std::atomic<int> maxInFlight{0};
    for (int i = 0; i < 30; ++i) {
        queue_->addOperationWithBlock([&, i] {
            const int now = ++inFlight;
            maxInFlight = std::max(maxInFlight.load(), now);
            std::this_thread::yield();
            record(std::to_string(i));
            --inFlight;
        });
    }
    queue_->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(maxInFlight, 1);
    ASSERT_EQ(log_.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(log_[i], std::to_string(i));
    EXPECT_EQ(queue_->operationCount(), 0u);
}

TEST_F(NSOperationQueueTest, CancelledOperationsFinishWithoutRunningButCallTheirCompletion) {
    queue_->setSuspended(true);
    std::vector<std::shared_ptr<NSBlockOperation>> operations;
    for (int i = 0; i < 3; ++i) {
        auto op = NSBlockOperation::blockOperationWithBlock([this, i] { record("run " + std::to_string(i)); });
        op->setCompletionBlock([this, i] { record("done " + std::to_string(i)); });
        queue_->addOperation(op);
        operations.push_back(op);
    }
    EXPECT_EQ(queue_->operationCount(), 3u);
    operations[1]->cancel();
    queue_->setSuspended(false);
    queue_->waitUntilAllOperationsAreFinished();

    EXPECT_TRUE(operations[1]->isCancelled());
    EXPECT_TRUE(operations[1]->isFinished());
    EXPECT_FALSE(operations[1]->isExecuting());
    std::sort(log_.begin(), log_.end());
    EXPECT_EQ(log_, (std::vector<std::string>{"done 0", "done 1", "done 2", "run 0", "run 2"}));
    EXPECT_FALSE(operations[0]->completionBlock()) << "the completion block is released after it ran";
}

TEST_F(NSOperationQueueTest, CancelAllOperationsCancelsWhatHasNotRun) {
    queue_->setSuspended(true);
    std::atomic<int> ran{0};
    for (int i = 0; i < 5; ++i) queue_->addOperationWithBlock([&] { ++ran; });
    queue_->cancelAllOperations();
    queue_->setSuspended(false);
    queue_->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, 0);
}

TEST_F(NSOperationQueueThreads, DependencyAcrossQueuesHoldsTheDependentBack) {
    auto other = std::make_shared<NSOperationQueue>();
    other->setSuspended(true);
    auto first = NSBlockOperation::blockOperationWithBlock([this] { record("first"); });
    std::atomic<bool> ranEarly{false};
    auto second = NSBlockOperation::blockOperationWithBlock([&, first] {
        if (!first->isFinished()) ranEarly = true;
        record("second");
    });
    second->addDependency(first);
    EXPECT_FALSE(second->isReady());
    queue_->addOperation(second);
    other->addOperation(first);
    other->setSuspended(false);
    second->waitUntilFinished();
    EXPECT_FALSE(ranEarly);
    EXPECT_EQ(log_, (std::vector<std::string>{"first", "second"}));
}

TEST_F(NSOperationQueueThreads, AsynchronousOperationHoldsItsSlotUntilItFinishes) {
    queue_->setMaxConcurrentOperationCount(1);
    auto network = std::make_shared<AsynchronousOperation>();
    std::atomic<bool> completed{false};
    network->setCompletionBlock([&] { completed = true; });
    std::atomic<bool> ranTooSoon{false};
    queue_->addOperation(network);
    queue_->addOperationWithBlock([&] {
        if (!network->isFinished()) ranTooSoon = true;
    });

    ASSERT_TRUE(runUntil([&] { return network->started.load(); }));
    EXPECT_TRUE(network->isExecuting());
    EXPECT_FALSE(network->isFinished());
    EXPECT_EQ(queue_->operationCount(), 2u);

    network->complete();
    queue_->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(network->isFinished());
    EXPECT_FALSE(network->isExecuting());
    EXPECT_TRUE(completed);
    EXPECT_FALSE(ranTooSoon);
}

// Marks the thread that adds the operations below. A thread id cannot: once
// that thread is joined, a worker started later may be given the same id.
thread_local bool operationQueueOnAddingThread = false;

// Where an operation ran: on the adding thread or elsewhere.
struct OperationQueueRanOn {
    std::atomic<bool> ran{false};
    std::atomic<bool> adder{false};
    void record() {
        adder = operationQueueOnAddingThread;
        ran = true;
    }
};

// PlatformOperationStartHere: only the next operation added, and only when it
// can start at once, starts on the adding thread; the rest go to workers.
// An operation whose work waits for its waiter (work delivered to a queue
// the waiting thread may be running): the queue's wait goes through the
// operation's own waitUntilFinished, so it ends.
TEST_F(NSOperationQueueThreads, WaitingForTheQueueWaitsThroughEachOperationsOwnWait) {
    class FinishedByItsWaiter : public AsynchronousOperation {
    public:
        void waitUntilFinished() override {
            complete();
            NSOperation::waitUntilFinished();
        }
    };
    std::vector<std::shared_ptr<FinishedByItsWaiter>> operations;
    for (int i = 0; i < 3; ++i) {
        operations.push_back(std::make_shared<FinishedByItsWaiter>());
        queue_->addOperation(operations.back());
    }
    for (const auto& operation : operations) {
        while (!operation->started) std::this_thread::yield();
    }
    queue_->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(queue_->operationCount(), 0u);
    for (const auto& operation : operations) EXPECT_TRUE(operation->isFinished());
}

TEST_F(NSOperationQueueThreads, StartHereStartsTheNextReadyOperationOnTheAddingThread) {
    OperationQueueRanOn first, nested, second, waiting;
    auto nestedOperation = NSBlockOperation::blockOperationWithBlock([&] { nested.record(); });
    auto firstOperation = NSBlockOperation::blockOperationWithBlock([&] {
        first.record();
        queue_->addOperation(nestedOperation);  // the request was taken: a worker starts this one
    });
    auto secondOperation = NSBlockOperation::blockOperationWithBlock([&] { second.record(); });
    auto blocker = NSBlockOperation::blockOperationWithBlock([] {});
    auto waitingOperation = NSBlockOperation::blockOperationWithBlock([&] { waiting.record(); });
    waitingOperation->addDependency(blocker);
    auto limited = std::make_shared<NSOperationQueue>();
    limited->setMaxConcurrentOperationCount(1);
    auto busy = std::make_shared<AsynchronousOperation>();
    limited->addOperation(busy);
    auto queuedBehind = NSBlockOperation::blockOperationWithBlock([] {});
    std::atomic<bool> mainQueueRanOnAdder{false};

    std::thread([&] {
        operationQueueOnAddingThread = true;
        {
            PlatformOperationStartHere here;
            queue_->addOperation(firstOperation);
            // Only the first operation, not this one nor the one it added.
            queue_->addOperation(secondOperation);
            EXPECT_TRUE(firstOperation->isFinished());
        }
        {
            PlatformOperationStartHere here;
            queue_->addOperation(waitingOperation);  // not ready: stays waiting
            EXPECT_FALSE(waitingOperation->isFinished());
        }
        {
            PlatformOperationStartHere here;
            limited->addOperation(queuedBehind);  // no room: waits for its turn
            EXPECT_FALSE(queuedBehind->isFinished());
        }
        {
            PlatformOperationStartHere here;
            NSOperationQueue::mainQueue()->addOperationWithBlock(
                [&] { mainQueueRanOnAdder = operationQueueOnAddingThread; });
        }
    }).join();
    blocker->start();
    busy->complete();
    queue_->waitUntilAllOperationsAreFinished();
    limited->waitUntilAllOperationsAreFinished();
    runUntilIdle();
    for (const OperationQueueRanOn* ranOn : {&first, &nested, &second, &waiting}) {
        EXPECT_TRUE(ranOn->ran);
    }
    EXPECT_TRUE(first.adder);
    EXPECT_FALSE(nested.adder);
    EXPECT_FALSE(second.adder);
    EXPECT_FALSE(waiting.adder);
    EXPECT_TRUE(queuedBehind->isFinished());
    EXPECT_FALSE(mainQueueRanOnAdder);
}

TEST_F(NSOperationQueueTest, MainQueueRunsOperationsOnTheMainThreadWhenTheLoopRuns) {
    bool ran = false;
    bool onMain = false;
    NSOperationQueue::mainQueue()->addOperationWithBlock([&] {
        ran = true;
        onMain = NSThread::isMainThread();
    });
    EXPECT_FALSE(ran);
    runUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(NSOperationQueue::mainQueue()->maxConcurrentOperationCount(), 1);
}

TEST_F(NSOperationQueueTest, MisusedOperationsAreErrors) {
    auto op = NSBlockOperation::blockOperationWithBlock([] {});
    queue_->addOperation(op);
    EXPECT_THROW(queue_->addOperation(op), std::invalid_argument);
    op->waitUntilFinished();
    EXPECT_THROW(std::make_shared<NSOperationQueue>()->addOperation(op), std::invalid_argument);
    EXPECT_THROW(op->start(), std::logic_error);

    auto waiting = NSBlockOperation::blockOperationWithBlock([] {});
    waiting->addDependency(NSBlockOperation::blockOperationWithBlock([] {}));
    EXPECT_THROW(waiting->start(), std::logic_error);
}

TEST_F(NSOperationQueueTest, StartedByHandAnOperationRunsOnTheCallingThread) {
    bool ran = false;
    auto op = NSBlockOperation::blockOperationWithBlock([&] { ran = NSThread::isMainThread(); });
    op->start();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(op->isFinished());
}

using NSOperationQueueDeathTest = NSOperationQueueTest;

TEST_F(NSOperationQueueDeathTest, WaitingForTheMainQueueOnTheMainThreadAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            NSOperationQueue::mainQueue()->addOperationWithBlock([] {});
            NSOperationQueue::mainQueue()->waitUntilAllOperationsAreFinished();
        },
        "main operation queue from the main thread");
}

}  // namespace
