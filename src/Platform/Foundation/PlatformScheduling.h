#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Plumbing shared by the run loop, the dispatch queues and the timers; not
// for app code. It keeps the delayed dispatches (dispatch_after) and decides
// the order of work that falls due at the same instant.
//
// Delayed dispatches are submitted at their due time: on the real clock by a
// background scheduler thread, on the manual clock by PlatformClock::advance
// (through the main run loop's hooks), never by both.
class PlatformScheduling {
public:
    PlatformScheduling() = delete;

    // A strictly increasing number: work due at the same instant runs in the
    // order it was scheduled.
    static uint64_t nextSequence();

    // Misuse that would hang or corrupt the app (a dispatch_sync that can
    // never run, an unbalanced group leave): prints the message to stderr
    // and aborts, so the fault is found where it happens.
    [[noreturn]] static void fatal(const std::string& message);

    // Calls `submit` once, at `due` seconds on the platform clock.
    static void scheduleAfter(double due, std::function<void()> submit);
    // The earliest pending delayed dispatch; false when there is none.
    static bool nextDelayed(double& due, uint64_t& sequence);
    // Submits the earliest pending delayed dispatch when it is due by `now`;
    // answers whether it did.
    static bool fireNextDelayed(double now);
};
