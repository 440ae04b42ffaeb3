#pragma once
#include <functional>

// The time every timer, delayed block, animation and cache expiry reads.
//
// The monotonic clock runs on real time until a test switches to the manual
// clock; then it moves only through advance(), which also fires the main run
// loop's due work (timers, delayed blocks, display-link frames) in time order.
// The wall clock (what NSDate reads) is the real time until set; once set it
// moves along with the monotonic clock.
class PlatformClock {
public:
    // Seconds on the monotonic clock.
    static double now();

    static void useManualClock();
    static bool isManual();
    // Manual clock only, main thread only: moves time forward by dt seconds
    // as if the main run loop ran meanwhile: ready main-queue blocks run
    // first, then each due item (timer, delayed dispatch, display-link frame)
    // fires at its own instant, in time order (ties in scheduling order),
    // each followed by the main-queue blocks it made ready. Timers fire only
    // when they belong to the main run loop's current mode (the default mode
    // when the loop is idle). The clock then rests at now + dt.
    static void advance(double dt);

    // Two instants closer than this count as the same instant (so that, say,
    // sixty 1/60 s frames fit exactly into one second).
    static constexpr double kTolerance = 1e-9;

    // Seconds since 1970-01-01T00:00:00Z.
    static double wallTime();
    static void setWallTime(double secondsSince1970);

    // Installed by the run loop: how advance() steps through due work.
    // nextDue answers the monotonic time of the earliest item that advance()
    // may fire (negative when none); fireDue fires what is due at now().
    // nextDue must stop answering an item once fireDue has run it.
    using NextDueProvider = std::function<double()>;
    using FireDue = std::function<void()>;
    static void setAdvanceHooks(NextDueProvider nextDue, FireDue fireDue);

    // Run by advance() after each due item fired (and the blocks it made
    // ready), at that item's instant; none by default. The app host installs
    // a wait until the app has settled, so that what an item started (a
    // request, a background block) has answered before the clock moves on:
    // on the manual clock, the instant an answer lands does not depend on how
    // fast it came. Main thread; empty removes it.
    static void setAdvanceSettle(std::function<void()> settle);
};
