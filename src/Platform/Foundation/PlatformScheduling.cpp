#include "Platform/Foundation/PlatformScheduling.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "Platform/Foundation/PlatformClock.h"

namespace {

std::atomic<uint64_t> gSequence{0};

// Pending delayed dispatches ordered by (due, sequence). Never destroyed, so
// that the detached scheduler thread may outlive static destruction.
struct DelayedDispatches {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::pair<double, uint64_t>, std::function<void()>> items;
    bool threadStarted = false;
};

DelayedDispatches& delayed() {
    static auto* instance = new DelayedDispatches;
    return *instance;
}

// Real clock only: submits each item at its due time. While the manual clock
// is in use it leaves everything to PlatformClock::advance.
void schedulerThread() {
    auto& d = delayed();
    std::unique_lock<std::mutex> lock(d.mutex);
    for (;;) {
        if (d.items.empty() || PlatformClock::isManual()) {
            // The manual clock never returns to real time, but items queued
            // before a switch must not keep this thread spinning.
            d.changed.wait_for(lock, std::chrono::seconds(1));
            continue;
        }
        const auto first = d.items.begin();
        const double wait = first->first.first - PlatformClock::now();
        if (wait > PlatformClock::kTolerance) {
            d.changed.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        auto submit = std::move(first->second);
        d.items.erase(first);
        lock.unlock();
        submit();
        lock.lock();
    }
}

}  // namespace

uint64_t PlatformScheduling::nextSequence() {
    return gSequence.fetch_add(1, std::memory_order_relaxed) + 1;
}

void PlatformScheduling::fatal(const std::string& message) {
    std::fprintf(stderr, "fatal: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

void PlatformScheduling::scheduleAfter(double due, std::function<void()> submit) {
    auto& d = delayed();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.items.emplace(std::make_pair(due, nextSequence()), std::move(submit));
    if (!d.threadStarted && !PlatformClock::isManual()) {
        d.threadStarted = true;
        std::thread(schedulerThread).detach();
    }
    d.changed.notify_all();
}

bool PlatformScheduling::nextDelayed(double& due, uint64_t& sequence) {
    auto& d = delayed();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (d.items.empty()) return false;
    due = d.items.begin()->first.first;
    sequence = d.items.begin()->first.second;
    return true;
}

bool PlatformScheduling::fireNextDelayed(double now) {
    auto& d = delayed();
    std::function<void()> submit;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        if (d.items.empty() || d.items.begin()->first.first > now + PlatformClock::kTolerance) return false;
        submit = std::move(d.items.begin()->second);
        d.items.erase(d.items.begin());
    }
    submit();
    return true;
}
