#include "Platform/QuartzCore/PlatformAnimationTicker.h"

#include <map>
#include <utility>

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
    bool hooked = false;
};

State& state() {
    static State s;
    return s;
}

void hookClock() {
    State& s = state();
    if (s.hooked) return;
    s.hooked = true;
    PlatformClock::setAdvanceHooks([] { return PlatformAnimationTicker::nextDueTime(); },
                                   [] { PlatformAnimationTicker::fireDue(); });
}
}  // namespace

PlatformAnimationTicker::Ticket PlatformAnimationTicker::schedule(double time, std::function<void()> action) {
    hookClock();
    State& s = state();
    const uint64_t sequence = s.nextSequence++;
    const Key key{time, sequence};
    s.entries.emplace(key, std::move(action));
    s.byTicket.emplace(sequence, key);
    return sequence;
}

void PlatformAnimationTicker::cancel(Ticket ticket) {
    State& s = state();
    auto it = s.byTicket.find(ticket);
    if (it == s.byTicket.end()) return;
    s.entries.erase(it->second);
    s.byTicket.erase(it);
}

double PlatformAnimationTicker::nextDueTime() {
    State& s = state();
    return s.entries.empty() ? -1 : s.entries.begin()->first.time;
}

void PlatformAnimationTicker::fireDue() {
    State& s = state();
    for (;;) {
        if (s.entries.empty()) return;
        auto it = s.entries.begin();
        if (it->first.time > PlatformClock::now()) return;
        std::function<void()> action = std::move(it->second);
        s.byTicket.erase(it->first.sequence);
        s.entries.erase(it);
        if (action) action();
    }
}

size_t PlatformAnimationTicker::pendingCount() {
    return state().entries.size();
}
