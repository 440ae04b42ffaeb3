#include "Platform/Foundation/PlatformActivity.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {
// Never destroyed: worker threads may note activity while the process ends.
struct ActivityState {
    std::atomic<std::uint64_t> count{0};
    std::atomic<int> waiters{0};
    std::mutex mutex;
    std::condition_variable changed;
};
ActivityState& activityState() {
    static auto* state = new ActivityState;
    return *state;
}
}  // namespace

std::uint64_t PlatformActivity::count() {
    return activityState().count.load();
}

void PlatformActivity::note() {
    auto& state = activityState();
    state.count.fetch_add(1);
    // Only when someone waits: the mutex orders the change before a waiter's
    // look at the count, so no wake-up is lost.
    if (state.waiters.load() == 0) return;
    { std::lock_guard<std::mutex> lock(state.mutex); }
    state.changed.notify_all();
}

bool PlatformActivity::waitForChange(std::uint64_t seen, std::chrono::steady_clock::time_point deadline) {
    auto& state = activityState();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.waiters.fetch_add(1);
    const bool changed = state.changed.wait_until(lock, deadline, [&] { return state.count.load() != seen; });
    state.waiters.fetch_sub(1);
    return changed;
}
