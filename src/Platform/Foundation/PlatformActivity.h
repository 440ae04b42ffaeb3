#pragma once
#include <chrono>
#include <cstdint>

// A count of the moments at which the app's asynchronous work may have moved
// on: a block or timer handed to a run loop from anywhere (NSRunLoop::wakeUp),
// a block of a background queue ended, a network transfer ended, and whatever
// else a peer notes (the app host's chat server going idle). Tools that wait
// until the app has settled (PlatformRunUntilQuiet) read the count, look at
// what is under way, and while something is, sleep until the count changes
// instead of polling in turns of fixed length. Any thread.
namespace PlatformActivity {
std::uint64_t count();
// Something may have changed: the count moves on and waiters wake.
void note();
// Waits until the count differs from `seen` or the deadline passes; true when
// it changed.
bool waitForChange(std::uint64_t seen, std::chrono::steady_clock::time_point deadline);
}  // namespace PlatformActivity
