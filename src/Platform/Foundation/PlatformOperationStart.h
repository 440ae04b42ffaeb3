#pragma once

// Our addition to operation queues, for operations whose start only sets work
// going and returns (an HTTP request operation hands its load to the network
// thread): while a PlatformOperationStartHere lives on a thread, the next
// operation that thread adds to a queue other than the main queue starts on
// that thread, inside addOperation, when it is ready and the queue has room at
// once. Otherwise (not ready, no room, suspended, the main queue) it starts
// on a worker thread as every operation does. The operation's life cycle is
// the same either way; only the thread that runs its start differs.
class PlatformOperationStartHere {
public:
    PlatformOperationStartHere();
    ~PlatformOperationStartHere();
    PlatformOperationStartHere(const PlatformOperationStartHere&) = delete;
    PlatformOperationStartHere& operator=(const PlatformOperationStartHere&) = delete;

    // The queue side: whether this thread asked for it; takes the request, so
    // operations that the started one adds in turn start as usual.
    static bool take();

private:
    bool outer_;
};
