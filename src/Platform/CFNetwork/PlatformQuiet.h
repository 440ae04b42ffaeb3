#pragma once
#include <functional>

// Runs the main run loop (default mode; the clock does not move) until the app
// has nothing under way: a pass of the loop ran nothing, no URL transfer and
// no block of a background queue (PlatformDispatchBusyCount) is under way,
// and one more pass still runs nothing (what a transfer or a block hands back
// is queued on the main queue before it stops counting, so that pass runs
// it). While something is under way the main thread sleeps until the app's
// activity moves on (PlatformActivity: a block handed to a run loop, a
// background block or a transfer ended), not in turns of fixed length; on the
// real clock it wakes at least every 20 ms meanwhile, so timers that fall due
// fire. False when the app did not settle within timeoutSeconds of real time.
// Main thread only. For tools that wait until the app has settled: the app
// host's wait-idle and the tests' settle().
bool PlatformRunUntilQuiet(double timeoutSeconds);

// The same with a further condition of the caller's: `busy` is asked with the
// platform's own (after a pass that ran nothing); while it answers true the
// thread sleeps as above, so whatever makes it true must note the activity
// when it ends (PlatformActivity::note). The app host's wait-idle adds its
// chat server this way.
bool PlatformRunUntilQuiet(double timeoutSeconds, const std::function<bool()>& busy);
