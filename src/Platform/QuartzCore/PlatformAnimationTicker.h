#pragma once
#include <cstdint>
#include <functional>

// The main-thread schedule that animation starts, ends and stops run on: one
// timer of the main run loop (common modes) set to the earliest entry.
// Entries fire in order of their time, then of scheduling, each at its time
// on the platform clock: advance(dt) on the manual clock stops at every due
// entry. An entry scheduled for now or earlier fires on the next turn of the
// run loop, never inside schedule().
//
// Platform-internal: layers, view animations, transactions and the
// property-animation engine use it; app code uses timers and the run loop.
class PlatformAnimationTicker {
public:
    using Ticket = uint64_t;

    static Ticket schedule(double time, std::function<void()> action);
    // Safe for tickets that have fired or were cancelled.
    static void cancel(Ticket ticket);

    // The earliest entry's time; negative when there is none.
    static double nextDueTime();
    // Fires every entry due at the current time, in order, including those
    // that become due while firing (the run loop's timer calls it).
    static void fireDue();
    static size_t pendingCount();
};
