#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/CFRunLoopObserver.h"
#include "Platform/Foundation/NSObject.h"

class NSTimer;
class CFRunLoopObserver;

// Run-loop modes. A timer fires only while its run loop runs in one of the
// modes it was added for; NSRunLoopCommonModes stands for both the default and
// the tracking mode (the loop is in the tracking mode while a scroll view is
// dragged). Blocks of the main queue and performBlock run in every mode.
extern const std::string NSDefaultRunLoopMode;
extern const std::string UITrackingRunLoopMode;
extern const std::string NSRunLoopCommonModes;

// The event loop of one thread: its timers and the blocks queued for it.
//
// The main run loop belongs to the main thread and is fed by the main queue
// (dispatch_get_main_queue()); PlatformClock::advance drives it under the
// manual clock. Other threads get their own loop from currentRunLoop(); it
// serves its timers and performBlock while that thread runs it.
//
// Blocks queued for a loop never run nested inside another of its blocks: a
// nested run (runMode or a pump called from inside such a block) fires timers
// but leaves the queued blocks for later, as the main queue is serial.
class NSRunLoop : public NSObject {
public:
    NSRunLoop();
    ~NSRunLoop() override;

    static std::shared_ptr<NSRunLoop> mainRunLoop();
    // The calling thread's loop (created on first use; the main run loop on
    // the main thread).
    static std::shared_ptr<NSRunLoop> currentRunLoop();

    // The mode the loop runs in: the innermost runMode / performInMode, the
    // default mode while the loop is not running.
    std::string currentMode() const;

    // Schedules the timer on this loop for `mode` (call again to add more
    // modes). The loop keeps the timer until it is invalidated. An invalid
    // timer is ignored; a timer already on another loop is a logic_error.
    void addTimer(const std::shared_ptr<NSTimer>& timer, const std::string& mode);

    // Adds the observer for `mode` (call again to add more modes; adding it
    // again for a mode it has changes nothing). The loop keeps it until it is
    // removed for every mode or invalidated. Observers of the main loop fire
    // on the main thread; CFRunLoopObserver.h says at which stages.
    void addObserver(const std::shared_ptr<CFRunLoopObserver>& observer, const std::string& mode);
    void removeObserver(const std::shared_ptr<CFRunLoopObserver>& observer, const std::string& mode);

    // Queues a block to run on the loop's thread, in any mode, after the
    // blocks queued before it. Thread-safe.
    void performBlock(std::function<void()> block);

    // Runs the loop once in `mode` on its own thread: runs the queued blocks
    // and the due timers of the mode; when nothing was ready, waits for up to
    // limitSeconds of real time (on the real clock also until the next timer
    // of the mode falls due) and then handles what became ready. Answers
    // whether anything ran. The manual clock does not move here.
    bool runMode(const std::string& mode, double limitSeconds);
    // Runs the loop in the default mode until stop() is called.
    void run();
    // Makes run() return and the innermost runMode return early. Thread-safe.
    void stop();

    // Runs body with the loop in `mode` (as a nested run in that mode would
    // be), then restores the previous mode. The drag simulator uses it to
    // hold the loop in UITrackingRunLoopMode while it advances the clock.
    void performInMode(const std::string& mode, const std::function<void()>& body);

    // Runs what is ready now in `mode` (queued blocks, due timers, due delayed
    // dispatches) until nothing is; the clock does not move. Answers whether
    // anything ran.
    bool runUntilIdle(const std::string& mode);

private:
    friend class NSTimer;
    struct Impl;

    void removeTimer(const NSTimer* timer);
    void wakeUp();
    bool runQueuedBlocks();
    bool runReady(const std::string& mode);
    bool runOnce(const std::string& mode, double limitSeconds, bool& stopped);
    // Tells the observers of the mode about the activity (nothing when there
    // are none).
    void notifyObservers(CFRunLoopActivity activity, const std::string& mode);
    // AfterWaiting when the loop went to sleep; BeforeWaiting when it did not.
    void wakeUpObservers(const std::string& mode);
    void sleepObservers(const std::string& mode);
    bool hasReadyWork(const std::string& mode);
    // PlatformClock::advance's hooks (main run loop only).
    double nextDueForClock();
    void fireDueForClock();

    std::unique_ptr<Impl> impl_;
};
