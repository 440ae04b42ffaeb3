#include "Platform/QuartzCore/PlatformAnimationTicker.h"

#include <cmath>
#include <map>
#include <utility>

#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"

namespace {
struct Key {
    double time;
    uint64_t sequence;
    bool operator<(const Key& other) const {
        return time < other.time || (time == other.time && sequence < other.sequence);
    }
};

struct State {
    std::map<Key, std::function<void()>> entries;
    std::map<uint64_t, Key> byTicket;
    uint64_t nextSequence = 1;
    // One timer on the main run loop, in the common modes (animations go on
    // while a scroll view tracks), set to the earliest entry.
    std::shared_ptr<NSTimer> timer;
    bool firing = false;
};

// Never destroyed: layers held by other statics (the application, its
// windows) are destroyed at exit, after this file's statics would be, and
// cancel their animations here as they go.
State& state() {
    static State* const s = new State;
    return *s;
}

void arm() {
    State& s = state();
    if (s.firing) return;  // fireDue arms once it is done
    if (s.entries.empty()) {
        if (s.timer) s.timer->setFireDate(INFINITY);
        return;
    }
    if (!s.timer || !s.timer->isValid()) {
        // Repeating with a long beat: it stays valid after firing and its fire
        // date is always set here.
        s.timer = NSTimer::timerWithTimeInterval(1e9, true, [](NSTimer&) { PlatformAnimationTicker::fireDue(); });
        s.timer->setFireDate(INFINITY);
        NSRunLoop::mainRunLoop()->addTimer(s.timer, NSRunLoopCommonModes);
    }
    const double due = s.entries.begin()->first.time;
    if (s.timer->fireDate() != due) s.timer->setFireDate(due);
}
}  // namespace

PlatformAnimationTicker::Ticket PlatformAnimationTicker::schedule(double time, std::function<void()> action) {
    State& s = state();
    const uint64_t sequence = s.nextSequence++;
    const Key key{time, sequence};
    s.entries.emplace(key, std::move(action));
    s.byTicket.emplace(sequence, key);
    arm();
    return sequence;
}

void PlatformAnimationTicker::cancel(Ticket ticket) {
    State& s = state();
    auto it = s.byTicket.find(ticket);
    if (it == s.byTicket.end()) return;
    s.entries.erase(it->second);
    s.byTicket.erase(it);
    arm();
}

double PlatformAnimationTicker::nextDueTime() {
    State& s = state();
    return s.entries.empty() ? -1 : s.entries.begin()->first.time;
}

void PlatformAnimationTicker::fireDue() {
    State& s = state();
    const bool outermost = !s.firing;
    s.firing = true;
    for (;;) {
        if (s.entries.empty()) break;
        auto it = s.entries.begin();
        if (it->first.time > PlatformClock::now() + PlatformClock::kTolerance) break;
        std::function<void()> action = std::move(it->second);
        s.byTicket.erase(it->first.sequence);
        s.entries.erase(it);
        if (action) action();
    }
    if (outermost) {
        s.firing = false;
        arm();
    }
}

size_t PlatformAnimationTicker::pendingCount() {
    return state().entries.size();
}
