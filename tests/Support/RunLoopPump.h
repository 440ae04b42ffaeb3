#pragma once
#include <cstddef>
#include <functional>

#include "Platform/Foundation/Dispatch.h"

// Driving the main run loop from tests. Call these on the main thread (the
// test body's thread). PlatformTest's SetUp switches to the manual clock and
// includes this header, so fixtures derived from it call them unqualified.
//
// None of them waits for background queues by itself: runUntil() does, as long
// as its predicate looks at what the background work produces.

// Runs ready main-queue blocks and due timers and delayed blocks of the
// default mode, again and again, until nothing is ready. The clock does not move.
void runUntilIdle();

// Pumps the main run loop (default mode) until predicate() is true or
// timeoutSeconds of real time have passed; answers predicate()'s last answer.
// The manual clock does not move here: use advance() for timed work.
bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds = 5.0);

// Moves the manual clock forward, firing due work in time order on the main
// run loop (see PlatformClock::advance).
void advance(double seconds);

// Moves the manual clock `step` seconds at a time, `seconds` at most, until
// done() holds: for screens whose spinners, animations and delays run on the
// clock while the fakes answer in real time. Before each look at done() it
// lets what is under way end (as settle() does: URL transfers, background
// blocks and what they handed to the main queue), so how far the clock has
// moved when an answer lands does not depend on how fast it came. False when
// done() still fails after `seconds` of the clock, or when something stays
// under way for timeoutSeconds of real time.
[[nodiscard]] bool advanceUntil(const std::function<bool()>& done, double seconds = 10, double step = 0.1,
                                double timeoutSeconds = 30);

// Lets what is under way end, before a check that nothing more happens (no
// second callback, no late change): pumps the main run loop until ended()
// answers true (an in-flight count back at zero, an operation finished), then
// until nothing is under way in the process (PlatformRunUntilQuiet: no URL
// transfer, no background queue block) and the main loop is idle, so what the
// end handed on has run too. It waits for the work, never for a stretch of
// time; real time only bounds a hang (timeoutSeconds in all). The manual clock
// does not move. False when that did not happen in time.
[[nodiscard]] bool settle(const std::function<bool()>& ended, double timeoutSeconds = 10);

// settle() for a test whose fake server holds `heldTransfers` requests
// unanswered (holdRoute and kin): pumps the main run loop until no more URL
// transfers than those and no background queue block are under way and the
// main loop is idle, so that everything else the test set off has run (a
// cache looked up, a second caller joined the held download, the answer that
// was not held handled) before the test lets the held ones go. False when
// that did not happen within timeoutSeconds.
[[nodiscard]] bool settleWhileHeld(std::size_t heldTransfers, double timeoutSeconds = 10);

// Runs work on a global queue (a blocking call of a store or an uploader,
// which must not run on the main thread) and pumps the main run loop until it
// returned. False when it did not within timeoutSeconds.
[[nodiscard]] bool runOffMain(std::function<void()> work, double timeoutSeconds = 60);

// Until what was queued on a serial queue before this call has run (a block
// queued after it has), pumping the main run loop meanwhile; then until the main
// loop is idle, so what those blocks handed to the main queue has run too.
// False when that did not happen within timeoutSeconds.
[[nodiscard]] bool drainQueue(const dispatch_queue_t& queue, double timeoutSeconds = 30);
