#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class NSOperationQueue;

// A unit of work for an NSOperationQueue (or to start by hand).
//
// Subclasses override main(). An asynchronous operation (one that finishes
// later on its own, such as a network request) answers true from
// isAsynchronous(): it stays executing after main() returns until it calls
// finish(). Cancelling only sets the flag (and makes a waiting operation
// ready); a cancelled operation that has not started finishes without running
// main(), and an asynchronous one overrides cancel() to stop its work and
// then calls finish().
//
// When an operation finishes, its completion block runs on the finishing
// thread (and is then released), after which the operations depending on it
// may start and waitUntilFinished() returns.
class NSOperation : public NSObject {
public:
    NSOperation();
    ~NSOperation() override;

    // Runs the operation on the calling thread. Starting an operation twice,
    // or one whose dependencies have not finished (unless it is cancelled), is
    // a logic_error.
    void start();
    virtual void main();
    virtual bool isAsynchronous() const { return false; }
    virtual void cancel();

    bool isCancelled() const;
    bool isExecuting() const;
    bool isFinished() const;
    // Cancelled, or every dependency finished.
    bool isReady() const;

    void addDependency(const std::shared_ptr<NSOperation>& operation);
    void removeDependency(const std::shared_ptr<NSOperation>& operation);
    std::vector<std::shared_ptr<NSOperation>> dependencies() const;

    std::function<void()> completionBlock() const;
    void setCompletionBlock(std::function<void()> block);

    std::string name() const;
    void setName(std::string name);

    // Blocks until the operation has finished and its completion block ran.
    // An operation whose work is delivered to a queue that the waiting
    // thread may itself be running overrides it to do that work meanwhile.
    virtual void waitUntilFinished();

protected:
    // Ends an asynchronous operation (once; later calls do nothing).
    void finish();

private:
    friend class NSOperationQueue;
    struct State;

    // Starts the operation (byHand: start() called directly).
    void run(const std::shared_ptr<NSOperationQueue>& queue, bool byHand);
    // Queue side.
    bool enqueue(const std::shared_ptr<NSOperationQueue>& queue);
    void dependencyFinished();

    std::unique_ptr<State> state_;
};

// Runs one block.
class NSBlockOperation : public NSOperation {
public:
    explicit NSBlockOperation(std::function<void()> block);
    static std::shared_ptr<NSBlockOperation> blockOperationWithBlock(std::function<void()> block);
    void main() override;

private:
    std::function<void()> block_;
};

// Starts its operations, in the order they were added, as they become ready
// and while fewer than maxConcurrentOperationCount of them execute. Operations
// run on the shared worker threads; those of mainQueue() run on the main run
// loop (as main-queue blocks), one at a time. A queue lets an operation it has
// started finish even when the queue itself is released; operations it has
// not started yet are dropped with it.
class NSOperationQueue : public NSObject {
public:
    static constexpr long NSOperationQueueDefaultMaxConcurrentOperationCount = -1;  // no limit

    NSOperationQueue();
    ~NSOperationQueue() override;

    static std::shared_ptr<NSOperationQueue> mainQueue();

    // Adding an operation that is already in a queue, executing or finished is
    // an invalid_argument error.
    void addOperation(const std::shared_ptr<NSOperation>& operation);
    void addOperationWithBlock(std::function<void()> block);

    long maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(long count);
    bool isSuspended() const;
    void setSuspended(bool suspended);
    std::string name() const;
    void setName(std::string name);

    // Operations added and not finished yet.
    size_t operationCount() const;
    std::vector<std::shared_ptr<NSOperation>> operations() const;
    void cancelAllOperations();
    // Blocks until every operation has finished, waiting through each
    // operation's waitUntilFinished. On the main thread for the main queue
    // with operations left, it aborts (they could never run).
    void waitUntilAllOperationsAreFinished();

private:
    friend class NSOperation;
    struct State;

    void startReadyOperations();
    void operationFinished(const NSOperation* operation);

    std::unique_ptr<State> state_;
};
