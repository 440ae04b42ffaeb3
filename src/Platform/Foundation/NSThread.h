#pragma once

// Thread facts. The main thread is the thread that initialised the process
// (recorded during static initialisation); the main run loop, the main queue
// and everything that touches views belong to it.
class NSThread {
public:
    NSThread() = delete;

    static bool isMainThread();
};
